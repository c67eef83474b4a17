// Check boxes and radio groups: the state flips before the command goes out, groups
// are process-wide by id, the selected member leads its group, and groups live
// exactly as long as their members.
#include <algorithm>
#include <memory>

#include "engine/drawables/RadioHilite.h"
#include "tests/drawables/ItemFixtures.h"

namespace {

// Draw and SetBlitter are stubbed so that a check box needs no picture; flipping, commands and the
// handling of clicks and keys stay those of ToggleHilite.
class TestToggle : public ToggleHilite {
  public:
    using ToggleHilite::ToggleHilite;
    bool Draw(DrawPort*, const Rect*) override { return true; }
    void SetBlitter(Blitter*) override {}
};

class TestRadio : public RadioHilite {
  public:
    using RadioHilite::RadioHilite;
    bool Draw(DrawPort*, const Rect*) override { return true; }
    void SetBlitter(Blitter*) override {}
};

// Notes each command with the sending toggle's state as it was on arrival.
class StateReceiver : public EventHandler {
  public:
    StateReceiver() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        // The static_cast takes the source to be a Hilite, so only hilites may send to this
        // receiver. The dynamic_cast then tells toggles apart; 99 marks anything else, and no
        // expected list holds it.
        auto* toggle = dynamic_cast<ToggleHilite*>(static_cast<Hilite*>(e->source));
        commands.push_back({e->ParamU32(), toggle ? toggle->on : u8(99)});
        return true;
    }
    std::vector<std::pair<u32, u8>> commands;
};

// The toggles are locals of the test bodies and are given the address of receiver, a fixture
// member, so receiver outlives them.
class ToggleTest : public ItemTest {
  protected:
    // Item n sits at (20n, 0, 20n + 10, 10).
    static Rect Place(u32 n) { return Rect{i16(20 * n), 0, i16(20 * n + 10), 10}; }
    void ClickItem(u32 n) { Click(i16(20 * n + 5), 5); }

    // The caller owns the radio; the dispatcher gets a bare pointer. The number n also arrives as
    // the command's parameter, so clicking radio 3 notes {3, 1}.
    std::unique_ptr<TestRadio> Radio(u32 n, bool on, u16 group, EventDispatcher* d = nullptr) {
        const Rect r = Place(n);
        auto radio = std::make_unique<TestRadio>(&r, n, &receiver, 0, on, group);
        (d ? d : Dispatcher())->AddHandler(radio.get());
        return radio;
    }
    // The members of the group, first first.
    static std::vector<RadioHilite*> Members(const RadioHilite& r) {
        std::vector<RadioHilite*> out;
        // The ring closes at Head(), which stands for no member, so the walk stops there without
        // reading its item.
        for (auto* n = r.group->First(); n != r.group->Head(); n = n->next) out.push_back(n->item);
        return out;
    }

    StateReceiver receiver;
};

TEST_F(ToggleTest, ACheckBoxClickedTwiceEndsInItsFirstStateAfterTwoCommands) {
    for (bool first : {false, true}) {
        SCOPED_TRACE(first ? "built on" : "built off");
        const Rect r = Place(1);
        TestToggle box(&r, 1, &receiver, 'X', first);
        Dispatcher()->AddHandler(&box);
        // The receiver is shared by both rounds, so the first box's commands must go before the
        // second box is tried.
        receiver.commands.clear();
        ClickItem(1);
        // The click and the key flip the box once each. Built on, it goes 1, 0, 1, and the
        // commands carry 0 and then 1.
        Key('X');
        EXPECT_EQ(box.on, first ? 1 : 0);
        const std::vector<std::pair<u32, u8>> expected{{1, first ? 0 : 1}, {1, first ? 1 : 0}};
        EXPECT_EQ(receiver.commands, expected) << "each command sees the flipped state";
    }
}

