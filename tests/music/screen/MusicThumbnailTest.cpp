// The song thumbnails: which can be chosen, their faces, where the other levels wait,
// the glow on the next song, and the faces of the transport buttons.
#include <gtest/gtest.h>

#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/GlowSprite.h"
#include "game/music/MUThumbButton.h"
#include "game/music/MUTransportButton.h"
#include "tests/music/screen/MusicRun.h"

namespace {

constexpr i16 kThumbX[8] = {73, 76, 131, 173, 236, 277, 332, 336};
constexpr i16 kThumbY[8] = {195, 249, 218, 177, 177, 218, 249, 195};
// How far each level's thumbnails are shifted while another level is in view, indexed by level.
constexpr Point kParked[kMusicLevels] = {{0, -200}, {450, 0}, {0, 200}, {-450, 0}};

MusicRun* EnterAtLevel(MusicRun& run, u32 level, const std::vector<u32>& solved) {
    run.BeenHere();
    // The level goes into the first of four bytes. This record and the solved slots are written
    // before Enter, so the screen finds them as it loads.
    run.Put("DFMU", {u8(level), 0, 0, 0});
    run.Solve(solved);
    EXPECT_TRUE(run.Enter());
    return &run;
}

// A position is open if it is the first, is solved, or follows a solved one. In these cases the
// glow takes the last open position still unsolved: with only 5 solved, 0, 5 and 6 are open and it
// sits on 6, not on 0.
TEST(MusicThumbnailTest, TheSlotsOfTheLevelInViewOpenOneAfterAnotherAndTheGlowMarksTheNext) {
    struct Case {
        const char* name;
        std::vector<u32> solvedPositions;
        std::vector<u32> playable;
        int glowAt;  // -1: hidden
    };
    const Case cases[] = {
        {"none solved", {}, {0}, 0},
        {"slots 0 to 3", {0, 1, 2, 3}, {0, 1, 2, 3, 4}, 4},
        {"only slot 5", {5}, {0, 5, 6}, 6},
        {"slots 1 and 6", {1, 6}, {0, 1, 2, 6, 7}, 7},
        {"all eight", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}, -1},
    };
    // The same cases run on two levels to show that the rule counts from the level's own first
    // slot: position 5 is slot 5 on level 0 and slot 21 on level 2.
    for (u32 level : {0u, 2u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", " << c.name);
            std::vector<u32> slots;
            for (u32 p : c.solvedPositions) slots.push_back(level * 8 + p);
            MusicRun run;
            EnterAtLevel(run, level, slots);
            MUScreen* music = run.Music();
            for (u32 p = 0; p < 8; ++p) {
                const u32 s = level * 8 + p;
                const bool solved =
                    std::find(c.solvedPositions.begin(), c.solvedPositions.end(), p) != c.solvedPositions.end();
                const bool playable = std::find(c.playable.begin(), c.playable.end(), p) != c.playable.end();
                EXPECT_EQ(music->thumbButtons[s]->IsEnabled(), playable) << p;
                EXPECT_EQ(music->thumbButtons[s]->unsolved, solved ? 0 : 1) << p;
            }
            if (c.glowAt < 0) {
                EXPECT_FALSE(music->thumbGlow->IsShown());
            } else {
                EXPECT_TRUE(music->thumbGlow->IsShown());
                // The glow's corner lies 9 pixels left of and above the table's point, so position
                // 4 at (236, 177) puts it at (227, 168).
                EXPECT_EQ(music->thumbGlow->GetBounds()->left, kThumbX[c.glowAt] - 9);
                EXPECT_EQ(music->thumbGlow->GetBounds()->top, kThumbY[c.glowAt] - 9);
            }
        }
    }
}

TEST(MusicThumbnailTest, TheOtherLevelsWaitOffThePicture) {
    MusicRun run;
    EnterAtLevel(run, 1, {});
    MUScreen* music = run.Music();
    for (u32 s = 0; s < kThumbSlots; ++s) {
        SCOPED_TRACE(s);
        const u32 level = s / 8, p = s % 8;
        // Level 1 is in view and stays unshifted. Slot 19 is level 2, position 3, so its sprite is
        // expected at left 173 - 7 + 0 = 166 and top 177 - 2 + 200 = 375.
        const Point offset = level == 1 ? Point{0, 0} : kParked[level];
        const Rect* r = music->thumbSprites[s]->GetBounds();
        EXPECT_EQ(r->left, kThumbX[p] - 7 + offset.x);
        EXPECT_EQ(r->top, kThumbY[p] - 2 + offset.y);
        EXPECT_EQ(static_cast<DrawableSprite*>(music->thumbSprites[s])->content, music->thumbButtons[s]);
        EXPECT_EQ(music->thumbButtons[s]->face, music->levelFaces[level]);
    }
}

