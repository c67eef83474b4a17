// Modal dialogs driven by scripted headless input through the main loop's passes.
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/DialogFixtures.h"
#include "tests/drawables/GoldenPicture.h"

namespace {

// Items 1 to 3 side by side on a 200 x 100 panel at (100, 100).
const char kPanel[] = R"({100,100,300,200},
    1, "Push", {10,10,60,30},
    2, "Push", {70,10,120,30},
    3, "Push", {130,10,180,30})";
// Item rectangles count from the panel's corner: item 1 is {110, 110, 160, 130} on the screen,
// items 2 and 3 start at x = 170 and 230.
constexpr Point kItem1{120, 120}, kItem2{180, 120}, kItem3{240, 120};
constexpr u32 kId = 501;

// Answers CanEndOk and CanEndCancel as told and counts the questions and the saves.
class TestDialog : public Dialog {
  public:
    TestDialog(const char* name = "Panel") : Dialog(name, kId) {}
    bool CanEndOk() override {
        ++okAsked;
        return ok;
    }
    bool CanEndCancel() override {
        ++cancelAsked;
        return cancel;
    }
    void SaveUnder() override {
        ++saves;
        Dialog::SaveUnder();
    }
    void RestoreUnder() override {
        ++restores;
        Dialog::RestoreUnder();
    }
    bool ok = true, cancel = true;
    int okAsked = 0, cancelAsked = 0, saves = 0, restores = 0;
};

// The screen's dispatcher is remembered before any dialog can replace it, so tests can check that
// it comes back.
class DialogTest : public ItemKindTest {
  protected:
    DialogTest() : screenDispatcher(app->dispatcher), script(app.get()) {
        // The size leaves out the string's closing zero, which is not part of the resource.
        AddResource(kItmType, "Panel", std::vector<u8>(kPanel, kPanel + sizeof kPanel - 1));
        PaintScreen();
    }

    // Every screen pixel different from its neighbours, so a misplaced copy shows.
    void PaintScreen() {
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        ASSERT_TRUE(Screen()->Lock(&pixels, &rowBytes));
        for (int y = 0; y < 480; ++y) {
            // Rows are rowBytes apart, counted in bytes, so the step is made on the byte pointer
            // before the cast.
            u16* row = reinterpret_cast<u16*>(pixels + i64(rowBytes) * y);
            // Neighbours differ by 7 across and 13 down. The largest value, 639 * 7 + 479 * 13 + 1
            // = 10701, fits in 16 bits, so nothing wraps.
            for (int x = 0; x < 640; ++x) row[x] = u16(x * 7 + y * 13 + 1);
        }
        Screen()->Unlock();
    }
    // Copies just the 640 visible pixels of each row, so any padding between rows cannot make two
    // pictures differ.
    std::vector<u16> ScreenPixels() {
        std::vector<u16> out;
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        EXPECT_TRUE(Screen()->Lock(&pixels, &rowBytes));
        for (int y = 0; y < 480; ++y) {
            const u16* row = reinterpret_cast<const u16*>(pixels + i64(rowBytes) * y);
            out.insert(out.end(), row, row + 640);
        }
        Screen()->Unlock();
        return out;
    }
    // The point is captured by value because the step runs later, when the caller's variable may
    // be gone.
    void ClickLater(Point p) {
        script.Then([this, p] { system.Click(p.x, p.y); });
    }

    EventDispatcher* screenDispatcher;
    Script script;
};

// Item 1 ends the dialog with 40 and item 2 with 41, and neither command reaches the listening
// handler. Item 3 leaves the dialog open, so two clicks on it give two commands.
TEST_F(DialogTest, ItemsOneAndTwoEndTheDialogAndTheScreenComesBackUntouched) {
    struct Case {
        const char* what;
        std::vector<Point> clicks;
        u32 result;
        std::vector<u32> commands;  // type 10 commands the dialog's handlers saw
    };
    const Case cases[] = {
        {"item 1 accepts", {kItem1}, 40, {}},
        {"item 2 cancels", {kItem2}, 41, {}},
        {"item 3 only sends its command", {kItem3, kItem3, kItem1}, 40, {3, 3}},
        {"a click beside the items does nothing", {{105, 190}, kItem2}, 41, {}},
    };
    // Taken once before all cases, so damage left by one dialog cannot become the standard for the
    // next.
    const std::vector<u16> before = ScreenPixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDialog dialog;
        JournalReceiver others(&journal);
        // The listener notes events without taking them, so it does not change what the dialog
        // does.
        others.takes = false;
        dialog.GetDispatcher()->AddHandler(&others);
        for (Point p : c.clicks) ClickLater(p);
        EXPECT_EQ(dialog.DoModal(), c.result);
        // Tells a real ending from a loop that the script had to stop.
        EXPECT_FALSE(script.RanOut());
        std::vector<u32> commands;
        for (const Event& e : others.events) {
            if (e.type == kItemCommandEvent) commands.push_back(e.ParamU32());
        }
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(app->dispatcher, screenDispatcher);
        EXPECT_TRUE(ScreenPixels() == before) << "the area under the dialog changed";
        EXPECT_EQ(dialog.saves, 1);
        EXPECT_EQ(dialog.restores, 1);
    }
}

