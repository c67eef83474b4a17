// Talking sprites: the mouth cell from the sound's talk values, the closed mouth when
// the talk data has run out, random mouths from the shared generator (never past the
// table), tables without cells, and the sequence showing again after the talking.
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/drawables/TalkingSprite.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/drawables/SpriteFakes.h"
#include "tools/lib/AnimationPacker.h"

namespace {

constexpr u16 kEmptyTable[] = {0xFFFF};
// Sequence 0 loops over frames 0..3.
constexpr u16 kIdleTable[] = {0, 0, 3, 0, 2, 0xFFFF, 0, 0xFFFF, 0xFFFF};

// Entry i names frame 20 + i; one entry more than any table here uses names frame 99.
std::vector<i32> MouthFrames(u32 cells) {
    std::vector<i32> frames;
    for (u32 i = 0; i < cells; ++i) frames.push_back(i32(20 + i));
    // A lookup one place too far finds this entry instead of reading outside the vector, and shows
    // up as frame 99.
    frames.push_back(99);
    return frames;
}

// The shared generator's choice of an index below n, worked out on its own.
u32 ExpectedIndex(u32& seed, u32 n) {
    seed = seed * 1103515245u + 12345u;
    // A seed within 128 of 2^32 rounds to exactly 1.0 in a float. The product below is then n
    // itself, one too many, and the last line brings it back to n - 1.
    const float u = float(double(seed) / 4294967296.0);
    const u32 i = u32(double(n) * double(u));
    return i < n ? i : n - 1;
}

class TalkingSpriteTest : public DrawablesTest {
  protected:
    // Replaces the sprite of an earlier call, so pointers from before are no longer valid. The
    // mouth table is a member, and declared before the sprite, so it is still there when the
    // sprite is destroyed.
    TalkingSprite* Make(u32 columns, u32 rows, const u16* table = kEmptyTable) {
        frames_ = MouthFrames(columns * rows);
        // With 100 frames even the extra entry 99 names a frame that exists, so a wrong lookup
        // gives a wrong number to compare and not a failure of another kind.
        sprite_ = std::make_unique<TalkingSprite>(table, new TestFrames(100), true, nullptr, 1, columns, rows,
                                                  frames_.data());
        return sprite_.get();
    }
    u32 TickFrame() {
        sprite_->Animate(nullptr);
        return sprite_->frame;
    }

