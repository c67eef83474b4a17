// Item lists read from ITM# texts through the item-kind registry.
#include <cstring>
#include <string>

#include "engine/drawables/EditText.h"
#include "engine/drawables/EngineItemKinds.h"
#include "engine/drawables/ItemList.h"
#include "tests/drawables/DialogFixtures.h"

namespace {

// An item the list should hold, its rectangle in the list's outer coordinates and not relative to
// the list's corner.
struct Placed {
    u32 number;
    Rect rect;
};

// One text to parse and what must come of it: the bounds of the list, the items kept and the
// rectangles passed to creators.
struct ParseCase {
    const char* what;
    const char* text;
    // Left empty, the list takes the rectangle from its text.
    std::optional<Rect> callerRect;
    Rect list;
    std::vector<Placed> items;
    std::vector<Rect> handed;  // what the creators were given, in record order
};

class ItemListTest : public FontItemTest {};

TEST_F(ItemListTest, RecordsBuildTheirItemsAndTheListGrowsToThem) {
    // A text starts with the list's rectangle; each record is a number, a kind, a rectangle
    // relative to the list's corner and the kind's own values. With the corner at (100, 50),
    // {10,10,60,30} becomes {110,60,160,80}, and a list right and bottom of 0 grow to 160 and 80.
    // The short form {{5,5}} shifts the rectangle before it by 5 each way, to {115,65,165,85}. A
    // right or bottom of 0 in a record is not offset, which leaves it to the creator to choose a
    // size. In the edit field case, 20 characters take 100 pixels and -42 takes 15.
    const ParseCase cases[] = {
        {"grows from a zero size",
         R"({100,50,0,0}, 1, "Probe", {10,10,60,30})",
         {},
         {100, 50, 160, 80},
         {{1, {110, 60, 160, 80}}},
         {{110, 60, 160, 80}}},
        {"relative rectangle follows the one read before",
         R"({100,50,0,0}, 1, "Probe", {10,10,60,30}, 2, "Probe", {{5,5}})",
         {},
         {100, 50, 165, 85},
         {{1, {110, 60, 160, 80}}, {2, {115, 65, 165, 85}}},
         {{110, 60, 160, 80}, {115, 65, 165, 85}}},
        {"a right or bottom of 0 stays 0",
         R"({100,50,300,200}, 4, "Probe", {10,10,0,0})",
         {},
         {100, 50, 300, 200},
         {{4, {110, 60, 0, 0}}},
         {{110, 60, 0, 0}}},
        {"kinds match whatever their case",
         R"({0,0,0,0}, 1, "pROBE", {1,2,3,4}, 2, "PROBE", {5,6,7,8})",
         {},
         {0, 0, 7, 8},
         {{1, {1, 2, 3, 4}}, {2, {5, 6, 7, 8}}},
         {{1, 2, 3, 4}, {5, 6, 7, 8}}},
        {"an unknown kind ends the list",
         R"({0,0,0,0}, 1, "Probe", {0,0,10,10}, 2, "Nothing", {0,0,90,90}, 3, "Probe", {0,0,20,20})",
         {},
         {0, 0, 10, 10},
         {{1, {0, 0, 10, 10}}},
         {{0, 0, 10, 10}}},
        {"a creator that builds nothing skips its record",
         R"({0,0,0,0}, 1, "Null", {0,0,50,50}, 77, 2, "Probe", {0,0,20,20})",
         {},
         {0, 0, 20, 20},
         {{2, {0, 0, 20, 20}}},
         {{0, 0, 50, 50}, {0, 0, 20, 20}}},
        {"a caller's rectangle replaces the text's and does not grow",
         R"({100,50,0,0}, 1, "Probe", {10,10,600,300})",
         Rect{20, 30, 40, 50},
         {20, 30, 40, 50},
         {{1, {30, 40, 620, 330}}},
         {{30, 40, 620, 330}}},
        {"a caller's rectangle with a zero right grows the width only",
         R"({0,0,0,0}, 1, "Probe", {10,10,60,90})",
         Rect{20, 30, 0, 50},
         {20, 30, 80, 50},
         {{1, {30, 40, 80, 120}}},
         {{30, 40, 80, 120}}},
        {"a list rectangle that does not read leaves the list empty",
         R"(1, "Probe", {0,0,10,10})",
         {},
         {0, 0, 0, 0},
         {},
         {}},
        {"edit fields size themselves from the font",
         R"({0,0,0,0}, 3, "EditText", {10,10,0,0}, "hi", 1, 7, 20,
            4, "EditNumber", {10,30,0,0}, -42, 2, 7, 1,
            5, "EditText", {0,0,10,10}, "no such font", 1, 99, 20,
            6, "Probe", {0,0,1,1})",
         {},
         {0, 0, 110, 38},
         {{3, {10, 10, 110, 18}}, {4, {10, 30, 25, 38}}, {6, {0, 0, 1, 1}}},
         {{0, 0, 1, 1}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Creators append to this while the list is built, so the rectangles of the case before
        // must go.
        handed.clear();
        const Rect* caller = c.callerRect ? &*c.callerRect : nullptr;
        // The length leaves out the terminating zero. The last argument, false here, says whether
        // the list passes palette slots on to its items.
        ItemList list(c.text, u32(std::strlen(c.text)), caller, false);
        EXPECT_EQ(*list.GetBounds(), c.list);
        // Stops here on a mismatch, as the loop indexes both lists by the expected count.
        ASSERT_EQ(list.Items().size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(list.Items()[i].number, c.items[i].number);
            EXPECT_EQ(*list.Items()[i].item->GetBounds(), c.items[i].rect) << "item " << i;
        }
        // Can be longer than the item list: the creator that builds nothing was still given
        // {0,0,50,50}. It can be shorter too, as edit fields do not note what they were given.
        EXPECT_EQ(handed, c.handed);
    }
}

TEST_F(ItemListTest, EditFieldRecordsCarryTheirTextValueAndTabOrder) {
    // After the rectangle, an EditText record gives its text, tab order, font number and maximum
    // length.
    const char text[] = R"({0,0,0,0}, 3, "EditText", {0,0,0,0}, "abcdefgh", 2, 7, 5,
                           4, "EditNumber", {0,20,100,30}, -42, 1, 7, 0)";
    ItemList list(text, sizeof text - 1, nullptr, false);
    // The cast also checks that the kind name led to the right class; another class would give
    // null.
    auto* name = dynamic_cast<EditText*>(list.GetItem(3));
    auto* number = dynamic_cast<EditNumber*>(list.GetItem(4));
    ASSERT_TRUE(name && number);
    EXPECT_STREQ(name->Text(), "abcde");  // cut to its maximum length
    EXPECT_EQ(name->tabOrder, 2);
    // The field takes the dispatcher that is current when the list is built.
    EXPECT_EQ(name->dispatcher, app->dispatcher);
    EXPECT_STREQ(number->Text(), "-42");
    EXPECT_EQ(number->priority, 4u);
    // The flag comes with the kind's registration and not from the text.
    EXPECT_EQ(list.Items()[0].interactive, 1);
}

TEST_F(ItemListTest, TheFirstItemOfANumberIsFound) {
    // Both items carry number 1 and differ in their right edge, 1 or 2, which tells which of them
    // was found.
    const char text[] = R"({0,0,0,0}, 1, "Probe", {0,0,1,1}, 1, "Probe", {0,0,2,2})";
    ItemList list(text, sizeof text - 1, nullptr, false);
    ASSERT_NE(list.GetItem(1), nullptr);
    EXPECT_EQ(list.GetItem(1)->GetBounds()->right, 1);
    EXPECT_EQ(list.GetItem(2), nullptr);
}

TEST_F(ItemListTest, MovingTheCornerMovesTheItemsAndSizeAloneDoesNot) {
    const char text[] = R"({100,50,200,150}, 1, "Probe", {10,10,20,20}, 2, "Push", {30,30,40,40})";
    ItemList list(text, sizeof text - 1, nullptr, false);
    // The corner moves by (-100, -50), and so does each item: the first from {110,60,120,70} to
    // {10,10,20,20}.
    list.MoveTo(0, 0);
    EXPECT_EQ(*list.GetItem(1)->GetBounds(), (Rect{10, 10, 20, 20}));
    EXPECT_EQ(*list.GetItem(2)->GetBounds(), (Rect{30, 30, 40, 40}));
    // The corner stays at (0, 0), so the larger size moves nothing.
    list.SetBounds(Rect{0, 0, 500, 500});
    EXPECT_EQ(*list.GetItem(1)->GetBounds(), (Rect{10, 10, 20, 20}));
    // The corner moves by (5, 6), which takes the second item from {30,30,40,40} to {35,36,45,46}.
    list.SetBounds(Rect{5, 6, 500, 500});
    EXPECT_EQ(*list.GetItem(2)->GetBounds(), (Rect{35, 36, 45, 46}));
    auto* added = new ProbeDrawable(Rect{1, 1, 2, 2});
    // An added item's rectangle is relative to the corner as well: {1,1,2,2} at (5, 6) becomes
    // {6,7,7,8}.
    list.AddItem(9, added, false);
    EXPECT_EQ(*added->GetBounds(), (Rect{6, 7, 7, 8}));
}

TEST_F(ItemListTest, HidingAndShowingReachEveryItem) {
    const char text[] = R"({0,0,0,0}, 1, "Probe", {0,0,10,10}, 2, "Push", {0,0,10,10})";
    ItemList list(text, sizeof text - 1, nullptr, false);
    list.Hide(false);
    // Hides this item a second time, so that a single counted show would leave it hidden. The
    // forced show below has to clear both.
    list.GetItem(2)->Hide(false);
    EXPECT_FALSE(list.GetItem(1)->IsShown());
    EXPECT_FALSE(dynamic_cast<Hilite*>(list.GetItem(2))->IsEnabled());
    list.Show(true);
    EXPECT_TRUE(list.IsShown());
    EXPECT_TRUE(list.GetItem(1)->IsShown());
    EXPECT_TRUE(dynamic_cast<Hilite*>(list.GetItem(2))->IsEnabled());
}

TEST_F(ItemListTest, PaletteSlotsAndStagesGoWhereTheyShould) {
    const char text[] = R"({0,0,0,0}, 1, "Probe", {0,0,10,10}, 2, "Push", {0,0,10,10})";
    // The two lists differ in the last argument alone: true hands the palette slot on to the
    // items, false leaves them at 0.
    ItemList passing(text, sizeof text - 1, nullptr, true);
    ItemList keeping(text, sizeof text - 1, nullptr, false);
    passing.SetPaletteSlot(5);
    keeping.SetPaletteSlot(5);
    EXPECT_EQ(passing.GetItem(1)->paletteSlot, 5u);
    EXPECT_EQ(keeping.GetItem(1)->paletteSlot, 0u);
    Stage* stage = reinterpret_cast<Stage*>(&passing);  // only compared
    passing.SetStage(stage);
    EXPECT_EQ(dynamic_cast<Hilite*>(passing.GetItem(2))->stage, stage);
}

TEST_F(ItemListTest, ANestedListDrawsItsItemsClippedToItsRecord) {
    // The resource's own corner of (500, 500) must give way to the rectangle of the outer record,
    // or the probe would land far outside the canvas.
    AddResource(kItmType, "Inner", [] {
        const std::string t = R"({500,500,0,0}, 1, "Probe", {0,0,100,100})";
        return std::vector<u8>(t.begin(), t.end());
    }());
    const char text[] = R"({0,0,200,200}, 5, "ItemList", {10,10,50,50}, "Inner")";
    ItemList outer(text, sizeof text - 1, nullptr, false);
    auto* inner = dynamic_cast<ItemList*>(outer.GetItem(5));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(*inner->GetBounds(), (Rect{10, 10, 50, 50}));
    auto* probe = dynamic_cast<ProbeDrawable*>(inner->GetItem(1));
    ASSERT_NE(probe, nullptr);
    // The probe keeps its full 100 x 100 and reaches past the inner list, which does not grow
    // because its record gives a right and a bottom.
    EXPECT_EQ(*probe->GetBounds(), (Rect{10, 10, 110, 110}));
    Canvas canvas(200, 200, 8);
    outer.DrawClipped(canvas.Port(), nullptr, false);
    // Only the part inside the inner list is asked for, although the outer list is drawn without a
    // clip.
    EXPECT_EQ(probe->drawn, (std::vector<Rect>{{10, 10, 50, 50}}));
}

TEST_F(ItemListTest, ListsThatNameThemselvesStopAtTheNestingLimit) {
    // The first record names the resource it stands in, so without a limit building the list would
    // never end. The second record shows whether parsing goes on afterwards.
    const std::string self = R"({0,0,10,10}, 1, "ItemList", {0,0,10,10}, "Self", 2, "Probe", {0,0,1,1})";
    AddResource(kItmType, "Self", std::vector<u8>(self.begin(), self.end()));
    ItemList top("Self", nullptr, false);
    u32 nested = 0;
    ItemList* at = &top;
    // Follows item 1 down until a list has none, where the cast of null gives null. The top list
    // is not counted, so the limit is the number of lists below it.
    while (auto* next = dynamic_cast<ItemList*>(at->GetItem(1))) {
        ++nested;
        at = next;
    }
    EXPECT_EQ(nested, kMaxItemListNesting);
    // The record beyond the limit is skipped, and the parse goes on after it.
    EXPECT_NE(at->GetItem(2), nullptr);
}

TEST_F(ItemListTest, AMissingResourceGivesAnEmptyList) {
    ItemList list("Nowhere", nullptr, false);
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(*list.GetBounds(), (Rect{0, 0, 0, 0}));
    // Unlike an unknown kind, a missing inner resource still makes an item: an empty list with
    // all-zero bounds, its corner of (10, 10) unused. The record after it is read as usual.
    const char text[] = R"({0,0,0,0}, 1, "ItemList", {10,10,0,0}, "Nowhere", 2, "Probe", {0,0,5,5})";
    ItemList outer(text, sizeof text - 1, nullptr, false);
    ASSERT_NE(outer.GetItem(1), nullptr);
    EXPECT_EQ(*outer.GetItem(1)->GetBounds(), (Rect{0, 0, 0, 0}));
    EXPECT_NE(outer.GetItem(2), nullptr);
}

// First and Second build the same item except for its right and bottom, 1 or 2, so the right edge
// shows which creator ran.
Drawable* First(u32, const Rect* r, TextReader*) { return new ProbeDrawable(Rect{r->left, r->top, 1, 1}); }
Drawable* Second(u32, const Rect* r, TextReader*) { return new ProbeDrawable(Rect{r->left, r->top, 2, 2}); }

// Parses a single record of this kind and answers the right edge of its item, or -1 when no item
// was built. The list's corner is (0, 0), so the edge is not shifted.
i16 RightOfOneRecord(const char* kind) {
    const std::string text = std::string("{0,0,0,0}, 1, \"") + kind + "\", {0,0,0,0}";
    ItemList list(text.c_str(), u32(text.size()), nullptr, false);
    return list.Items().empty() ? -1 : list.Items()[0].item->GetBounds()->right;
}

TEST_F(ItemListTest, TheRegistryKeepsDuplicatesAndUnregistersOnlyWhatMatches) {
    // The second registration neither replaces the first nor is refused; it waits behind it.
    RegisterItemCreator("Twin", First, false);
    RegisterItemCreator("Twin", Second, false);
    EXPECT_EQ(RightOfOneRecord("twin"), 1);  // the first of a name is used
    UnregisterItemCreator("Twin", nullptr);  // not registered: only traced
    // First is registered, but under another name, and an entry goes only when both name and
    // creator match.
    UnregisterItemCreator("Other", First);
    EXPECT_EQ(RightOfOneRecord("Twin"), 1);
    // With the first entry gone, the duplicate behind it answers to the name.
    UnregisterItemCreator("TWIN", First);  // the name matches without regard to case
    EXPECT_EQ(RightOfOneRecord("Twin"), 2);
    UnregisterItemCreator("Twin", Second);
    EXPECT_EQ(RightOfOneRecord("Twin"), -1);
    // Removing an entry that is already gone changes nothing.
    UnregisterItemCreator("Twin", Second);
    EXPECT_EQ(RightOfOneRecord("Twin"), -1);

    // A null creator or name adds nothing: the kind then ends a parse as unknown.
    RegisterItemCreator("Ghost", nullptr, true);
    RegisterItemCreator(nullptr, First, true);
    EXPECT_EQ(FindItemCreator("Ghost"), nullptr);
    EXPECT_EQ(RightOfOneRecord("Ghost"), -1);
}

}  // namespace

