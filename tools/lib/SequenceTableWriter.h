#pragma once
// Sprite sequence tables ('ASEQ', ".seq") from text: each record is written in braces,
// {id, first, last, delay, mode, next, exit, then target, at, via for each transition},
// with "//" comments. Words are decimal (negative allowed) or 0x hex, -32768..65535;
// 65535 (0xFFFF) is "none" and 65534 (0xFFFE) an "any" target. The table is stored
// big-endian: each record, its end word 0xFFFF, and a final 0xFFFF.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

struct SequenceRecordSpec {
    // id, first, last, delay, mode, next, exit
    std::array<u16, 7> fixed{};
    // {target, at, via}
    std::vector<std::array<u16, 3>> transitions;
};

std::vector<u8> BuildSequenceTable(const std::vector<SequenceRecordSpec>& records);

// False with a message naming the record and its line for a record that does not
// read, has fewer than seven words or an incomplete triple, an id of 0xFFFF or 0xFFFE,
// or a transition target of 0xFFFF (either would cut the table short).
bool ParseSequenceRecords(std::string_view text, std::vector<SequenceRecordSpec>& records, std::string& error);
