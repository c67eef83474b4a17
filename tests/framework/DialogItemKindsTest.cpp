// The program's item kinds built from item-list records: sizes, clicks and the
// commands they send, the slider's jumps and drags, the file-name field's refusals,
// the radio kinds' drawing and groups, and the records that give no item.
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawables/ItemCreator.h"
#include "game/framework/CheckBoxHilite.h"
#include "game/framework/DifficultyButton.h"
#include "game/framework/FileEditText.h"
#include "game/framework/ProgramItemKinds.h"
#include "game/framework/RadioButtonHilite.h"
#include "game/framework/SliderHilite.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/framework/ItemKindFixture.h"

namespace {

const std::string kData = VINTREL_FRAMEWORK_DATA;

// Notes, for every command, the item's state at the moment it arrived.
class StateLog : public EventHandler {
  public:
    // The callable runs inside HandleEvent and not when the log is read, so a test can tell
    // whether an item changed its state before or after it sent its command.
    explicit StateLog(std::function<int()> state) : EventHandler(false, false, false, 0, 0), state_(std::move(state)) {}
    bool HandleEvent(Event* e) override {
        // Other event types return false and leave no entry, so the log holds commands alone.
        if (e->type != kItemCommandEvent) return false;
        seen.push_back({e->ParamU32(), state_()});
        return true;
    }
    std::vector<std::pair<u32, int>> seen;

