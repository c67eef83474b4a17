// Rollover tips: the layout of tiles, text margin and bounds for each side; opening
// and closing eight tiles a frame, turned round half-way; the text typed out as the
// tip unrolls; tips over a tile of no width or without a font.
#include "engine/display/ResourceImage.h"
#include "engine/drawables/Stage.h"
#include "game/framework/RolloverTip.h"
#include "tests/framework/TipFixtures.h"

namespace {

class RolloverTipTest : public TipTest {
  protected:
    std::unique_ptr<RolloverTip> MakeTip(Point anchor, u8 side, const char* text = kFiftyWide, i32 minimumWidth = 0) {
        return std::make_unique<RolloverTip>(anchor, side, text, leftCap.get(), rightCap.get(), middle.get(),
                                             font.get(), 31997, minimumWidth);
    }

    // The tiles shown after each frame, with a '!' where the tip has just opened or closed.
    static std::string Frames(RolloverTip& tip, Stage* stage, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) {
            tip.Animate(stage);
            out += (out.empty() ? "" : " ") + std::to_string(tip.shownTiles);
            if (tip.state == kTipOpen || tip.state == kTipClosed) out += "!";
        }
        return out;
    }

    // The colour the letter drawn at pen x shows in the canvas, or -1 for none: the
    // pixel still has the colour of the tile or cap beneath it.
    static int LetterAt(Canvas& canvas, int x, int penY) {
        const u32 v = canvas.At(x, penY - 1);
        return v == kTipTextColour || v == kTipLastCharColour ? int(v) : -1;
    }
};

TEST_F(RolloverTipTest, FiftyPixelsOfTextOverFourPixelTilesNeedThirteenTilesAndAMarginOfOne) {
    auto tip = MakeTip({100, 200}, kTipRight);
    EXPECT_EQ(tip->tiles, 13);
    EXPECT_EQ(tip->textOffset, 1);
    EXPECT_EQ(tip->state, kTipClosed);
    EXPECT_EQ(tip->textColour, 246);
    EXPECT_EQ(tip->lastCharColour, 244);
    // A minimum width wider than the text rules.
    auto wide = MakeTip({100, 200}, kTipRight, kFiftyWide, 61);
    EXPECT_EQ(wide->tiles, 16);
    EXPECT_EQ(wide->textOffset, 1);
}

TEST_F(RolloverTipTest, BoundsFollowTheSideAndOnlyTheRightEdgeIsKeptOnTheScreen) {
    // The open tip is 6 + 13 x 4 + 5 = 63 wide and 12 high.
    struct Case {
        const char* name;
        Point anchor;
        u8 side;
        i32 minimumWidth;
        Rect bounds;
    };
    const Case cases[] = {
        {"below, centred", {100, 200}, kTipBelow, 0, {69, 200, 132, 212}},
        {"right of the anchor", {100, 200}, kTipRight, 0, {100, 194, 163, 206}},
        {"left of the anchor", {100, 200}, kTipLeft, 0, {37, 194, 100, 206}},
        {"centred past 640 ends at 640", {620, 200}, kTipBelow, 0, {577, 200, 640, 212}},
        {"right of an anchor near the edge", {600, 10}, kTipRight, 0, {577, 4, 640, 16}},
        // 6 + 175 x 4 + 5 = 711 wide: moved left past 0.
        {"wider than the screen", {600, 200}, kTipBelow, 700, {-71, 200, 640, 212}},
        {"an unknown side", {100, 200}, 7, 0, {0, 0, 63, 12}},
    };
    for (const Case& c : cases) {
        auto tip = MakeTip(c.anchor, c.side, kFiftyWide, c.minimumWidth);
        EXPECT_EQ(*tip->GetBounds(), c.bounds) << c.name;
    }
}

