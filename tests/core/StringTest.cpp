/*
 * Tests String together with the plain functions that format numbers and copy C strings. The
 * fixture makes its own allocator the default before a test body creates its first String, so
 * buffer sizes can be read from BytesInUse. Most operations are followed by ExpectWellFormed,
 * which checks the stored layout as well as the text. Edge cases sit in tables, with one loop
 * running each row on a fresh String.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/core/MemAllocator.h"
#include "engine/core/String.h"

namespace {

class StringTest : public ::testing::Test {
  protected:
    StringTest() : allocator_("Test") { gDefaultAllocator = &allocator_; }
    // The strings of the test body are already destroyed at this point, and the pointer is cleared
    // before allocator_ itself goes.
    ~StringTest() override { gDefaultAllocator = nullptr; }

    // Every complete operation leaves the length byte, the text and a NUL behind it.
    static void ExpectWellFormed(const String& s, const std::string& text) {
        // A wrong length ends this helper before the reads below can run past the buffer; the
        // calling test still goes on.
        ASSERT_EQ(s.Length(), text.size());
        const u8* p = s.GetPString();
        // One byte holds at most 255, so 254 is stored as it is while 255 and 300 both give 255.
        // Only Length tells those apart.
        EXPECT_EQ(p[0], text.size() < 255 ? text.size() : 255u);
        EXPECT_EQ(std::string(s.CStr(), s.Length()), text);
        // The text starts at index 1, which puts the NUL at size + 1.
        EXPECT_EQ(p[text.size() + 1], 0);
    }

    MemAllocator allocator_;
};

TEST_F(StringTest, BuffersAreExactlyLengthPlusTwoFromTheDefaultAllocator) {
    String empty;
    ExpectWellFormed(empty, "");
    EXPECT_EQ(allocator_.BytesInUse(), 2u);
    {
        String s("hello");
        ExpectWellFormed(s, "hello");
        // The 2 bytes are still those of the empty string; "hello" takes 5 + 2 = 7. After the
        // append it is 11 + 2 = 13, which shows that the old buffer was given back.
        EXPECT_EQ(allocator_.BytesInUse(), 2u + 7u);
        s.Append(" world");
        ExpectWellFormed(s, "hello world");
        EXPECT_EQ(allocator_.BytesInUse(), 2u + 13u);
    }
    EXPECT_EQ(allocator_.BytesInUse(), 2u);
}

TEST_F(StringTest, LongTextKeepsItsLengthButCapsTheLengthByte) {
    std::string text(300, 'x');
    String s(text.c_str());
    EXPECT_EQ(s.GetPString()[0], 255);
    EXPECT_EQ(s.Length(), 300u);
    EXPECT_EQ(s.GetPString()[301], 0);
    EXPECT_EQ(std::strlen(s.CStr()), 300u);
    s.SetLength(254);
    ExpectWellFormed(s, std::string(254, 'x'));
}

TEST_F(StringTest, CopiesAndAssignmentsAreIndependent) {
    String a("abc");
    String b(a);
    b.AppendChar('d');
    ExpectWellFormed(a, "abc");
    ExpectWellFormed(b, "abcd");
    a = b;
    ExpectWellFormed(a, "abcd");
    a = "xy";
    ExpectWellFormed(a, "xy");
    a = a;  // self-assignment keeps the text
    ExpectWellFormed(a, "xy");
    a.Assign("with\0nul", 8);
    EXPECT_EQ(a.Length(), 8u);
    // Nine bytes are compared, the eight of the text and the NUL behind them.
    EXPECT_EQ(std::memcmp(a.CStr(), "with\0nul", 9), 0);
}

TEST_F(StringTest, AppendingItselfOrPartOfItself) {
    String s("ab");
    // In these three calls the source lies in the very buffer being changed, so the old text must
    // stay readable until it has been copied. From "abab", two characters at offset 1 are "ba";
    // then the first three, "aba", go in after the first "a".
    s.Append(s);
    ExpectWellFormed(s, "abab");
    s.Append(s.CStr() + 1, 2);
    ExpectWellFormed(s, "ababba");
    s.Insert(s.CStr(), 3, 1);
    ExpectWellFormed(s, "aabababba");
}

TEST_F(StringTest, SetLengthKeepsThePrefix) {
    String s("abcdef");
    s.SetLength(3);
    ExpectWellFormed(s, "abc");
    s.SetLength(5);
    EXPECT_EQ(s.Length(), 5u);
    // Only the old prefix is compared; what the two added characters hold is not checked.
    EXPECT_EQ(std::string(s.CStr(), 3), "abc");
    EXPECT_EQ(s.GetPString()[6], 0);
}

TEST_F(StringTest, InsertAndErase) {
    struct Case {
        const char* start;
        const char* op;
        u32 a, b;
        const char* expected;
    };
    // For an erase, a and b are the first and last index; for an insert, a is the position and b
    // is unused.
    const Case cases[] = {
        {"abcdef", "erase", 2, 100, "ab"},                                       // last past the end truncates at first
        {"abcdef", "erase", 4, 2, "abcdef"},                                     // last below first: nothing
        {"abcdef", "erase", 6, 7, "abcdef"},                                     // first at the end: nothing
        {"abcdef", "erase", 1, 3, "aef"},                                        // inclusive range
        {"abcdef", "erase", 0, 5, ""},       {"abc", "insert", 10, 0, "abcXY"},  // past the end appends
        {"abc", "insert", 3, 0, "abcXY"},    {"abc", "insert", 0, 0, "XYabc"},  {"abc", "insert", 1, 0, "aXYbc"},
    };
    for (const Case& c : cases) {
        String s(c.start);
        if (std::string(c.op) == "erase")
            s.Erase(c.a, c.b);
        else
            s.Insert("XY", 2, c.a);
        SCOPED_TRACE(std::string(c.start) + " " + c.op + " " + std::to_string(c.a));
        ExpectWellFormed(s, c.expected);
    }
    String s("abc");
    s.Insert("XY", 0, 1);
    ExpectWellFormed(s, "abc");
}

TEST_F(StringTest, ReplaceParam) {
    struct Case {
        const char* text;
        const char* with;
        char c;
        u32 count;
        const char* expected;
    };
    // A placeholder is '^' followed by the given character, and count is the number replaced. The
    // replacement may be shorter or longer than the two characters it takes the place of, so the
    // text can shrink to nothing or grow.
    const Case cases[] = {
        {"MU_Song^0.bmc", "12", '0', 1, "MU_Song12.bmc"},
        {"A^0B^0", "7", '0', 2, "A7B7"},
        {"^1^1", "long", '1', 2, "longlong"},
        {"a^2b^0", "x", '0', 1, "a^2bx"},  // '^' before another character stays
        {"^0", "", '0', 1, ""},
        {"^", "x", '0', 0, "^"},           // too short for a placeholder
        {"^^00", "Z", '0', 1, "^Z0"},      // found left to right, non-overlapping
        {"N^0", "x^0y", '0', 1, "Nx^0y"},  // the inserted text is not searched again
        {"^0^0", "^0^0", '0', 2, "^0^0^0^0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String s(c.text);
        EXPECT_EQ(s.ReplaceParam(c.with, c.c), c.count);
        ExpectWellFormed(s, c.expected);
    }
    String self("a^0b");
    // The string is its own replacement: "a" + "a^0b" + "b". Its old value is needed until the
    // result is complete.
    EXPECT_EQ(self.ReplaceParam(self, '0'), 1u);
    ExpectWellFormed(self, "aa^0bb");
}

TEST_F(StringTest, NumbersAndCopies) {
    struct Case {
        i32 value;
        const char* text;
    };
    // INT_MIN is listed because its positive counterpart does not fit in an i32, so negating it
    // first would overflow.
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {1234567, "1234567"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        // The longest result, "-2147483648", has 11 characters, so there is room to see that the
        // byte behind it is untouched.
        char buf[16];
        std::memset(buf, '#', sizeof buf);
        u32 n = 99;
        FormatNumber(c.value, buf, &n);
        EXPECT_EQ(std::string(buf, n), c.text);
        EXPECT_EQ(buf[n], '#');  // no NUL written
        String s("old");
        s.SetNumber(c.value);
        ExpectWellFormed(s, c.text);
    }
    String s("text");
    char out[8];
    std::memset(out, '#', sizeof out);
    u32 len = 0;
    EXPECT_EQ(s.CopyText(out, &len), 4u);
    EXPECT_EQ(len, 4u);
    // CopyText writes the four characters and no more; CopyToCString below adds the NUL.
    EXPECT_EQ(out[4], '#');
    s.CopyToCString(out);
    EXPECT_STREQ(out, "text");
}

TEST(StrCopy, StrCopyNAlwaysTerminates) {
    struct Case {
        const char* src;
        u32 n;
        const char* expected;
    };
    // The count leaves out the NUL, so a count of 3 can write four bytes and a count of 0 still
    // writes one.
    const Case cases[] = {{"ab", 5, "ab"}, {"abcdefg", 3, "abc"}, {"abc", 3, "abc"}, {"abc", 0, ""}};
    for (const Case& c : cases) {
        char dest[8];
        std::memset(dest, '#', sizeof dest);
        StrCopyN(dest, c.src, c.n);
        EXPECT_STREQ(dest, c.expected) << c.src << " " << c.n;
    }
    char dest[8];
    StrCopy(dest, "xyz");
    EXPECT_STREQ(dest, "xyz");
}

}  // namespace
