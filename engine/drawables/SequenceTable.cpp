/*
 * Walks sequence tables word by word to find a record by id and to read its transitions, and turns
 * stored big-endian words into the machine's order, which must happen exactly once before lookups.
 */
#include "engine/drawables/SequenceTable.h"

#include <cstring>

#include "engine/core/ByteOrder.h"

u32 SequenceTable::SkipRecord(u32 at) const {
    at += kSeqFixedWords;
    while (Holds(at, 1) && words_[at] != kNoSequence) {
        // kUnbounded makes the next Holds in Find fail whatever the table's size, so a cut-off
        // triple ends the search instead of being read.
        if (!Holds(at, 3)) return kUnbounded;
        at += 3;
    }
    return Holds(at, 1) ? at + 1 : kUnbounded;
}

const u16* SequenceTable::Find(u16 id) const {
    if (!words_) return nullptr;
    u32 at = 0;
    while (Holds(at, kSeqFixedWords) && words_[at] != kNoSequence) {
        if (words_[at] == id) return words_ + at;
        at = SkipRecord(at);
    }
    return nullptr;
}

bool SequenceTable::GetTransition(const u16* record, u32 index, SequenceTransition* out) const {
    u32 at = u32(record - words_) + kSeqFixedWords;
    for (u32 i = 0;; ++i, at += 3) {
        if (!Holds(at, 1) || words_[at] == kNoSequence || !Holds(at, 3)) return false;
        if (i == index) break;
    }
    *out = SequenceTransition{words_[at], words_[at + 1], words_[at + 2]};
    return true;
}

void SwapSequenceWords(void* data, u32 bytes) {
    u8* p = static_cast<u8*>(data);
    for (u32 i = 0; i + 2 <= bytes; i += 2) {
        const u16 word = LoadBE16(p + i);
        std::memcpy(p + i, &word, sizeof word);
    }
}
