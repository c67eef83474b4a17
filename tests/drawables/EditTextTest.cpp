// Edit fields: keys, refusals, numbers, the caret and the texts they keep.
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/String.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/EditText.h"
#include "tests/drawables/DialogFixtures.h"

namespace {

struct Stroke {
    // The default for modifiers lets a plain key be written as a single value in the tables.
    u16 key;
    u32 modifiers = 0;
};

constexpr u32 S = kModShift;

// Typed text as strokes.
std::vector<Stroke> Typed(const char* text) {
    std::vector<Stroke> out;
    // The cast through u8 keeps a character above 127 from being sign-extended into a large key
    // code.
    for (const char* c = text; *c; ++c) out.push_back({u16(u8(*c))});
    return out;
}

std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct KeyCase {
    const char* what;
    const char* text;
    i16 width;  // of the field; letters are 5 wide, 'W' 9
    u16 maxLength;
    std::vector<Stroke> strokes;
    std::string result;
    // Equal values mean a caret without a selection.
    u32 start, end;
    size_t beeps;
};

class EditTextTest : public FontItemTest {
  protected:
    // The receiver joins the dispatcher before any field does, and collects the commands that
    // fields send.
    EditTextTest() : commands(&journal) { Dispatcher()->AddHandler(&commands); }

    // Focused in the current dispatcher, which selects the whole text.
    template <class Field>
    void Focus(Field& field) {
        Dispatcher()->AddHandler(&field);
        Dispatcher()->SetFocus(&field);
    }
    size_t CommandsSent() {
        size_t n = 0;
        // Other event types may be in the log as well, so only item commands are counted.
        for (const Event& e : commands.events) n += e.type == kItemCommandEvent;
        return n;
    }

