#pragma once
// One record of the request file "MU_RandomReq.txt" ('MUSC'), a text of comma-separated
// fields: the record count (above 32 counts as 32), then per record the id (a song
// number), four quoted texts, the short and the long length, the note count and that
// many notes (note indexes 0 to 9).
//
// The record keeps at most 16 notes and texts of 31 characters. Longer texts are cut,
// notes past the sixteenth are read and dropped so that the next record stays in
// step, and a read error or a note that is no note index ends the search: the request
// then keeps the last record that was read whole, or none (no notes).
#include "engine/core/Types.h"

class TextReader;

constexpr u32 kRequestFileType = FourCC("MUSC");
constexpr const char* kRequestFileName = "MU_RandomReq.txt";
constexpr u32 kMaxRequestRecords = 32;
constexpr u32 kMaxRequestNotes = 16;
constexpr u32 kRequestTextCount = 4;
constexpr u32 kRequestTextSize = 32;  // 31 characters and the NUL

struct RandomRequest {
    u32 id = 0;
    char texts[kRequestTextCount][kRequestTextSize] = {};  // kept, shown nowhere
    u8 longForm = 0;                                       // levels 2 and 3
    u32 shortLength = 0;
    u32 longLength = 0;
    // While reading, the notes kept; once read, the number of notes to play: the
    // length of the level's form, at most the notes kept.
    u32 noteCount = 0;
    i16 notes[kMaxRequestNotes] = {};
};

// Reads the records up to the one of the entry's song number into `request`, then
// picks the form of the difficulty. True when that record was found. The reader's
// texts take their memory from gDefaultAllocator.
bool ReadRequest(TextReader& reader, u32 entry, u32 difficulty, RandomRequest& request);
// The same over the application's request file.
bool ReadRequest(u32 entry, u32 difficulty, RandomRequest& request);
