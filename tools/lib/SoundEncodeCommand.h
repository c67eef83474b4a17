#pragma once
// The "afc" and "aiff" subcommands of vintrel-encode:
//   afc IN.wav OUT.afc [--rate 11025|22050|44100] [--marker NAME=FRAME]... [--loop START END] [--lips auto|FILE]
//   aiff IN.wav OUT.aif [--marker NAME=FRAME]... [--loop START END]
// Frames count at the output rate. A lips FILE holds the mouth bytes as they are stored.
#include <string>
#include <vector>

#include "tools/lib/SoundFileWriter.h"

enum class SoundOutputKind { kAfc, kAiff };

struct SoundEncodeArgs {
    std::string input;
    std::string output;
    u32 rate = 0;  // 0: the input's own
    SoundFileExtras extras;
    enum class Lips { kNone, kAuto, kFile } lips = Lips::kNone;
    std::string lipsFile;
};

bool ParseSoundEncodeArgs(SoundOutputKind kind, const std::vector<std::string>& args, SoundEncodeArgs* out,
                          std::string* error);

// Runs a whole command; 0 on success, else 1 with the reason on stderr.
int RunSoundEncode(SoundOutputKind kind, const std::vector<std::string>& args);
