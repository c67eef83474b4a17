// The rhythm game's data beyond what its needs list asks: the robot strips decode as
// 4-bit frames, the levels read without a clamp and every pattern can be answered in
// its defence's window, and the playfield's sprites stand where the game needs them.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/ImageSet.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/SequenceTable.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "game/rhythm/model/BeatTiming.h"
#include "game/rhythm/model/RhythmLevels.h"
#include "game/rhythm/model/RhythmTables.h"
#include "game/rhythm/model/RhythmTrace.h"
#include "game/rhythm/model/RleAnimation.h"
#include "game/rhythm/model/RleFrameImage.h"
#include "tests/data/DataSetFixture.h"
#include "tools/data/recipes/RhythmPlaces.h"

namespace {

// Loads the rhythm data through the game's own classes and holds it against the game's tables:
// sequences, cues, views and timing. The helpers turn a robot kind into strip names, sequence
// ranges and cue frames. Frame numbers in those tables run through a kind's strips laid end to
// end, so a strip's own frame is the table's number less the frames of the strips before it.
// RhythmSetTest serves the test set before each test, and RhythmStageTest then builds a stage on
// top. A helper that finds nothing records a failure and returns zeros, so its caller still runs
// on.
constexpr u32 kAnmc = FourCC("ANMC"), kBmpc = FourCC("BMPC");
constexpr double kFramesPerSecond = 12.0;

// Right and bottom edges are outside the rectangle, so neighbours that only touch do not overlap:
// one ending at x 10 and one starting at x 10 fail the test 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The strips of a robot kind, in compound order.
std::vector<std::string> StripNames(u32 kind) {
    std::vector<std::string> names;
    // Names are numbered from 1, and their order matters: callers add up the frame counts in it to
    // turn a table's frame number into a strip and a frame.
    const u32 parts = kind == kBattleRobots ? 4 : 5;
    for (u32 i = 1; i <= parts; ++i) {
        names.push_back((kind == kBattleRobots ? "TR_BattleServok_" : "TR_WX_") + std::to_string(i) + ".amc");
    }
    return names;
}

// The first and last frame of a sequence of the kind's table.
struct Range {
    u32 first = 0, last = 0;
};
// Walks a flat list of u16 values. An entry is seven values, the first its sequence number and the
// next two its frame range, then groups of three closed by kNoSequence. An entry with two groups
// thus takes 7 + 6 + 1 = 14 values. The list ends where kNoSequence stands in place of an entry's
// first value.
Range SequenceRange(u32 kind, u16 sequence) {
    const u16* t = RobotSequences(kind);
    while (*t != kNoSequence) {
        if (t[0] == sequence) return {t[1], t[2]};
        t += 7;
        while (*t != kNoSequence) t += 3;
        // Steps over the mark that closes the groups. Left on it, the outer loop would take it for
        // the end of the table and miss every later sequence.
        ++t;
    }
    ADD_FAILURE() << "no sequence " << sequence;
    return {};
}

// The first cue that matches in both type and defence gives the frame, counted in the same run as
// the sequence ranges.
u32 ZoneCue(u32 kind, u32 defence) {
    for (const RobotCueSpec& cue : kRobotCues[kind]) {
        if (cue.type == kZoneCueEvent && cue.param == defence) return cue.frame;
    }
    ADD_FAILURE() << "no zone cue for defence " << defence;
    return 0;
}

// When a pattern's hits fall, in beats from its first: an on-beat hit on the next beat,
// a half-beat hit half a beat after the beat before it.
std::vector<double> HitBeats(const DrumPattern& p) {
    // The first hit is at 0 whatever its kind, so the list is never empty and callers may use
    // back(). Taking the floor first brings a half beat back to its whole beat: kinds on, half,
    // on, on give 0, 0.5, 1, 2.
    std::vector<double> at{0.0};
    for (u32 i = 1; i < p.hitCount; ++i) {
        const double beat = std::floor(at.back());
        at.push_back(p.beatKinds[i] == kHalfBeat ? beat + 0.5 : beat + 1.0);
    }
    return at;
}

class RhythmSetTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
    }
};

