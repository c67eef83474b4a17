// The song tables and the names made from them, checked over all 32 entries against
// the request and song numbers each entry is known to have.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "game/music/tables/SongTables.h"

namespace {

struct EntryNumbers {
    u32 request;
    u32 song;
    u32 spoken;  // the level-3 request is spoken from this song number
};

// Entry by entry, as the activity's data has them.
const EntryNumbers kEntries[kSongEntryCount] = {
    {1, 1, 1},    {2, 2, 2},    {6, 6, 6},    {8, 8, 8},    {9, 9, 9},    {10, 10, 10}, {11, 11, 11}, {12, 12, 12},
    {13, 13, 13}, {14, 14, 14}, {15, 15, 15}, {16, 16, 16}, {17, 17, 17}, {18, 18, 18}, {19, 19, 19}, {20, 20, 20},
    {21, 21, 21}, {22, 22, 22}, {23, 23, 23}, {24, 24, 24}, {25, 25, 25}, {26, 31, 34}, {27, 32, 33}, {28, 28, 28},
    {29, 29, 29}, {30, 30, 30}, {31, 34, 26}, {32, 33, 27}, {33, 27, 32}, {34, 26, 31}, {35, 35, 35}, {37, 37, 37},
};

std::string Formatted(const char* format, u32 number) {
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

TEST(SongTablesTest, EveryEntryHasItsNames) {
    for (u32 e = 0; e < kSongEntryCount; ++e) {
        SCOPED_TRACE("entry " + std::to_string(e));
        const EntryNumbers& n = kEntries[e];
        EXPECT_EQ(RequestRecordingName(e), Formatted("MU_Request%02u.afc", n.request));
        EXPECT_EQ(SolvedRecordingName(e), Formatted("MU_Request%02ua.afc", n.request));
        EXPECT_EQ(SungTrackName(e), Formatted("SGMU0%02u.afc", n.request));
        EXPECT_EQ(SongTitleKey(e), Formatted("SGMU1%02u", n.song));
        EXPECT_EQ(SongSheetName(e), Formatted("MU_Song%02u.bmc", n.song));
        EXPECT_EQ(SongSecondSheetName(e), Formatted("MU_Song%02ub.bmc", n.song));
        EXPECT_EQ(RequestRecordId(e), n.song);
        EXPECT_EQ(SpokenRequestBase(e, RequestRecordId(e), true), Formatted("MURSSL%02u", n.spoken));
        EXPECT_EQ(SpokenRequestBase(e, RequestRecordId(e), false), Formatted("MURSSS%02u", n.spoken));
    }
}

TEST(SongTablesTest, TheKnownEntries) {
    // Slot 12 is entry 0.
    EXPECT_EQ(SlotEntry(12), 0u);
    EXPECT_EQ(RequestRecordingName(SlotEntry(12)), "MU_Request01.afc");
    EXPECT_EQ(SolvedRecordingName(SlotEntry(12)), "MU_Request01a.afc");
    EXPECT_EQ(SungTrackName(SlotEntry(12)), "SGMU001.afc");
    EXPECT_EQ(SongTitleKey(SlotEntry(12)), "SGMU101");
    // Entry 21: the entry with request number 31 is entry 26, whose song is 34.
    EXPECT_EQ(RequestRecordingName(21), "MU_Request26.afc");
    EXPECT_EQ(SolvedRecordingName(21), "MU_Request26a.afc");
    EXPECT_EQ(SungTrackName(21), "SGMU026.afc");
    EXPECT_EQ(SongTitleKey(21), "SGMU131");
    EXPECT_EQ(RequestRecordId(21), 31u);
    EXPECT_EQ(SpokenRequestBase(21, 31, true), "MURSSL34");
    EXPECT_EQ(SpokenRequestBase(21, 31, false), "MURSSS34");
    // A record id that is no request number (36) speaks the entry's own song.
    EXPECT_EQ(SpokenRequestBase(5, 36, true), "MURSSL10");
    EXPECT_EQ(SpokenRequestBase(5, 36, false), "MURSSS10");
}

TEST(SongTablesTest, EachEntryHasOneSlotAndEntriesBeyondTheTablesHaveNoNumbers) {
    std::set<u32> entries;
    for (u32 slot = 0; slot < kSongEntryCount; ++slot) entries.insert(SlotEntry(slot));
    EXPECT_EQ(entries.size(), size_t(kSongEntryCount));
    EXPECT_EQ(*entries.rbegin(), kSongEntryCount - 1);
    EXPECT_EQ(SlotEntry(32), 0u);
    EXPECT_EQ(SongNumber(32), 0u);
    EXPECT_EQ(RequestNumber(1000), 0u);
}

TEST(SongTablesTest, NoteNameKeys) {
    struct Case {
        i16 note;
        u32 difficulty;
        const char* key;
    };
    const Case cases[] = {
        {kNoteA, 0, "MUSpeakA"},
        {kNoteA2, 0, "MUSpeakA"},
        {kNoteG, 0, "MUSpeakG"},
        {kNoteC2, 0, "MUSpeakC"},
        {kNoteA, 2, "MUSingA"},
        {kNoteA2, 2, "MUSingA2"},
        {kNoteC2, 1, "MUSingC2"},
        {kNoteB2, 3, "MUSingB2"},
        {kNoteG, 3, "MUSingG"},
        {-1, 0, ""},
        {10, 2, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteNameKey(c.note, c.difficulty), c.key) << "note " << c.note << " level " << c.difficulty;
    }
}

TEST(SongTablesTest, NamesKeepTheLastTwoDigits) {
    EXPECT_EQ(NumberedName("MU_Song00.bmc", 7, 7), "MU_Song07.bmc");
    EXPECT_EQ(NumberedName("MU_Song00.bmc", 7, 123), "MU_Song23.bmc");
    // A place past the template's end changes nothing.
    EXPECT_EQ(NumberedName("AB", 1, 42), "AB");
}

}  // namespace
