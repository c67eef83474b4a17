// The list box over entries of text: order of addition or a derived order, owned
// copies, selection by keys and clicks with the commands they send, scrolling that
// follows the selection and the removal of entries, and what a redraw passes on.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/MemAllocator.h"
#include "engine/drawables/ListHilite.h"
#include "engine/drawables/ScrollBar.h"
#include "engine/drawables/Stage.h"
#include "tests/drawables/ItemFixtures.h"
#include "tests/drawables/TextCanvas.h"

namespace {

// Runs a small ListHilite subclass through its public calls and through simulated keys and clicks,
// recording what the list hands back. Rows passed for drawing pile up in the subclass, and
// commands pile up in a receiver that TakeCommands empties, so each expectation covers what
// happened since the last look. Scroll values are tenths of a row: 30 puts entry 3 in the top row.
// A shared clock separates clicks, and a second click without advancing it counts as a double
// click.
constexpr u32 kListNumber = 40;
// Four rows of 20 pixels; the bar takes the right 20 pixels.
constexpr Rect kFrame{100, 100, 300, 180};

// One call of DrawEntry, kept by value because the row arrives as a pointer that need not outlive
// the call.
struct DrawnRow {
    Rect row;
    std::string text;  // "-" for a row without an entry
};

// Entries are NUL-terminated texts. Its scroll bar is the program's kind: the frame's
// right 20 pixels.
class TextList : public ListHilite {
  public:
    // The frame and number are the same for each list, so the tests differ in receiver, row height
    // and whether CreateScrollBar yields a bar.
    TextList(EventHandler* receiver, bool makesBar = true, u32 rowHeight = 20)
        : ListHilite(&kFrame, kListNumber, receiver, 1, rowHeight), makesBar_(makesBar) {}
    // Records instead of painting, so a non-empty drawn means the list has redrawn. The entry is
    // null for a visible row past the last entry.
    void DrawEntry(DrawPort*, const Rect*, const Rect* row, ListEntry* entry) override {
        drawn.push_back({*row, entry ? std::string(static_cast<const char*>(entry->data)) : "-"});
    }
    // By the first letter only, so equal entries show their order.
    i32 CompareEntries(const ListEntry* a, const ListEntry* b) override {
        // Unsorted lists defer to the base comparison, which the first test shows to leave entries
        // in order of addition.
        if (!sorted) return ListHilite::CompareEntries(a, b);
        return *static_cast<const char*>(a->data) - *static_cast<const char*>(b->data);
    }
    // Called by the list when it first needs a bar, not during construction, so the subclass's
    // members are ready. The count goes up even when null is returned.
    ScrollBar* CreateScrollBar() override {
        ++barsMade;
        if (!makesBar_) return nullptr;
        const Rect r{i16(frame.right - 20), frame.top, frame.right, frame.bottom};
        // The range 0 to 100 and page 0 are just starting values: after the first entry the list
        // has set its own, with a maximum of 0 and a page of 1 for a list that fits its frame.
        return new ScrollBar(&r, priority + 1, this, 0, 100, 0, 0);
    }
    // The size includes the terminating NUL, which Texts and DrawEntry rely on to read an entry as
    // a C string. The final false asks for no redraw.
    u32 Add(const std::string& text, bool copy = true) {
        return AddEntry(text.c_str(), u32(text.size() + 1), copy, false);
    }
    // Passes null for the size, which GetEntry accepts when only the data is wanted.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (u32 i = 0; i < GetCount(); ++i) {
            void* data = nullptr;
            GetEntry(i, &data, nullptr);
            out.push_back(static_cast<const char*>(data));
        }
        return out;
    }
    i32 Scroll() const { return scrollBar ? scrollBar->value : 0; }
    // Folds the found flag and the index into one number, with -1 for no selection. It reports a
    // single index, so tests that must rule out a second selected entry also ask IsSelected for
    // each one.
    i32 Selected() {
        u32 i = 0;
        return FindSelected(&i) ? i32(i) : -1;
    }

    bool sorted = false;
    int barsMade = 0;
    std::vector<DrawnRow> drawn;

  private:
    bool makesBar_;
};

// Refuses each raw allocation. Put in place of the application's allocator, it shows which
// additions need memory from there.
class FailingAllocator : public MemAllocator {
  public:
    FailingAllocator() : MemAllocator("Failing") {}
    i16 RawAlloc(u32, void**) override { return kErrNoMemory; }
};