    std::vector<i32> frames_;
    std::unique_ptr<TalkingSprite> sprite_;
};

TEST_F(TalkingSpriteTest, TalkValuesPickTheCellOfTheTable) {
    struct Case {
        u32 columns, rows;
        u8 high, low;
        u32 entry;
    };
    // The high value picks the row and the low one the column, each scaled from 16 levels to the
    // table's size. In the first case the row is 8 * 8 / 16 = 4 and the column 15 * 2 / 16 = 1, so
    // the entry is 4 * 2 + 1 = 9.
    const Case cases[] = {
        {2, 8, 8, 15, 9},                      // row 4, column 1
        {1, 1, 15, 15, 0},  {4, 2, 15, 0, 4},  // row 1, column 0
        {3, 3, 5, 6, 1},                       // row 0, column 1
        {4, 4, 15, 15, 15},
    };
    for (const Case& c : cases) {
        TalkingSprite* s = Make(c.columns, c.rows);
        ScriptedTalk talk({{true, c.high, c.low}});
        s->StartTalking(&talk);
        EXPECT_EQ(TickFrame(), 20 + c.entry)
            << c.columns << "x" << c.rows << " high " << int(c.high) << " low " << int(c.low);
    }
}

TEST_F(TalkingSpriteTest, TalkDataThatHasRunOutClosesTheMouthUntilTheTalkingStops) {
    TalkingSprite* s = Make(2, 8);
    ScriptedTalk talk({{true, 8, 15}, {true, 0, 0}});
    s->StartTalking(&talk);
    EXPECT_EQ(TickFrame(), 29u);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(TickFrame(), 20u) << "cell 0";
    // Moves the frame away from the closed mouth, where the ticks left it. Otherwise the next
    // check would pass even if StopTalking did nothing.
    s->SetFrame(5);
    s->StopTalking();
    EXPECT_EQ(s->frame, 20u) << "closed on the first cell";
    s->SetFrame(5);
    s->StopTalking();
    EXPECT_EQ(s->frame, 5u) << "not talking: the frame stays";
    // Without a playing sequence and without talking, Animate has no reason to change the frame.
    EXPECT_EQ(TickFrame(), 5u);
}

TEST_F(TalkingSpriteTest, WithoutTalkDataTheMouthIsDrawnAtRandomColumnFirst) {
    ScriptedTalk silent({{false, 0, 0}});
    // A missing source and one that reports no talk data must behave alike. The casts give both
    // list entries the same type, which the loop needs.
    for (SoundFkt* source : {static_cast<SoundFkt*>(nullptr), static_cast<SoundFkt*>(&silent)}) {
        TalkingSprite* s = Make(2, 8);
        s->StartTalking(source);
        // This seed's next value makes the unit draw exactly 1.0 in single precision.
        gRandomSeed = 0x0DBDBB1E;
        // A private copy of the seed predicts the draws without touching the shared generator, and
        // must end up equal to it.
        u32 seed = gRandomSeed;
        for (int t = 0; t < 6; ++t) {
            // The column takes the first number and the row the second; the other way round the
            // seed would still match, but the cells would not.
            const u32 column = ExpectedIndex(seed, 2);
            const u32 row = ExpectedIndex(seed, 8);
            EXPECT_EQ(TickFrame(), 20 + row * 2 + column) << "tick " << t << (source ? " silent source" : " no source");
        }
        EXPECT_EQ(gRandomSeed, seed) << "two draws a tick from the shared generator";
    }

    TalkingSprite* s = Make(3, 5);
    s->StartTalking(nullptr);
    std::set<u32> shown;
    // 3000 ticks over 15 cells make about 200 for each, so a cell that stays away points to a
    // wrong range and not to chance.
    for (int t = 0; t < 3000; ++t) shown.insert(TickFrame());
    EXPECT_EQ(shown.size(), 15u) << "every cell comes up";
    EXPECT_EQ(shown.count(99), 0u) << "never the entry past the table";
}

TEST_F(TalkingSpriteTest, ATableWithoutCellsShowsNoMouthFrame) {
    const u32 shapes[][2] = {{0, 4}, {4, 0}, {0, 0}};
    for (const auto& shape : shapes) {
        TalkingSprite* s = Make(shape[0], shape[1], kIdleTable);
        s->RequestSequence(0);
        s->StartTalking(nullptr);
        EXPECT_EQ(TickFrame(), 0u);
        // Talking normally holds the sequence back. With no mouth to show it has to keep running,
        // here from frame 0 to frame 1.
        EXPECT_EQ(TickFrame(), 1u) << shape[0] << "x" << shape[1] << ": the sequence shows";
        s->StopTalking();
        // There is no first cell to close the mouth on, so stopping leaves the sequence's frame in
        // place.
        EXPECT_EQ(s->frame, 1u);
    }
}

TEST_F(TalkingSpriteTest, TheSequenceShowsAgainAfterTheTalking) {
    // With a single cell, whatever the talk values are, the mouth is frame 20, which the sequence
    // does not use.
    TalkingSprite* s = Make(1, 1, kIdleTable);
    s->RequestSequence(0);
    ScriptedTalk talk({{true, 3, 3}});
    s->StartTalking(&talk);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(TickFrame(), 20u);
    // The sequence is still the current one while the mouth covers it; it just does not move on
    // during these four ticks.
    EXPECT_EQ(s->GetPlayingSequence(), 0);
    s->StopTalking();
    EXPECT_EQ(TickFrame(), 0u) << "the loop goes on from its first frame";
    EXPECT_EQ(TickFrame(), 1u);
}

TEST_F(TalkingSpriteTest, ATalkingSpriteCanLoadItsAnimation) {
    AnimationSpec spec;
    for (u8 i = 0; i < 4; ++i) {
        AnimationFrameSpec f;
        f.image = Numbered(6, 4, u8(1 + i));
        spec.frames.push_back(f);
    }
    PackedAnimation packed = PackAnimation(spec);
    // The packed animation has to be stored under this name before the sprite's constructor asks
    // for it.
    AddResource(packed.type, "Mouth.amc", packed.bytes);
    const i32 cells[] = {0, 1, 2, 3};
    const Point at{30, 40};
    TalkingSprite s(kEmptyTable, FourCC("ANMC"), "Mouth.amc", &at, 5, 2, 2, cells);
    // The size comes from the loaded 6 by 4 images and the place from the point: 30 + 6 = 36 and
    // 40 + 4 = 44.
    EXPECT_EQ(*s.GetBounds(), (Rect{30, 40, 36, 44}));
    ScriptedTalk talk({{true, 15, 15}});
    s.StartTalking(&talk);
    s.Animate(nullptr);
    // In a 2 by 2 table the values 15 and 15 give row 1 and column 1, so entry 1 * 2 + 1 = 3.
    EXPECT_EQ(s.frame, 3u);
}

}  // namespace
