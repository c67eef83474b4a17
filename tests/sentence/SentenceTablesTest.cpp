// The sentence activity's fixed tables: the robot's sequences played by a sequence
// sprite, the thumbnails' places, the story order and the progress record with its
// availability rule.
#include <set>
#include <string>
#include <vector>

#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/sentence/model/StoryProgress.h"
#include "tests/drawables/SpriteFakes.h"
#include "tests/sentence/SentenceFixture.h"

namespace {

// Notes the frame the sprite shows at each run's end.
class RunLog : public EventHandler {
  public:
    // Takes the address of the fixture's pointer, not the sprite, because the log is constructed
    // while that pointer is still null. The sprite must be set before the first event arrives.
    explicit RunLog(SequenceSprite* const* sprite) : EventHandler(false, false, false, 0, 0), sprite_(sprite) {}
    bool HandleEvent(Event*) override {
        // An entry reads sequence@frame, so "1@5" is sequence 1 ending on frame 5.
        ends.push_back(std::to_string((*sprite_)->GetPlayingSequence()) + "@" + std::to_string((*sprite_)->frame));
        return true;
    }
    std::vector<std::string> ends;

  private:
    SequenceSprite* const* sprite_;
};

class SentenceTablesTest : public SentenceTest {
  protected:
    // The frames shown over n frames of the stage.
    std::string Frames(int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            robot->Animate(&stage);
            // The frame is noted after the step, so the first number is what one step leads to,
            // not what was showing before the call.
            out += (i ? " " : "") + std::to_string(robot->frame);
        }
        return out;
    }
    static std::string Range(int first, int last) {
        std::string out;
        for (int f = first; f <= last; ++f) out += (f > first ? " " : "") + std::to_string(f);
        return out;
    }

    // The robot on the stage over an animation of that many frames, its run ends logged.
    void MakeRobot(const u16* table, u32 frames) {
        robot = new SequenceSprite(table, new TestFrames(frames), true, nullptr, 801);
        // The event is aimed at the log before the sprite joins the stage, so that the very first
        // run's end is noted too.
        robot->doneEvent.type = 801;
        robot->doneEvent.target = &log;
        stage.AddDrawable(robot, 1);
    }

    Rect screen{0, 0, 640, 480};
    Stage stage{12, &screen};
    SequenceSprite* robot = nullptr;
    RunLog log{&robot};
};

TEST_F(SentenceTablesTest, TheRobotTurnsHoldsTurnsBackAndGestures) {
    // 119 frames are numbered 0 to 118, and 118 is the last frame of sequences 15 and 16.
    MakeRobot(RobotSequenceTable, 119);
    robot->RequestSequence(0);
    EXPECT_EQ(Frames(2), "0 0") << "at rest";
    // Coming to rest may log ends of its own; clearing here and before each later request leaves
    // just the ends of the move under test.
    log.ends.clear();

    robot->RequestSequence(1);
    EXPECT_EQ(Frames(8), "1 2 3 4 5 5 5 5") << "the turn, then the hold";
    // Sequence 1 runs on into 5 without a request. The hold stays on screen for several frames,
    // yet its end is logged once.
    EXPECT_EQ(log.ends, (std::vector<std::string>{"1@5", "5@5"}));
    EXPECT_EQ(robot->GetPlayingSequence(), 5);

    log.ends.clear();
    robot->RequestSequence(0);
    // The request names 0, but from the hold the sprite first plays sequence 9, frames 6 to 10,
    // and reaches 0 after it.
    EXPECT_EQ(Frames(8), "6 7 8 9 10 0 0 0") << "back to the front through 9";
    EXPECT_EQ(log.ends, (std::vector<std::string>{"9@10", "0@0"}));
    EXPECT_EQ(robot->GetPlayingSequence(), 0);

    log.ends.clear();
    robot->RequestSequence(13);
    // The gesture's 22 frames and three at rest make up the 25 steps.
    EXPECT_EQ(Frames(25), Range(49, 70) + " 0 0 0");
    EXPECT_EQ(log.ends, (std::vector<std::string>{"13@70", "0@0"}));
    // Sequences 15 and 16 share the same frames. Entries 0, 1 and 5 of the info are the first
    // frame, the last frame and the exit.
    for (auto [id, first, last] : {std::tuple{14, 72, 94}, {15, 96, 118}, {16, 96, 118}, {4, 36, 40}, {12, 41, 46}}) {
        u16 info[6];
        robot->GetSequenceInfo(u16(id), info);
        EXPECT_EQ(info[0], first) << id;
        EXPECT_EQ(info[1], last) << id;
        EXPECT_EQ(info[5], last) << id << ": its exit is its last frame";
    }
}