TEST(MusicThumbnailTest, EverySlotSolvedShowsTheCertificateButtonWithoutLeaving) {
    MusicRun run;
    std::vector<u32> all;
    for (u32 s = 0; s < kThumbSlots; ++s) all.push_back(s);
    EnterAtLevel(run, 3, all);
    EXPECT_NE(run.Music()->certificateButton, nullptr);
    // Half a second of passes gives a command to leave time to show itself; without it the checks
    // below would only describe the moment of entry.
    run.driver.RunFor(0.5);
    EXPECT_EQ(run.driver.CurrentScreen(), run.Music());
    EXPECT_EQ(run.driver.app()->screenCommand, kCommandNone);
}

// The screen's pixels of the button's rectangle.
RgbPicture ButtonPixels(MusicRun& run, Sprite* sprite) {
    // The tests change button fields directly, so the rectangle is marked for redrawing here
    // before the frame is read.
    run.Music()->stage->InvalidateRect(sprite->GetBounds());
    run.Music()->stage->Refresh(1);
    return run.driver.FramePicture(sprite->GetBounds());
}

TEST(MusicThumbnailTest, AnUnsolvedFaceMarksOnlyAChoosableSlotAndASolvedOneAlwaysShowsItsPicture) {
    MusicRun run;
    EnterAtLevel(run, 0, {5});
    MUScreen* music = run.Music();
    struct Case {
        u32 slot;
        bool disable;
        bool overlayShows;
    };
    // Slot 7 is unsolved and cannot be chosen; slot 6 is unsolved and can; slot 5 is
    // solved, drawn both enabled and disabled.
    for (const Case& c : {Case{7, false, false}, Case{6, false, true}, Case{5, false, true}, Case{5, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.slot << (c.disable ? " disabled" : ""));
        MUThumbButton* button = music->thumbButtons[c.slot];
        // Done before both pictures are taken, so that they differ by the overlays alone.
        if (c.disable) button->Disable();
        const RgbPicture with = ButtonPixels(run, music->thumbSprites[c.slot]);
        AnimatedImage* mark = button->overlayMark;
        DrawableImage* picture = button->overlaySolved;
        // With both overlays gone the button draws its bare face. If the two pictures are equal,
        // as for slot 7, no overlay was drawn the first time.
        button->overlayMark = nullptr;
        button->overlaySolved = nullptr;
        const RgbPicture without = ButtonPixels(run, music->thumbSprites[c.slot]);
        // The overlays are put back because slot 5 is drawn again in the last case and needs its
        // picture.
        button->overlayMark = mark;
        button->overlaySolved = picture;
        EXPECT_EQ(with.rgb != without.rgb, c.overlayShows);
        if (c.disable) button->Enable();
    }
}

// The expected frame is twice lit, plus 1 if pressed or 2 if disabled: lit and pressed gives 2 + 1
// = 3. Frame 2 therefore serves both the unlit disabled button and the lit one at rest.
TEST(MusicThumbnailTest, ATransportButtonShowsItsLitFramesTwoOnFromItsState) {
    MusicRun run;
    run.BeenHere();
    ASSERT_TRUE(run.Enter());
    MUScreen* music = run.Music();
    // The button has to be visible for the redraws below to reach it.
    music->playButtonSprite->Show(true);
    struct Case {
        u32 lit;
        bool pressed;
        bool disabled;
        u32 frame;
    };
    const Case cases[] = {{0, false, false, 0}, {0, true, false, 1}, {0, false, true, 2},
                          {1, false, false, 2}, {1, true, false, 3}, {1, false, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lit << c.pressed << c.disabled);
        MUTransportButton* button = music->playButton;
        button->lit = c.lit;
        button->hilited = c.pressed ? 1 : 0;
        if (c.disabled) button->Disable();
        // The returned picture is not needed; the redraw is made so that the face's frame answers
        // to the state just set.
        ButtonPixels(run, music->playButtonSprite);
        EXPECT_EQ(button->face->GetFrame(), c.frame);
        // Enabled state and highlight are reset so that the next case starts from a plain button;
        // lit is set afresh by each case.
        if (c.disabled) button->Enable();
        button->hilited = 0;
    }
}

}  // namespace
