/*
 * Registers the afc and aiff commands, two thin wrappers that hand their arguments to one shared
 * sound encoder and differ in the output kind they pass.
 */
#include <iostream>

#include "tools/encode/EncodeCommand.h"
#include "tools/lib/SoundEncodeCommand.h"

namespace {

int RunAfc(const std::vector<std::string>& args) { return RunSoundEncode(SoundOutputKind::kAfc, args, std::cerr); }
int RunAiff(const std::vector<std::string>& args) { return RunSoundEncode(SoundOutputKind::kAiff, args, std::cerr); }

const EncodeCommand kAfcCommand("afc", SoundEncodeUsage(SoundOutputKind::kAfc), RunAfc);
const EncodeCommand kAiffCommand("aiff", SoundEncodeUsage(SoundOutputKind::kAiff), RunAiff);

}  // namespace