TEST_F(SentenceTablesTest, TheSceneRobotPlaysEachMoveOnceAtHalfSpeed) {
    MakeRobot(EstablishSequenceTable, 85);
    robot->RequestSequence(2);
    // Half speed means two steps a frame, so four steps get no further than the second frame.
    EXPECT_EQ(Frames(4), "72 72 73 73");
    // The three moves abut, 0 to 47, 48 to 71 and 72 to 84, and together use all 85 frames.
    for (auto [id, first, last] : {std::tuple{0, 0, 47}, {1, 48, 71}, {2, 72, 84}}) {
        u16 info[6];
        robot->GetSequenceInfo(u16(id), info);
        EXPECT_EQ(std::vector<u16>(info, info + 6), (std::vector<u16>{u16(first), u16(last), 1, 1, 0xFFFF, u16(last)}))
            << id;
    }
}

TEST_F(SentenceTablesTest, ThumbnailsStandAtHomeForTheCurrentLevelAndOffScreenOtherwise) {
    struct Case {
        u32 slot, level;
        Point place;
    };
    // Slots run five to a level, so 7 and 12 are both third in theirs. Slot 7 at its own level 1
    // stands at (56, 242); slot 12, seen from level 0, keeps that x but has y 692, below the
    // 480-line screen. Slot 0 seen from level 1 is likewise moved only in y, from 39 to -411.
    const Case cases[] = {
        {0, 0, {90, 39}},   {4, 0, {282, 242}},  {0, 1, {90, -411}},   {6, 0, {645, 39}},
        {12, 0, {56, 692}}, {18, 3, {169, 197}}, {19, 1, {-118, 242}}, {7, 1, {56, 242}},
    };
    for (const Case& c : cases) EXPECT_EQ(ThumbnailPlace(c.slot, c.level), c.place) << c.slot << " at " << c.level;
    // A set drops duplicates, so a full-sized set with smallest 1 and largest 20 means that the
    // twenty slots hold each number from 1 to 20 exactly once.
    const std::set<u8> stories(StoryOrder, StoryOrder + kStorySlots);
    EXPECT_EQ(stories.size(), kStorySlots);
    EXPECT_EQ(*stories.begin(), 1);
    EXPECT_EQ(*stories.rbegin(), 20);
}

TEST(StoryProgressTest, TheFirstStoryOfEachLevelIsOpenAndADoneStoryOpensTheNext) {
    struct Case {
        const char* name;
        std::vector<u32> done;
        std::string open;  // one mark per slot, five to a level
    };
    // Opening never crosses a level. With slot 7 done, 7 and 8 are open while 6 stays shut; with
    // slot 9 done, 9 is open, and slot 10 is open only because it begins its level.
    const Case cases[] = {
        {"fresh", {}, "#.... #.... #.... #...."},
        {"the first done", {0}, "##... #.... #.... #...."},
        {"a middle one done", {7}, "#.... #.##. #.... #...."},
        {"a level's last done", {9}, "#.... #...# #.... #...."},
    };
    for (const Case& c : cases) {
        StoryProgress progress;
        for (u32 slot : c.done) progress.SetStoryDone(slot, true);
        std::string open;
        for (u32 s = 0; s < kStorySlots; ++s) {
            if (s && s % kStoriesPerLevel == 0) open += ' ';
            open += progress.IsSlotOpen(s) ? '#' : '.';
        }
        EXPECT_EQ(open, c.open) << c.name;
    }
}

TEST(StoryProgressTest, TheRecordIsOneHundredBytesInSlotOrder) {
    u8 bytes[StoryProgress::kSize + 1] = {};
    StoryProgress progress;
    EXPECT_FALSE(progress.Read(bytes, StoryProgress::kSize - 1)) << "a short record";
    // Each slot takes five bytes, its story first and then its four sentences, so sentence n of
    // slot s is byte s * 5 + 1 + n. Slot 19's sentence 3 is byte 99, the last of the record.
    bytes[0 * 5 + 0] = 1;   // slot 0's story
    bytes[3 * 5 + 2] = 7;   // slot 3's sentence B: any non-zero byte counts
    bytes[19 * 5 + 4] = 1;  // slot 19's sentence D
    ASSERT_TRUE(progress.Read(bytes, StoryProgress::kSize));
    EXPECT_TRUE(progress.IsStoryDone(0));
    EXPECT_FALSE(progress.IsStoryDone(3));
    EXPECT_TRUE(progress.IsSentenceDone(3, 1));
    EXPECT_TRUE(progress.IsSentenceDone(19, 3));
    // Three bytes are set but only one is a story byte; finished sentences do not make a story
    // done.
    EXPECT_EQ(progress.StoriesDone(), 1u);
    EXPECT_FALSE(progress.AllStoriesDone());

    progress.SetSentenceDone(2, 0, true);
    u8 out[StoryProgress::kSize];
    progress.Write(out);
    // Setting a sentence stores 1 in its own byte, here byte 11, while bytes that came from Read
    // go out with their old values.
    EXPECT_EQ(out[2 * 5 + 1], 1);
    EXPECT_EQ(out[3 * 5 + 2], 7) << "kept as read";

    for (u32 s = 0; s < kStorySlots; ++s) progress.SetStoryDone(s, true);
    EXPECT_TRUE(progress.AllStoriesDone());
    EXPECT_EQ(StoryProgress::kKey, FourCC("ABTR"));
}

}  // namespace
