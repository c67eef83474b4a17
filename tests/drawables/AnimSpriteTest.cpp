// Animated sprites: per-tick frame traces of every mode, the first frame's time from
// its first drawing, frame lists, sound cues and the done event, what the sprite
// reports to the stage, images changing hands, and a play under a running stage.
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/DrawablesFixture.h"
#include "tests/drawables/SpriteFakes.h"
#include "tools/lib/AnimationPacker.h"

namespace {

// Notes the tick at which each event arrives.
class TickLog : public EventHandler {
  public:
    // The log keeps the pointer and reads the tick when an event arrives, so the counter must
    // outlive the log.
    explicit TickLog(const int* clock) : EventHandler(false, false, false, 0, 0), clock_(clock) {}
    bool HandleEvent(Event* e) override {
        events.push_back(*e);
        ticks.push_back(*clock_);
        return true;
    }
    std::vector<Event> events;
    std::vector<int> ticks;

  private:
    const int* clock_;
};

class AnimSpriteTest : public DrawablesTest {
  protected:
    // A sprite over n test frames whose done event goes to the log.
    AnimSprite* Make(u32 n) {
        // The new sprite is built before the old one is deleted, and pointers from earlier calls
        // to Make are dead afterwards. Passing true hands the test frames to the sprite, which
        // deletes them.
        sprite_ = std::make_unique<AnimSprite>(new TestFrames(n), true, nullptr, 1);
        sprite_->doneEvent.target = &log;
        return sprite_.get();
    }
    // What a stage's redraw does to the sprite.
    void DrawOnce(AnimSprite& s) { s.DrawClipped(canvas.Port(), nullptr, false); }
    // The text holds the starting frame and then one frame per tick, so 5 ticks give six numbers.
    // The callback moves tick along, which lets the log and the fake play lists stamp what they
    // receive.
    std::string Trace(AnimSprite& s, int ticks) {
        return FrameTrace(s, ticks, [this](int t) { tick = t; });
    }

