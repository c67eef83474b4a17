#pragma once
// The vintrel-font command line, callable in-process so tests run it as users do:
//   vintrel-font OUT.fnt --ttf FILE.ttf --size PX [--first 32] [--last 255] [--solid]
// writes a FONT resource of the code-page-1252 characters first..last rasterised from
// the TrueType file at PX pixels, with the smoothing codes the engine's smooth font
// draws (with --solid only 0 and 255). Returns the process exit code: 0 done, 1 a file that cannot be read, written
// or used, 2 a wrong command line (a line naming the argument, then the usage line).
#include <ostream>
#include <string>
#include <vector>

int RunFontCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