TEST_F(RolloverTipTest, OpeningAndClosingMoveEightTilesAFrame) {
    Stage stage(12, nullptr);
    auto tip = MakeTip({100, 200}, kTipRight);
    tip->SetMode(kTipOpening);
    EXPECT_EQ(Frames(*tip, &stage, 4), "8 13 13! 13!");
    tip->SetMode(kTipClosing);
    EXPECT_EQ(Frames(*tip, &stage, 4), "5 0 0! 0!");

    auto wide = MakeTip({100, 200}, kTipRight, kFiftyWide, 80);  // 20 tiles
    wide->SetMode(kTipOpening);
    EXPECT_EQ(Frames(*wide, &stage, 4), "8 16 20 20!");
    wide->SetMode(kTipClosing);
    EXPECT_EQ(Frames(*wide, &stage, 5), "12 4 0 0! 0!");
}

TEST_F(RolloverTipTest, EachMovingFrameRedrawsTheTipsArea) {
    Stage stage(12, nullptr);
    auto tip = MakeTip({100, 200}, kTipRight);
    tip->SetMode(kTipOpening);
    tip->Animate(&stage);
    EXPECT_EQ(stage.dirtyBounds, *tip->GetBounds());
    EXPECT_NE(tip->GetChangeFlags() & kSpriteLookChanged, 0u);
    // An open tip stands still.
    Frames(*tip, &stage, 2);
    tip->ClearChangeFlags();
    tip->Animate(&stage);
    EXPECT_EQ(tip->GetChangeFlags(), 0u);
}

TEST_F(RolloverTipTest, TurningRoundHalfWayGoesOnFromTheTilesShown) {
    Stage stage(12, nullptr);
    auto tip = MakeTip({100, 200}, kTipRight);
    tip->SetMode(kTipOpening);
    tip->Animate(&stage);
    tip->SetMode(kTipClosing);
    EXPECT_EQ(Frames(*tip, &stage, 2), "0 0!");

    tip->SetMode(kTipOpening);
    Frames(*tip, &stage, 3);
    tip->SetMode(kTipClosing);
    tip->Animate(&stage);
    tip->SetMode(kTipOpening);
    EXPECT_EQ(Frames(*tip, &stage, 2), "13 13!");

    // Asking an open tip to open or a closed one to close changes nothing.
    tip->SetMode(kTipOpening);
    EXPECT_EQ(tip->state, kTipOpen);
    auto closed = MakeTip({100, 200}, kTipRight);
    closed->SetMode(kTipClosing);
    EXPECT_EQ(closed->state, kTipClosed);
}

TEST_F(RolloverTipTest, UnrollingTypesOutWhatFitsBeforeTheRightCap) {
    // Right of (100, 200): the tip's top is 194, the pen starts at 100 + 6 + 1 and
    // stands at 194 + (4 + 11 - 1) / 2 = 201.
    constexpr int kPenX = 107, kPenY = 201;
    struct Case {
        const char* name;
        int frames;  // of opening; then closing frames after them
        int closing;
        std::string letters;  // per letter: '6' in 246, '4' in 244, '.' not drawn
    };
    const Case cases[] = {
        // 8 tiles: the right cap starts at 138, so 31 pixels hold six letters.
        {"eight tiles shown", 1, 0, "666664...."},
        {"all tiles shown, still opening", 2, 0, "6666666664"},
        {"open", 3, 0, "6666666666"},
        // 5 tiles: the right cap starts at 126, so 19 pixels hold three letters.
        {"closing, five tiles", 3, 1, "664......."},
        // No tiles: not even one letter fits, and the first is drawn over the cap.
        {"closing, no tiles", 3, 2, "4........."},
        {"closed", 3, 3, ".........."},
    };
    for (const Case& c : cases) {
        Stage stage(12, nullptr);
        auto tip = MakeTip({100, 200}, kTipRight);
        tip->SetMode(kTipOpening);
        for (int i = 0; i < c.frames; ++i) tip->Animate(&stage);
        if (c.closing > 0) tip->SetMode(kTipClosing);
        for (int i = 0; i < c.closing; ++i) tip->Animate(&stage);
        Canvas canvas(640, 480, 8);
        tip->DrawClipped(canvas.Port(), nullptr, false);
        std::string letters;
        for (int k = 0; k < 10; ++k) {
            const int colour = LetterAt(canvas, kPenX + k * kLetterAdvance, kPenY);
            letters += colour == 246 ? '6' : colour == 244 ? '4' : '.';
        }
        EXPECT_EQ(letters, c.letters) << c.name;
    }
}