class ListHiliteTest : public ItemTest {
  protected:
    // A list of e0 .. e<n-1> on the current dispatcher, with the focus.
    std::unique_ptr<TextList> Make(u32 n, bool makesBar = true) {
        auto list = std::make_unique<TextList>(&receiver, makesBar);
        Dispatcher()->AddHandler(list.get());
        Dispatcher()->SetFocus(list.get());
        for (u32 i = 0; i < n; ++i) list->Add("e" + std::to_string(i));
        list->drawn.clear();
        return list;
    }
    // Clicks on row r of the frame, far enough apart in time not to double.
    void ClickRow(u32 r) {
        SetMs(now_ += 5000);
        // Row 3 gives y = 100 + 60 + 5 = 165, five pixels into the row. The x of 150 stays left of
        // the bar, which begins at 280.
        Click(150, i16(kFrame.top + 20 * r + 5));
    }
    // (type, data) of each event the receiver got since the last call.
    std::vector<std::pair<u32, i32>> TakeCommands() {
        std::vector<std::pair<u32, i32>> out;
        for (const Event& e : receiver.events) {
            // Commands carry the number of the list as their parameter and the entry's index as
            // their data.
            EXPECT_EQ(e.ParamU32(), kListNumber);
            out.push_back({e.type, e.DataI32()});
        }
        receiver.events.clear();
        return out;
    }

    JournalReceiver receiver{&journal};
    u32 now_ = 1000;
};

using Commands = std::vector<std::pair<u32, i32>>;

TEST_F(ListHiliteTest, EntriesKeepTheirOrderOfAdditionUnlessTheListOrdersThem) {
    auto list = Make(0);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(list->Add("e" + std::to_string(i)), i);
    EXPECT_EQ(list->Texts(), (std::vector<std::string>{"e0", "e1", "e2", "e3"}));

    auto sorted = Make(0);
    // Set while the list is empty, because an entry's place is settled as it is added.
    sorted->sorted = true;
    std::vector<u32> at;
    // AddEntry returns the place at that moment. b1 goes to 0, d to 1, a to 0 ahead of both, c to
    // 2 between b1 and d, and b2 to 2, after its equal b1 and before c. Later additions can shift
    // an index returned earlier.
    for (const char* t : {"b1", "d", "a", "c", "b2"}) at.push_back(sorted->Add(t));
    EXPECT_EQ(at, (std::vector<u32>{0, 1, 0, 2, 2}));
    EXPECT_EQ(sorted->Texts(), (std::vector<std::string>{"a", "b1", "b2", "c", "d"}));
}

TEST_F(ListHiliteTest, CopiedEntriesAreTheListsAndGoWithIt) {
    MemAllocator* allocator = app->allocator;
    const u32 before = allocator->BytesInUse();
    // Static, since an entry added without a copy keeps this very pointer and the data must
    // outlive it.
    static const char kKept[] = "kept";
    {
        auto list = Make(0);
        const std::string text = "copied";
        list->Add(text);
        list->AddEntry(kKept, sizeof kKept, false, false);
        void* data = nullptr;
        u32 size = 0;
        list->GetEntry(0, &data, &size);
        // A different address with the same text proves the copy; the size of 7 is six letters and
        // the NUL.
        EXPECT_NE(data, text.c_str());
        EXPECT_STREQ(static_cast<char*>(data), "copied");
        EXPECT_EQ(size, 7u);
        EXPECT_EQ(list->entries.First()->item.owned, 1);
        list->GetEntry(1, &data, &size);
        EXPECT_EQ(data, kKept);
        EXPECT_GT(allocator->BytesInUse(), before);

        // Out of range: nothing, and nothing happens.
        list->GetEntry(2, &data, &size);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
        list->RemoveEntryAt(2, false);
        // Both data and size must match: 4 is the length without the NUL, while the entry was
        // added with 5.
        list->RemoveEntry(kKept, 4, false);  // another size
        EXPECT_EQ(list->GetCount(), 2u);
        list->RemoveEntry(kKept, sizeof kKept, false);
        EXPECT_EQ(list->Texts(), std::vector<std::string>{"copied"});
        // Leaves two owned copies in the list at the end of the scope, so its destructor has
        // something to free.
        list->Add("another");
    }
    EXPECT_EQ(allocator->BytesInUse(), before) << "owned copies are freed with the list";

    // Without memory for the copy nothing is added.
    auto list = Make(0);
    FailingAllocator failing;
    app->allocator = &failing;
    EXPECT_EQ(list->Add("lost"), kNoListEntry);
    // Succeeds under the same failing allocator, as no copy is asked for. It gets index 0, so the
    // failed addition left no gap.
    EXPECT_EQ(list->AddEntry(kKept, sizeof kKept, false, false), 0u);
    // Put back before the failing allocator goes out of scope, or the application would be left
    // pointing at a dead object.
    app->allocator = allocator;
    EXPECT_EQ(list->Texts(), std::vector<std::string>{"kept"});
}

