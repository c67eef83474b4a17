#pragma once
// The 32 song requests of the music activity: which entry a thumbnail slot stands for,
// each entry's request and song numbers, and the resource names and voice keys made
// from them. A name is a stored template whose two "00" digits are overwritten by a
// number (tens, then units). Entries and slots run from 0 to 31; the tables answer 0
// for anything beyond.
#include <string>

#include "engine/core/Types.h"

constexpr u32 kSongEntryCount = 32;
constexpr u32 kSongsPerLevel = 8;

// Note indexes, the ten keys from low to high.
enum MusicNote : i16 {
    kNoteA = 0,
    kNoteB = 1,
    kNoteC = 2,
    kNoteD = 3,
    kNoteE = 4,
    kNoteF = 5,
    kNoteG = 6,
    kNoteA2 = 7,
    kNoteB2 = 8,
    kNoteC2 = 9,
};
constexpr i16 kNoteCount = 10;

inline bool IsMusicNote(i32 note) { return note >= 0 && note < kNoteCount; }
// The note's letter: a high note shows the letter of its low namesake.
inline char NoteLetter(i16 note) { return char('A' + (note >= kNoteA2 ? note - kNoteA2 : note)); }

// Slot to entry.
constexpr u8 kSongSlotOrder[kSongEntryCount] = {2,  12, 11, 3,  4,  5,  6,  7,  8,  31, 10, 1,  0,  13, 14, 15,
                                                16, 17, 18, 19, 20, 21, 22, 24, 23, 25, 26, 27, 28, 29, 30, 9};
// Entry to request number: the recordings and the sung track.
constexpr u8 kRequestNumbers[kSongEntryCount] = {1,  2,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 37};
// Entry to song number: the title, the sheets and the record of the request file.
constexpr u8 kSongNumbers[kSongEntryCount] = {1,  2,  6,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                              21, 22, 23, 24, 25, 31, 32, 28, 29, 30, 34, 33, 27, 26, 35, 37};

u32 SlotEntry(u32 slot);
u32 RequestNumber(u32 entry);
u32 SongNumber(u32 entry);

// The template with the number's last two decimal digits written at `at` and at + 1.
std::string NumberedName(const char* stored, u32 at, u32 number);

// 'SOUN': the request recording of the sing-along, "MU_Request00.afc".
std::string RequestRecordingName(u32 entry);
// 'SOUN': the recording played when the request is solved, "MU_Request00a.afc".
std::string SolvedRecordingName(u32 entry);
// 'VOIC': the sung track, "SGMU000.afc".
std::string SungTrackName(u32 entry);
// The voice key of the song's title line and caption, "SGMU100".
std::string SongTitleKey(u32 entry);
// 'BMPC': the printed sheets, "MU_Song00.bmc" and "MU_Song00b.bmc".
std::string SongSheetName(u32 entry);
std::string SongSecondSheetName(u32 entry);
// The id of the entry's record in the request file.
u32 RequestRecordId(u32 entry);

// The number of the spoken request at level 3: the song number of the first entry whose
// request number is the record's id. A record id that is no request number (the file
// lacked the wanted record) gives the entry's own song number.
u32 SpokenRequestNumber(u32 entry, u32 recordId);
// 'VOIC' file base of the spoken request: "MURSSL00" for the long form, else "MURSSS00".
std::string SpokenRequestBase(u32 entry, u32 recordId, bool longForm);

// The voice key that names a note: "MUSpeakX" at level 0, "MUSingX" at levels 1 to 3,
// or "MUSingX2" there for the high notes. Empty for a value that is no note.
std::string NoteNameKey(i16 note, u32 difficulty);
