// The screen's dialogs run headless over a screen of id 52: the quit dialog's texts,
// answers and what it pauses, the message dialog and the error report, the status box,
// a dialog that refuses to end, nesting, screen commands and focus changes under a
// dialog, and the program's item kinds read from the fixture set's list.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/CheckBoxHilite.h"
#include "game/framework/DifficultyButton.h"
#include "game/framework/FileEditText.h"
#include "game/framework/RadioButtonHilite.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/SliderHilite.h"
#include "tests/framework/DialogFixture.h"

namespace {

using platform::kVkEscape;
using platform::kVkReturn;

constexpr u32 kPicture = FourCC("BMPC");

class ScreenDialogsTest : public DialogTest {
  protected:
    // Null when the list has no such item or when the item is of another kind.
    ImageButton* Button(u32 number) { return dynamic_cast<ImageButton*>(OpenDialog()->GetItem(number)); }
    bool Paused() { return app()->timerQueue->IsPaused(); }
    // The stage's members at a layer.
    std::vector<Sprite*> AtLayer(i16 layer) {
        std::vector<Sprite*> out;
        // The list is a ring whose Head marks the end and carries no sprite of its own, so the
        // walk stops there.
        for (auto* n = host->stage->members.First(); n != host->stage->members.Head(); n = n->next) {
            if (n->item.sprite->layer == layer) out.push_back(n->item.sprite);
        }
        return out;
    }
};

TEST_F(ScreenDialogsTest, ReturnInTheQuitDialogAnswersYesAndEndsTheProgram) {
    // A program that did not start leaves no host; each test stops here rather than use a null
    // screen.
    ASSERT_NE(host, nullptr);
    // A different cursor is set first, so that finding NormalCursor inside the dialog shows that
    // the dialog changed it.
    SetAppCursor(HelpCursor);
    // ShowQuitDialog does not return until the dialog has ended, so what is to happen inside it is
    // queued beforehand.
    Then([&] {
        EXPECT_EQ(ItemText(1), "Yes");
        EXPECT_EQ(ItemText(2), "No");
        EXPECT_EQ(ItemText(3), "Quit");
        EXPECT_EQ(ItemText(4), "Do you want to stop playing?");
        ImageButton* yes = Button(1);
        ImageButton* no = Button(2);
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(no->captionOffset.x, yes->captionOffset.x + 7);
        for (ImageButton* b : {yes, no}) {
            EXPECT_EQ(b->captionColour, 97);
            EXPECT_EQ(b->captionPaletteSlot, 99u);
            EXPECT_EQ(b->sounds, InterfaceSounds);
            EXPECT_EQ(b->hiliteSound, 0);
            EXPECT_EQ(b->unhiliteSound, 0);
            EXPECT_EQ(b->clickSound, 8);
        }
        EXPECT_EQ(yes->hotKey, 3);
        // 27 is the code of the Escape key, which is how Escape comes to press No.
        EXPECT_EQ(no->hotKey, 27);
        EXPECT_EQ(OpenDialog()->paletteSlot, 95u);
        // The dialog's font is loaded for as long as the dialog is open: the count is 1 here and 0
        // after it returns.
        EXPECT_EQ(FontCount(7), 1);
        EXPECT_EQ(GetAppCursor(), NormalCursor);
        EXPECT_TRUE(Paused());
        EXPECT_EQ(host->pauseCount, 1);
        Type(kVkReturn);
    });
    EXPECT_TRUE(host->ShowQuitDialog());
    // Nothing left over means that the queued checks really ran; without this a dialog that closed
    // by itself would pass unnoticed.
    EXPECT_EQ(StepsLeft(), 0);
    EXPECT_EQ(app()->running, 0);
    EXPECT_EQ(FontCount(7), 0);
    EXPECT_EQ(app()->modalDepth, 0);
    // The main loop stops; the App goes as the main function deletes it.
    driver.Step();
    EXPECT_FALSE(driver.Running());
    driver.Shutdown();
    EXPECT_EQ(driver.app(), nullptr);
}

TEST_F(ScreenDialogsTest, EscapeAnswersNoAndTheScreenGoesOnWhereItWas) {
    ASSERT_NE(host, nullptr);
    // A few passes let the screen settle, so that the frame kept here can be compared with the one
    // after the dialog.
    driver.Step(10);
    const std::vector<u16> before = driver.Frame();
    const Event timed = MakeEvent(host, nullptr, kHostTimerEvent);
    // The time of posting is read before the dialog opens, so that the event's delay spans the
    // whole dialog.
    const u32 posted = driver.system().Now();
    app()->timerQueue->PostEvent(0.5, 1, &timed, host);
    Then([&] { Type(kVkEscape); });

    const u32 opened = driver.system().Now();
    EXPECT_FALSE(host->ShowQuitDialog());
    const u32 spent = driver.system().Now() - opened;
    EXPECT_EQ(DialogsSeen(), 1);
    // Escape pressed No: its pressed look for 0.1 s, then its click.
    EXPECT_GE(spent, 100u);
    EXPECT_TRUE(app()->soundChannels->IsSoundPlaying(8));
    EXPECT_EQ(app()->running, 1);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(host->pauseCount, 0);
    EXPECT_EQ(FontCount(7), 0);
    // Input goes back to the screen's own dispatcher once the dialog's is gone.
    EXPECT_EQ(app()->dispatcher, host->ownDispatcher);

    // The next frames repaint what the dialog covered.
    driver.Step(10);
    EXPECT_TRUE(driver.Frame() == before);
    // The clock stood still for the dialog's time.
    ASSERT_TRUE(driver.RunUntil([&] { return !host->arrivals.empty(); }));
    // All times are in milliseconds. If the dialog took 100, an event posted for 0.5 s may not
    // arrive before 500 + 100 - 20 = 580; the 20 allows for the grain of the clock. Had the clock
    // run on under the dialog, the event would have come about 100 too early.
    EXPECT_GE(host->arrivals[0] - posted, 500 + spent - 20);
}

TEST_F(ScreenDialogsTest, TheMessageDialogClosesOnReturnThroughItsOnlyButton) {
    ASSERT_NE(host, nullptr);
    Then([&] {
        EXPECT_EQ(ItemText(1), "OK");
        EXPECT_EQ(ItemText(3), "A title");
        EXPECT_EQ(ItemText(4), "A message");
        // There is no second button here, so Return and the one button are the ways out that the
        // title speaks of.
        EXPECT_EQ(ItemText(2), "<no item>");
        EXPECT_EQ(FontCount(40), 1);
        Type(kVkReturn);
    });
    host->ShowMessageDialog("A title", "A message");
    EXPECT_EQ(StepsLeft(), 0);
    EXPECT_TRUE(app()->soundChannels->IsSoundPlaying(8));
    EXPECT_EQ(FontCount(40), 0);
    EXPECT_EQ(app()->modalDepth, 0);
    EXPECT_EQ(app()->running, 1);
}

TEST_F(ScreenDialogsTest, AnErrorCodeShowsItsMessageWithAnEmptyTitle) {
    ASSERT_NE(host, nullptr);
    struct Case {
        i16 code;
        int dialogs;
        std::string message;
    };
    // Code 0 means no error and opens nothing, so no step is queued for it; one left waiting would
    // run in the next case's dialog.
    const Case cases[] = {{0, 0, ""}, {-10900, 1, "No printer is set up."}, {-10901, 1, "The printout did not work."}};
    int seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        if (c.dialogs) {
            // Holding c by reference works because ReportError runs the step before this turn of
            // the loop ends.
            Then([&] {
                EXPECT_EQ(ItemText(3), "");
                EXPECT_EQ(ItemText(4), c.message);
                Type(kVkReturn);
            });
        }
        host->ReportError(c.code);
        // DialogsSeen counts over the whole test, so the expected total goes 0, 1, 2.
        seen += c.dialogs;
        EXPECT_EQ(DialogsSeen(), seen);
        EXPECT_EQ(StepsLeft(), 0);
    }
}