    // Declared before log, which takes its address. Members are destroyed in reverse order, so
    // sprite_ goes before the log its done event points to.
    int tick = 0;
    TickLog log{&tick};
    Canvas canvas{16, 16, 8};
    std::unique_ptr<AnimSprite> sprite_;
};

// A frame lasts delay + 1 ticks. With 0..2, delay 1 and one pass, frame 0 covers ticks 0 and 1,
// frame 1 covers 2 and 3, frame 2 covers 4 and 5, and the done event comes at tick 6, when a
// further frame would have been due.
TEST_F(AnimSpriteTest, EveryModeStepsThroughItsRangeTickByTick) {
    struct Case {
        u32 first, last, delay;
        i32 mode;
        int ticks;
        const char* frames;  // after the play starts, then after each tick
        std::vector<int> doneAt;
    };
    // A range given as 5, 2 plays as 2..5, and a last frame of 99 is cut to 9, the last of the
    // ten. Back and forth turns without showing the end frame twice. Loops send no done event, not
    // even when the range is a single frame.
    const Case cases[] = {
        {5, 2, 0, kPlayOnce, 5, "2 3 4 5 5 5", {4}},
        {5, 2, 0, kPlayBackwardOnce, 5, "5 4 3 2 2 2", {4}},
        {0, 99, 0, kPlayLoop, 12, "0 1 2 3 4 5 6 7 8 9 0 1 2", {}},
        {1, 3, 0, kPlayBackwardLoop, 6, "3 2 1 3 2 1 3", {}},
        {0, 3, 0, kPlayBackAndForth, 9, "0 1 2 3 2 1 0 1 2 3", {}},
        {0, 3, 0, kPlayBackwardBackAndForth, 7, "3 2 1 0 1 2 3 2", {}},
        {0, 2, 1, kPlayOnce, 7, "0 0 1 1 2 2 2 2", {6}},
        {3, 6, 0, kPlayStopped, 3, "3 3 3 3", {}},
        {7, 99, 0, kPlayOnce, 3, "7 8 9 9", {3}},
        {2, 2, 0, kPlayBackAndForth, 3, "2 2 2 2", {}},
    };
    for (const Case& c : cases) {
        AnimSprite* s = Make(10);
        s->Play(c.first, c.last, c.delay, c.mode);
        // The drawing starts the first frame's time. Without it the first tick would not count and
        // each trace would run one tick late.
        DrawOnce(*s);
        const std::string label = std::to_string(c.first) + ".." + std::to_string(c.last) + " mode " +
                                  std::to_string(c.mode) + " delay " + std::to_string(c.delay);
        EXPECT_EQ(Trace(*s, c.ticks), c.frames) << label;
        EXPECT_EQ(log.ticks, c.doneAt) << label;
        for (const Event& e : log.events) {
            EXPECT_EQ(e.type, 60u) << label;
            EXPECT_EQ(e.ParamPointer(), s) << label;
        }
        // The log is shared by the cases, so what is left in it would count towards the next one.
        log.events.clear();
        log.ticks.clear();
    }
}

// Delay 2 means three ticks per frame. Drawn first, frame 0 gives way at tick 3. In the other case
// the first drawing follows the Animate of tick 1, so that tick does not count and the change
// comes at tick 4.
TEST_F(AnimSpriteTest, TheFirstFrameLastsDelayPlusOneTicksFromItsFirstDrawing) {
    struct Case {
        const char* name;
        bool drawBeforeTicks;
        const char* frames;
    };
    const Case cases[] = {
        {"drawn before the first tick", true, "0 0 0 1 1 1 2"},
        {"not drawn until later", false, "0 0 0 0 1 1 1"},
    };
    for (const Case& c : cases) {
        AnimSprite* s = Make(4);
        s->Play(0, 3, 2, kPlayLoop);
        if (c.drawBeforeTicks) DrawOnce(*s);
        std::string frames = std::to_string(s->frame);
        for (int t = 1; t <= 6; ++t) {
            s->Animate(nullptr);
            DrawOnce(*s);  // later draws never restart the frame's time
            frames += " " + std::to_string(s->frame);
        }
        EXPECT_EQ(frames, c.frames) << c.name;
    }
}

// While a list plays, GetFrame and SetFrame work with positions in the list, and the frame member
// holds the image frame shown. With delay 1 the three positions take ticks 0-1, 2-3 and 4-5, hence
// the done event at 6.
TEST_F(AnimSpriteTest, FrameListsStepThroughTheirEntriesClampedToTheImage) {
    const u16 frames[] = {4, 4, 7};
    FakePlayList sounds(&tick);
    AnimSprite* s = Make(6);
    s->AddFrameEvent(4, &sounds, 40);
    s->AddFrameEvent(5, &sounds, 50);
    s->PlayFrameList(frames, 3, 1, kPlayOnce);
    DrawOnce(*s);
    EXPECT_EQ(Trace(*s, 7), "4 4 4 4 5 5 5 5") << "7 is clamped to the last frame, 5";
    EXPECT_EQ(log.ticks, std::vector<int>{6});
    // The first cue comes at tick 0 because starting the list moves the sprite from frame 0 to
    // frame 4. The clamped 7 fires the cue of frame 5 at tick 4.
    EXPECT_EQ(sounds.played, (std::vector<PlayedSound>{{0, 40, -1}, {4, 50, -1}}))
        << "the second 4 is the frame already shown: no cue";
    EXPECT_EQ(s->GetFrame(), 2u) << "the list position";

    s->PlayFrameList(frames, 3, 0, kPlayBackwardOnce);
    EXPECT_EQ(s->GetFrame(), 2u);
    DrawOnce(*s);
    EXPECT_EQ(Trace(*s, 3), "5 4 4 4");
    // The valid positions are 0 to 2. The backward play ended at position 0, and the sprite stays
    // there.
    s->SetFrame(3);
    EXPECT_EQ(s->listIndex, 0u) << "a position past the list is ignored";
    s->SetFrame(2);
    EXPECT_EQ(s->frame, 5u);

    s->PlayFrameList(frames, 0, 0, kPlayLoop);
    EXPECT_FALSE(s->IsPlaying()) << "an empty list stops the sprite";
    EXPECT_EQ(s->frameList, nullptr) << "and drops the list";
    EXPECT_EQ(s->GetFrame(), 5u);
    s->SetFrame(1);
    EXPECT_EQ(s->frame, 1u) << "frames are image frames again";
}

// A cue is identified by frame, target and number together, so two play lists can both sound on
// frame 3.
TEST_F(AnimSpriteTest, SoundCuesPlayWhenTheirFrameIsShown) {
    FakePlayList a(&tick), b(&tick);
    AnimSprite* s = Make(6);
    s->AddFrameEvent(3, &a, 30);
    s->AddFrameEvent(3, &a, 30);
    s->AddFrameEvent(0, &a, 10);
    s->AddFrameEvent(3, &b, 31);
    s->AddFrameEvent(3, nullptr, 99);
    EXPECT_EQ(s->frameEventCount, 3u) << "no duplicate, no null target";

    s->Play(0, 5, 0, kPlayLoop);
    EXPECT_TRUE(a.played.empty()) << "frame 0 was shown already: a play starting there fires nothing";
    DrawOnce(*s);
    // Six frames with delay 0 show frame 3 at ticks 3 and 9 and frame 0 at 6 and 12. The trace
    // ends on frame 0, so the later SetFrame(3) is a real change.
    Trace(*s, 12);
    EXPECT_EQ(a.played, (std::vector<PlayedSound>{{3, 30, -1}, {6, 10, -1}, {9, 30, -1}, {12, 10, -1}}));
    EXPECT_EQ(b.played, (std::vector<PlayedSound>{{3, 31, -1}, {9, 31, -1}}));

    s->RemoveFrameEvent(3, &a, 30);
    // Removing a cue that is already gone changes nothing: of three cues, two remain.
    s->RemoveFrameEvent(3, &a, 30);
    EXPECT_EQ(s->frameEventCount, 2u);
    a.played.clear();
    b.played.clear();
    // Cleared so that the next check sees only what SetFrame reports.
    s->ClearChangeFlags();
    s->SetFrame(3);
    EXPECT_TRUE(a.played.empty());
    EXPECT_EQ(b.played.size(), 1u);
    EXPECT_EQ(s->GetChangeFlags(), kSpriteLookChanged);

    s->ClearChangeFlags();
    s->SetFrame(3);
    s->SetFrame(6);
    EXPECT_EQ(b.played.size(), 1u) << "the frame already shown, and one past the image, fire nothing";
    EXPECT_EQ(s->GetChangeFlags(), 0u);
    EXPECT_EQ(s->frame, 3u);
}

TEST_F(AnimSpriteTest, StoppingSendsNothingAndAnImageWithoutFramesDoesNotPlay) {
    AnimSprite* s = Make(6);
    s->Play(0, 5, 0, kPlayOnce);
    DrawOnce(*s);
    Trace(*s, 2);
    s->Stop();
    // Eight more ticks would have carried the play past frame 5 and sent the done event, had Stop
    // not ended it.
    EXPECT_EQ(Trace(*s, 8), "2 2 2 2 2 2 2 2 2");
    EXPECT_TRUE(log.events.empty());

    // This deletes the sprite s points to, so s must not be used from here on.
    AnimSprite* empty = Make(0);
    empty->Play(0, 3, 0, kPlayLoop);
    EXPECT_FALSE(empty->IsPlaying());
    const u16 frames[] = {0, 1};
    empty->PlayFrameList(frames, 2, 0, kPlayLoop);
    EXPECT_FALSE(empty->IsPlaying());
    EXPECT_EQ(Trace(*empty, 2), "0 0 0");
}

// Frame n of the test frames is n + 1 pixels wide, so the four frames need a rectangle 4 wide, of
// which a single frame may fill only a part.
TEST_F(AnimSpriteTest, TheStageSeesTheShownFrameAtTheSpritesPlaceAndSize) {
    const Point at{50, 60};
    AnimSprite s(new TestFrames(4), true, &at, 2);
    EXPECT_EQ(*s.GetBounds(), (Rect{50, 60, 54, 63})) << "the widest and tallest frame, moved to the position";
    EXPECT_EQ(s.GetChangeFlags() & kSpriteMoved, kSpriteMoved);
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{50, 60, 51, 63})) << "frame 0 is one pixel wide";
    s.SetFrame(2);
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{50, 60, 53, 63}));

    // 8 x 6 over a natural 4 x 3 is a scale of 2, so frame 2 is 6 wide and ends at 56. Point 55
    // hits it, while 57 lies in the gap before 58.
    s.SetBounds(Rect{50, 60, 58, 66});
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{50, 60, 56, 66})) << "shown at twice the size";
    Point inside{55, 65}, outside{57, 65};
    EXPECT_TRUE(s.HitTest(&inside));
    EXPECT_FALSE(s.HitTest(&outside)) << "inside the rectangle but beside frame 2";

    s.SetBounds(Rect{50, 60, 54, 63});
    s.SetFrame(0);
    s.Mirror();
    EXPECT_EQ(*s.GetBounds(), (Rect{50, 60, 54, 63}));
    // Frame 0 is 1 wide in a width of 4, so it moves from 0 to 4 - 1 = 3.
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{53, 60, 54, 63})) << "mirrored: frame 0 on the right";

    s.Hide(false);
    EXPECT_EQ(*s.GetVisibleBounds(), (Rect{0, 0, 0, 0}));
    s.SetPaletteSlot(7);
    EXPECT_EQ(s.GetImage()->paletteSlot, 7u);
}

