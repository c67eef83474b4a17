#pragma once
// The "afc" and "aiff" subcommands of vintrel-encode:
//   afc IN.wav OUT.afc [--rate 11025|22050|44100] [--marker NAME=FRAME]... [--loop START END] [--lips auto|FILE]
//   aiff IN.wav OUT.aif [--marker NAME=FRAME]... [--loop START END]
// Frames count at the output rate. A lips FILE holds the mouth bytes as they are stored.
#include <string>
#include <vector>

#include "tools/lib/SoundFileWriter.h"
#include "tools/lib/ToolIo.h"

enum class SoundOutputKind { kAfc, kAiff };

struct SoundEncodeArgs {
    std::string input;
    std::string output;
    u32 rate = 0;  // 0: the input's own
    SoundFileExtras extras;
    enum class Lips { kNone, kAuto, kFile } lips = Lips::kNone;
    std::string lipsFile;
};

// The arguments after the command's name, as its usage line has them.
const char* SoundEncodeUsage(SoundOutputKind kind);

ArgumentProblem ParseSoundEncodeArgs(SoundOutputKind kind, const std::vector<std::string>& args, SoundEncodeArgs* out);

// Runs a whole command and returns its exit code: 0 done; kToolRefused for a wrong
// command line (the argument and the usage line on err), kToolFailed for a file that
// cannot be read, written or used (named on err).
int RunSoundEncode(SoundOutputKind kind, const std::vector<std::string>& args, std::ostream& err);
