// The item base: enabling and showing as counts, focus on the item's own dispatcher,
// where Invalidate sends the item, and where commands go.
#include <functional>
#include <memory>

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/ItemFixtures.h"

namespace {

// 40 wide and 20 high: x from 100 to 139 and y from 100 to 119 are inside, the right and bottom
// edges are not.
constexpr Rect kBox{100, 100, 140, 120};

class HiliteTest : public ItemTest {};

TEST_F(HiliteTest, EnableDisableHideAndShowAreCounts) {
    // Each script runs on a new item, whose hide count and two switches start at 0. The counts are
    // 16 bits wide and nonzero means off, so going below 0 gives 0xFFFF, which is off as well.
    struct Case {
        const char* name;
        std::function<void(Hilite&)> script;
        u16 hideCount;
        u16 switchesOff;  // keysOff and clicksOff alike
    };
    const Case cases[] = {
        {"three disables and two enables stay disabled",
         [](Hilite& h) {
             for (int i = 0; i < 3; ++i) h.Disable();
             h.Enable();
             h.Enable();
         },
         0, 1},
        {"three disables and three enables",
         [](Hilite& h) {
             for (int i = 0; i < 3; ++i) h.Disable();
             for (int i = 0; i < 3; ++i) h.Enable();
         },
         0, 0},
        {"an extra enable leaves it disabled", [](Hilite& h) { h.Enable(); }, 0, 0xFFFF},
        {"an extra enable balanced by a disable",
         [](Hilite& h) {
             // The count goes from 0 to 0xFFFF and the disable wraps it back to 0, so the order of
             // a balanced pair does not matter.
             h.Enable();
             h.Disable();
         },
         0, 0},
        {"forced hide twice hides once",
         [](Hilite& h) {
             // A forced hide acts only on a shown item: the first takes the count from 0 to 1, the
             // second finds it hidden and leaves 1.
             h.Hide(true);
             h.Hide(true);
         },
         1, 1},
        {"forced hide twice, one forced show",
         [](Hilite& h) {
             h.Hide(true);
             h.Hide(true);
             h.Show(true);
         },
         0, 0},
        {"three hides, one forced show",
         [](Hilite& h) {
             // Plain hides add up, but a forced show clears the whole count, where a plain show
             // would take off just one. The key and click switches come back with it.
             for (int i = 0; i < 3; ++i) h.Hide(false);
             h.Show(true);
         },
         0, 0},
        {"two hides, one show",
         [](Hilite& h) {
             h.Hide(false);
             h.Hide(false);
             h.Show(false);
         },
         1, 1},
        {"a show without a hide wraps and hides", [](Hilite& h) { h.Show(false); }, 0xFFFF, 0xFFFF},
        {"a forced hide of a hidden item does nothing",
         [](Hilite& h) {
             // The plain hide has already made the count 1, so the forced one adds nothing.
             h.Hide(false);
             h.Hide(true);
         },
         1, 1},
        {"a hide balanced by a show",
         [](Hilite& h) {
             h.Hide(false);
             h.Show(false);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeHilite item(kBox, 7);
        c.script(item);
        EXPECT_EQ(item.hideCount, c.hideCount);
        EXPECT_EQ(item.keysOff, c.switchesOff);
        EXPECT_EQ(item.clicksOff, c.switchesOff);
        // Enabled means a switch count of exactly 0, so the wrapped 0xFFFF reads as disabled too.
        EXPECT_EQ(item.IsEnabled(), c.switchesOff == 0);
    }
}

TEST_F(HiliteTest, ANewItemIsEnabledShownAndOrderedByItsNumber) {
    ProbeHilite item(kBox, 7);
    EXPECT_TRUE(item.IsEnabled());
    EXPECT_EQ(item.hideCount, 0);
    EXPECT_EQ(item.clicksOff, 0);
    EXPECT_EQ(item.keysOff, 0);
    // Hovering, dragging and moving start switched off, unlike keys and clicks.
    EXPECT_EQ(item.hoverOff, 1);
    EXPECT_EQ(item.dragOff, 1);
    EXPECT_EQ(item.moveOff, 1);
    EXPECT_EQ(item.priority, 7u);
    EXPECT_EQ(item.stage, nullptr);
    EXPECT_EQ(item.dispatcher, nullptr);
    EXPECT_EQ(item.command.type, kItemCommandEvent);
    // The command is filled in at construction: the item number is its parameter and the item its
    // source. The target is null because no receiver was given.
    EXPECT_EQ(item.command.ParamU32(), 7u);
    EXPECT_EQ(item.command.source, static_cast<void*>(&item));
    EXPECT_EQ(item.command.target, nullptr);
    EXPECT_EQ(item.command.data, 0);
}

TEST_F(HiliteTest, AStageAddsAnItemAsASpriteThatKnowsItsStage) {
    Stage stage(12, nullptr);
    auto* item = new ProbeHilite(kBox, 3);
    DrawableSprite* sprite = stage.AddSpriteFor(item, 1, 40);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(item->stage, &stage);
    EXPECT_EQ(sprite->layer, 40);
    EXPECT_EQ(*sprite->GetBounds(), kBox);
}

TEST_F(HiliteTest, AHiddenItemIsNotHit) {
    ProbeHilite item(kBox, 7);
    Point inside{110, 110};
    EXPECT_TRUE(item.Contains(&inside));
    item.Hide(false);
    EXPECT_FALSE(item.Contains(&inside));
    item.Show(false);
    EXPECT_TRUE(item.Contains(&inside));
    Point rightEdge{140, 110};
    EXPECT_FALSE(item.Contains(&rightEdge)) << "right and bottom are exclusive";
}

TEST_F(HiliteTest, FocusableItemsTakeAndGiveUpTheFocus) {
    // The last argument is the tab order; 1 makes the item focusable, while the default of 0 makes
    // it a button as far as focus goes.
    ProbeHilite field(kBox, 3, nullptr, 1);
    Dispatcher()->AddHandler(&field);
    field.Disable();
    EXPECT_EQ(Dispatcher()->Focus(), nullptr);
    field.Enable();
    EXPECT_EQ(Dispatcher()->Focus(), &field) << "nobody had the focus";

    field.Disable();
    EXPECT_EQ(Dispatcher()->Focus(), nullptr) << "no other handler can take it";

    FocusStub other(true);
    Dispatcher()->AddHandler(&other);
    // Takes the focus while the field is disabled, so enabling the field must not steal it back.
    Dispatcher()->SetFocus(&other);
    field.Enable();
    EXPECT_EQ(Dispatcher()->Focus(), &other) << "somebody took it meanwhile";

    Dispatcher()->SetFocus(&field);
    // Disabling the focused item hands the focus to the next handler that can take it, here the
    // stub.
    field.Disable();
    EXPECT_EQ(Dispatcher()->Focus(), &other) << "moved on";
    Dispatcher()->RemoveHandler(&other);
}

TEST_F(HiliteTest, ButtonsNeverTouchTheFocus) {
    FocusStub field(true);
    Dispatcher()->AddHandler(&field);
    ProbeHilite button(kBox, 3);
    Dispatcher()->AddHandler(&button);
    button.Disable();
    button.Enable();
    // Nobody has the focus, yet enabling the button does not take it, as it would for an item with
    // a tab order.
    EXPECT_EQ(Dispatcher()->Focus(), nullptr);
    Dispatcher()->SetFocus(&field);
    button.Disable();
    EXPECT_EQ(Dispatcher()->Focus(), &field);
}

TEST_F(HiliteTest, AScreenItemChangesTheFocusOfItsOwnDispatcherWhileADialogIsShown) {
    // Kept in a variable because Dispatcher() reads app->dispatcher, which the loop points at the
    // dialog.
    EventDispatcher* screen = Dispatcher();
    // Held by pointer so that the test can delete the item while the screen dispatcher is still in
    // use.
    auto field = std::make_unique<ProbeHilite>(kBox, 3, nullptr, 1);
    screen->AddHandler(field.get());
    screen->ClearFocus();

    struct Case {
        const char* name;
        bool dialogHasFocus;
    };
    for (const Case& c : {Case{"dialog without focus", false}, Case{"dialog with a focused field", true}}) {
        SCOPED_TRACE(c.name);
        EventDispatcher dialog(16);
        FocusStub dialogField(true);
        dialog.AddHandler(&dialogField);
        if (c.dialogHasFocus) dialog.SetFocus(&dialogField);
        // Null in the first case and the dialog's field in the second; neither may change below.
        EventHandler* const before = dialog.Focus();
        // From here the dialog is the current dispatcher. An item that looked up the current one
        // instead of using its own would move the dialog's focus.
        app->dispatcher = &dialog;

        field->Disable();
        field->Enable();
        EXPECT_EQ(dialog.Focus(), before);
        EXPECT_EQ(screen->Focus(), field.get());
        field->Disable();
        EXPECT_EQ(dialog.Focus(), before);
        EXPECT_EQ(screen->Focus(), nullptr);
        // Balances the disable, so the next case starts with an enabled field.
        field->Enable();

        // The dialog ends with this pass of the loop, so the application must stop pointing at it
        // first.
        app->dispatcher = screen;
        dialog.RemoveHandler(&dialogField);
    }
    // Deleting the item leaves no dispatcher pointing at it.
    field.reset();
    EXPECT_EQ(screen->Focus(), nullptr);
}

TEST_F(HiliteTest, InvalidateDrawsToTheScreenWithoutAStageAndMarksTheStageWithOne) {
    // Meets kBox in {130, 110, 140, 120}: the larger left and top, the smaller right and bottom.
    const Rect clipMeets{130, 110, 200, 200};
    const Rect clipMisses{300, 300, 310, 310};
    struct Case {
        const char* name;
        bool withStage;
        bool now;
        const Rect* clip;
        std::vector<Rect> drawn;  // by the item at once (or by the stage's refresh)
        std::vector<Rect> copied;
    };
    const Case cases[] = {
        {"no stage, later", false, false, nullptr, {kBox}, {}},
        {"no stage, now", false, true, nullptr, {kBox}, {kBox}},
        {"no stage, clipped", false, true, &clipMeets, {{130, 110, 140, 120}}, {{130, 110, 140, 120}}},
        {"stage, later: nothing drawn yet", true, false, nullptr, {}, {}},
        {"stage, now", true, true, nullptr, {kBox}, {kBox}},
        {"stage, clipped", true, true, &clipMeets, {{130, 110, 140, 120}}, {{130, 110, 140, 120}}},
        {"stage, clip misses", true, true, &clipMisses, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(12, nullptr);
        ProbeHilite item(kBox, 3);
        // In each case the sprite is on the stage; withStage decides whether the item is then told
        // so through SetStage.
        stage.AddSprite(&item, 0, 5);
        // Gets the first drawing of the new sprite out of the way. With the copies taken, the
        // notes cleared and the screen's dirty rectangles reset, what is checked later comes from
        // Invalidate alone.
        stage.Refresh(1);
        TakeCopies();
        item.drawn.clear();
        if (c.withStage) item.SetStage(&stage);
        Screen()->ClearDirtyRects();

        item.Invalidate(c.now, c.clip, true);
        EXPECT_EQ(item.drawn, c.drawn);
        EXPECT_EQ(TakeCopies(), c.copied);
        if (c.withStage && !c.now) {
            // Without now, the item only marks its area on the stage, and the next Refresh does
            // the drawing.
            EXPECT_EQ(stage.dirtyBounds, kBox);
            stage.Refresh(1);
            EXPECT_EQ(item.drawn, std::vector<Rect>{kBox});
        }
        // Only an item without a stage that is to be drawn later leaves the screen image dirty; in
        // the other cases its dirty bounds must be empty.
        EXPECT_TRUE(IsEmptyRect(Screen()->dirtyBounds) == (c.withStage || c.now))
            << "a stage never marks the screen image itself";
    }
}

TEST_F(HiliteTest, ACommandGoesToItsReceiverOrToWhoeverTakesIt) {
    JournalReceiver low(&journal, 1);
    JournalReceiver high(&journal, 50);
    Dispatcher()->AddHandler(&low);
    Dispatcher()->AddHandler(&high);

    JournalReceiver direct(&journal);
    // The receiver is not added to the dispatcher: a command with a target goes straight to it.
    ProbeHilite toDirect(kBox, 7, &direct);
    toDirect.SendCommand();
    EXPECT_EQ(journal, Journal{"cmd 7"});
    ASSERT_EQ(direct.events.size(), 1u);
    EXPECT_EQ(direct.events[0].source, static_cast<void*>(&toDirect));
    EXPECT_EQ(direct.events[0].type, 10u);

    journal.clear();
    // The command does not fall back to the other two receivers either, since they would have
    // written to the same journal.
    ++direct.eventsOff;
    toDirect.SendCommand();
    EXPECT_TRUE(journal.empty()) << "a receiver with events off hears nothing";

    ProbeHilite broadcast(kBox, 8);
    // Refusing still records the event, but lets the command go on to the next handler.
    high.takes = false;
    broadcast.SendCommand();
    // Both lines read alike, so the journal alone cannot show the order. It follows from low
    // taking the command: had low come first, high would have heard nothing.
    EXPECT_EQ(journal, (Journal{"cmd 8", "cmd 8"})) << "the higher priority first, until one takes it";
    EXPECT_EQ(high.events.size(), 1u);
    EXPECT_EQ(low.events.size(), 1u);

    journal.clear();
    low.takes = false;
    broadcast.SendCommand();
    EXPECT_EQ(journal.size(), 2u) << "nobody takes it: offered to all, then lost";
    Dispatcher()->RemoveHandler(&low);
    Dispatcher()->RemoveHandler(&high);
}

}  // namespace
