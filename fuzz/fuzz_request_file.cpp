// The music request file with arbitrary text: for every entry and level the record read
// must stay inside its fields (at most 16 notes, each a note index, texts terminated
// within their 32 bytes, no more notes to play than the level's length).
#include <cstring>
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/TextReader.h"
#include "fuzz/FuzzTextInput.h"
#include "game/music/tables/RandomRequest.h"
#include "game/music/tables/SongTables.h"

namespace {

bool WithinLimits(const RandomRequest& r, u32 difficulty) {
    if (r.noteCount > kMaxRequestNotes) return false;
    if (r.longForm != (difficulty >= 2)) return false;
    if (r.noteCount > (r.longForm ? r.longLength : r.shortLength)) return false;
    for (u32 i = 0; i < r.noteCount; ++i) {
        if (!IsMusicNote(r.notes[i])) return false;
    }
    for (const char* text : r.texts) {
        if (std::memchr(text, 0, kRequestTextSize) == nullptr) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    const FuzzText text(data, size);
    for (u32 entry = 0; entry < kSongEntryCount; ++entry) {
        for (u32 difficulty = 0; difficulty < 4; ++difficulty) {
            TextReader reader = text.Reader();
            RandomRequest request;
            const bool found = ReadRequest(reader, entry, difficulty, request);
            if (!WithinLimits(request, difficulty) || (found && request.id != RequestRecordId(entry))) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