TEST_F(DialogTest, WhileShownTheDialogCoversTheScreenWithItsFrameAndItems) {
    TestDialog dialog;
    // DoModal returns only after the dialog is gone, so the look at the open dialog has to happen
    // in a step of its loop.
    script.Then([&] {
        EXPECT_EQ(app->dispatcher, dialog.GetDispatcher());
        // Inside the panel and on an item the pattern is gone; beside the panel it stays.
        EXPECT_NE(ScreenImagePixel(150, 150), u16(150 * 7 + 150 * 13 + 1));
        EXPECT_NE(ScreenImagePixel(kItem3.x, kItem3.y), u16(kItem3.x * 7 + kItem3.y * 13 + 1));
        // Column 99 is the first one left of the panel and still holds 99 * 7 + 150 * 13 + 1 =
        // 2644.
        EXPECT_EQ(ScreenImagePixel(99, 150), u16(99 * 7 + 150 * 13 + 1));
        system.Click(kItem1.x, kItem1.y);
    });
    EXPECT_EQ(dialog.DoModal(), 40u);
}

// An end event counts only with the dialog's own id, and then the dialog is asked for consent. The
// two sent with other ids raise no question; the click on item 1 raises one and is refused.
TEST_F(DialogTest, EndCommandsNeedTheDialogsIdAndItsConsent) {
    TestDialog dialog;
    dialog.ok = false;
    auto send = [&](u32 type, u32 param) {
        Event e;
        e.type = type;
        e.SetParam(param);
        dialog.GetDispatcher()->SendEvent(&e, &dialog);
    };
    script.Then([&] { send(40, kId + 1); });
    script.Then([&] { send(41, 0); });
    ClickLater(kItem1);
    // A step of its own, because the click queued by the step before is delivered only on the pass
    // between them.
    script.Then([&] {
        EXPECT_EQ(dialog.running, 1);
        EXPECT_EQ(dialog.okAsked, 1);
        EXPECT_EQ(dialog.cancelAsked, 0);
        Event e;
        e.type = 40;
        e.SetParam(kId + 1);
        // False means not handled, for a foreign id. With the right id the result is true even
        // when consent is refused, and okAsked goes from 1 to 2.
        EXPECT_FALSE(dialog.HandleEvent(&e));
        e.SetParam(kId);
        EXPECT_TRUE(dialog.HandleEvent(&e));  // refused, yet handled
        system.Click(kItem2.x, kItem2.y);
    });
    EXPECT_EQ(dialog.DoModal(), 41u);
    EXPECT_EQ(dialog.okAsked, 2);
    EXPECT_EQ(dialog.cancelAsked, 1);
}

// When the program's running flag goes down the dialog still asks its cancel question once, but a
// refusal cannot keep it open.
TEST_F(DialogTest, AProgramThatIsEndingEndsTheDialogWithCancelWhateverItSays) {
    TestDialog dialog;
    dialog.cancel = false;
    script.Then([&] { app->running = 0; });
    EXPECT_EQ(dialog.DoModal(), 41u);
    EXPECT_EQ(dialog.cancelAsked, 1);  // asked through the cancel event, and overruled
    EXPECT_EQ(app->dispatcher, screenDispatcher);
}

