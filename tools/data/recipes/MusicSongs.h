#pragma once
// The songs of the music group: the records of the request file as the recipe reads
// them, the pitches of the notes and the printed sheets.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"

class DataBuild;
class DataPalette;

// A request recording plays a note every this many seconds after a lead-in; spoken
// note names are at least this far apart (a read of the spoken request returns only
// a few markers at a time).
constexpr double kRequestNoteSeconds = 0.6;
constexpr double kRequestLeadIn = 0.4;
constexpr double kSpokenNoteSeconds = 0.7;

// How far below the note centre of high C the five staff lines lie: through E, G and
// high B and the two lines above, a third apart.
constexpr i16 kStaffLineOffsets[5] = {kNoteOffset[kNoteE], kNoteOffset[kNoteG], kNoteOffset[kNoteB2],
                                      i16(2 * kNoteOffset[kNoteB2] - kNoteOffset[kNoteG]),
                                      i16(3 * kNoteOffset[kNoteB2] - 2 * kNoteOffset[kNoteG])};

struct SongRecord {
    u32 id = 0;
    std::string title;
    u32 shortLength = 0, longLength = 0;
    std::vector<i16> notes;
};

// A3 B3 C4 D4 E4 F4 G4 A4 B4 C5, by note index.
double NoteFrequency(i16 note);
// The records of "MU_RandomReq.txt"; throws DataError on a record that does not read.
std::vector<SongRecord> ReadSongs(const std::string& text);
const SongRecord& FindSong(const std::vector<SongRecord>& songs, u32 id);
// "MU_Song<nn>.bmc" for every song (and a second sheet for songs 8 and 21).
void AddSongSheets(DataBuild& data, const std::vector<SongRecord>& songs, const DataPalette& palette);