TEST_F(RhythmSetTest, RobotStripsAreFourBitFramesAndTheMarchDraws) {
    for (u32 kind : {u32(kBattleRobots), u32(kDestroyer)}) {
        // Frames from 0 to the end of this sequence count as the march and have their pixels
        // checked; later frames are only decoded and counted.
        const u32 lastMarch = SequenceRange(kind, kRobotLeg1 + 6).last;
        // Runs on from strip to strip without a reset, so that it can be compared with lastMarch
        // and, at the end, with the kind's total.
        u32 frame = 0;
        for (const std::string& name : StripNames(kind)) {
            RleAnimation strip(kAnmc, name.c_str());
            ASSERT_GT(strip.GetFrameCount(), 0u) << name;
            for (u32 i = 0; i < strip.GetFrameCount(); ++i, ++frame) {
                auto* image = dynamic_cast<RleFrameImage*>(strip.animation->GetImage(i32(i)));
                // The cast gives null for an image of another class, and stopping here keeps the
                // lines below from using it.
                ASSERT_NE(image, nullptr) << name << " frame " << i;
                ASSERT_GT(image->width, 0) << name << " frame " << i << " is refused";
                if (frame > lastMarch) continue;
                // A march frame shows the robots in colours and their shadow beneath.
                bool colour = false, shadow = false;
                // The scan ends after the first row by which both have been seen. Value 0 counts
                // as neither, 1 and 2 as shadow, 3 and above as colour.
                for (i16 y = 0; y < image->height && !(colour && shadow); ++y) {
                    for (i16 x = 0; x < image->width; ++x) {
                        u8 value = 0;
                        const Point p{x, y};
                        image->GetPixel(&p, &value);
                        colour = colour || value >= 3;
                        shadow = shadow || value == 1 || value == 2;
                    }
                }
                EXPECT_TRUE(colour && shadow) << "march frame " << frame << " of kind " << kind;
            }
        }
        EXPECT_EQ(frame, kind == kBattleRobots ? 661u : 619u) << "kind " << kind;
    }
}

TEST_F(RhythmSetTest, LevelsReadWithoutAClampAndKeepThePatternRules) {
    std::vector<std::string> trace;
    // The listener must be in place before the levels load, or their trace lines are missed. It is
    // taken away right after, since it points at a local vector that ends with the test.
    ListenToRhythmTrace(&trace);
    LevelTable levels;
    LoadLevels(levels);
    ListenToRhythmTrace(nullptr);
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(trace.empty()) << trace.front();
    bool kinds[2] = {};
    for (u32 l = 0; l < kRhythmLevelCount; ++l) {
        for (u32 r = 0; r < kRoundsPerLevel; ++r) {
            const RoundRecord& round = levels[l][r];
            // The kind is used as an index into two flags, so it must be 0 or 1. The flags gather
            // over all levels: both kinds must turn up somewhere, not in each level.
            kinds[round.robotKind] = true;
            for (u32 d = 0; d < kDefenceCount; ++d) {
                const DrumPattern& p = round.patterns[d];
                EXPECT_EQ(p.beatKinds[0], kOnBeat) << "level " << l + 1 << " round " << r + 1 << " defence " << d;
                for (u32 i = 1; i < p.hitCount; ++i) {
                    // Two half beats in a row would share one moment in HitBeats: after 0.5 the
                    // floor is 0 again, and the second hit also lands at 0.5.
                    EXPECT_FALSE(p.beatKinds[i] == kHalfBeat && p.beatKinds[i - 1] == kHalfBeat)
                        << "level " << l + 1 << " round " << r + 1 << " defence " << d << " hit " << i;
                }
            }
        }
    }
    EXPECT_TRUE(kinds[kBattleRobots] && kinds[kDestroyer]);
    const DrumPattern& bridge = levels[0][0].patterns[kBridge];
    EXPECT_GE(bridge.hitCount, 2u) << "the introduction's demonstration is a pattern to hear";
}