// A second save while shown would store the dialog's own pixels as the background, so the counts
// must stay at 1. The items are enabled only between Show and Hide.
TEST_F(DialogTest, ShowingAShownDialogAndHidingAHiddenOneDoNothing) {
    TestDialog dialog;
    dialog.Hide(false);
    EXPECT_EQ(dialog.restores, 0);
    dialog.Show(false);
    EventDispatcher* own = app->dispatcher;
    EXPECT_EQ(own, dialog.GetDispatcher());
    dialog.Show(false);
    dialog.Show(true);
    EXPECT_EQ(dialog.saves, 1);
    EXPECT_TRUE(dynamic_cast<Hilite*>(dialog.GetItem(1))->IsEnabled());
    dialog.Hide(false);
    dialog.Hide(false);
    EXPECT_EQ(dialog.restores, 1);
    EXPECT_EQ(app->dispatcher, screenDispatcher);
    EXPECT_FALSE(dynamic_cast<Hilite*>(dialog.GetItem(1))->IsEnabled());
}

// Deleting does the work of Hide: both the dispatcher and the pixels under the dialog come back.
TEST_F(DialogTest, DeletingAShownDialogPutsThePreviousDispatcherBack) {
    const std::vector<u16> before = ScreenPixels();
    auto* dialog = new TestDialog;
    dialog->Show(false);
    EXPECT_NE(app->dispatcher, screenDispatcher);
    delete dialog;
    EXPECT_EQ(app->dispatcher, screenDispatcher);
    EXPECT_TRUE(ScreenPixels() == before);
}

// The second dialog is built while the first one's dispatcher is current, and that one is deleted
// before the second is shown. It must go back to the dispatcher found when it is shown, not the
// one found when it was built.
TEST_F(DialogTest, ADialogBuiltDuringAnotherOnesLoopReturnsToTheScreenAfterIt) {
    auto* first = new TestDialog;
    TestDialog* second = nullptr;
    script.Then([&] { second = new TestDialog; });
    ClickLater(kItem2);
    EXPECT_EQ(first->DoModal(), 41u);
    delete first;
    ASSERT_NE(second, nullptr);
    ClickLater(kItem1);
    EXPECT_EQ(second->DoModal(), 40u);
    EXPECT_EQ(app->dispatcher, screenDispatcher);
    delete second;
    EXPECT_EQ(app->dispatcher, screenDispatcher);
}

// Showing the dialog ends the screen's capture with a release at (-1000, -1000). That is outside
// the button's {10, 10, 50, 50}, so its Contains test fails and no command is sent.
TEST_F(DialogTest, AScreenButtonHeldWhenTheDialogShowsIsReleasedFarAwayAndDoesNotFire) {
    JournalReceiver screenLog(&journal);
    PushItem button(Rect{10, 10, 50, 50}, 7);
    screenDispatcher->AddHandler(&button);
    screenDispatcher->AddHandler(&screenLog);
    Press(20, 20);
    ASSERT_EQ(screenDispatcher->Capture(), &button);
    TestDialog dialog;
    ClickLater(kItem1);
    EXPECT_EQ(dialog.DoModal(), 40u);
    ASSERT_FALSE(button.releases.empty());
    EXPECT_EQ(button.releases.front(), (Point{-1000, -1000}));
    EXPECT_TRUE(screenLog.events.empty());
    EXPECT_EQ(screenDispatcher->Capture(), nullptr);
}

// Lit only while it has the hover; hears the pointer coming and going.
class HoverItem : public ProbeHilite {
  public:
    // hoverOff above zero makes an item ignore the hover; one less lets this item take it.
    explicit HoverItem(const Rect& r) : ProbeHilite(r, 8) { --hoverOff; }
};

// The item has the same screen rectangle as the dialog's item 1 and the pointer stays on that
// point throughout. No move can bring the hover back, so the end of the dialog has to.
TEST_F(DialogTest, TheScreensItemUnderThePointerIsLitAgainWhenTheDialogEnds) {
    HoverItem under(Rect{110, 110, 160, 130});  // below the dialog's item 1
    screenDispatcher->AddHandler(&under);
    Move(kItem1.x, kItem1.y);
    ASSERT_EQ(screenDispatcher->Hover(), &under);
    TestDialog dialog;
    script.Then([&] {
        EXPECT_EQ(screenDispatcher->Hover(), nullptr);
        system.Click(kItem1.x, kItem1.y);
    });
    EXPECT_EQ(dialog.DoModal(), 40u);
    EXPECT_EQ(screenDispatcher->Hover(), &under);
}

