#include "tools/encode/EncodeCommand.h"
#include "tools/lib/SoundEncodeCommand.h"

namespace {

int RunAfc(const std::vector<std::string>& args) { return RunSoundEncode(SoundOutputKind::kAfc, args); }
int RunAiff(const std::vector<std::string>& args) { return RunSoundEncode(SoundOutputKind::kAiff, args); }

const EncodeCommand kAfcCommand(
    "afc", "IN.wav OUT.afc [--rate 11025|22050|44100] [--marker NAME=FRAME]... [--loop START END] [--lips auto|FILE]",
    RunAfc);
const EncodeCommand kAiffCommand("aiff", "IN.wav OUT.aif [--marker NAME=FRAME]... [--loop START END]", RunAiff);

}  // namespace