// Called from the zone cue at any phase of the beat and answered from the first beat
// after the call or one later, each pattern's last hit falls in its defence's window.
TEST_F(RhythmSetTest, EveryPatternCanBeAnsweredInItsDefencesWindow) {
    LevelTable levels;
    LoadLevels(levels);
    // Only the beat's length in seconds is wanted, so the clock handed in can stand still at 0.
    const double period = BeatTiming(&levels, [] { return 0.0; }).beatPeriod;
    for (u32 l = 0; l < kRhythmLevelCount; ++l) {
        for (u32 r = 0; r < kRoundsPerLevel; ++r) {
            const RoundRecord& round = levels[l][r];
            for (u32 d = 0; d < kDefenceCount; ++d) {
                if (d == kNet && round.robotKind == kDestroyer) continue;  // the net never holds it
                const std::vector<double> hits = HitBeats(round.patterns[d]);
                const double span = hits.back();
                // Strictly after the last hit, even when that falls on a beat: a span of 2.0 and
                // one of 2.5 both give 3.
                const double answerStart = std::floor(span) + 1.0;  // the first beat after the call
                const u32 cue = ZoneCue(round.robotKind, d);
                const i32 last = i32(SequenceRange(round.robotKind, DefenceLegSequence(d)).last);
                for (double phase = 0.0; phase < 1.0; phase += 0.05) {
                    for (double late : {0.0, 1.0}) {
                        // Adds the wait from the cue to the call, the call up to the answer's
                        // start, the beat of delay and the answer's own length. With phase 0.25
                        // and span 2.5, an answer in time ends at 0.25 + 3 + 0 + 2.5 = 5.75 beats.
                        // At half a second a beat that is 34.5 frames, rounded down to 34 after
                        // the cue.
                        const double beats = phase + answerStart + late + span;
                        const i32 frame = i32(cue) + i32(std::floor(beats * period * kFramesPerSecond));
                        EXPECT_TRUE(JudgeDefenceShot(d, round.robotKind, last, frame).hit)
                            << "level " << l + 1 << " round " << r + 1 << " defence " << d << ": frame " << frame
                            << " at phase " << phase << (late ? ", a beat late" : "");
                    }
                }
            }
        }
    }
}

// The drums, the beat and the silence open as the screen opens them (AIFF sounds with
// its stream sizes), and the three drums are not one sound thrice.
TEST_F(RhythmSetTest, DrumsBeatAndSilenceOpenAsAiffSounds) {
    u32 lengths[kDrumCount] = {};
    // Indices below kDrumCount are the drums, the next is the beat and the last the silence, which
    // alone takes the larger stream size.
    for (u32 i = 0; i < kDrumCount + 2; ++i) {
        const std::string name = i < kDrumCount    ? "TR_Drum" + std::to_string(i) + ".aif"
                                 : i == kDrumCount ? std::string("TR_Beat.aif")
                                                   : std::string("TR_Silence.aif");
        AIFFSoundFkt sound(u16(i), FourCC("SOUN"), name.c_str(), i == kDrumCount + 1 ? 88000 : 60000);
        sound.Open();
        EXPECT_GT(sound.lengthFrames, 0u) << name;
        if (i < kDrumCount) lengths[i] = sound.lengthFrames;
        if (i == kDrumCount) {
            EXPECT_LT(sound.lengthFrames, 22050u / 10) << "the beat is a short tick";
        }
    }
    // Compares lengths only, and fails only if all three agree; two drums of equal length still
    // pass.
    EXPECT_FALSE(lengths[0] == lengths[1] && lengths[1] == lengths[2]);
}

// The playfield as the screen builds it, on a headless stage.
class RhythmStageTest : public RhythmSetTest {
  protected:
    void SetUp() override {
        RhythmSetTest::SetUp();
        const Rect screen{0, 0, 640, 480};
        stage_ = std::make_unique<Stage>(12, &screen);
    }
    // The sprite is moved before it joins the stage. The pointer returned is for asking about the
    // sprite or comparing it with what a search finds; the tests do not delete it.
    AnimSprite* Add(const std::string& name, i16 layer, i16 dx = 0) {
        auto* sprite = new AnimSprite(kAnmc, name.c_str(), nullptr, layer);
        sprite->MoveBy(dx, 0);
        stage_->AddDrawable(sprite, 1);
        return sprite;
    }
    void AddBitmap(const char* name, i16 layer) { stage_->AddSprite(new DrawableImage(kBmpc, name), 1, layer); }
    std::unique_ptr<Stage> stage_;
};

