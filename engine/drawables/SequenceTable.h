#pragma once
// Sequence tables: 16-bit words holding a series of records and then the word 0xFFFF.
// A record is {id, first, last, delay, mode, next, exit} followed by zero or more
// transition triples {target, at, via} and the word 0xFFFF. Records carry no length,
// so every walk steps over the triples to the record's end word. The first record
// with an id is the one used. Stored tables ('ASEQ' resources, ".seq") hold their
// words big-endian.
#include "engine/core/Types.h"

constexpr u32 kSequenceTableType = FourCC("ASEQ");

constexpr u16 kNoSequence = 0xFFFF;   // ends the table, a record, or names no sequence
constexpr u16 kAnySequence = 0xFFFE;  // a transition target that matches any wanted sequence

// Word positions inside a record.
constexpr u32 kSeqId = 0;
constexpr u32 kSeqFirst = 1;
constexpr u32 kSeqLast = 2;
constexpr u32 kSeqDelay = 3;
constexpr u32 kSeqMode = 4;
constexpr u32 kSeqNext = 5;
constexpr u32 kSeqExit = 6;
constexpr u32 kSeqFixedWords = 7;

struct SequenceTransition {
    u16 target = 0;
    u16 at = 0;
    u16 via = 0;
};

// A view of a table in the machine's order. A table of known size is walked within
// it: a record or triple that would run past the end ends the table there.
class SequenceTable {
  public:
    static constexpr u32 kUnbounded = 0xFFFFFFFF;

    SequenceTable() = default;
    SequenceTable(const u16* words, u32 wordCount) : words_(words), count_(wordCount) {}

    // The first record with the id (its seven fixed words are inside the table), or null.
    const u16* Find(u16 id) const;
    // The record's transitions in order; false once they end.
    bool GetTransition(const u16* record, u32 index, SequenceTransition* out) const;

  private:
    // The word position after the record's end word, or past the table when the
    // record's triples run out of it.
    u32 SkipRecord(u32 at) const;
    bool Holds(u32 at, u32 words) const { return at <= count_ && words <= count_ - at; }

    const u16* words_ = nullptr;
    u32 count_ = 0;
};

// Turns a stored table's big-endian words into the machine's order, in place.
void SwapSequenceWords(void* data, u32 bytes);
