// The two riders' sequence tables. Both walk on the same frames; they swim, finish
// and lose on frames of their own. Directions 5 to 7 reuse the frames of 3 to 1,
// drawn mirrored.
#include <array>

#include "engine/drawables/SequenceTable.h"
#include "game/race/model/Racer.h"

namespace {
struct RacerRecord {
    u16 id;
    u16 first;
    u16 last;
    i16 mode;
    u16 next = kNoSequence;
};

constexpr i16 kOnce = 1;
constexpr i16 kLoop = 2;
constexpr u32 kWordsPerRecord = 8;

// Each record's exit frame is its last; no record has transitions; no frame waits.
template <size_t N>
constexpr void AppendRecords(u16*& at, const RacerRecord (&records)[N]) {
    for (const RacerRecord& r : records) {
        const u16 record[kWordsPerRecord] = {r.id, r.first, r.last, 0, u16(r.mode), r.next, r.last, kNoSequence};
        for (u16 w : record) *at++ = w;
    }
}

template <size_t A, size_t B>
constexpr std::array<u16, (A + B) * kWordsPerRecord + 1> BuildTable(const RacerRecord (&shared)[A],
                                                                    const RacerRecord (&own)[B]) {
    std::array<u16, (A + B) * kWordsPerRecord + 1> words{};
    u16* at = words.data();
    AppendRecords(at, shared);
    AppendRecords(at, own);
    *at = kNoSequence;
    return words;
}

// Standing and walking, the same for both riders.
constexpr RacerRecord kWalkRecords[] = {
    {0, 0, 0, kOnce},   {1, 1, 6, kLoop},   {2, 7, 12, kLoop},  {3, 13, 18, kLoop}, {4, 19, 24, kLoop},
    {5, 25, 30, kLoop}, {6, 19, 24, kLoop}, {7, 13, 18, kLoop}, {8, 7, 12, kLoop},
};

constexpr RacerRecord kNyRecords[] = {
    {9, 31, 35, kLoop},      {10, 36, 40, kLoop}, {11, 41, 45, kLoop}, {12, 46, 50, kLoop},
    {13, 51, 55, kLoop},     {14, 46, 50, kLoop}, {15, 41, 45, kLoop}, {16, 36, 40, kLoop},
    {19, 56, 60, kOnce, 20}, {20, 61, 76, kLoop}, {17, 78, 78, kOnce}, {18, 77, 77, kOnce},
};

constexpr RacerRecord kBORecords[] = {
    {9, 40, 44, kLoop},      {10, 45, 49, kLoop}, {11, 50, 53, kLoop}, {12, 54, 58, kLoop},
    {13, 59, 63, kLoop},     {14, 54, 58, kLoop}, {15, 50, 53, kLoop}, {16, 45, 49, kLoop},
    {19, 32, 38, kOnce, 20}, {20, 32, 38, kLoop}, {17, 31, 31, kOnce}, {18, 64, 64, kOnce},
};

constexpr auto kNyTable = BuildTable(kWalkRecords, kNyRecords);
constexpr auto kBOTable = BuildTable(kWalkRecords, kBORecords);
}  // namespace

const u16* RacerSequenceTable(u32 kind) { return kind == kNyRider ? kNyTable.data() : kBOTable.data(); }
