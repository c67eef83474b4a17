// The band room's built-in sequence tables: every record readable, every follow-on and
// every way through naming a record of its own table, every frame inside the set's
// animation.
#include <gtest/gtest.h>

#include <set>

#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/SequenceTable.h"
#include "game/music/MusicSequences.h"
#include "tests/music/screen/MusicRun.h"

namespace {

// The ids are written out because they may have gaps: the list for kTipSequences goes from 12 to
// 14, and the one for kSkivSequences from 10 to 12.
struct TableCase {
    const char* animation;
    const u16* table;
    std::vector<u16> ids;
};

TEST(MusicSequencesTest, EveryRecordLeadsOnlyToRecordsOfItsTableAndFramesOfItsAnimation) {
    MusicRun run;  // the test set's animations
    const TableCase cases[] = {
        {"Mu_Tip.amc", kTipSequences, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}},
        {"Mu_Band1.amc", kBand1Sequences, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"Mu_Band2.amc", kBand2Sequences, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"Mu_Band3.amc", kBand3Sequences, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"Mu_Skiv.amc", kSkivSequences, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"Mu_SkivC.amc", kSkivExtraSequences, {1, 2}},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.animation);
        AnimatedImage animation(FourCC("ANMC"), c.animation);
        const u32 frames = animation.GetFrameCount();
        ASSERT_GT(frames, 0u);
        // The array arrives as a bare pointer, so there is no length to give the table.
        const SequenceTable table(c.table, SequenceTable::kUnbounded);
        const std::set<u16> ids(c.ids.begin(), c.ids.end());
        for (u16 id : c.ids) {
            SCOPED_TRACE(id);
            const u16* record = table.Find(id);
            // Stops the test here, as the lines below read through the pointer.
            ASSERT_NE(record, nullptr);
            EXPECT_LT(record[kSeqFirst], frames);
            EXPECT_LT(record[kSeqLast], frames);
            // A record either names no follow-on or names one from the list; an id outside it
            // fails even if the table happens to hold it.
            EXPECT_TRUE(record[kSeqNext] == kNoSequence || ids.count(record[kSeqNext]));
            SequenceTransition t;
            // The loop ends when GetTransition returns false, so a record without transitions
            // passes. A target may be the wildcard kAnySequence, but the way through must be a
            // listed id.
            for (u32 i = 0; table.GetTransition(record, i, &t); ++i) {
                EXPECT_TRUE(t.target == kAnySequence || ids.count(t.target)) << t.target;
                EXPECT_TRUE(ids.count(t.via)) << t.via;
            }
        }
    }
}

}  // namespace