TEST_F(AnimSpriteTest, ImagesChangingHandsAreDeletedOnlyWhenOwned) {
    int deaths = 0;
    auto* first = new TestFrames(3, &deaths);
    {
        AnimSprite s(first, true, nullptr, 1);
        s.Play(0, 2, 0, kPlayLoop);
        // Giving the sprite the image it already holds must not delete it, though it still ends
        // the play and marks the look as changed.
        s.SetImage(first, true);
        EXPECT_EQ(deaths, 0) << "the image it already has";
        EXPECT_FALSE(s.IsPlaying());
        EXPECT_EQ(s.GetChangeFlags() & kSpriteLookChanged, kSpriteLookChanged);
        TestFrames borrowed(3, &deaths);
        s.SetImage(&borrowed, false);
        EXPECT_EQ(deaths, 1) << "the owned one goes";
        s.SetImage(new TestFrames(3, &deaths), true);
        EXPECT_EQ(deaths, 1) << "the borrowed one stays";
    }
    // At the end of the block borrowed dies by itself, then the sprite deletes the last image it
    // owns, which brings the count from 1 to 3.
    EXPECT_EQ(deaths, 3);
}

// The resource's own placement of (10, 20) applies only when no position is passed. The frames are
// 2, 3 and 4 high, so the height of the visible bounds tells which one is shown.
TEST_F(AnimSpriteTest, AnAnimationResourceGivesAnOwnedImageAtItsPlacement) {
    AnimationSpec spec;
    spec.x = 10;
    spec.y = 20;
    for (u8 i = 0; i < 3; ++i) {
        AnimationFrameSpec f;
        f.image = Numbered(4, 2 + i, u8(1 + 10 * i));
        spec.frames.push_back(f);
    }
    PackedAnimation packed = PackAnimation(spec);
    AddResource(packed.type, "Walk.amc", packed.bytes);

    AnimSprite placed(FourCC("ANMC"), "Walk.amc", nullptr, 1);
    EXPECT_EQ(*placed.GetBounds(), (Rect{10, 20, 14, 24}));
    const Point at{100, 50};
    AnimSprite moved(FourCC("ANMC"), "Walk.amc", &at, 1);
    EXPECT_EQ(*moved.GetBounds(), (Rect{100, 50, 104, 54}));
    moved.Play(0, 2, 0, kPlayOnce);
    moved.Animate(nullptr);
    moved.Animate(nullptr);
    // A height of 3 means frame 1: without a drawing, two ticks advance the sprite by one frame
    // only.
    EXPECT_EQ(*moved.GetVisibleBounds(), (Rect{100, 50, 104, 53}));
    AnimSprite missing(FourCC("ANMC"), "Gone.amc", &at, 1);
    missing.Play(0, 2, 0, kPlayOnce);
    EXPECT_FALSE(missing.IsPlaying());
}

