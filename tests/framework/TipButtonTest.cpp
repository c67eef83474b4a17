// Tip buttons: the pointer on the face opens the tip, off the face or over a hidden
// button closes it; the anchor for each side and the bottom-edge clamp of the
// given-face form; the tip following the button from stage to stage and leaving with
// the button.
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/TipButton.h"
#include "tests/framework/TipFixtures.h"

namespace {

// The face is 20 x 10 at (100, 50); its top-left pixel is transparent.
constexpr i16 kOnX = 110, kOnY = 55;

class TipButtonTest : public TipTest {
  protected:
    TipButtonTest() : receiver(&journal) { AddFace("Face.amc", 3, 100, 50); }

    std::unique_ptr<TipButton> MakeButton(u8 side = kTipRight, const char* face = "Face.amc") {
        auto button = std::make_unique<TipButton>(7, &receiver, 0, kFaceType, face, kFiftyWide, font.get(), side,
                                                  leftCap.get(), middle.get(), rightCap.get());
        Dispatcher()->AddHandler(button.get());
        return button;
    }

    JournalReceiver receiver;
};

TEST_F(TipButtonTest, ThePointerOnTheFaceOpensTheTipAndOffItClosesIt) {
    auto button = MakeButton();
    RolloverTip* tip = button->tip;
    EXPECT_EQ(tip->layer, 31997);
    EXPECT_EQ(tip->paletteSlot, 99u);
    EXPECT_EQ(tip->state, kTipClosed);

    struct Step {
        const char* name;
        Point at;
        bool hide;  // the button is hidden before the move
        u8 state;
    };
    const Step steps[] = {
        {"onto the face", {kOnX, kOnY}, false, kTipOpening},
        {"along the face", {kOnX + 2, kOnY}, false, kTipOpening},
        {"onto the face's transparent corner", {100, 50}, false, kTipClosing},
        {"back onto the face", {kOnX, kOnY}, false, kTipOpening},
        {"far away", {300, 300}, false, kTipClosing},
        {"back again", {kOnX, kOnY}, false, kTipOpening},
        {"on the face of the hidden button", {kOnX + 1, kOnY}, true, kTipClosing},
        {"still hidden", {kOnX, kOnY}, false, kTipClosing},
    };
    for (const Step& s : steps) {
        if (s.hide) button->Hide(false);
        Move(s.at.x, s.at.y);
        EXPECT_EQ(tip->state, s.state) << s.name;
        EXPECT_EQ(button->tipShown, s.state == kTipOpening ? 1 : 0) << s.name;
    }
    button->Show(true);
    Move(kOnX, kOnY);
    EXPECT_EQ(tip->state, kTipOpening);
}

TEST_F(TipButtonTest, TheAnchorLiesOnTheSideOfTheTip) {
    struct Case {
        u8 side;
        Point anchor;
    };
    const Case cases[] = {{kTipBelow, {110, 50}}, {kTipRight, {120, 55}}, {kTipLeft, {100, 55}}, {5, {100, 55}}};
    for (const Case& c : cases) {
        auto button = MakeButton(c.side);
        Point at;
        button->TipAnchor(&at);
        EXPECT_EQ(at, c.anchor) << int(c.side);
        EXPECT_EQ(button->tip->anchor, c.anchor) << int(c.side);
        EXPECT_EQ(button->tip->side, c.side);
    }
}

TEST_F(TipButtonTest, OnlyTheGivenFaceFormKeepsATipBelowAboveTheBottomEdge) {
    // A face 10 pixels above the bottom edge: the anchor is at 470 - 10 = 460, and caps
    // 20 high allow no more than 458.
    AddFace("Low.amc", 3, 100, 460);
    auto tall = SolidImage(kLeftCapWidth, 20, kLeftCapColour);
    AnimatedImage face(kFaceType, "Low.amc");
    TipButton given(7, &receiver, 0, &face, "tip", font.get(), kTipBelow, tall.get(), middle.get(), rightCap.get());
    EXPECT_EQ(given.tip->anchor, (Point{110, 458}));
    EXPECT_EQ(given.tip->GetBounds()->top, 458);
    EXPECT_EQ(given.ownsFace, 0);
    TipButton loaded(7, &receiver, 0, kFaceType, "Low.amc", "tip", font.get(), kTipBelow, tall.get(), middle.get(),
                     rightCap.get());
    EXPECT_EQ(loaded.tip->anchor, (Point{110, 460}));
    EXPECT_EQ(loaded.ownsFace, 1);
}

TEST_F(TipButtonTest, TheTipMovesWithTheButtonFromStageToStage) {
    Stage first(12, nullptr), second(12, nullptr);
    auto button = MakeButton();
    button->SetStage(&first);
    bool owned = true;
    EXPECT_TRUE(OnStage(first, button->tip, &owned));
    EXPECT_FALSE(owned);
    first.dirtyBounds = Rect{0, 0, 0, 0};
    button->SetStage(&second);
    EXPECT_FALSE(OnStage(first, button->tip));
    EXPECT_EQ(first.dirtyBounds, *button->tip->GetBounds());
    EXPECT_TRUE(OnStage(second, button->tip));
    EXPECT_EQ(button->stage, &second);
    button->SetStage(nullptr);
    EXPECT_FALSE(OnStage(second, button->tip));
    EXPECT_EQ(button->stage, nullptr);
}

TEST_F(TipButtonTest, TheButtonTakesItsTipWithItWhenItGoes) {
    Stage stage(12, nullptr);
    TipButton* button = MakeButton().release();
    DrawableSprite* sprite = stage.AddSpriteFor(button, 1, 31996);
    RolloverTip* tip = button->tip;
    ASSERT_TRUE(OnStage(stage, tip));
    stage.RemoveDrawable(sprite, 1);
    EXPECT_FALSE(OnStage(stage, tip));
    EXPECT_TRUE(stage.members.IsEmpty());
    stage.Refresh(1);

    // A stage deleted with the button and its tip on it.
    auto doomed = std::make_unique<Stage>(12, nullptr);
    doomed->AddSpriteFor(MakeButton().release(), 1, 31996);
    doomed.reset();
}

}  // namespace