TEST_F(ScreenDialogsTest, TheStatusBoxIsOneBoxWithOneFontAndPausesNothing) {
    ASSERT_NE(host, nullptr);
    // ShowStatus returns at once, so nothing is queued. The second call changes the text of the
    // box already there: one sprite at each of the two layers and one use of the font, not two.
    host->ShowStatus("Printing", "Please wait");
    host->ShowStatus("Printing", "Page 2");
    ASSERT_EQ(AtLayer(31997).size(), 1u);
    ASSERT_EQ(AtLayer(31998).size(), 1u);
    EXPECT_EQ(FontCount(40), 1);
    // The upper of the two sprites carries the texts; its content is the item list.
    auto* items = dynamic_cast<ItemList*>(static_cast<DrawableSprite*>(AtLayer(31998)[0])->content);
    ASSERT_NE(items, nullptr);
    for (auto [number, text] : {std::pair<u32, const char*>{3, "Printing"}, {4, "Page 2"}}) {
        auto* caption = dynamic_cast<Caption*>(items->GetItem(number));
        ASSERT_NE(caption, nullptr);
        String shown;
        caption->GetText(shown);
        EXPECT_STREQ(shown.CStr(), text);
        EXPECT_EQ(caption->paletteSlot, 99u);
    }
    EXPECT_FALSE(Paused());
    EXPECT_EQ(host->pauseCount, 0);
    EXPECT_EQ(app()->dispatcher, host->ownDispatcher);
    EXPECT_EQ(app()->modalDepth, 0);

    host->HideStatus();
    EXPECT_TRUE(AtLayer(31997).empty());
    EXPECT_TRUE(AtLayer(31998).empty());
    EXPECT_EQ(host->statusBackdrop, nullptr);
    EXPECT_EQ(host->statusItems, nullptr);
    EXPECT_EQ(FontCount(40), 0);
    // With no box shown, somebody else's font 40 stays.
    app()->LoadFont(40);
    host->HideStatus();
    EXPECT_EQ(FontCount(40), 1);
    app()->RemoveFont(40);
}

