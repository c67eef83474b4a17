/*
 * Passes the arguments after the program name to RunFontCommand and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/lib/FontCommand.h"

int main(int argc, char** argv) {
    return RunFontCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