TEST_F(ListHiliteTest, TheFirstEntryMakesTheScrollBarAlongTheRightEdge) {
    Stage stage(12, nullptr);
    auto list = Make(0);
    // Given before the bar exists, so the bar must pick the stage up when it is made. Clearing it
    // later has to reach the bar as well.
    list->SetStage(&stage);
    EXPECT_EQ(list->scrollBar, nullptr);
    list->Add("e0");
    list->Add("e1");
    EXPECT_EQ(list->barsMade, 1);
    ScrollBar* bar = list->scrollBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->bounds, (Rect{280, 100, 300, 180}));
    // The bounds still cover the whole frame, bar included; it is Contains that leaves out the
    // bar's strip.
    EXPECT_EQ(list->bounds, kFrame);
    EXPECT_EQ(bar->dispatcher, Dispatcher());
    EXPECT_EQ(bar->receiver, list.get());
    // The bar was built without a number; the list gives it its own number plus one, which is how
    // it knows the bar's commands later.
    EXPECT_EQ(bar->command.ParamU32(), kListNumber + 1);
    EXPECT_EQ(bar->notifyWhileDragging, 1);
    EXPECT_EQ(bar->pageSize, 1);
    EXPECT_EQ(bar->min, 0);
    EXPECT_EQ(bar->max, 0);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(bar->stage, &stage);
    list->SetStage(nullptr);
    EXPECT_EQ(bar->stage, nullptr);
    // The rows end where the bar begins.
    Point onBar{285, 120}, onRows{279, 120};
    EXPECT_FALSE(list->Contains(&onBar));
    EXPECT_TRUE(list->Contains(&onRows));

    // A list on a dispatcher of its own registers its bar there.
    EventDispatcher own(8);
    auto other = std::make_unique<TextList>(&receiver);
    own.AddHandler(other.get());
    other->Add("x");
    EXPECT_EQ(other->scrollBar->dispatcher, &own);
}