TEST_F(ScreenDialogsTest, ItemSetUpSkipsItemsOfAnotherKindAndGivesAMissingStringAnEmptyText) {
    ASSERT_NE(host, nullptr);
    // The dialog is built directly here and not through the screen, so its font has to be loaded
    // by hand. The inner block destroys both dialogs before the font is removed again.
    app()->LoadFont(7);
    {
        AlphaDialog dialog("TS_Quit.txt", 1, kPicture, "TS_Quit_BG.bmc");
        Screen::SetDialogItemText(dialog, 3, 125);
        // String 9999 does not exist, and the caption ends up empty instead of keeping its old
        // text.
        Screen::SetDialogItemText(dialog, 4, 9999);
        // A button has no text setter of that kind, a caption no button caption.
        Screen::SetDialogItemText(dialog, 1, 158);
        Screen::SetDialogButtonText(dialog, 3, 156);
        // A caption is not a button, so this call leaves it as it is.
        Screen::SetDialogItemLook(dialog, 3);
        // Items the list lacks.
        Screen::SetDialogItemText(dialog, 9, 125);
        Screen::SetDialogButtonText(dialog, 9, 156);
        auto text = [&](u32 n) {
            String s;
            dynamic_cast<Caption*>(dialog.GetItem(n))->GetText(s);
            return std::string(s.CStr());
        };
        EXPECT_EQ(text(3), "Quit");
        EXPECT_EQ(text(4), "");
        auto* yes = dynamic_cast<ImageButton*>(dialog.GetItem(1));
        ASSERT_NE(yes, nullptr);
        // Still empty: the text call above did not touch the button.
        EXPECT_STREQ(yes->captionText.CStr(), "");
        // A picture of a type no still picture has: an empty one, the dialog still works.
        AlphaDialog wrongPicture("TS_Quit.txt", 1, FourCC("PALX"), "TS_Quit_BG.bmc");
        EXPECT_EQ(wrongPicture.picture->GetBounds()->right, 0);
        EXPECT_NE(wrongPicture.GetItem(1), nullptr);
    }
    app()->RemoveFont(7);
}

