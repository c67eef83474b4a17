/*
 * Searches the request text for the record of an entry's song and trims its note count to the
 * chosen form. Fields are read strictly in sequence, from ReadRequest through ReadRecord to
 * ReadNotes, so each record must be consumed whole before the next can be read.
 */
#include "game/music/tables/RandomRequest.h"

#include <algorithm>

#include "engine/core/TextReader.h"
#include "game/music/tables/SongTables.h"

namespace {

// The notes of a record; false on a read error or a value that is no note.
bool ReadNotes(TextReader& reader, u32 count, RandomRequest& record) {
    for (u32 i = 0; i < count; ++i) {
        i16 note = 0;
        if (reader.ReadInt16(&note) != 0 || !IsMusicNote(note)) return false;
        // The value is consumed before this test, so a surplus note moves the reader on without
        // being written past the array.
        if (i < kMaxRequestNotes) record.notes[i] = note;
    }
    record.noteCount = std::min(count, kMaxRequestNotes);
    return true;
}

// One whole record, or false.
bool ReadRecord(TextReader& reader, RandomRequest& record) {
    if (reader.ReadUInt32(&record.id) != 0) return false;
    for (char* text : record.texts) {
        if (reader.ReadCString(text, kRequestTextSize) != 0) return false;
    }
    u32 count = 0;
    if (reader.ReadUInt32(&record.shortLength) != 0 || reader.ReadUInt32(&record.longLength) != 0 ||
        reader.ReadUInt32(&count) != 0) {
        return false;
    }
    return ReadNotes(reader, count, record);
}

}  // namespace

bool ReadRequest(TextReader& reader, u32 entry, u32 difficulty, RandomRequest& request) {
    request = RandomRequest{};
    const u32 wanted = SongNumber(entry);
    bool found = false;
    u32 count = 0;
    if (reader.ReadUInt32(&count) == 0) {
        count = std::min(count, kMaxRequestRecords);
        for (u32 i = 0; i < count && !found; ++i) {
            // A fresh record for each pass keeps a half-read one out of the request when the read
            // fails.
            RandomRequest record;
            if (!ReadRecord(reader, record)) break;
            // Copied before the id is compared, which is why a failed search leaves the last whole
            // record behind.
            request = record;
            found = record.id == wanted;
        }
    }
    request.longForm = difficulty >= 2;
    const u32 length = request.longForm ? request.longLength : request.shortLength;
    // The length comes from the file and may exceed the notes held: a length of 12 with 9 notes
    // kept gives 9.
    request.noteCount = std::min(length, request.noteCount);
    return found;
}

bool ReadRequest(u32 entry, u32 difficulty, RandomRequest& request) {
    TextReader reader(kRequestFileType, kRequestFileName);
    return ReadRequest(reader, entry, difficulty, request);
}
