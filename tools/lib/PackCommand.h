#pragma once
// The vintrel-pack command line, callable in-process so tests run it as users do:
//   vintrel-pack OUT.dat SRC_DIR [--version N]   pack SRC_DIR/<TYPE>/<NAME>
//   vintrel-pack --list FILE.dat                 one line per entry: type, name, size
//   vintrel-pack strings OUT.str IN.txt          a string list, one string a line
//   vintrel-pack rects OUT.rect IN.txt           a rectangle table
//   vintrel-pack voices OUT.str IN.txt [--version N] [--sort SORT_FILE]
//                                                a voice table, sorted as the program looks it up
// Returns the process exit code: 0 done, 1 a file that cannot be read, written or
// used, 2 a wrong command line (a line naming the argument, then the usage line).
#include <ostream>
#include <string>
#include <vector>

int RunPackCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