// Refuses to end with OK and counts how often it is asked. Cancelling does not depend on the
// answer, so Escape still closes it.
class StubbornDialog : public AlphaDialog {
  public:
    StubbornDialog() : AlphaDialog("TS_Quit.txt", 1, kPicture, "TS_Quit_BG.bmc") {}
    bool CanEndOk() override {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST_F(ScreenDialogsTest, ADialogWhoseCanEndOkRefusesStaysOpenOnReturnAndOnItsFirstButton) {
    ASSERT_NE(host, nullptr);
    // What the screen's own dialog calls do around a dialog is written out here, because the test
    // needs its own dialog class. The dialog is made after BeginModal and destroyed before
    // EndModal.
    host->BeginModal(7);
    auto dialog = std::make_unique<StubbornDialog>();
    host->PrepareDialog(*dialog);
    // Each step acts and then lets the dialog go on; the next step checks the outcome. Return
    // makes asked 1, the click makes it 2, and running stays 1 both times.
    Then([&] {
        Type(kVkReturn);
        Continue();
    });
    Then([&] {
        EXPECT_EQ(dialog->asked, 1);
        EXPECT_EQ(dialog->running, 1);
        const Rect* yes = dialog->GetItem(1)->GetBounds();
        // The middle of the button's bounds, so the click hits it wherever the list places it.
        driver.Click((yes->left + yes->right) / 2, (yes->top + yes->bottom) / 2);
        Continue();
    });
    Then([&] {
        EXPECT_EQ(dialog->asked, 2);
        EXPECT_EQ(dialog->running, 1);
        Type(kVkEscape);
    });
    EXPECT_EQ(host->RunDialog(*dialog), kDialogCancelEvent);
    EXPECT_EQ(StepsLeft(), 0);
    dialog.reset();
    host->EndModal(7);
    EXPECT_FALSE(Paused());
}

TEST_F(ScreenDialogsTest, TheProgramStoppingUnderADialogEndsItWithCancel) {
    ASSERT_NE(host, nullptr);
    // No key is pressed and the step does not go on: the dialog's loop has to notice by itself
    // that the program stopped. The answer is then false, as for No, although the program does
    // end.
    Then([&] { app()->running = 0; });
    EXPECT_FALSE(host->ShowQuitDialog());
    EXPECT_EQ(app()->modalDepth, 0);
    EXPECT_EQ(app()->running, 0);
}

TEST_F(ScreenDialogsTest, AScreenCommandAskedForUnderADialogRunsOnThePassAfterIt) {
    ASSERT_NE(host, nullptr);
    auto* next = new HostScreen(53, &driver.system(), nullptr);
    Then([&] {
        // Under a dialog the request is only kept. The next step still finds the old screen, and
        // so does the check after the dialog has closed, until the main loop makes a pass.
        app()->ReplaceScreen(next, 1);
        Continue();
    });
    Then([&] {
        EXPECT_EQ(driver.ScreenId(), kHostScreenId);
        Type(kVkEscape);
    });
    EXPECT_FALSE(host->ShowQuitDialog());
    EXPECT_EQ(driver.ScreenId(), kHostScreenId);
    host = nullptr;  // goes with the next pass
    driver.Step();
    EXPECT_EQ(driver.ScreenId(), 53);
}

TEST_F(ScreenDialogsTest, AMessageInsideAnotherDialogLeavesTheClockStoppedUntilTheOuterCloses) {
    ASSERT_NE(host, nullptr);
    Then([&] {
        // Queued from within the outer dialog's step, so it runs inside the message that is opened
        // next.
        Then([&] {
            EXPECT_EQ(app()->modalDepth, 2);
            EXPECT_EQ(ItemText(4), "Inside");
            Type(kVkReturn);
        });
        host->ShowMessageDialog("", "Inside");
        // The inner dialog takes back only its own level: depth goes from 2 to 1, while the clock,
        // the screen's pause and the outer dialog's font stay as they were.
        EXPECT_EQ(app()->modalDepth, 1);
        EXPECT_TRUE(Paused());
        EXPECT_EQ(host->pauseCount, 1);
        EXPECT_EQ(FontCount(7), 1);
        Type(kVkEscape);
    });
    EXPECT_FALSE(host->ShowQuitDialog());
    EXPECT_EQ(DialogsSeen(), 2);
    EXPECT_EQ(StepsLeft(), 0);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(host->pauseCount, 0);
}

TEST_F(ScreenDialogsTest, LosingAndRegainingTheFocusUnderTheQuitDialogKeepsTheClockStopped) {
    ASSERT_NE(host, nullptr);
    Then([&] {
        // Each focus change is followed by Continue, so that the dialog's loop handles it before
        // the next step looks.
        driver.system().Activate(false);
        Continue();
    });
    Then([&] {
        EXPECT_TRUE(Paused());
        driver.system().Activate(true);
        Continue();
    });
    Then([&] {
        // Regaining the focus undoes the suspension alone. The clock has a second reason to stand
        // still, the open dialog, and must not start before that closes.
        EXPECT_EQ(app()->suspended, 0);
        EXPECT_TRUE(Paused());
        Type(kVkEscape);
    });
    EXPECT_FALSE(host->ShowQuitDialog());
    EXPECT_EQ(StepsLeft(), 0);
    EXPECT_FALSE(Paused());
}

TEST_F(ScreenDialogsTest, TheFixtureListBuildsEachOfTheProgramsKinds) {
    ASSERT_NE(host, nullptr);
    // The items measure their labels with this font, so it is loaded before the list and removed
    // after the list is gone.
    app()->LoadFont(7);
    Font* font = app()->GetFont(7);
    ASSERT_NE(font, nullptr);
    {
        ItemList list("XX_ProgramKinds.txt", nullptr, false);
        auto* box = dynamic_cast<CheckBoxHilite*>(list.GetItem(1));
        ASSERT_NE(box, nullptr);
        EXPECT_NE(dynamic_cast<SliderHilite*>(list.GetItem(2)), nullptr);
        EXPECT_NE(dynamic_cast<FileEditText*>(list.GetItem(3)), nullptr);
        EXPECT_NE(dynamic_cast<RadioButtonHilite*>(list.GetItem(4)), nullptr);
        EXPECT_NE(dynamic_cast<RadioButtonHilite*>(list.GetItem(5)), nullptr);
        EXPECT_NE(dynamic_cast<DifficultyButton*>(list.GetItem(6)), nullptr);
        EXPECT_NE(dynamic_cast<DifficultyButton*>(list.GetItem(7)), nullptr);
        // A zero rectangle: one line of the font high; picture, space and label wide.
        EXPECT_EQ(box->bounds.top, 100);
        EXPECT_EQ(box->bounds.bottom - box->bounds.top, font->GetHeader().lineHeight);
        EXPECT_EQ(box->bounds.right - box->bounds.left,
                  20 + font->TextWidth(" ", 1) + font->TextWidth("Captions", 90000000));
    }
    app()->RemoveFont(7);
    const char* kinds[] = {"CheckBoxHilite", "DifficultyButton", "FileEditText", "RadioButtonHilite", "SliderHilite"};
    // Found now and not found after the shutdown. Without this first look a misspelt kind would
    // pass the second check.
    for (const char* kind : kinds) EXPECT_NE(FindItemCreator(kind), nullptr) << kind;
    // The shutdown deletes the screen, so the fixture's pointer to it is dropped first.
    host = nullptr;
    driver.Shutdown();
    for (const char* kind : kinds) EXPECT_EQ(FindItemCreator(kind), nullptr) << kind;
}

}  // namespace
