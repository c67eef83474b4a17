/*
 * Tests two readers that take typed fields one after another from a text in memory;
 * FieldTextReader also accepts unquoted strings and reports line ends. Over stores the text in the
 * fixture and returns a reader on it, and both last until the test is over. Many tests make a run
 * of reads on one text, so each expectation depends on where the read before it stopped. Some
 * errors move on to the next field and others stay in the current one, and the order of the calls
 * relies on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FieldTextReader.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TextReader.h"

namespace {

// Keeps each text in a heap buffer of exactly its length, so that a read past the end
// is caught by the address sanitizer.
class TextReaderTest : public ::testing::Test {
  protected:
    TextReaderTest() : allocator_("Test") {
        gDefaultAllocator = &allocator_;
        // A relative rectangle builds on the last one read, by whichever reader. Without this
        // reset a result could depend on the tests run earlier.
        gPreviousRect = Rect{};
    }
    ~TextReaderTest() override { gDefaultAllocator = nullptr; }

    // Readers get a pointer into the stored copy. It stays valid when texts_ grows, because moving
    // a vector hands over its buffer instead of copying the bytes. An empty text is passed as null
    // with length 0.
    template <class Reader = TextReader>
    Reader& Over(const std::string& text) {
        texts_.emplace_back(text.begin(), text.end());
        const std::vector<u8>& t = texts_.back();
        readers_.push_back(std::make_unique<Reader>(t.empty() ? nullptr : t.data(), u32(t.size())));
        // The cast is right because the element just added was created as a Reader.
        return static_cast<Reader&>(*readers_.back());
    }

    MemAllocator allocator_;
    std::vector<std::vector<u8>> texts_;
    std::vector<std::unique_ptr<TextReader>> readers_;
};

TEST_F(TextReaderTest, ReadsEachKindOfField) {
    TextReader& r = Over("10, \"ab\" // joined\n 'cd' , 'x', 'KEYS', {3,-4}, 1, 0");
    i32 n = 0;
    String s;
    char c = 1;
    u32 code = 0;
    Point p;
    bool yes = false, no = true;
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(r.ReadString(&s), 0);
    // Quoted pieces with only blanks, comments or line ends between them are joined into one
    // string.
    EXPECT_STREQ(s.CStr(), "abcd");
    EXPECT_EQ(r.ReadChar(&c), 0);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(r.ReadFourCC(&code), 0);
    // The first character lands in the highest byte: K is 0x4B, E 0x45, Y 0x59 and S 0x53.
    EXPECT_EQ(code, 0x4B455953u);
    EXPECT_EQ(r.ReadPoint(&p), 0);
    EXPECT_EQ(p, (Point{3, -4}));
    EXPECT_EQ(r.ReadBool(&yes), 0);
    EXPECT_EQ(r.ReadBool(&no), 0);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(r.ReadInt32(&n), kErrTextEnd);
}

TEST_F(TextReaderTest, ExpressionsRunLeftToRightInWrappingArithmetic) {
    struct Case {
        const char* text;
        i32 value;
        i16 result;
    };
    // Operators have no precedence: 2+3*4 is (2+3)*4 = 20 and 6|1^3 is 7^3 = 4. A leading minus
    // applies to the whole result, so -2+3 is -(2+3) = -5. A right operand that is zero or absent
    // leaves the left value as it was, as in 5*0 and 5+. Numbers wrap to 32 bits, which makes
    // 4294967295 equal to -1; INT32_MIN divided by that wraps to itself, with remainder 0.
    for (Case c : {Case{"2+3*4", 20, 0},
                   Case{"-2+3", -5, 0},
                   Case{"5*0", 5, 0},
                   Case{"7&0", 7, 0},
                   Case{"100/7", 14, 0},
                   Case{"-7/2", -3, 0},
                   Case{"0-7/2", -3, 0},
                   Case{"7%3", 1, 0},
                   Case{"6|1^3", 4, 0},
                   Case{" 12 + 3 }", 15, 0},
                   Case{"5+", 5, 0},
                   Case{"5/", 5, 0},
                   Case{"2147483648/4294967295", INT32_MIN, 0},
                   Case{"2147483648%4294967295", 0, 0},
                   Case{"4294967295*4294967295", 1, 0},
                   Case{"-2147483648", INT32_MIN, 0},
                   Case{"99999999999999999999", i32(u32(7766279631452241919ull & 0xFFFFFFFFull)), 0},
                   Case{"5 x", 0, kErrTextSyntax},
                   Case{"0x10", 0, kErrTextSyntax},
                   Case{"-", 0, kErrTextEnd},
                   Case{"", 0, kErrTextEnd},
                   Case{"  // only a comment", 0, kErrTextEnd}}) {
        TextReader& r = Over(c.text);
        // Neither 0 nor an expected value, so the failing cases prove that the reader stores 0.
        i32 value = 77;
        EXPECT_EQ(r.ReadInt32(&value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(TextReaderTest, RangeErrorsMoveOnToTheNextField) {
    TextReader& r = Over("300, 7, -129, 127, 65536, -32768, 4294967295");
    u8 b = 1;
    i8 s8 = 1;
    u16 u = 1;
    i16 s16 = 1;
    u32 u32v = 0;
    // 300 is above 255: the variable becomes 0 and the reader steps past the comma, so the next
    // call gets 7. In the same way -129 and 65536 are passed over.
    EXPECT_EQ(r.ReadUInt8(&b), kErrTextRange);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(r.ReadUInt8(&b), 0);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(r.ReadInt8(&s8), kErrTextRange);
    EXPECT_EQ(r.ReadInt8(&s8), 0);
    EXPECT_EQ(s8, 127);
    EXPECT_EQ(r.ReadUInt16(&u), kErrTextRange);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(r.ReadInt16(&s16), 0);
    EXPECT_EQ(s16, -32768);
    EXPECT_EQ(r.ReadUInt32(&u32v), 0);
    EXPECT_EQ(u32v, 0xFFFFFFFFu);
}

TEST_F(TextReaderTest, CommentsBlanksAndEmptyFields) {
    TextReader& r = Over("100 // note\n, 5,, 6, , \"x\"");
    i32 n = 0;
    String s("old");
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 100);
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(r.ReadInt32(&n), 0) << "an empty numeric field";
    EXPECT_EQ(n, 0);
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 6);
    // Unlike a number, a string has no value for an empty field. The old text is cleared and the
    // comma is still passed, so the next read finds "x".
    EXPECT_EQ(r.ReadString(&s), kErrTextSyntax) << "an empty string field";
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_EQ(r.ReadString(&s), 0);
    EXPECT_STREQ(s.CStr(), "x");
}

TEST_F(TextReaderTest, AnEmptyTextEndsEveryRead) {
    TextReader& r = Over("");
    // These are left without values on purpose, since only the result codes are looked at.
    i32 n;
    u32 u;
    String s;
    char c;
    u32 code;
    Point p;
    Rect rect;
    bool b;
    const u8* text;
    u32 length;
    char buffer[4];
    EXPECT_EQ(r.ReadInt32(&n), kErrTextEnd);
    EXPECT_EQ(r.ReadUInt32(&u), kErrTextEnd);
    EXPECT_EQ(r.ReadString(&s), kErrTextEnd);
    EXPECT_EQ(r.ReadCString(buffer, sizeof buffer), kErrTextEnd);
    EXPECT_EQ(r.ReadQuotedString(&text, &length), kErrTextEnd);
    EXPECT_EQ(r.ReadChar(&c), kErrTextEnd);
    EXPECT_EQ(r.ReadFourCC(&code), kErrTextEnd);
    EXPECT_EQ(r.ReadPoint(&p), kErrTextEnd);
    EXPECT_EQ(r.ReadRect(&rect), kErrTextEnd);
    EXPECT_EQ(r.ReadBool(&b), kErrTextEnd);
}

TEST_F(TextReaderTest, QuotesCharactersAndCodes) {
    TextReader& r = Over("'', 'ab', 7, \"it's\", 'ABC'");
    char c = 1;
    u8 b = 0;
    String s;
    EXPECT_EQ(r.ReadChar(&c), 0);
    EXPECT_EQ(c, 0) << "'' is the character 0";
    // Two characters are too many, but the field has been consumed, so the next read starts at 7.
    EXPECT_EQ(r.ReadChar(&c), kErrTextSyntax);
    EXPECT_EQ(r.ReadChar(&c), kErrTextSyntax) << "no quote: stays in the field";
    // Succeeds only because the failed ReadChar before it did not move past the 7.
    EXPECT_EQ(r.ReadUInt8(&b), 0);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(r.ReadString(&s), 0);
    EXPECT_STREQ(s.CStr(), "it's") << "the closing quote is the opening one";
    u32 code = 1;
    // Four characters and a closing quote are needed after the opening one, and 'ABC' leaves only
    // four bytes.
    EXPECT_EQ(r.ReadFourCC(&code), kErrTextEnd) << "fewer than five bytes after the quote";
    EXPECT_EQ(code, 0u);

    struct Case {
        const char* text;
        i16 result;
    };
    // The quote that closes a code is recognised by its place, the fifth byte after the opening
    // one. In 'ABCDE' that byte is E, while the quote inside 'AB'C' counts as one of the four
    // characters.
    for (Case c2 : {Case{"'ABCDE'", kErrTextSyntax}, Case{"ABCD", kErrTextSyntax}, Case{"'AB'C'", 0}}) {
        EXPECT_EQ(Over(c2.text).ReadFourCC(&code), c2.result) << c2.text;
    }
    const u8* text = nullptr;
    u32 length = 0;
    EXPECT_EQ(Over("\"open").ReadQuotedString(&text, &length), kErrTextEnd);
    char small[4];
    // The pieces join to "longer", which is cut to three characters and a NUL; the cut is not
    // reported as an error.
    EXPECT_EQ(Over("\"long\" \"er\"").ReadCString(small, sizeof small), 0);
    EXPECT_STREQ(small, "lon");
}

TEST_F(TextReaderTest, RectanglesAbsoluteAndRelative) {
    TextReader& r = Over("{10,20,110,70}, {{5,-5}}, {1,2,x,4}, 9, {{1,1}}");
    Rect rect;
    ASSERT_EQ(r.ReadRect(&rect), 0);
    EXPECT_EQ(rect, (Rect{10, 20, 110, 70}));
    // Double braces give an offset from the previous rectangle: 5 is added to the first and third
    // numbers and -5 to the second and fourth, so {10,20,110,70} becomes {15,15,115,65}.
    ASSERT_EQ(r.ReadRect(&rect), 0);
    EXPECT_EQ(rect, (Rect{15, 15, 115, 65}));
    EXPECT_EQ(gPreviousRect, (Rect{15, 15, 115, 65}));
    EXPECT_EQ(r.ReadRect(&rect), kErrTextSyntax);
    EXPECT_EQ(rect, Rect{});
    EXPECT_EQ(gPreviousRect, (Rect{15, 15, 115, 65})) << "a failed rectangle leaves the previous one";

    // Without the opening brace the reader stays in the field.
    TextReader& plain = Over("5, {{1,1}}");
    i32 n = 0;
    EXPECT_EQ(plain.ReadRect(&rect), kErrTextSyntax);
    EXPECT_EQ(plain.ReadInt32(&n), 0);
    EXPECT_EQ(n, 5);
    ASSERT_EQ(plain.ReadRect(&rect), 0);
    // The base is {15,15,115,65}, read by the other reader, because the previous rectangle is
    // shared and the failures since then left it alone.
    EXPECT_EQ(rect, (Rect{16, 16, 116, 66}));
    EXPECT_EQ(Over("{1,2,3,40000}").ReadRect(&rect), kErrTextRange);
}

TEST_F(TextReaderTest, PositionsStayInsideTheText) {
    TextReader& r = Over("1, 2, 3");
    i32 n = 0;
    // Offset 3 is the digit 2. Reading it also takes the comma at offset 4, which leaves the
    // position at 5.
    r.SetPosition(3);
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(r.GetPosition(), 5u) << "just past the comma";
    r.SetPosition(1000);
    // The text has 7 bytes, so a larger position is cut back to 7, where nothing is left to read.
    EXPECT_EQ(r.GetPosition(), 7u);
    EXPECT_EQ(r.ReadInt32(&n), kErrTextEnd);
}

TEST_F(TextReaderTest, FieldReaderReportsLineEnds) {
    FieldTextReader& r = Over<FieldTextReader>("Boom, 3\r\n\"Quoted, text\" , 4\r\nlast one ,5");
    String s;
    i16 n = 0;
    ASSERT_EQ(r.ReadString(&s), 0);
    EXPECT_STREQ(s.CStr(), "Boom");
    // AtLineEnd tells how the field just read ended: "Boom" stopped at a comma, the 3 after it at
    // a line end. The comma inside the quotes further on is part of the text and ends nothing.
    EXPECT_FALSE(r.AtLineEnd());
    ASSERT_EQ(r.ReadInt16(&n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(r.AtLineEnd());
    ASSERT_EQ(r.ReadString(&s), 0);
    EXPECT_STREQ(s.CStr(), "Quoted, text");
    EXPECT_FALSE(r.AtLineEnd());
    ASSERT_EQ(r.ReadInt16(&n), 0);
    EXPECT_TRUE(r.AtLineEnd());
    ASSERT_EQ(r.ReadString(&s), 0);
    EXPECT_STREQ(s.CStr(), "last one ") << "trailing blanks belong to an unquoted field";
    ASSERT_EQ(r.ReadInt16(&n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(r.ReadString(&s), kErrTextEnd);
}

TEST_F(TextReaderTest, FieldReaderCommentsAndBooleans) {
    FieldTextReader& r = Over<FieldTextReader>("/* a, b\r */ 4, // c\n5\r true, F, maybe, falsey, 'T'\r");
    i32 n = 0;
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 4) << "a block comment hides its commas and line ends";
    EXPECT_FALSE(r.AtLineEnd());
    EXPECT_EQ(r.ReadInt32(&n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(r.AtLineEnd());
    struct Case {
        i16 result;
        bool value;
    };
    // The whole word has to match, so falsey is refused although it begins with false. The sixth
    // read comes after the last field and also gives a syntax error, with the value false.
    for (Case c : {Case{0, true}, Case{0, false}, Case{kErrTextSyntax, false}, Case{kErrTextSyntax, false},
                   Case{0, true}, Case{kErrTextSyntax, false}}) {
        // Starting from the opposite value shows that b is written on failure too.
        bool b = !c.value;
        EXPECT_EQ(r.ReadBool(&b), c.result);
        EXPECT_EQ(b, c.value);
    }
    String s;
    // An unquoted string needs a comma or a line end behind it; when the text stops first, the
    // string is left empty. A number may end with the text, as the 5 in the test above does.
    EXPECT_EQ(Over<FieldTextReader>("no line end").ReadString(&s), kErrTextEnd);
    EXPECT_STREQ(s.CStr(), "");
}

}  // namespace
