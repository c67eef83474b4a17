// vintrel-data --out DIR [--voices spoken|silent|auto] [--groups LIST] [--espeak PATH]
//              [--preview DIR] [--source DIR]
// Writes DIR/Demo.dat and DIR/DemoLang.dat from the recipes and the data folder.
#include <iostream>

#include "tools/data/DataCommand.h"

int main(int argc, char** argv) {
    return RunDataCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