    JournalReceiver commands;
};

TEST_F(EditTextTest, KeyScriptsGiveTheirTextAndSelection) {
    const std::vector<Stroke> home{{kKeyHome}}, end{{kKeyEnd}};
    // With letters 5 wide, "hello" takes 25 of a 30 pixel field: "a" brings it to 30 and fits, "b"
    // would need 35 and is refused. In the last row the selected "a" is deleted first, then "W"
    // would need 25 + 9 = 34, so the text stays "hello" with one beep. Shift moves the end where
    // the selection began to grow: from the end two lefts give 3 to 5 and a right gives 4 to 5,
    // while from home it is the upper end that moves.
    const KeyCase cases[] = {
        {"typing replaces the text selected on focus", "hello", 100, 20, Typed("ab"), "ab", 2, 2, 0},
        {"Backspace at the end", "hello", 100, 20, end + std::vector<Stroke>{{kKeyBackspace}}, "hell", 4, 4, 0},
        {"Backspace at 0 does nothing", "hello", 100, 20, home + std::vector<Stroke>{{kKeyBackspace}}, "hello", 0, 0,
         0},
        {"Delete in the middle", "hello", 100, 20, home + std::vector<Stroke>{{kKeyRight}, {kKeyDelete}}, "hllo", 1, 1,
         0},
        {"Delete at the end does nothing", "hello", 100, 20, end + std::vector<Stroke>{{kKeyDelete}}, "hello", 5, 5, 0},
        {"Backspace and Delete take a selection", "hello", 100, 20, std::vector<Stroke>{{kKeyBackspace}}, "", 0, 0, 0},
        {"Left collapses a selection to its start", "hello", 100, 20, {{kKeyLeft}}, "hello", 0, 0, 0},
        {"Right collapses a selection to its end", "hello", 100, 20, {{kKeyRight}}, "hello", 5, 5, 0},
        {"Left stops at 0", "hello", 100, 20, home + std::vector<Stroke>{{kKeyLeft}}, "hello", 0, 0, 0},
        {"Right stops at the end", "hello", 100, 20, end + std::vector<Stroke>{{kKeyRight}}, "hello", 5, 5, 0},
        {"Shift+Left at 0 changes nothing", "hello", 100, 20, home + std::vector<Stroke>{{kKeyLeft, S}}, "hello", 0, 0,
         0},
        {"Shift+Right at the end changes nothing", "hello", 100, 20, end + std::vector<Stroke>{{kKeyRight, S}}, "hello",
         5, 5, 0},
        {"Shift+Left twice from the end", "hello", 100, 20, end + std::vector<Stroke>{{kKeyLeft, S}, {kKeyLeft, S}},
         "hello", 3, 5, 0},
        {"then Shift+Right gives back from the start", "hello", 100, 20,
         end + std::vector<Stroke>{{kKeyLeft, S}, {kKeyLeft, S}, {kKeyRight, S}}, "hello", 4, 5, 0},
        {"Shift+Right twice then Shift+Left from home", "hello", 100, 20,
         home + std::vector<Stroke>{{kKeyRight, S}, {kKeyRight, S}, {kKeyLeft, S}}, "hello", 0, 1, 0},
        {"Home and End", "hello", 100, 20, home + std::vector<Stroke>{{kKeyRight}, {kKeyEnd}}, "hello", 5, 5, 0},
        {"a selection is replaced by typing", "hello", 100, 20,
         home + std::vector<Stroke>{{kKeyRight, S}, {kKeyRight, S}} + Typed("X"), "Xllo", 1, 1, 0},
        {"typing at the caret", "hello", 100, 20, home + std::vector<Stroke>{{kKeyRight}} + Typed("ab"), "habello", 3,
         3, 0},
        {"the maximum length refuses with a beep", "hello", 100, 8, end + Typed("abcd"), "helloabc", 8, 8, 1},
        {"the width refuses with a beep", "hello", 30, 20, end + Typed("ab"), "helloa", 6, 6, 1},
        {"a refused character still deletes the selection", "helloa", 30, 20,
         end + std::vector<Stroke>{{kKeyLeft, S}} + Typed("W"), "hello", 5, 5, 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r{10, 10, i16(10 + c.width), 20};
        EditText field(&r, 5, 1, font, c.maxLength);
        // The text is set before the focus is given, because the focus selects what is there; this
        // is why a script that starts by typing replaces "hello".
        field.SetText(c.text, false);
        Focus(field);
        // Drops commands sent while the field was prepared, so that the count below covers the
        // strokes alone.
        commands.events.clear();
        // The beep log runs on through all cases, so each one is measured as a difference.
        const size_t beepsBefore = system.Beeps().size();
        for (const Stroke& s : c.strokes) Dispatcher()->KeyDown(s.key, s.modifiers);
        EXPECT_EQ(std::string(field.Text()), c.result);
        EXPECT_EQ(field.SelectionStart(), c.start);
        EXPECT_EQ(field.SelectionEnd(), c.end);
        EXPECT_EQ(system.Beeps().size() - beepsBefore, c.beeps);
        // Every key taken sends the command, refused or not.
        EXPECT_EQ(CommandsSent(), c.strokes.size());
    }
}

TEST_F(EditTextTest, ControlKeysAndUnknownKeysAreNotTaken) {
    const Rect r{0, 0, 100, 10};
    EditText field(&r, 5, 1, font, 20);
    field.SetText("abc", false);
    // The field is called directly and not through the dispatcher, so its return value can be
    // seen: false means that the key is left for others. Such a key changes no text and sends no
    // command, unlike a refused character.
    EXPECT_FALSE(field.KeyDown('x', kModControl));
    EXPECT_FALSE(field.KeyDown(kKeyUp, 0));
    EXPECT_FALSE(field.KeyDown(300, 0));
    EXPECT_STREQ(field.Text(), "abc");
    EXPECT_EQ(CommandsSent(), 0u);
}

TEST_F(EditTextTest, NumberFieldsTakeDigitsAndOneLeadingMinus) {
    struct Case {
        const char* what;
        bool allowMinus;
        i32 value;
        std::vector<Stroke> strokes;
        std::string result;
        size_t beeps;
    };
    const std::vector<Stroke> home{{kKeyHome}}, end{{kKeyEnd}};
    // Whether a minus is allowed depends on the text that remains once the selection is gone: it
    // must come first, and no other minus may follow. In "--5" the first replaces the selected 12,
    // the second is refused, and the 5 is still accepted. In the last row 987 loses its 7, the
    // caret steps back to 1, and the 0 goes in between to give 908.
    const Case cases[] = {
        {"digits replace the selected value", true, 12, Typed("345"), "345", 0},
        {"a minus replaces the selected value", true, 12, Typed("-5"), "-5", 0},
        {"a second minus is refused", true, 12, Typed("--5"), "-5", 1},
        {"a minus after position 0 is refused", true, 12, end + Typed("-"), "12", 1},
        {"a minus before a minus is refused", true, -5, home + Typed("-"), "-5", 1},
        {"a minus may replace a leading minus", true, -5, home + std::vector<Stroke>{{kKeyRight, S}} + Typed("-"), "-5",
         0},
        {"no minus where none is allowed", false, 12, end + Typed("-"), "12", 1},
        {"letters are refused", true, 12, end + Typed("a1"), "121", 1},
        {"at most nine characters", true, 0, Typed("1234567890"), "123456789", 1},
        {"editing keys work as in text fields", true, 987,
         end + std::vector<Stroke>{{kKeyBackspace}, {kKeyLeft}} + Typed("0"), "908", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wide enough for nine digits, so refusals here come from the number rules and not from
        // the width.
        const Rect r{0, 0, 100, 10};
        EditNumber field(&r, 6, 1, font, c.allowMinus);
        field.SetValue(c.value, false);
        Focus(field);
        const size_t beepsBefore = system.Beeps().size();
        for (const Stroke& s : c.strokes) Dispatcher()->KeyDown(s.key, s.modifiers);
        EXPECT_EQ(std::string(field.Text()), c.result);
        EXPECT_EQ(system.Beeps().size() - beepsBefore, c.beeps);
    }
}

TEST_F(EditTextTest, ValuesAreClampedAndCutToTheWidth) {
    struct Case {
        i32 value;
        i16 width;
        const char* shown;
    };
    // The limit is nine characters with the minus included, so the lowest value has eight digits
    // and the highest nine. Clamping comes before the cut to the width: 2000000000 first becomes
    // 999999999, of which six digits fit into 30 pixels, and not 200000.
    const Case cases[] = {
        {-123456789, 100, "-99999999"},
        {2000000000, 100, "999999999"},
        {2000000000, 30, "999999"},
        {-42, 100, "-42"},
        {0, 100, "0"},
    };
    for (const Case& c : cases) {
        const Rect r{0, 0, c.width, 10};
        EditNumber field(&r, 6, 1, font, true);
        field.SetValue(c.value, false);
        EXPECT_STREQ(field.Text(), c.shown) << c.value;
        // Setting a value leaves the caret behind the last character.
        EXPECT_EQ(field.SelectionStart(), field.GetTextLength());
    }
}

TEST_F(EditTextTest, SetTextKeepsWhatFitsTheWidthAndTheMaximumLength) {
    // Six letters of 5 pixels fit into 30, so the width limits the first field to "abcdef", while
    // the second stops at its maximum of 4 although two more would fit.
    const Rect r{0, 0, 30, 10};
    EditText wide(&r, 5, 1, font, 20);
    wide.SetText("abcdefghij", false);
    EXPECT_STREQ(wide.Text(), "abcdef");
    EditText shortOne(&r, 5, 1, font, 4);
    shortOne.SetText("abcdefghij", false);
    EXPECT_STREQ(shortOne.Text(), "abcd");
    EXPECT_EQ(shortOne.SelectionStart(), 4u);

    // Filled with other characters, so the end of the string has to be written by GetText. The
    // size of 3 includes the terminator, which leaves room for "ab".
    char buffer[4] = {'x', 'x', 'x', 'x'};
    shortOne.GetText(buffer, 3);
    EXPECT_STREQ(buffer, "ab");
    u32 length = 0;
    char raw[8] = {};
    shortOne.GetText(raw, 8, &length);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::string(raw, 4), "abcd");
    String out;
    shortOne.GetText(out);
    EXPECT_STREQ(out.CStr(), "abcd");
}

TEST_F(EditTextTest, ZeroSizesComeFromTheFont) {
    // A zero right or bottom edge asks for a default on that axis, and the two kinds of field have
    // different default widths, 100 and 15 here. A given bottom edge, as in the last case, is kept
    // while the width is still filled in.
    const Rect r{10, 20, 0, 0};
    EditText text(&r, 5, 1, font, 20);
    EXPECT_EQ(*text.GetBounds(), (Rect{10, 20, 110, 28}));
    EditNumber number(&r, 6, 1, font, false);
    EXPECT_EQ(*number.GetBounds(), (Rect{10, 20, 25, 28}));
    const Rect tall{10, 20, 0, 50};
    EditNumber keepsHeight(&tall, 6, 1, font, false);
    EXPECT_EQ(*keepsHeight.GetBounds(), (Rect{10, 20, 25, 50}));
}

class CaretTest : public EditTextTest {
  protected:
    // Stops the clock from running by itself, so time passes only through After and the blink can
    // be tested to the millisecond.
    CaretTest() { system.SetAutoAdvance(0); }
    // Moves the virtual clock on and runs one update of the timer queue.
    void After(u32 ms) {
        now += ms;
        SetMs(now);
        app->timerQueue->Update();
    }
    u32 now = 0;
};

TEST_F(CaretTest, TheCaretBlinksEveryHalfSecondAndFlushesOnlyItself) {
    // 10 high with ascent 4 and descent 2: the caret runs from y 12 to 18.
    const Rect r{10, 10, 110, 20};
    EditText field(&r, 5, 1, font, 20);
    field.SetText("hello", false);
    Focus(field);
    Dispatcher()->KeyDown(kKeyEnd, 0);
    ASSERT_TRUE(field.CaretShown());
    // Empties the log of the copies made by focusing and by the key, so that those taken next
    // belong to the blink.
    TakeCopies();
    // At 499 ms nothing may have changed, and the one millisecond after it completes the half
    // second.
    After(499);
    EXPECT_TRUE(TakeCopies().empty());
    After(1);
    EXPECT_FALSE(field.CaretShown());
    // The caret stands behind five letters, at 10 + 5 * 5 = 35, and is one pixel wide. The bottom
    // edge is exclusive, hence 19 for a last row of 18.
    EXPECT_EQ(TakeCopies(), (std::vector<Rect>{{35, 12, 36, 19}}));
    After(500);
    EXPECT_TRUE(field.CaretShown());
    EXPECT_EQ(TakeCopies(), (std::vector<Rect>{{35, 12, 36, 19}}));

    // Hidden before a character, the caret's place gives the character back, and the
    // changed rectangle reaches to its end.
    Dispatcher()->KeyDown(kKeyLeft, 0);
    TakeCopies();
    After(500);
    EXPECT_FALSE(field.CaretShown());
    // The caret now stands before the "o" at 10 + 4 * 5 = 30, and the rectangle covers that
    // letter's 5 pixels instead of the caret's one.
    EXPECT_EQ(TakeCopies(), (std::vector<Rect>{{30, 12, 35, 19}}));

    // Without the focus nothing blinks.
    Dispatcher()->ClearFocus();
    // Losing the focus may redraw the field, so the log is emptied before two full blink periods
    // are watched.
    TakeCopies();
    After(500);
    After(500);
    EXPECT_TRUE(TakeCopies().empty());
}

TEST_F(CaretTest, ACaretAtTheRightEdgeIsDrawnOnePixelInside) {
    const Rect r{10, 10, 35, 20};  // exactly "hello" wide
    EditText field(&r, 5, 1, font, 20);
    field.SetText("hello", false);
    Focus(field);
    Dispatcher()->KeyDown(kKeyEnd, 0);
    TakeCopies();
    After(500);
    // Behind the text the caret would be at x 35, which is the exclusive right edge and outside
    // the field, so it moves to 34.
    EXPECT_EQ(TakeCopies(), (std::vector<Rect>{{34, 12, 35, 19}}));
}

TEST_F(EditTextTest, AnUnfocusedFieldDrawsNoSelectionAndNoCaret) {
    const Rect r{0, 0, 50, 10};
    EditText field(&r, 5, 1, font, 20);
    field.SetText("abc", false);
    field.SetSelection(1, 3, false);
    // In the order of the arguments, 255 is the text, 3 the background and 9 the selection. The
    // selection set above is kept, but must not show its colour before the field has the focus.
    field.SetTextColor(255, 3, 9, false);
    Canvas canvas(60, 12, 8);
    field.DrawClipped(canvas.Port(), nullptr, false);
    for (u32 v : canvas.Area(Rect{0, 0, 50, 10})) {
        ASSERT_TRUE(v == 3 || v == 255) << v;  // background and text only
    }
    Focus(field);  // selects everything: now the selection colour shows
    // Narrows the selection back to the second and third letters. x 7 lies in the "b" and shows
    // the selection colour, while x 2 lies in the unselected "a" and shows the background.
    field.SetSelection(1, 3, false);
    field.DrawClipped(canvas.Port(), nullptr, false);
    EXPECT_EQ(canvas.At(7, 0), 9u);
    EXPECT_EQ(canvas.At(2, 0), 3u);
}

}  // namespace

namespace {

TEST_F(EditTextTest, PressesPlaceTheCaretAndDragsAndShiftPressesSelect) {
    const Rect r{100, 10, 200, 20};
    EditText field(&r, 5, 1, font, 20);
    field.SetText("abcdef", false);
    Dispatcher()->AddHandler(&field);
    // The third letter covers x 110 to 115, and a press in its left half puts the caret before it,
    // at position 2. The press also brings the focus, which was not given beforehand.
    Press(111, 15);  // in the left half of the third character
    EXPECT_EQ(Dispatcher()->Focus(), &field);
    EXPECT_EQ(field.SelectionStart(), 2u);
    EXPECT_EQ(field.SelectionEnd(), 2u);
    Move(121, 15);
    EXPECT_EQ(field.SelectionEnd(), 4u);
    // Position 2 stays the fixed end of the drag: going right gave 2 to 4, and crossing over to
    // the left gives 0 to 2.
    Move(101, 15);
    EXPECT_EQ(field.SelectionStart(), 0u);
    EXPECT_EQ(field.SelectionEnd(), 2u);
    // Only the release is counted from here, and it sends one command for the whole drag.
    commands.events.clear();
    Release(101, 15);
    EXPECT_EQ(CommandsSent(), 1u);
    Point p{126, 15};
    // A press with Shift extends from the same fixed end instead of starting anew: x 126 is
    // position 5, so the selection becomes 2 to 5 although it was 0 to 2 before.
    Dispatcher()->MouseDown(&p, 1, kModShift);
    Dispatcher()->MouseUp(&p, 1);
    EXPECT_EQ(field.SelectionStart(), 2u);
    EXPECT_EQ(field.SelectionEnd(), 5u);
}

}  // namespace
