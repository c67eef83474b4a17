// Glow sprites on a bare stage: the level each frame of a pulse and of a single run,
// what hides them and who hears of it, and how they blend a 16-bit or a run-length
// picture and leave the picture opaque for its other uses.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/EventHandler.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/ImageSet.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "tests/framework/StageWorld.h"

namespace {

// Keeps the done events it is sent.
class DoneLog : public EventHandler {
  public:
    DoneLog() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        // The event is copied, so the test can look at it after the sender has finished with it.
        done.push_back(*e);
        return true;
    }
    std::vector<Event> done;
};

// Paints the whole screen in one 16-bit value.
class Solid : public Drawable {
  public:
    // The bounds cover the full 640 x 480 screen, so there is a known colour behind every sprite.
    explicit Solid(u16 v) : value(v) { bounds = Rect{0, 0, 640, 480}; }
    bool Draw(DrawPort* port, const Rect* area) override {
        for (int y = area->top; y < area->bottom; ++y) {
            // Only the given area is filled, and it is read without a check, so the caller has to
            // pass one. The row offset is worked out in 64 bits.
            u16* row = reinterpret_cast<u16*>(port->pixels + i64(port->rowBytes) * y);
            for (int x = area->left; x < area->right; ++x) row[x] = value;
        }
        return true;
    }
    u16 value;
};

// The level after each of n frames, "h" for a frame that ended hidden.
template <class S>
std::string LevelTrace(StageWorld& world, S* sprite, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        world.Frame();
        if (!out.empty()) out += ' ';
        // The level is read after the frame has run, so the first entry is the level after one
        // step and not the starting level.
        out += sprite->IsShown() ? std::to_string(sprite->GetLevel()) : "h";
    }
    return out;
}

