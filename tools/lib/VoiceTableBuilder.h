#pragma once
// The program's voice table ("Voice.str", 'VOC#') from a text table: one record a
// line, three fields separated by tabs (key, base name of the sound file, caption),
// each read as the string-list lines are (UTF-8 to code page 1252, with \n, \\ and
// \xHH); empty lines are skipped. The program finds a key by binary search in the
// text order of CompareText without tie-break, through the character-class table it
// uses with the data set, so the records are sorted in exactly that order.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

struct VoiceRecord {
    std::string key;
    std::string fileName;
    std::string caption;
};

// False with a message naming the line for a line without exactly three fields, an
// empty key, or a field that does not read.
bool ParseVoiceLines(std::string_view text, std::vector<VoiceRecord>& records, std::string& error);

// The class table the program will compare with: a data set's "SORT" block (256
// little-endian words) when it ships one, else the built-in table of its language
// version.
struct VoiceSortTable {
    u16 classes[256];
};
VoiceSortTable BuiltInVoiceSortTable(u16 languageVersion);
bool ReadVoiceSortTable(const std::vector<u8>& block, VoiceSortTable& table, std::string& error);

// Sorts by key; false, naming them, when two keys compare equal (only one could be found).
bool SortVoiceRecords(std::vector<VoiceRecord>& records, const VoiceSortTable& table, std::string& error);

// The string list: key, file name and caption of each record in turn.
std::vector<u8> BuildVoiceTable(const std::vector<VoiceRecord>& records);