namespace {

TEST_F(ItemListTest, TheEngineRegistersItsKindsAndRemovesThemAgain) {
    // Each kind with whether its items are interactive; a change to the engine's registrations has
    // to be followed here.
    const std::pair<const char*, bool> kinds[] = {
        {"DrawableFrameRect", false}, {"DrawableImage", false}, {"ItemList", false},  {"ImageHilite", true},
        {"TextHilite", true},         {"EditText", true},       {"EditNumber", true},
    };
    for (const auto& [name, interactive] : kinds) {
        const ItemCreatorEntry* entry = FindItemCreator(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->interactive, interactive ? 1 : 0) << name;
    }
    // Two engine kinds with values of their own after the rectangle; the count of two shows that
    // both records were read to their end.
    const char text[] = R"({0,0,0,0}, 1, "DrawableFrameRect", {0,0,30,20}, 12,
                           2, "TextHilite", {0,30,0,0}, "Go", 7, 0, 1, 2, 3)";
    ItemList list(text, sizeof text - 1, nullptr, false);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[1].interactive, 1);

    // The registry is shared, so the kinds are gone for every list until they are registered again
    // below.
    UnregisterEngineItemKinds();
    for (const auto& [name, interactive] : kinds) EXPECT_EQ(FindItemCreator(name), nullptr) << name;
    RegisterEngineItemKinds();  // for the fixture to remove
}

}  // namespace