TEST_F(RhythmStageTest, EachLegEndsOnItsDefenceInItsViewWithBolboBesideIt) {
    const char* const defences[] = {"TR_Bridge.amc", "TR_WaterTrap.amc", "TR_Net.amc", "TR_Slingshot.amc"};
    // Indexed by defence like the names above; only the slingshot is shifted from the place its
    // file gives it.
    const i16 moves[] = {0, 0, 0, kSlingshotMove};
    for (u32 d = 0; d < kDefenceCount; ++d) {
        AnimSprite* defence = Add(defences[d], 150, moves[d]);
        defence->SetFrame(kDefenceReadyFrames[d]);
        const Rect ready = *defence->GetBounds();
        // A view is a 640 pixel wide window on a wider playfield, so its right edge can lie beyond
        // the stage's 640: a left edge of 320 would give 320 to 960.
        const Rect view{kViewLeft[kDefenceView[d]], 0, i16(kViewLeft[kDefenceView[d]] + 640), 480};
        EXPECT_TRUE(Overlap(ready, view) && ready.left >= view.left && ready.right <= view.right)
            << defences[d] << " at " << Show(ready);
        AnimSprite* bo = Add("TR_BO" + std::to_string(d + 1) + ".amc", 50);
        const Rect by = *bo->GetBounds();
        // Allows a gap or an overlap of up to 40 pixels: with the defence's left edge at 200,
        // Bolbo's right edge may be anywhere from 160 to 240.
        EXPECT_LE(std::abs(by.right - ready.left), 40) << "Bolbo " << d + 1 << " at " << Show(by);
        EXPECT_TRUE(by.left >= view.left && by.right <= view.right) << "Bolbo " << d + 1 << " at " << Show(by);
        for (u32 kind : {u32(kBattleRobots), u32(kDestroyer)}) {
            const u32 end = SequenceRange(kind, DefenceLegSequence(d)).last;
            u32 first = 0;
            for (const std::string& name : StripNames(kind)) {
                RleAnimation strip(kAnmc, name.c_str());
                // Finds the strip that holds the leg's last frame. With strips of 100 and 120
                // frames and an end of 130, the first is passed over and first becomes 100; 130 is
                // below 220, so the second strip's frame 30 is taken.
                if (end >= first + strip.GetFrameCount()) {
                    first += strip.GetFrameCount();
                    continue;
                }
                const Rect robot = *strip.GetFrameRect(i32(end - first));
                EXPECT_TRUE(Overlap(robot, ready)) << "kind " << kind << " frame " << end << " at " << Show(robot);
                EXPECT_TRUE(robot.left >= view.left && robot.right <= view.right)
                    << "kind " << kind << " frame " << end << " at " << Show(robot) << " outside its view";
                break;
            }
        }
    }
}

TEST_F(RhythmStageTest, EachDrumIsTopmostAtItsCentre) {
    AddBitmap("TR_GreenBG.bmc", 0);
    Add("TR_Bridge.amc", 150);
    Add("TR_WaterTrap.amc", 150);
    Add("TR_Net.amc", 350);
    Add("TR_Slingshot.amc", 450, kSlingshotMove);
    for (u32 d = 0; d < kDefenceCount; ++d) Add("TR_BO" + std::to_string(d + 1) + ".amc", 50);
    Add("TR_Woodpecker.amc", 250);
    AddBitmap("TR_DrumGlow.bmc", 20199);
    AddBitmap("TR_GameSel.bmc", 20299);
    for (i16 level = 0; level < 4; ++level) Add("TR_Level_Select.amc", i16(20301 + level))->SetFrame(u32(level));
    Add("TR_Level_Selected.amc", 20310);
    // Not in index order: drum 1 has the highest layer and drum 2 the one between.
    const i16 layers[kDrumCount] = {20200, 20202, 20201};
    Sprite* drums[kDrumCount];
    for (u32 i = 0; i < kDrumCount; ++i) drums[i] = Add("TR_Drum" + std::to_string(i) + ".amc", layers[i], -kDrumMove);
    for (u32 i = 0; i < kDrumCount; ++i) {
        const Rect r = *drums[i]->GetBounds();
        const Point centre{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)};
        // The range takes in every layer used above, so a sprite lying over a drum's centre would
        // be returned in the drum's place.
        EXPECT_EQ(stage_->FindDrawableAt(&centre, 0, 25000), drums[i]) << "drum " << i << " at " << Show(r);
    }
}

TEST_F(RhythmStageTest, EachLevelSelectorIsFoundAtItsOwnCentre) {
    AddBitmap("TR_GameSel.bmc", 20299);
    // All four come from one file and differ only in frame and layer, so their bounds are the
    // same. A search by bounds alone would give one selector for all four centres.
    AnimSprite* selectors[4];
    for (i16 level = 0; level < 4; ++level) {
        selectors[level] = Add("TR_Level_Select.amc", i16(20301 + level));
        selectors[level]->SetFrame(u32(level));
    }
    for (i16 level = 0; level < 4; ++level) {
        // The sprite's bounds hold every frame: its own frame is its place.
        const Rect r = *selectors[level]->GetImage()->GetFrameRect(level);
        const Point centre{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)};
        // Searches the selectors' four layers only, which leaves out the panel beneath them at
        // 20299.
        EXPECT_EQ(stage_->FindDrawableAt(&centre, 20301, 20304), selectors[level])
            << "level " << level << " at " << Show(r);
    }
}

}  // namespace