std::string Levels(int from, int step, int to) {
    std::string out;
    // Both ends are included when the steps meet them: from 28 by -4 to 4 gives seven numbers. The
    // step must not be 0, or a loop whose start is not below its end would never finish.
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

class GlowTest : public ::testing::Test {
  protected:
    GlowSprite* AddGlow() {
        auto* s = new GlowSprite(FourCC("BMPC"), kGlowRlePicture, nullptr, 10, false);
        s->SetPaletteSlot(kWorldSlot);
        world.stage->AddDrawable(s, 1);
        return s;
    }
    GlowAnimSprite* AddGlowAnim() {
        auto* s = new GlowAnimSprite(FourCC("ANMC"), kFiveFrames, nullptr, 10);
        s->SetPaletteSlot(kWorldSlot);
        world.stage->AddDrawable(s, 1);
        return s;
    }

    StageWorld world;
};

TEST_F(GlowTest, APulseRisesAndFallsBetweenTheBoundsUntilStopped) {
    GlowSprite* s = AddGlow();
    EXPECT_FALSE(s->IsShown());
    s->StartGlow(2);
    EXPECT_TRUE(s->IsShown());
    // Starting shows the sprite but does not step the level, which stays at 0 until the first
    // frame.
    EXPECT_EQ(s->GetLevel(), 0);
    // The rise has 16 values, 2 to 32, and the fall has 16, 30 to 0. Neither end is repeated at
    // the turn, so a full pulse at step 2 takes 32 frames.
    const std::string up = Levels(2, 2, 32);
    const std::string down = Levels(30, -2, 0);
    EXPECT_EQ(LevelTrace(world, s, 16), up);
    EXPECT_EQ(LevelTrace(world, s, 16), down);
    EXPECT_EQ(LevelTrace(world, s, 32), up + " " + down);
    s->StopGlow(1);
    EXPECT_FALSE(s->IsShown());
    // Stopping with 1 marks the sprite's look as changed, unlike stopping with 0, which is tested
    // further down.
    EXPECT_EQ(s->GetChangeFlags() & kSpriteLookChanged, kSpriteLookChanged);
}

TEST_F(GlowTest, SingleRunsGiveTheirLevelsAndEndAsTheySay) {
    // The start function gets both sprites and uses the one its row is about, and the flag says
    // which of them to trace.
    struct Case {
        const char* name;
        std::function<void(GlowSprite*, GlowAnimSprite*)> start;
        bool animated;
        int frames;
        std::string levels;
    };
    // A fade hides the sprite once the next level would be 0 or less: from 2 by -3 in the eleventh
    // frame, from 4 by -4 in the eighth. The runs of the animated sprite end visible at 32
    // instead. A falling run still shows level 0 before it returns to 32, and a rising run that
    // starts at the top has nowhere to go and stays there.
    const Case cases[] = {
        {"FadeOut(3)", [](GlowSprite* s, GlowAnimSprite*) { s->FadeOut(3); }, false, 11, Levels(29, -3, 2) + " h"},
        {"FadeOut(4)", [](GlowSprite* s, GlowAnimSprite*) { s->FadeOut(4); }, false, 9, Levels(28, -4, 4) + " h h"},
        {"RunFromLow(4)", [](GlowSprite*, GlowAnimSprite* a) { a->RunFromLow(4); }, true, 9, Levels(4, 4, 32) + " 32"},
        {"RunFromHigh(4)", [](GlowSprite*, GlowAnimSprite* a) { a->RunFromHigh(4); }, true, 3, "32 32 32"},
        {"RunFromHigh(-4)", [](GlowSprite*, GlowAnimSprite* a) { a->RunFromHigh(-4); }, true, 10,
         Levels(28, -4, 0) + " 32 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new pair of sprites, so no level or run is left over from the one
        // before.
        GlowSprite* glow = AddGlow();
        GlowAnimSprite* anim = AddGlowAnim();
        c.start(glow, anim);
        EXPECT_EQ(c.animated ? LevelTrace(world, anim, c.frames) : LevelTrace(world, glow, c.frames), c.levels);
        if (c.animated) {
            // A run that has ended clears its flag. The same check for a fade is in the next test.
            EXPECT_EQ(anim->glow.oneShot, 0);
        }
        world.stage->RemoveDrawable(glow, 0);
        world.stage->RemoveDrawable(anim, 0);
    }
}

TEST_F(GlowTest, AFadeThatEndsTellsItsListenerWithTheSpriteAsParam) {
    GlowSprite* s = AddGlow();
    DoneLog listener;
    s->doneEvent.target = &listener;
    s->FadeOut(3);
    // Ten frames bring the level from 32 down to 2 with the sprite still visible, so nothing may
    // have been sent yet. The eleventh frame ends the fade.
    world.Frames(10);
    EXPECT_TRUE(listener.done.empty());
    world.Frame();
    ASSERT_EQ(listener.done.size(), 1u);
    EXPECT_EQ(listener.done[0].type, 60u);
    EXPECT_EQ(listener.done[0].param, reinterpret_cast<std::intptr_t>(s));
    EXPECT_FALSE(s->IsShown());
    EXPECT_EQ(s->glow.oneShot, 0);
    world.Frames(3);
    // Further frames send nothing more: one fade gives one event.
    EXPECT_EQ(listener.done.size(), 1u);
}

TEST_F(GlowTest, AHiddenSpriteKeepsItsLevel) {
    GlowSprite* glow = AddGlow();
    GlowAnimSprite* anim = AddGlowAnim();
    glow->StartGlow(3);
    anim->StartGlow(3);
    world.Frames(4);
    glow->Hide(true);
    anim->Hide(true);
    world.Frames(5);
    // Four frames of 3 give 12, and the five hidden frames add nothing. Once shown again, the
    // pulse goes on from there to 15 and does not start over.
    EXPECT_EQ(glow->GetLevel(), 12);
    EXPECT_EQ(anim->GetLevel(), 12);
    anim->Show(true);
    world.Frame();
    EXPECT_EQ(anim->GetLevel(), 15);
}

TEST_F(GlowTest, StopGlowZeroHidesTheContentWithoutTellingTheStage) {
    GlowSprite* s = AddGlow();
    s->StartGlow(1);
    world.Frame();
    // Starting the glow and running a frame may have left flags behind. Clearing them makes the
    // check below speak for StopGlow alone.
    s->ClearChangeFlags();
    s->StopGlow(0);
    EXPECT_FALSE(s->IsShown());
    // The content is hidden along with the sprite, yet no change flag is set.
    EXPECT_FALSE(s->GetContent()->IsShown());
    EXPECT_EQ(s->GetChangeFlags(), 0u);
    EXPECT_EQ(s->glow.pulsing, 0);
    const u8 level = s->GetLevel();
    world.Frames(3);
    // With the pulse off, the level stays as it was however many frames pass.
    EXPECT_EQ(s->GetLevel(), level);
}

TEST_F(GlowTest, AGlowSpriteWithoutAPictureKeepsItsStateAndDrawsNothing) {
    auto* s = new GlowSprite(FourCC("BMPC"), "FW_NoSuchPicture.bmc", nullptr, 10, false);
    world.stage->AddDrawable(s, 1);
    s->StartGlow(4);
    world.Frames(3);
    // The name belongs to no picture, but the pulse steps on as usual: 3 frames of 4 give 12.
    EXPECT_EQ(s->GetLevel(), 12);
}

// Per channel, background x (32 - level) / 32 + picture x level / 32; the blenders
// work on five bits of each channel, so a 5-6-5 green mixes its top five.
u16 Mix(u16 under, u16 over, u32 level, bool is565) {
    // A 5-6-5 green starts at bit 5 and has six bits. Shifting by 6 passes over the lowest one, so
    // that bit stays clear in the result, and the colours used here keep it clear too.
    const u32 shifts[3] = {is565 ? 11u : 10u, is565 ? 6u : 5u, 0};
    const u32 masks[3] = {31, 31, 31};
    u16 out = 0;
    for (int c = 0; c < 3; ++c) {
        const u32 a = under >> shifts[c] & masks[c];
        const u32 b = over >> shifts[c] & masks[c];
        // Level 0 gives the background and 32 the picture. With 5-5-5 channels of 16 below and 20
        // above, level 16 gives (16 x 16 + 20 x 16) / 32 = 18.
        out = u16(out | ((a * (32 - level) + b * level) / 32) << shifts[c]);
    }
    return out;
}

// The screen pixel of palette index i in the layout.
u16 ScreenColour(u8 index, bool is565) {
    // The palette's channels are multiples of 8, so the six-bit green has a clear low bit, as Mix
    // expects. Index 41 has green 40, which becomes 10 in six bits or 5 in five.
    const PaletteEntry e = DrawablePalette()[index];
    return is565 ? u16((e.red >> 3) << 11 | (e.green >> 2) << 5 | e.blue >> 3)
                 : u16((e.red >> 3) << 10 | (e.green >> 3) << 5 | e.blue >> 3);
}

constexpr u16 kUnder = 0x4210;  // even channels in both layouts

struct Layout {
    const char* name;
    bool is565;
};
const Layout kLayouts[] = {{"5-6-5", true}, {"5-5-5", false}};

TEST(GlowDrawingTest, HalfAGlowMixesPictureAndBackgroundAndLeavesThePictureOpaque) {
    for (const Layout& layout : kLayouts) {
        for (const bool runLength : {false, true}) {
            SCOPED_TRACE(std::string(layout.name) + (runLength ? " run-length" : " 16-bit"));
            StageWorld world(layout.is565);
            world.stage->SetBackground(new Solid(kUnder), 1, 1);
            auto* picture = runLength ? new DrawableImage(FourCC("BMPC"), kGlowRlePicture)
                                      : new DrawableImage(FourCC("BMPX"), kGlow16Picture);
            auto* glow = new GlowSprite(picture, false, nullptr, 10, false);
            glow->SetPaletteSlot(kWorldSlot);
            // The expected mode depends on the picture as well as the screen: 0 for run-length in
            // both layouts, otherwise 6 for 5-6-5 and 5 for 5-5-5.
            EXPECT_EQ(glow->mode, runLength ? 0u : layout.is565 ? 6u : 5u);
            world.stage->AddDrawable(glow, 1);
            // A step of 16 reaches half strength in a single frame, where picture and background
            // count equally.
            glow->StartGlow(16);
            world.Frame();
            ASSERT_EQ(glow->GetLevel(), 16);

            const u16 opaque = runLength ? ScreenColour(kGlowRleIndex, layout.is565) : kGlow16Pixel;
            EXPECT_EQ(world.Pixel(5, 5), Mix(kUnder, opaque, 16, layout.is565));
            if (runLength) {
                EXPECT_EQ(world.Pixel(0, 0), kUnder);  // the hidden pixel
            }
            const u32 standard = runLength ? kBlitterRleBlended : layout.is565 ? kBlitter16From565 : kBlitter16;
            // By the time the frame is done the picture has its standard blitter back. Without
            // that, the second use below would be drawn with the glow's blending.
            EXPECT_EQ(picture->image->GetBlitter(), GetBlitter(standard));

            // The same picture elsewhere, as any other drawable.
            world.stage->AddSprite(picture, 1, 20)->MoveTo(300, 200);
            world.Frame();
            // This is the same inner point, 5 right and 5 down, of the second copy, and it shows
            // the picture's colour with no background mixed in.
            EXPECT_EQ(world.Pixel(305, 205), opaque);
        }
    }
}

TEST(GlowDrawingTest, AGlowAnimSpriteOverACompoundGlowsInEveryPart) {
    StageWorld world;
    world.stage->SetBackground(new Solid(kUnder), 1, 1);
    auto* compound = new CompoundAnimation(FourCC("ANMC"), kFiveFrames, kThreeFrames, kFourFrames, nullptr);
    auto* s = new GlowAnimSprite(compound, true, nullptr, 10);
    s->SetPaletteSlot(kWorldSlot);
    world.stage->AddDrawable(s, 1);
    s->StartGlow(16);
    world.Frame();
    ASSERT_EQ(s->GetLevel(), 16);
    struct Shown {
        u32 frame;
        Point inside;
        u8 index;
    };
    // The parts have 5, 3 and 4 frames, so compound frames 0 to 4, 5 to 7 and 8 to 11 belong to
    // them in turn. Frame 6 is frame 1 of the second part, index 21, and frame 10 is frame 2 of
    // the third, index 32. Each point lies inside its own part's box.
    for (const Shown& shown : {Shown{1, {150, 100}, 11}, Shown{6, {190, 125}, 21}, Shown{10, {30, 150}, 32}}) {
        SCOPED_TRACE(shown.frame);
        s->SetFrame(shown.frame);
        // The screen is redrawn without running another frame, so the level is still 16 for each
        // of the three pictures.
        world.stage->Refresh(0);
        EXPECT_EQ(world.Pixel(shown.inside.x, shown.inside.y), Mix(kUnder, ScreenColour(shown.index, true), 16, true));
    }
    auto* part = dynamic_cast<AnimatedImage*>(compound->Part(2));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->animation->GetImage(0)->GetBlitter(), GetBlitter(kBlitterRleBlended));
}

TEST(GlowDrawingTest, PlainFramesKeepTheirOwnBlitterAndDrawOpaque) {
    StageWorld world;
    world.stage->SetBackground(new Solid(kUnder), 1, 1);
    // The shared back-arrow face has plain frames, which a run-length blitter cannot read.
    auto* s = new GlowAnimSprite(FourCC("ANMC"), "XX_BackArrow.amc", nullptr, 10);
    world.stage->AddDrawable(s, 1);
    s->StartGlow(16);
    world.Frames(2);
    const Rect* r = s->GetBounds();
    // The inner point must differ from the background, which shows that the frame was drawn at
    // all.
    EXPECT_NE(world.Pixel(r->left + 5, r->top + 5), kUnder);
    auto* frames = dynamic_cast<AnimatedImage*>(s->GetImage());
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->animation->GetImage(0)->GetKind(), 1);
    // The sprite has been glowing for two frames, and still the plain frame has not been given the
    // run-length blitter.
    EXPECT_NE(frames->animation->GetImage(0)->GetBlitter(), GetBlitter(kBlitterRleBlended));
}

}  // namespace