// The area marked is the whole panel, so the stage repaints what the dialog covered. Setting the
// stage on the item list passes it on to the items too.
TEST_F(DialogTest, EndingMarksTheDialogsAreaForTheStageBelow) {
    Stage stage(12, nullptr);
    stage.HoldUpdates();  // no frame may use the marks up before they are looked at
    TestDialog dialog;
    dialog.stage = &stage;
    dialog.GetItemList()->SetStage(&stage);
    ClickLater(kItem2);
    EXPECT_EQ(dialog.DoModal(), 41u);
    EXPECT_EQ(stage.dirtyBounds, (Rect{100, 100, 300, 200}));
    EXPECT_EQ(dynamic_cast<Hilite*>(dialog.GetItem(1))->stage, &stage);
}

// The dialog is still built, with zero bounds and no items, and asking it for an item gives null.
TEST_F(DialogTest, AMissingResourceGivesAnEmptyDialog) {
    TestDialog dialog("Nowhere");
    EXPECT_EQ(*dialog.GetBounds(), (Rect{0, 0, 0, 0}));
    EXPECT_TRUE(dialog.GetItemList()->Items().empty());
    EXPECT_EQ(dialog.GetItem(1), nullptr);
}

// The item's rectangle is taken as relative to the panel and moved by (100, 100) when it is added.
// Moving the dialog to (0, 0) later takes the item along.
TEST_F(DialogTest, ItemsAddedLaterShowWithTheDialog) {
    TestDialog dialog;
    auto* extra = new ProbeDrawable(Rect{0, 0, 10, 10});
    dialog.AddItem(9, extra, false);
    EXPECT_FALSE(extra->IsShown());
    EXPECT_EQ(*extra->GetBounds(), (Rect{100, 100, 110, 110}));
    dialog.Show(false);
    EXPECT_TRUE(extra->IsShown());
    dialog.SetBounds(Rect{0, 0, 200, 100});
    EXPECT_EQ(*extra->GetBounds(), (Rect{0, 0, 10, 10}));
}

// The bevelled frame of a 24 x 16 panel, drawn into an 8-bit canvas that starts at 1,
// against a checked-in picture. VINTREL_UPDATE_GOLDEN=1 rewrites the picture after a
// deliberate change; look at it before committing it.
TEST_F(DialogTest, TheBevelledFrameMatchesThePicture) {
    const char text[] = "{4,3,28,19}";
    AddResource(kItmType, "Bare", std::vector<u8>(text, text + sizeof text - 1));
    TestDialog dialog("Bare");
    // Leaves a margin of 4 columns and 3 rows around the panel, so drawing outside it would show.
    Canvas canvas(32, 22, 8);
    for (int y = 0; y < 22; ++y) {
        // Index 1 marks pixels the frame has not touched; the last two checks rely on it.
        for (int x = 0; x < 32; ++x) canvas.Port()->pixels[y * canvas.Port()->rowBytes + x] = 1;
    }
    const Rect all{0, 0, 32, 22};
    dialog.DrawFrame(canvas.Port(), &all);

    const RgbPicture drawn = IndexedPicture(
        32, 22, [&](int x, int y) { return canvas.At(x, y); },
        {{0, 0x283C8C}, {1, 0x000000}, {7, 0xA0A0A0}, {247, 0x646464}, {248, 0x3C3C3C}, {255, 0xFFFFFF}});
    const std::string golden = std::string(VINTREL_DRAWABLES_DATA) + "/DialogFrame.png";
    // A rewritten picture has been compared with nothing, so the test counts as skipped and ends
    // before the spot checks.
    if (!MatchGoldenPicture(drawn, golden)) GTEST_SKIP() << "rewrote " << golden;
    // Spot checks that do not need the picture: the corners of the outer edge, the
    // groove and the panel.
    EXPECT_EQ(canvas.At(4, 3), 255u);
    // The outer edge runs from 255 at the top left to 248 here, the last pixel inside the
    // exclusive corner (28, 19). Going inward from the top left, the next pixels are 7, 247 and
    // 248, and the middle of the panel is 0.
    EXPECT_EQ(canvas.At(27, 18), 248u);
    EXPECT_EQ(canvas.At(5, 4), 7u);
    EXPECT_EQ(canvas.At(6, 5), 247u);
    EXPECT_EQ(canvas.At(7, 6), 248u);
    EXPECT_EQ(canvas.At(16, 11), 0u);
    EXPECT_EQ(canvas.At(3, 3), 1u);
    EXPECT_EQ(canvas.At(28, 19), 1u);
}

}  // namespace
