#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/core/TextCompare.h"

namespace {

// Texts are code page 1252 bytes; the tests spell the non-ASCII ones as escapes.
int Compare(const std::string& a, const std::string& b, bool tieBreak) {
    return CompareText(reinterpret_cast<const u8*>(a.data()), u32(a.size()), reinterpret_cast<const u8*>(b.data()),
                       u32(b.size()), tieBreak);
}

class TextCompareTest : public ::testing::Test {
  protected:
    ~TextCompareTest() override { SelectCharClassTable(0); }
};

struct Case {
    const char* a;
    const char* b;
    int plain;     // without tie-break
    int tieBreak;  // with tie-break
};

void ExpectOrders(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Compare(c.a, c.b, false), c.plain);
        EXPECT_EQ(Compare(c.a, c.b, true), c.tieBreak);
        // The order is antisymmetric.
        EXPECT_EQ(Compare(c.b, c.a, false), -c.plain);
        EXPECT_EQ(Compare(c.b, c.a, true), -c.tieBreak);
    }
}

TEST_F(TextCompareTest, FirstTableFoldsCaseAndAccentsAndExpandsLigatures) {
    const Case cases[] = {
        {"", "", 0, 0},
        {"", "a", -1, -1},
        {"abc", "ABC", 0, 1},          // upper case first
        {"Apple", "\xC4pple", 0, -1},  // A before Ä
        {"\xC4pple", "apple", 0, -1},  // Ä before a
        {"Strasse",
         "Stra\xDF"
         "e",
         0, 0},  // ß is two letters s (no class pair differs)
        {"\xC6"
         "ble",
         "AEble", 0, 0},  // Æ is A then E
        {"\xE6"
         "ble",
         "AEble", 0, 1},  // æ is a then e: lower case after upper
        {"\x9C"
         "uvre",
         "oeuvre", 0, 0},     // œ
        {"\xC6", "A", 1, 1},  // the pending E is one more character
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"B", "a", 1, 1},               // primary letter decides before case
        {"\xE9t\xE9", "ETE", 0, 1},     // é vs E differ in case and accent
        {"cote", "c\xF4t\xE9", 0, -1},  // the first differing pair decides the tie
        {"c\xF4te", "cot\xE9", 0, 1},
    };
    ExpectOrders(cases, std::size(cases));
}

TEST_F(TextCompareTest, SecondTableOrdersPunctuationAndNordicLetters) {
    SelectCharClassTable(6);
    const Case cases[] = {
        {"\xC6", "Z", 1, 1},  // Æ is a letter after Z, no longer AE
        {"\xC6", "AE", 1, 1},
        {"\xC5", "\xC6", -1, -1},  // Å, Æ, Ø in that order
        {"\xC6", "\xD8", -1, -1},
        {"\xE5", "\xC5", 0, 0},   // å and Å share one class word
        {"\xC4", "\xC6", 0, -1},  // Ä and Æ share a primary
        {"Stra\xDF"
         "e",
         "Strasse", 1, 1},  // ß is a letter after s, not a ligature
        {"Stra\xDF"
         "e",
         "Strate", -1, -1},
        {"+", ",", -1, -1},    // secondary orders count, unlike accents
        {"\x9C", "oe", 0, 0},  // œ still expands
    };
    ExpectOrders(cases, std::size(cases));
    SelectCharClassTable(1);
    EXPECT_EQ(Compare("\xC6", "AE", false), 0);
}

TEST_F(TextCompareTest, ReplacementTableIsUsedInPlace) {
    u16 table[256];
    std::memcpy(table, BuiltInCharClassTable1(), sizeof table);
    table[u8('x')] = table[u8('a')];  // make x sort as a
    SetCharClassTable(table);
    EXPECT_EQ(gCharClassTable, table);
    EXPECT_EQ(Compare("x", "a", false), 0);
    EXPECT_TRUE(StrEqualNoCase("xb", "AB"));
    SelectCharClassTable(0);
    EXPECT_EQ(gCharClassTable, BuiltInCharClassTable1());
    EXPECT_EQ(Compare("x", "a", false), 1);
}

TEST_F(TextCompareTest, StoredTableIsReadLittleEndian) {
    u8 stored[512];
    for (int c = 0; c < 256; ++c) StoreLE16(stored + 2 * c, BuiltInCharClassTable2()[c]);
    EXPECT_FALSE(LoadCharClassTable(stored, 511));
    EXPECT_EQ(gCharClassTable, BuiltInCharClassTable1());
    ASSERT_TRUE(LoadCharClassTable(stored, 512));
    for (int c = 0; c < 256; ++c) ASSERT_EQ(gCharClassTable[c], BuiltInCharClassTable2()[c]) << c;
    EXPECT_EQ(Compare("\xC6", "Z", false), 1);  // the second table's order
}

TEST_F(TextCompareTest, EqualityFunctions) {
    EXPECT_TRUE(StrEqual("abc", "abc"));
    EXPECT_FALSE(StrEqual("abc", "abcd"));
    EXPECT_FALSE(StrEqual("abc", "ABC"));
    EXPECT_TRUE(StrEqualNoCase("\xC9", "\xE9"));  // É, é
    EXPECT_FALSE(StrEqualNoCase("\xC9", "E"));    // accents count
    EXPECT_TRUE(StrEqualNoCase("Hello", "hELLO"));
    EXPECT_FALSE(StrEqualNoCase("Hell", "Hello"));
    const u8 a[] = {3, 'a', 'B', 'c'};
    const u8 b[] = {3, 'A', 'b', 'C'};
    const u8 c[] = {2, 'a', 'b'};
    EXPECT_TRUE(PStrEqualNoCase(a, b));
    EXPECT_FALSE(PStrEqualNoCase(a, c));

    const u8 name[] = "Bmp\xC9";
    const u8 other[] = "bmpe";
    EXPECT_TRUE(TextEqual(name, 4, other, 4));  // case and accents ignored
    EXPECT_FALSE(TextEqual(name, 4, other, 3));
    const u8 lig[] = "\xC6";
    const u8 ae[] = "AE";
    EXPECT_FALSE(TextEqual(lig, 1, ae, 2));  // lengths must match
}

}  // namespace