  private:
    std::function<int()> state_;
};

class DialogItemKindsTest : public ItemKindsTest {
  protected:
    // A missing item or one of another type gives null and a recorded failure, but the test runs
    // on: gtest's ASSERT macros need a void function. Callers therefore assert the result
    // themselves before they use it.
    template <class T>
    T* Item(ItemList& list, u32 number) {
        T* item = dynamic_cast<T*>(list.GetItem(number));
        EXPECT_NE(item, nullptr) << "item " << number;
        return item;
    }
};

TEST_F(DialogItemKindsTest, TheFiveKindsRegisterAsInteractiveAndLeaveAgain) {
    const char* kinds[] = {"CheckBoxHilite", "DifficultyButton", "FileEditText", "RadioButtonHilite", "SliderHilite"};
    for (const char* kind : kinds) {
        const ItemCreatorEntry* entry = FindItemCreator(kind);
        ASSERT_NE(entry, nullptr) << kind;
        EXPECT_EQ(entry->interactive, 1) << kind;
    }
    // The kinds are looked up through free functions, so what is removed here is gone for whatever
    // runs next. The lookups above come first because they need the kinds registered, and the last
    // line puts them back.
    UnregisterProgramItemKinds();
    for (const char* kind : kinds) EXPECT_EQ(FindItemCreator(kind), nullptr) << kind;
    RegisterProgramItemKinds();
}

TEST_F(DialogItemKindsTest, ACheckBoxSizesItselfToPictureSpaceAndLabelAndTicksAfterTheFlip) {
    // The first record has no size of its own, with right and bottom 0, while the second has a
    // full rectangle. Each leads to different bounds. The first box starts ticked and the second
    // unticked.
    ItemList& list = Build(R"(1, "CheckBoxHilite", {10,20,0,0}, "Box.amc", "Music", 7, 1, 250,
                              2, "CheckBoxHilite", {10,40,200,60}, "Box.amc", "Fixed", 7, 0, 250)");
    auto* box = Item<CheckBoxHilite>(list, 1);
    auto* fixed = Item<CheckBoxHilite>(list, 2);
    ASSERT_TRUE(box && fixed);
    // The picture is 20 wide, a space 3 and "Music" 5 letters of 5: one line of 6 high.
    EXPECT_EQ(box->BoxWidth(), 23);
    // The empty rectangle is filled in from its left and top: 10 + 23 + 25 = 58 across and 20 + 6
    // = 26 down.
    EXPECT_EQ(box->bounds, (Rect{10, 20, 58, 26}));
    // A rectangle that already has a size is kept, although picture and label would need less.
    EXPECT_EQ(fixed->bounds, (Rect{10, 40, 200, 60}));
    // New text does refit the width, even of an item that kept its size at first: 10 + 23 + 2
    // letters of 5 = 43. The height stays at 20.
    fixed->SetText("ab");
    EXPECT_EQ(fixed->bounds, (Rect{10, 40, 43, 60}));

    // Ticked shows frame 1, placed in the middle of the item's height.
    EXPECT_EQ(PixelOf(*fixed, 12, 45), kFaceColour);
    // The item begins at row 40 but its picture only at row 45, so the row just above is still
    // blank.
    EXPECT_EQ(PixelOf(*fixed, 12, 44), 0);
    EXPECT_EQ(PixelOf(*box, 12, 22), kFaceColour + 1);

    // The lambda reads the box itself when a command arrives. The box outlives the log's use here,
    // because the list that holds it is not rebuilt in this test.
    StateLog log([box] { return int(box->on); });
    Dispatcher()->AddHandler(&log);
    Click(15, 22);
    Click(15, 22);
    // The box starts ticked, so the first click arrives with 0 and the second with 1. Commands
    // sent before the flip would give 1 and then 0.
    EXPECT_EQ(log.seen, (std::vector<std::pair<u32, int>>{{1, 0}, {1, 1}}));
    // The dispatcher was given the address of a local object, so the log must be taken off before
    // it goes out of scope.
    Dispatcher()->RemoveHandler(&log);
}

TEST_F(DialogItemKindsTest, AClickOnTheBarJumpsToTheValueUnderThePointer) {
    // The x is the column that is clicked. The minimum, maximum and start go into the item record
    // in that order, and the value is what the slider must hold after the click.
    struct Case {
        const char* what;
        i32 minimum, maximum, start;
        i16 x;
        i32 value;
    };
    // The bar is 100 pixels from x = 100; the knob 20 wide stands away from the click.
    const Case cases[] = {
        {"the left edge gives 0, raised to the minimum", 2, 10, 9, 100, 2},
        {"the right end gives at most maximum - 1", 0, 10, 0, 199, 9},
        {"half way along a huge range, without overflow", 0, 2000000000, 0, 150, 1000000000},
        {"a start above the maximum is held at it", 0, 10, 50, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record text is put together for each case, so each click meets a newly built slider
        // and no value is carried over from the case before.
        const std::string record = "1, \"SliderHilite\", {100,100,200,120}, " + std::to_string(c.minimum) + ", " +
                                   std::to_string(c.maximum) + ", " + std::to_string(c.start);
        ItemList& list = Build(record);
        auto* slider = Item<SliderHilite>(list, 1);
        ASSERT_NE(slider, nullptr);
        // This is checked before the click, since the click would replace a start value of 50
        // against a maximum of 10 and hide whether it had been held.
        EXPECT_LE(slider->value, c.maximum);
        JournalReceiver receiver(&journal);
        slider->receiver = &receiver;
        // The journal belongs to the fixture and is shared by all the cases. Emptying it here
        // makes the check below count this click's command alone.
        journal.clear();
        Click(c.x, 110);
        // The share of the bar left of the pointer decides the value. At x = 199 that is 99 of 100
        // pixels, so 9.9 of 10, cut to 9. At x = 150 with a maximum of 2000000000 the product 50 x
        // 2000000000 does not fit in 32 bits, though the result does.
        EXPECT_EQ(slider->value, c.value);
        EXPECT_EQ(journal, (Journal{"cmd 1"}));
    }
}

TEST_F(DialogItemKindsTest, TheSliderLaysOutItsPartsAndTheKnobSnapsToWholeValuesWhileDragged) {
    ItemList& list = Build(R"(1, "SliderHilite", {100,100,200,120}, 0, 10, 0)");
    auto* slider = Item<SliderHilite>(list, 1);
    ASSERT_NE(slider, nullptr);
    // Both arrows are empty rectangles, which leaves the track the full width of the item, 100 to
    // 200.
    EXPECT_EQ(slider->decrementArrow.right, slider->decrementArrow.left);
    EXPECT_EQ(slider->incrementArrow.left, slider->incrementArrow.right);
    // Track and knob are both centred on row 110 of an item 20 high: 6 rows from 107 to 113 and 4
    // rows from 108 to 112, with the bottom excluded.
    EXPECT_EQ(slider->track, (Rect{100, 107, 200, 113}));
    EXPECT_EQ(slider->thumb, (Rect{100, 108, 120, 112}));

    // 9 values over 80 pixels of travel: every position the knob takes is a value's.
    Press(105, 110);
    // The press landed on the knob, which covers 100 to 120, so these moves drag it. Steps of 7
    // pixels are shorter than the 8.9 between two values, so the pointer often stops between
    // positions where the knob may stand.
    for (i16 x = 106; x < 200; x += 7) {
        Move(x, 110);
        // The travel is the 100-pixel track less the 20-pixel knob. Value 3 gives 3 x 8.89 =
        // 26.67, cut to 26, so the left edge is at 126. The slider's own value is used, so this
        // proves that knob and value agree, not which value a given x selects.
        const i32 expected = 100 + i32(slider->value * (80.0f / 9.0f));
        EXPECT_EQ(slider->thumb.left, expected) << "at x " << x << ", value " << slider->value;
    }
    // Frame 1 shows while the knob is held.
    EXPECT_EQ(PixelOf(*slider, slider->thumb.left + 5, 110), kKnobColour + 1);
    Release(199, 110);
    // The highest value a drag reaches is one below the maximum of 10, the same limit as for a
    // click on the bar.
    EXPECT_EQ(slider->value, 9);
    EXPECT_EQ(PixelOf(*slider, slider->thumb.left + 5, 110), kKnobColour);
}

TEST_F(DialogItemKindsTest, TheBarShowsFilledUpToTheKnobsCentre) {
    ItemList& list = Build(R"(1, "SliderHilite", {100,100,200,120}, 0, 10, 5)");
    auto* slider = Item<SliderHilite>(list, 1);
    ASSERT_NE(slider, nullptr);
    // The centre is taken from the knob's actual rectangle, so the checks hold wherever value 5
    // puts it.
    const i16 centre = i16((slider->thumb.left + slider->thumb.right) / 2);
    // Row 107 is the bar's top row, above the 4-pixel knob.
    EXPECT_EQ(PixelOf(*slider, 101, 107), kBarColour);
    EXPECT_EQ(PixelOf(*slider, centre - 1, 107), kBarColour);
    // The fill ends just before the centre: the column left of it is still coloured and the centre
    // column is not.
    EXPECT_EQ(PixelOf(*slider, centre, 107), 0);
    EXPECT_EQ(PixelOf(*slider, 199, 107), 0);
    // On row 110 the knob lies over the bar, so its colour shows at the very column where the
    // bar's fill has ended.
    EXPECT_EQ(PixelOf(*slider, centre, 110), kKnobColour);
}

TEST_F(DialogItemKindsTest, AFileNameFieldRefusesWhatAFileNameCannotHold) {
    ItemList& list = Build(R"(1, "FileEditText", {10,10,200,30}, "", 1, 7, 20)");
    auto* field = Item<FileEditText>(list, 1);
    ASSERT_NE(field, nullptr);
    // Key sends its characters by way of the dispatcher, so the field needs the focus first. The
    // full stop is dropped and the letters around it join up.
    Dispatcher()->SetFocus(field);
    for (u16 key : {u16('a'), u16('.'), u16('b')}) Key(key);
    EXPECT_STREQ(field->Text(), "ab");
    // Here the field is called directly, so that its answer to each character can be seen: false
    // for a refused one, with the text left as it was.
    for (char refused : std::string("\"./:<>\\|")) {
        EXPECT_FALSE(field->KeyDown(u8(refused), 0)) << refused;
    }
    EXPECT_STREQ(field->Text(), "ab");
    // An ordinary letter returns true, which shows that the refusals above come from the
    // characters and not from the field's state.
    EXPECT_TRUE(field->KeyDown('c', 0));

    const std::pair<const char*, bool> names[] = {{"", false}, {" ab", false}, {"ab", true}, {"a b", true}};
    for (const auto& [name, valid] : names) {
        field->SetText(name, false);
        // An empty name and one with a leading space are invalid, while a space inside the name is
        // allowed. The quotes in the message make both bad names visible.
        EXPECT_EQ(field->IsValid(), valid) << "'" << name << "'";
    }
}

// The radio box of a font of ascent 10 at (10, 10): its 8 x 8 square from (10, 12), as
// rows of '#' (the colour) and '.'.
std::vector<std::string> BoxRows(Canvas& canvas, i16 left, i16 top, u8 colour) {
    std::vector<std::string> rows;
    for (int y = top; y < top + 8; ++y) {
        std::string row;
        // Only the one colour counts, so a pixel of any other index reads as '.', just like the
        // background.
        for (int x = left; x < left + 8; ++x) row += canvas.At(x, y) == colour ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(DialogItemKindsTest, ARadioButtonDrawsTwoRingsThreeWhilePressedAndASmallMarkWhenSelected) {
    ItemList& list = Build(R"(1, "RadioButtonHilite", {10,10,120,24}, "Easy", 8, 1, 3, 60, 61,
                              2, "RadioButtonHilite", {10,30,120,44}, "Hard", 8, 0, 3, 60, 61)");
    auto* easy = Item<RadioButtonHilite>(list, 1);
    auto* hard = Item<RadioButtonHilite>(list, 2);
    ASSERT_TRUE(easy && hard);
    EXPECT_EQ(easy->BoxSize(), 8);
    // The label starts 3 pixels after the 8-pixel box.
    EXPECT_EQ(easy->LabelOffset(), 11);

    Canvas canvas(160, 100, 8);
    easy->DrawClipped(canvas.Port(), nullptr, false);
    hard->DrawClipped(canvas.Port(), nullptr, false);
    // Two rings take 4 of the 8 pixels in each direction and leave a 4 x 4 hole, with the 2 x 2
    // mark of the selected button in its middle.
    EXPECT_EQ(BoxRows(canvas, 10, 12, 60), (std::vector<std::string>{"########", "########", "##....##", "##.##.##",
                                                                     "##.##.##", "##....##", "########", "########"}));
    EXPECT_EQ(BoxRows(canvas, 10, 32, 60), (std::vector<std::string>{"########", "########", "##....##", "##....##",
                                                                     "##....##", "##....##", "########", "########"}));
    // Pressed: a third ring.
    hard->hilited = 1;
    hard->DrawClipped(canvas.Port(), nullptr, false);
    // The third ring narrows the hole to 2 x 2, and as this button is not selected the hole stays
    // empty.
    EXPECT_EQ(BoxRows(canvas, 10, 32, 60), (std::vector<std::string>{"########", "########", "########", "###..###",
                                                                     "###..###", "########", "########", "########"}));
    EXPECT_EQ(hard->RingCount(), 3);
    hard->hilited = 0;

    // A new canvas keeps the earlier drawings out of the reference picture, which shows a selected
    // button at rest above a pressed one that is not selected.
    Canvas picture(160, 50, 8);
    easy->DrawClipped(picture.Port(), nullptr, false);
    hard->hilited = 1;
    hard->DrawClipped(picture.Port(), nullptr, false);
    MatchGoldenPicture(
        IndexedPicture(130, 50, [&](int x, int y) { return picture.At(x, y); }, {{0, 0xFFFFFF}, {60, 0x202080}}),
        kData + "/RadioButtons.png");
}

TEST_F(DialogItemKindsTest, ChoosingADifficultyClearsItsGroupAndShowsOnlyTheChosenPicture) {
    // Both pictures lie where the bitmap says, (300, 10) to (320, 30).
    ItemList& list = Build(R"(1, "DifficultyButton", {200,10,290,22}, 'BMPC', "Level.bmc", "Easy", 8, 1, 9, 70, 71,
                              2, "DifficultyButton", {200,40,290,52}, 'BMPC', "Level.bmc", "Hard", 8, 0, 9, 70, 71)");
    auto* easy = Item<DifficultyButton>(list, 1);
    auto* hard = Item<DifficultyButton>(list, 2);
    ASSERT_TRUE(easy && hard);
    EXPECT_EQ(easy->bounds, (Rect{200, 10, 320, 30}));
    // The bounds join label and picture. The label spans rows 40 to 52 and the picture rows 10 to
    // 30, so the result runs from 10 to 52 and overlaps the first button.
    EXPECT_EQ(hard->bounds, (Rect{200, 10, 320, 52}));
    EXPECT_EQ(PixelOf(*easy, 310, 20), kLevelColour);
    EXPECT_EQ(PixelOf(*hard, 310, 20), 0);
    // "Hard" set flush right: its last letter's pen stands at 290 - 1 - 5.
    EXPECT_EQ(PixelOf(*hard, 284, 49), 70);
    EXPECT_EQ(PixelOf(*hard, 285, 49), 0);

    // The hidden picture still takes hits; the gap between label and picture does not,
    // nor does the picture's hidden corner pixel.
    const Point onPicture{310, 20}, gap{295, 45}, corner{300, 10};
    EXPECT_TRUE(hard->HitTest(&onPicture));
    // The point lies within the bounds but between column 290, where the label ends, and 300,
    // where the picture starts. The bounds alone do not decide a hit.
    EXPECT_FALSE(hard->HitTest(&gap));
    EXPECT_FALSE(hard->HitTest(&corner));

    JournalReceiver receiver(&journal);
    hard->receiver = &receiver;
    // The click goes to the second label, which is outside the first button's bounds. The picture
    // area would not do, because both buttons cover it.
    Click(250, 45);
    EXPECT_EQ(hard->on, 1);
    EXPECT_EQ(easy->on, 0);
    EXPECT_EQ(journal, (Journal{"cmd 2"}));
    EXPECT_EQ(PixelOf(*hard, 310, 20), kLevelColour);
    EXPECT_EQ(PixelOf(*easy, 310, 20), 0);
}

TEST_F(DialogItemKindsTest, ARecordThatCannotBeReadOrNamesNoLoadedFontGivesNoItem) {
    // Each record has one fault: font number 99, a word where a number belongs, or a field left
    // out. In the last one the missing field is the picture's type.
    const char* records[] = {
        R"(1, "CheckBoxHilite", {0,0,0,0}, "Box.amc", "Music", 99, 1, 250)",
        R"(1, "CheckBoxHilite", {0,0,0,0}, "Box.amc", "Music", 7, maybe, 250)",
        R"(1, "SliderHilite", {0,0,100,20}, 0, ten, 5)",
        R"(1, "FileEditText", {0,0,100,20}, "", 1, 99, 20)",
        R"(1, "FileEditText", {0,0,100,20}, "", 1)",
        R"(1, "RadioButtonHilite", {0,0,100,20}, "Easy", 99, 1, 3, 60, 61)",
        R"(1, "RadioButtonHilite", {0,0,100,20}, "Easy", 8, 1, 3, 60)",
        R"(1, "DifficultyButton", {0,0,100,20}, 'BMPC', "Level.bmc", "Easy", 99, 1, 9, 70, 71)",
        R"(1, "DifficultyButton", {0,0,100,20}, "Level.bmc", "Easy", 8, 1, 9, 70, 71)",
    };
    for (const char* record : records) {
        ItemList& list = Build(record);
        EXPECT_EQ(list.GetItem(1), nullptr) << record;
    }
}

TEST_F(DialogItemKindsTest, AWronglyTypedPictureLeavesAWorkingDifficultyButton) {
    ItemList& list = Build(R"(1, "DifficultyButton", {200,10,290,22}, 'PALX', "Level.bmc", "Easy", 8, 0, 9, 70, 71)");
    auto* button = Item<DifficultyButton>(list, 1);
    ASSERT_NE(button, nullptr);
    // Without a picture to join, the bounds are just the label's rectangle from the record, and a
    // click on the label still selects the button and sends its command.
    EXPECT_EQ(button->bounds, (Rect{200, 10, 290, 22}));
    JournalReceiver receiver(&journal);
    button->receiver = &receiver;
    Click(250, 15);
    EXPECT_EQ(button->on, 1);
    EXPECT_EQ(journal, (Journal{"cmd 1"}));
}

}  // namespace
