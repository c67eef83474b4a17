#pragma once
// The needs lists of tests/data/needs: what each part of the program loads from the
// demo set, one need a line; a line starting with '#' is a comment:
//   TYPE name [frames=N|frames>=N] [optional]   a resource ('PALX', 'ANMC', ...)
//   VOICE key                                     a key of "Voice.str"
//   SOUND list id ...                             ids of a 'SND#' play list
//   STRING n ...                                  indices of "Strings.str"
//   FONT n ...                                    numbers of "FontNames.str"
//   KEYS list command ...                         commands of a 'KEYS' map
// A family in braces stands for several lines: "AS_{MU,TR}_Button.amc",
// "ASIntro{1..10}", "{01,03}" (numbers keep the width written).
#include <string>
#include <vector>

struct Need {
    std::string kind;           // the resource type, or VOICE, SOUND, STRING, FONT, KEYS
    std::string name;           // resource name, voice key, list name; empty for STRING and FONT
    std::vector<long> numbers;  // ids, indices, font numbers or commands
    long frames = -1;           // -1: not checked
    bool atLeast = false;       // frames>=N rather than frames=N
    bool optional = false;
    std::string where;  // file:line
};

// Every family expanded, in the order written.
std::vector<std::string> ExpandFamilies(const std::string& text);
// False with a message naming the line for a line that does not read.
bool ParseNeeds(const std::string& path, const std::string& text, std::vector<Need>& needs, std::string& error);
// The list tests/data/needs/<list>.txt of the source tree; false with the problem.
bool ReadNeedsList(const std::string& list, std::vector<Need>& needs, std::string& error);