class AnimSpriteOnStageTest : public AnimSpriteTest {
  protected:
    // The body runs after all members are set up, so now_ already holds 1000 although it is
    // declared after stage.
    AnimSpriteOnStageTest() : stage(12, nullptr) {
        stage.ResumeUpdates();
        SetMs(now_);
    }
    // Moves the test's clock on by 84 ms, runs the application once and returns the rectangles
    // copied to the screen in that pass.
    std::vector<Rect> NextFrame() {
        now_ += 84;
        SetMs(now_);
        app->RunOnce();
        return TakeCopies();
    }
    Stage stage;
    u32 now_ = 1000;
};

TEST_F(AnimSpriteOnStageTest, AStagePlaysTheFramesAndCopiesWhatTheyCover) {
    const Point at{50, 60};
    auto* s = new AnimSprite(new TestFrames(4), true, &at, 2);
    stage.AddDrawable(s, 1);
    // Puts the sprite on the screen before the play starts and drops those copies, so they do not
    // mix with the recorded ones.
    NextFrame();
    s->Play(0, 3, 1, kPlayOnce);
    s->doneEvent.target = &log;
    std::string frames;
    std::vector<std::vector<Rect>> copies;
    for (int f = 0; f < 9; ++f) {
        copies.push_back(NextFrame());
        frames += std::to_string(s->frame);
    }
    EXPECT_EQ(frames, "001122333") << "delay 1: two stage frames each, counted from the first drawing";
    // The copied area must cover both the old frame, 1 wide, and the new one, 2 wide. The next
    // pass shows the same frame and copies nothing.
    EXPECT_EQ(copies[2], (std::vector<Rect>{{50, 60, 52, 63}})) << "frame 0 to frame 1";
    EXPECT_TRUE(copies[3].empty());
    // Frame 3 appears in pass 6 and lasts two passes, so the event arrives in pass 8, the last one
    // run.
    EXPECT_EQ(log.events.size(), 1u) << "one frame period after the last frame appeared";
}

}  // namespace
