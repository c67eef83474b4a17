/*
 * Turns the text of the request file into song records and draws each song as a printed page.
 * ReadSongs clears out comments and commas, then reads a count and that many records, throwing at
 * the first field that fails. AddSongSheets looks up each entry's record through FindSong, so a
 * song without a record stops it. NoteFrequency is independent of the records and turns a note
 * index into a pitch.
 */
#include "tools/data/recipes/MusicSongs.h"

#include <cmath>
#include <sstream>

#include "game/music/tables/StaffTables.h"
#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/DataError.h"
#include "tools/data/lib/Synth.h"
#include "tools/data/lib/VoiceMaker.h"

namespace {

constexpr u8 kInk = 10, kLine = 247;

// The text without its "//" comments, commas turned to spaces.
std::string Fields(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        for (char& c : line) {
            if (c == ',') c = ' ';
        }
        // The line break is put back so that the last field of a line and the first of the next
        // stay apart.
        out += line + "\n";
    }
    return out;
}

}  // namespace

double NoteFrequency(i16 note) {
    // Semitones above A3 of the white keys A3 to C5.
    constexpr int kSemitones[kNoteCount] = {0, 2, 3, 5, 7, 8, 10, 12, 14, 15};
    // Equal temperament from A3: note 7 lies 12 semitones up and gives 440 Hz. The index must be
    // below kNoteCount.
    return 220.0 * std::pow(2.0, kSemitones[note] / 12.0);
}

std::vector<SongRecord> ReadSongs(const std::string& text) {
    std::istringstream in(Fields(text));
    u32 count = 0;
    if (!(in >> count)) throw DataError("MU_RandomReq.txt: no record count");
    std::vector<SongRecord> songs;
    for (u32 r = 0; r < count; ++r) {
        SongRecord song;
        u32 notes = 0;
        if (!(in >> song.id)) throw DataError("MU_RandomReq.txt: record " + std::to_string(r) + " has no id");
        for (int t = 0; t < 4; ++t) {
            std::string field;
            in >> std::ws;
            // A text may hold spaces, so it is read from quote to quote. Only the first of the
            // four is kept.
            if (in.get() != '"' || !std::getline(in, field, '"')) throw DataError("MU_RandomReq.txt: a text unread");
            if (t == 0) song.title = field;
        }
        if (!(in >> song.shortLength >> song.longLength >> notes)) throw DataError("MU_RandomReq.txt: lengths unread");
        for (u32 n = 0; n < notes; ++n) {
            int note = -1;
            // Read as an int so that the range is tested before the value is narrowed to i16.
            if (!(in >> note) || !IsMusicNote(note)) throw DataError("MU_RandomReq.txt: a note that is no note");
            song.notes.push_back(i16(note));
        }
        songs.push_back(song);
    }
    return songs;
}

const SongRecord& FindSong(const std::vector<SongRecord>& songs, u32 id) {
    for (const SongRecord& s : songs) {
        if (s.id == id) return s;
    }
    throw DataError("MU_RandomReq.txt has no record for song " + std::to_string(id));
}

void AddSongSheets(DataBuild& data, const std::vector<SongRecord>& songs, const DataPalette& palette) {
    for (u32 entry = 0; entry < kSongEntryCount; ++entry) {
        const SongRecord& song = FindSong(songs, SongNumber(entry));
        for (bool second : {false, true}) {
            // Tests the song's id, not the entry index.
            if (second && song.id != 8 && song.id != 21) continue;
            // A page of the song: its title, the staff and its notes as letters.
            Canvas page(480, 360);
            page.Fill(page.Bounds(), 11);
            page.Label(data.LabelFont("Label16.fnt"), song.title + (second ? " (page 2)" : ""), {0, 16, 480, 40}, kInk);
            constexpr i16 kTop = 120;  // the centre of high C
            for (i16 offset : kStaffLineOffsets)
                page.Fill({40, i16(kTop + offset), 440, i16(kTop + offset + 1)}, kLine);
            for (size_t i = 0; i < song.notes.size(); ++i) {
                const i16 note = song.notes[i];
                // The oval is 13 px high, so starting 6 px up centres it on the note's row: high C
                // covers y 114 to 126.
                const i16 x = i16(60 + 24 * i), y = i16(kTop + kNoteOffset[note] - 6);
                page.Oval({x, y, i16(x + 16), i16(y + 13)}, kInk);
                page.Oval({i16(x + 2), i16(y + 2), i16(x + 14), i16(y + 11)}, kNoteColours[note]);
                page.Label(data.LabelFont("Label12.fnt"), std::string(1, NoteLetter(note)), {x, 240, i16(x + 16), 260},
                           kInk);
            }
            data.AddBitmap("BMPC", second ? SongSecondSheetName(entry) : SongSheetName(entry), page, palette, 0, 0);
        }
    }
}