TEST_F(RolloverTipTest, TheUnrolledPartIsDrawnFromItsSideEdge) {
    // Caps and tiles of the tip with 8 of its 13 tiles shown: 6 + 32 + 5 = 43 wide.
    struct Case {
        const char* name;
        Point anchor;
        u8 side;
        int left;
    };
    const Case cases[] = {
        {"right of the anchor: from the left edge", {100, 200}, kTipRight, 100},
        {"left of the anchor: up to the right edge", {100, 200}, kTipLeft, 100 - 43},
        {"below: centred on the anchor", {100, 200}, kTipBelow, 100 - 21},
        {"below near the edge: ending at 640", {630, 200}, kTipBelow, 640 - 43},
    };
    for (const Case& c : cases) {
        Stage stage(12, nullptr);
        auto tip = MakeTip(c.anchor, c.side);
        tip->SetMode(kTipOpening);
        tip->Animate(&stage);
        Canvas canvas(640, 480, 8);
        tip->DrawClipped(canvas.Port(), nullptr, false);
        const int top = tip->GetBounds()->top;
        EXPECT_EQ(canvas.At(c.left - 1, top), 0u) << c.name;
        EXPECT_EQ(canvas.At(c.left, top), kLeftCapColour) << c.name;
        EXPECT_EQ(canvas.At(c.left + kLeftCapWidth, top), kTileColour) << c.name;
        EXPECT_EQ(canvas.At(c.left + 38, top), kRightCapColour) << c.name;
        EXPECT_EQ(canvas.At(c.left + 43, top), 0u) << c.name;
    }
}

TEST_F(RolloverTipTest, ATileOfNoWidthGivesATipWithoutTiles) {
    // A missing resource is an image of 0 x 0.
    ResourceImage missing(FourCC("BMPC"), "Missing.bmc");
    ASSERT_EQ(missing.width, 0);
    RolloverTip tip({100, 200}, kTipRight, kFiftyWide, leftCap.get(), rightCap.get(), &missing, font.get(), 31997, 0);
    EXPECT_EQ(tip.tiles, 0);
    EXPECT_EQ(*tip.GetBounds(), (Rect{100, 194, 111, 206}));
    Stage stage(12, nullptr);
    tip.SetMode(kTipOpening);
    tip.Animate(&stage);
    EXPECT_EQ(tip.state, kTipOpen);
    Canvas canvas(640, 480, 8);
    EXPECT_TRUE(tip.DrawClipped(canvas.Port(), nullptr, false));
    EXPECT_EQ(canvas.At(100, 194), kLeftCapColour);
    EXPECT_EQ(canvas.At(106, 194), kRightCapColour);
}

TEST_F(RolloverTipTest, WithoutItsFontATipHasNoText) {
    RolloverTip tip({100, 200}, kTipRight, kFiftyWide, leftCap.get(), rightCap.get(), middle.get(), nullptr, 31997, 10);
    EXPECT_EQ(tip.tiles, 3);  // the minimum width alone
    Stage stage(12, nullptr);
    tip.SetMode(kTipOpening);
    tip.Animate(&stage);
    Canvas canvas(640, 480, 8);
    EXPECT_TRUE(tip.DrawClipped(canvas.Port(), nullptr, false));
    for (u32 v : canvas.Area(*tip.GetBounds()))
        EXPECT_TRUE(v == kLeftCapColour || v == kTileColour || v == kRightCapColour || v == 0);
}

}  // namespace