TEST_F(ListHiliteTest, UpAndDownMoveTheSelectionAndSendTheChange) {
    struct Case {
        const char* name;
        i32 selected;  // -1: none
        u16 key;
        bool taken;
        i32 after;
        Commands sent;
    };
    const Case cases[] = {
        {"Down with none selects the first", -1, kKeyDown, true, 0, {{91, 0}}},
        {"Up with none selects the last", -1, kKeyUp, true, 9, {{91, 9}}},
        {"Down moves on", 4, kKeyDown, true, 5, {{91, 5}}},
        {"Up moves back", 4, kKeyUp, true, 3, {{91, 3}}},
        {"Down at the last is taken and sends nothing", 9, kKeyDown, true, 9, {}},
        {"Up at the first is taken and sends nothing", 0, kKeyUp, true, 0, {}},
        {"another key goes to the bar, which leaves it", 4, kKeyLeft, false, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = Make(10);
        // Selecting from code sends no command, which is why the two cases at the ends can expect
        // nothing at all.
        if (c.selected >= 0) list->SetSelected(u32(c.selected), true, false);
        EXPECT_EQ(list->KeyDown(c.key, 0), c.taken);
        EXPECT_EQ(list->Selected(), c.after);
        EXPECT_EQ(TakeCommands(), c.sent);
        // Checks each entry, since moving the selection must also clear the old one.
        for (u32 i = 0; i < 10; ++i) EXPECT_EQ(list->IsSelected(i), i32(i) == c.after) << i;
    }
    // No entries: no key is taken.
    auto empty = Make(0);
    EXPECT_FALSE(empty->KeyDown(kKeyDown, 0));
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(ListHiliteTest, MovingTheSelectionScrollsJustEnoughToShowIt) {
    auto list = Make(10);
    ASSERT_EQ(list->scrollBar->max, 70);
    std::vector<i32> firstRows;
    for (int i = 0; i < 10; ++i) {
        Key(kKeyDown);
        firstRows.push_back(list->Scroll() / 10);
    }
    // Four rows fit, so the first row is the selected index minus 3 once that is positive: entry 4
    // needs first row 1, and entry 9 needs 6.
    EXPECT_EQ(firstRows, (std::vector<i32>{0, 0, 0, 0, 1, 2, 3, 4, 5, 6}));
    firstRows.clear();
    for (int i = 0; i < 9; ++i) {
        Key(kKeyUp);
        firstRows.push_back(list->Scroll() / 10);
    }
    // Going up from 9, entries 8, 7 and 6 are already in view and the list stays put; from entry 5
    // on, the selected one becomes the top row.
    EXPECT_EQ(firstRows, (std::vector<i32>{6, 6, 6, 5, 4, 3, 2, 1, 0}));
    // A selection set from outside shows on request.
    list->SetAllSelected(false, false);
    list->SetSelected(7, true, false);
    list->ScrollToSelection(false);
    // From first row 0, showing entry 7 at the bottom takes first row 4, a value of 40.
    EXPECT_EQ(list->Scroll(), 40);
    list->SetAllSelected(false, false);
    list->ScrollToSelection(false);
    EXPECT_EQ(list->Scroll(), 40) << "nothing selected, nothing moves";
}

TEST_F(ListHiliteTest, AClickSelectsItsRowAndASecondClickOnlyCountsWhenDouble) {
    auto list = Make(10);
    ClickRow(2);
    EXPECT_EQ(TakeCommands(), (Commands{{91, 2}}));
    EXPECT_EQ(list->Selected(), 2);
    ClickRow(2);
    EXPECT_TRUE(TakeCommands().empty()) << "re-clicking the selected row";
    // A double click on another row: the change, then the double click.
    ClickRow(3);
    // The clock has not moved since ClickRow(3), and y = 165 is the same row, so this makes the
    // double click.
    Click(150, 165);
    EXPECT_EQ(TakeCommands(), (Commands{{91, 3}, {90, 3}}));
    EXPECT_EQ(list->command.type, kListDoubleClickEvent) << "the type stays as last set";

    // Rows count from the first visible one.
    list->scrollBar->SetValue(30);
    ClickRow(1);
    EXPECT_EQ(TakeCommands(), (Commands{{91, 4}}));
    for (u32 i = 0; i < 10; ++i) EXPECT_EQ(list->IsSelected(i), i == 4) << i;
    // The list never takes the mouse.
    EXPECT_EQ(Dispatcher()->Capture(), nullptr);
}

TEST_F(ListHiliteTest, ClicksBelowTheEntriesOrOnAnEmptyListDoNothing) {
    auto two = Make(2);
    ClickRow(3);
    EXPECT_EQ(two->Selected(), -1);
    // Dropped before the next list is made, since both would cover the same frame and compete for
    // the click.
    two.reset();

    auto empty = Make(0);
    ClickRow(0);
    Point p{150, 105};
    EXPECT_FALSE(empty->MouseDown(&p, 1, 0, 2));
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(empty->scrollBar, nullptr);
}

TEST_F(ListHiliteTest, AListWithoutABarStillAnswersKeysAndClicks) {
    // No bar from the subclass, and a row height of 0, which counts as 1.
    auto list = std::make_unique<TextList>(&receiver, false, 0);
    Dispatcher()->AddHandler(list.get());
    for (int i = 0; i < 50; ++i) list->Add("e" + std::to_string(i));
    EXPECT_EQ(list->scrollBar, nullptr);
    EXPECT_TRUE(list->KeyDown(kKeyDown, 0));
    EXPECT_FALSE(list->KeyDown(kKeyLeft, 0));
    SetMs(now_ += 5000);
    Click(150, 110);
    // With rows one pixel high, y = 110 lies 10 rows below the top of the frame, hence entry 10.
    EXPECT_EQ(TakeCommands(), (Commands{{91, 0}, {91, 10}}));
    list->ScrollToSelection(true);
    list->drawn.clear();
    TextCanvas canvas(320, 200, 8);
    list->DrawClipped(canvas.Port(), nullptr, false);
    // The frame is 80 pixels high, so there are 80 rows for 50 entries. Without a bar they run to
    // the right edge at 300.
    ASSERT_EQ(list->drawn.size(), 80u);
    EXPECT_EQ(list->drawn[0].text, "e0");
    EXPECT_EQ(list->drawn[79].row, (Rect{100, 179, 300, 180}));
    EXPECT_EQ(list->drawn[79].text, "-");
}

TEST_F(ListHiliteTest, RemovingEntriesScrollsBack) {
    auto list = Make(10);
    Key(kKeyUp);  // the last, scrolled to the bottom
    EXPECT_EQ(list->Scroll(), 60);
    // Nine entries lower the maximum to 60, which the scroll value just meets, so it stays. The
    // next removal lowers it to 50 and pulls the value down with it.
    list->RemoveEntryAt(0, false);
    EXPECT_EQ(list->scrollBar->max, 60);
    EXPECT_EQ(list->Scroll(), 60);
    list->RemoveEntryAt(0, false);
    EXPECT_EQ(list->scrollBar->max, 50);
    EXPECT_EQ(list->Scroll(), 50);
    while (list->GetCount() > 4) list->RemoveEntryAt(0, false);
    EXPECT_EQ(list->scrollBar->max, 0);
    EXPECT_EQ(list->Scroll(), 0);
    list->RemoveEntryAt(0, false);
    EXPECT_EQ(list->Scroll(), 0);
}

TEST_F(ListHiliteTest, DrawingPassesEveryVisibleRowWithItsEntryOrNone) {
    auto list = std::make_unique<TextList>(&receiver);
    for (int i = 0; i < 3; ++i) list->Add("e" + std::to_string(i));
    list->drawn.clear();
    TextCanvas canvas(320, 200, 8);
    list->DrawClipped(canvas.Port(), nullptr, false);
    ASSERT_EQ(list->drawn.size(), 4u);
    const char* texts[] = {"e0", "e1", "e2", "-"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->drawn[i].text, texts[i]);
        EXPECT_EQ(list->drawn[i].row, (Rect{100, i16(100 + 20 * i), 280, i16(120 + 20 * i)}));
    }
    // The bar's top left pixel, which its lit bevel paints in colour 7.
    EXPECT_EQ(canvas.Get(280, 100), 7u) << "the bar is drawn too";
    EXPECT_TRUE(canvas.BorderIntact());

    // A list drawn before its first entry makes its bar then.
    auto fresh = std::make_unique<TextList>(&receiver);
    fresh->DrawClipped(canvas.Port(), nullptr, false);
    EXPECT_EQ(fresh->barsMade, 1);
    EXPECT_EQ(fresh->drawn.size(), 4u);
}

TEST_F(ListHiliteTest, RedrawsComeWithChangesAndTheBarsCommand) {
    auto list = Make(10);
    // Reports whether rows were drawn since the last call and forgets them, so each check stands
    // for one step.
    const auto redrawn = [&list] {
        const bool any = !list->drawn.empty();
        list->drawn.clear();
        return any;
    };
    list->SetSelected(3, true, true);
    EXPECT_TRUE(redrawn());
    list->SetSelected(3, true, true);
    EXPECT_FALSE(redrawn()) << "no change, no redraw";
    list->SetAllSelected(false, true);
    EXPECT_TRUE(redrawn());
    list->SetAllSelected(false, true);
    EXPECT_FALSE(redrawn());
    list->AddEntry("x", 2, true, true);
    EXPECT_TRUE(redrawn());

    // A click on the bar's lower arrow scrolls a tenth of a row; its command redraws.
    SetMs(now_ += 5000);
    // The lower arrow is the square from (280, 160) to (300, 180).
    Click(290, 175);
    EXPECT_EQ(list->Scroll(), 1);
    EXPECT_TRUE(redrawn());
    EXPECT_TRUE(TakeCommands().empty()) << "the bar's command stays with the list";
    // The bar's number is the list's plus one; plus two belongs to neither, so the list must leave
    // the event to others.
    Event other = MakeEvent(list.get(), nullptr, kItemCommandEvent, kListNumber + 2);
    EXPECT_FALSE(list->HandleEvent(&other));
}

}  // namespace
