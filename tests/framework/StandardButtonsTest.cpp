// The standard buttons on a screen of the program, over the fixture set: the help
// button and its tip, the back arrow whose tip unrolls while the pointer rests on it,
// hiding and showing the arrow, the certificate button made once, and an item added
// by number.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/StringList.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/App.h"
#include "game/framework/HelpButton.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TipButton.h"
#include "tests/framework/TipFixtures.h"
#include "tests/support/ProgramDriver.h"

namespace {

// The fixture's faces: the help button at (590, 10)-(634, 54), the back arrow moved to
// (17, 5)-(65, 45), the certificate button at (20, 430)-(60, 466).
const Point kOnBack{41, 25};
// Both points are the centres of their faces: (20 + 60) / 2 = 40 and (430 + 466) / 2 = 448 here. A
// face that moves needs its point moved too.
const Point kOnCertificate{40, 448};

// A copy of the two fields the tests compare, so nothing depends on the event itself after its
// handler returns.
struct SeenEvent {
    u32 type;
    i32 param;
    bool operator==(const SeenEvent&) const = default;
};

// A screen with the standard buttons that notes every event it is sent.
class ButtonScreen : public Screen {
  public:
    // The base class enters first; the buttons are then in place before the stage starts updating.
    void Enter() override {
        Screen::Enter();
        CreateStandardButtons(true, true);
        stage->ResumeUpdates();
    }
    // The event is noted before the base class sees it, so the record is complete whatever Screen
    // does with it, and the base's answer is passed on unchanged.
    bool HandleEvent(Event* event) override {
        seen.push_back({event->type, event->ParamI32()});
        return Screen::HandleEvent(event);
    }
    u16 GetScreenId() override { return kScreenHub; }
    std::vector<SeenEvent> seen;
};

class StandardButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        app = driver.app();
        screen = new ButtonScreen;
        // The fixture keeps a bare pointer and never deletes the screen. The change is not taken
        // for granted after the call: two steps pass, and the assertion then makes sure that the
        // tests look at the screen really showing.
        app->ReplaceScreen(screen, 1);
        driver.Step(2);
        ASSERT_EQ(driver.CurrentScreen(), screen);
    }

    // The three steps after the click give its event time to reach the screen before a test reads
    // the seen list.
    void ClickAt(Point p) {
        driver.Click(p.x, p.y);
        driver.Step(3);
    }
    std::string AppString(u16 index) {
        String text;
        app->strings->GetString(index, &text);
        // The characters are copied into the returned std::string before the local String is
        // destroyed.
        return text.CStr();
    }

    ProgramDriver driver;
    App* app = nullptr;
    ButtonScreen* screen = nullptr;
};

TEST_F(StandardButtonsTest, TheHelpButtonAndItsTipSitAtTheInterfaceLayers) {
    HelpButtonSprite* sprite = screen->helpButton;
    ASSERT_NE(sprite, nullptr);
    bool owned = false;
    EXPECT_TRUE(OnStage(*screen->stage, sprite, &owned));
    EXPECT_TRUE(owned);
    EXPECT_EQ(sprite->layer, 31996);
    HelpButton* button = sprite->GetButton();
    EXPECT_EQ(button->face, HelpButtonFace);
    // The face is the shared HelpButtonFace, so the button must not own it; the certificate
    // button, by contrast, owns its face.
    EXPECT_EQ(button->ownsFace, 0);
    EXPECT_EQ(button->command.type, 10006u);
    EXPECT_EQ(button->command.ParamI32(), 10006);
    EXPECT_EQ(button->receiver, screen);
    EXPECT_EQ(button->dispatcher, screen->ownDispatcher);
    EXPECT_EQ(button->stage, screen->stage);

    RolloverTip* tip = screen->helpTip;
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(OnStage(*screen->stage, tip, &owned));
    EXPECT_TRUE(owned);
    EXPECT_EQ(tip->layer, 31997);
    EXPECT_EQ(tip->side, kTipRight);
    EXPECT_EQ(std::string(tip->text.CStr()), AppString(149));
    EXPECT_EQ(tip->font, app->GetFont(39));
    EXPECT_EQ(tip->paletteSlot, 99u);
    const Rect r = *sprite->GetBounds();
    // The tip starts one pixel right of the button, at half its height: bounds of (590, 10)-(634,
    // 54) give (635, 32). The casts are needed because the sums are int and braces do not allow
    // narrowing.
    EXPECT_EQ(tip->anchor, (Point{i16(r.right + 1), i16((r.top + r.bottom) / 2)}));
    EXPECT_EQ(tip->state, kTipClosed);
}