TEST_F(ToggleTest, ClickingMovesTheSelectionAndClickingTheSelectedMemberDoesNothing) {
    auto a = Radio(1, false, 5);
    auto b = Radio(2, true, 5);
    auto c = Radio(3, false, 5);
    // b was built on and so went in ahead of a; c was built off and joined at the end.
    EXPECT_EQ(Members(*a), (std::vector<RadioHilite*>{b.get(), a.get(), c.get()}));

    struct Step {
        u32 click;
        std::vector<u8> states;  // of a, b, c afterwards
        std::vector<std::pair<u32, u8>> commands;
    };
    // The second click on 3 finds it already selected, so nothing is sent. In the other rows the
    // newly selected member alone sends a command; the one switched off stays quiet.
    const Step steps[] = {
        {3, {0, 0, 1}, {{3, 1}}},
        {3, {0, 0, 1}, {}},
        {1, {1, 0, 0}, {{1, 1}}},
        {2, {0, 1, 0}, {{2, 1}}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click);
        receiver.commands.clear();
        TakeCopies();
        ClickItem(s.click);
        EXPECT_EQ((std::vector<u8>{a->on, b->on, c->on}), s.states);
        EXPECT_EQ(receiver.commands, s.commands);
        RadioHilite* selected = Members(*a).front();
        EXPECT_EQ(selected->on, 1) << "the selected member leads its group";
    }
    EXPECT_EQ(a->group, c->group);
}

TEST_F(ToggleTest, BothChangedMembersAreShownAtOnce) {
    auto a = Radio(1, true, 5);
    auto b = Radio(2, false, 5);
    // This result is thrown away so that the rectangles checked below come from the command and
    // not from building the radios.
    TakeCopies();
    b->SendCommand();
    const std::vector<Rect> copies = TakeCopies();
    EXPECT_NE(std::find(copies.begin(), copies.end(), Place(1)), copies.end());
    EXPECT_NE(std::find(copies.begin(), copies.end(), Place(2)), copies.end());
}

TEST_F(ToggleTest, AMemberBuiltOnJoinsAtTheFrontAndSwitchesOffTheFirst) {
    auto a = Radio(1, true, 5);
    auto b = Radio(2, false, 5);
    auto d = Radio(4, true, 5);
    // The ring grows as a, then a b, then d a b. Joining at the front does not reorder the older
    // members.
    EXPECT_EQ(Members(*a), (std::vector<RadioHilite*>{d.get(), a.get(), b.get()}));
    EXPECT_EQ((std::vector<u8>{a->on, b->on, d->on}), (std::vector<u8>{0, 0, 1}));
}

TEST_F(ToggleTest, AGroupLivesAsLongAsItsMembers) {
    // The registry is global, so the test compares against the count it found instead of assuming
    // zero.
    const u32 before = gRadioGroups.Count();
    auto a = Radio(1, true, 5);
    auto b = Radio(2, false, 5);
    EXPECT_EQ(gRadioGroups.Count(), before + 1);
    a.reset();
    EXPECT_EQ(b->on, 0) << "nobody is selected in the deleted member's place";
    EXPECT_EQ(Members(*b), std::vector<RadioHilite*>{b.get()});
    b.reset();
    EXPECT_EQ(gRadioGroups.Count(), before);
    auto c = Radio(3, false, 5);
    EXPECT_EQ(gRadioGroups.Count(), before + 1) << "a new group";
    EXPECT_EQ(Members(*c), std::vector<RadioHilite*>{c.get()});
}

TEST_F(ToggleTest, OneIdIsOneGroupAcrossScreensAndOtherIdsNeverInteract) {
    EventDispatcher* screen = Dispatcher();
    auto onScreen = Radio(1, true, 9);
    auto otherGroup = Radio(2, true, 10);
    EventDispatcher dialog(16);
    auto inDialog = Radio(3, false, 9, &dialog);
    EXPECT_EQ(inDialog->group, onScreen->group);
    EXPECT_NE(otherGroup->group, onScreen->group);

    // Clicks go to the app's current dispatcher, so it is swapped for the dialog's while radio 3
    // is clicked and put back before anything else runs.
    app->dispatcher = &dialog;
    ClickItem(3);
    app->dispatcher = screen;
    // The click in the dialog switched off the screen's member of group 9, although the two sit on
    // different dispatchers; group 10 kept its selection.
    EXPECT_EQ((std::vector<u8>{onScreen->on, otherGroup->on, inDialog->on}), (std::vector<u8>{0, 1, 1}));
    inDialog.reset();
}

}  // namespace