TEST_F(StandardButtonsTest, TheHelpButtonTalksUntilItsLinesChannelGoesToAnotherSound) {
    SoundChannelManager* sounds = app->soundChannels;
    auto* line = new AfcSound(25001, FourCC("VOIC"), "XX_TalkLine.afc", kVoiceStreamBytes);
    line->priority = 129;
    ASSERT_TRUE(sounds->PlaySound(line, 1));
    HelpButtonSprite* sprite = screen->helpButton;
    sprite->StartTalking(line);
    // The line's mouth table opens and closes the mouth twelve times a second.
    std::set<u32> frames;
    // One sample per step gathers the distinct frames. The set is sorted, so its first and last
    // elements are the lowest and highest frame seen, and both must lie in the talking range 2 to
    // 7.
    for (int i = 0; i < 100; ++i) {
        driver.Step(1);
        frames.insert(sprite->GetButton()->talkFrame);
    }
    EXPECT_GE(frames.size(), 4u);
    EXPECT_GE(*frames.begin(), 2u);
    EXPECT_LE(*frames.rbegin(), 7u);

    // The two-second line ends; nothing tells the button, whose source stays on its
    // stopped channel until effects fill every channel and take that one too.
    driver.RunFor(1.5);
    EXPECT_EQ(sprite->talking, 1);
    // Starting as many sounds as there are channels leaves none over, so the stopped channel of
    // the line has to be reused as well. The ids differ from one another and from the line's
    // 25001.
    for (u16 id = 1; id <= sounds->ChannelCount(); ++id) {
        ASSERT_TRUE(sounds->PlaySound(new AfcSound(id, FourCC("SOUN"), "XX_MusicA.afc", kVoiceStreamBytes), 1));
    }
    EXPECT_FALSE(sounds->HasSound(line));
    // The button learns of the loss only in a later update, so some time must pass before its
    // state is checked.
    driver.RunFor(0.2);
    EXPECT_EQ(sprite->talking, 0);
    EXPECT_EQ(sprite->GetButton()->talkFrame, kClosedMouthFrame);
}

TEST_F(StandardButtonsTest, TheBackArrowsTipOpensWhileThePointerRestsOnIt) {
    ASSERT_NE(screen->backButton, nullptr);
    EXPECT_EQ(screen->backButton->layer, 31996);
    // The sprite is only the carrier on the stage; the button is its content. The dynamic_cast
    // yields null for content of another type, which the next assertion catches.
    auto* back = dynamic_cast<TipButton*>(static_cast<DrawableSprite*>(screen->backButton)->GetContent());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->face, BackArrowFace);
    EXPECT_EQ(back->command.type, 10000u);
    EXPECT_EQ(back->command.ParamI32(), 10000);
    EXPECT_EQ(back->sounds, InterfaceSounds);
    EXPECT_EQ(back->clickSound, 9);
    // The click has a sound to play: the shared list found its file.
    EXPECT_NE(InterfaceSounds->FindEntry(9), nullptr);
    EXPECT_EQ(back->hiliteSound, 0);
    EXPECT_EQ(back->unhiliteSound, 0);
    RolloverTip* tip = back->tip;
    EXPECT_TRUE(OnStage(*screen->stage, tip));
    EXPECT_EQ(tip->side, kTipLeft);
    EXPECT_EQ(std::string(tip->text.CStr()), AppString(151));

    driver.MoveMouse(kOnBack.x, kOnBack.y);
    driver.RunFor(0.5);
    EXPECT_EQ(tip->state, kTipOpen);
    // An open tip must also be fully unrolled, with as many tiles shown as it has.
    EXPECT_EQ(tip->shownTiles, tip->tiles);
    driver.MoveMouse(300, 300);
    driver.RunFor(0.5);
    EXPECT_EQ(tip->state, kTipClosed);

    ClickAt(kOnBack);
    // The exact comparison also proves that resting on the arrow and leaving it sent the screen no
    // event: the click's is the only one.
    EXPECT_EQ(screen->seen, (std::vector<SeenEvent>{{10000, 10000}}));
}

TEST_F(StandardButtonsTest, HidingAndShowingActOnlyOnAShownOrAHiddenArrow) {
    Sprite* back = screen->backButton;
    screen->ShowBackButton();
    // Showing a shown arrow must not take the count below zero, or a later hide would be cancelled
    // in advance.
    EXPECT_EQ(back->hideCount, 0);
    screen->HideBackButton();
    screen->HideBackButton();
    // The second hide is not counted, so a single ShowBackButton() is enough to bring the arrow
    // back.
    EXPECT_EQ(back->hideCount, 1);
    // A hidden arrow neither opens its tip nor takes a click.
    driver.MoveMouse(kOnBack.x, kOnBack.y);
    driver.RunFor(0.3);
    EXPECT_EQ(static_cast<TipButton*>(static_cast<DrawableSprite*>(back)->GetContent())->tip->state, kTipClosed);
    ClickAt(kOnBack);
    EXPECT_TRUE(screen->seen.empty());
    screen->ShowBackButton();
    screen->ShowBackButton();
    EXPECT_EQ(back->hideCount, 0);
    ClickAt(kOnBack);
    EXPECT_EQ(screen->seen.size(), 1u);
}

TEST_F(StandardButtonsTest, TheCertificateButtonIsMadeOnce) {
    screen->CreateCertificateButton();
    Sprite* first = screen->certificateButton;
    ASSERT_NE(first, nullptr);
    // Counted after the first call, so a second button or a second tip left on the stage would
    // show up as a difference.
    const u32 members = screen->stage->members.Count();
    screen->CreateCertificateButton();
    EXPECT_EQ(screen->certificateButton, first);
    EXPECT_EQ(screen->stage->members.Count(), members);

    EXPECT_EQ(first->layer, 31996);
    auto* button = dynamic_cast<TipButton*>(static_cast<DrawableSprite*>(first)->GetContent());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ownsFace, 1);
    EXPECT_EQ(button->paletteSlot, 94u);
    EXPECT_EQ(button->clickSound, 8);
    EXPECT_EQ(button->tip->side, kTipRight);
    EXPECT_EQ(std::string(button->tip->text.CStr()), AppString(150));
    EXPECT_EQ(button->tip->paletteSlot, 99u);
    ClickAt(kOnCertificate);
    // The parameter is not the button's own type here: the event has type 10007 but carries 10000,
    // unlike the help button, whose command has 10006 in both.
    EXPECT_EQ(screen->seen, (std::vector<SeenEvent>{{10007, 10000}}));
}

TEST_F(StandardButtonsTest, AnAddedItemSendsEventsOfItsNumberFromTheLayerOfItsNumber) {
    // The one number 1002 comes back in three places below: the command's type, its parameter and
    // the sprite's layer.
    auto* item = new ImageButton(1002, screen, 0, FourCC("ANMC"), "UI_Cert_Button.amc");
    screen->AddItem(item);
    EXPECT_EQ(item->command.type, 1002u);
    EXPECT_EQ(item->dispatcher, screen->ownDispatcher);
    EXPECT_EQ(item->stage, screen->stage);
    Point at = kOnCertificate;
    // AddItem returns no sprite to the test, so it is looked up by a point on the picture. The
    // constructor was given no position either.
    Sprite* sprite = screen->stage->FindDrawableAt(&at, 0, 32000);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->layer, 1002);
    EXPECT_EQ(static_cast<DrawableSprite*>(sprite)->GetContent(), item);
    ClickAt(kOnCertificate);
    EXPECT_EQ(screen->seen, (std::vector<SeenEvent>{{1002, 1002}}));
}

}  // namespace
