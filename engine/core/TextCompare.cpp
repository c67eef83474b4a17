/*
 * Compares text through a table that gives each of the 256 byte values a 16-bit class word, with
 * the letter's rank in the high bits and accent or case in the low ones. gCharClassTable points to
 * the table in use and is shared by the class-based comparisons, so selecting or loading another
 * changes their results from then on. The equality tests step one byte on each side at a time,
 * while CompareText walks two cursors that can turn a ligature into two letters. StrEqual uses no
 * table.
 */
#include "engine/core/TextCompare.h"

#include <array>

#include "engine/core/ByteOrder.h"

namespace {
using ClassTable = std::array<u16, 256>;

struct ClassEntry {
    u8 byte;
    u16 cls;
};

// Code page 1252: letters fold to their upper-case base, accents numbered.
constexpr ClassEntry kTable1Exceptions[] = {
    {0x87, 0x8E00}, {0x8a, 0x5303}, {0x8c, 0xDF00}, {0x91, 0x2700}, {0x92, 0x2700}, {0x93, 0x2200}, {0x94, 0x2200},
    {0x97, 0x9E00}, {0x9a, 0x530B}, {0x9c, 0xDF00}, {0x9f, 0x5904}, {0xa7, 0xAE00}, {0xab, 0x2200}, {0xbb, 0x2200},
    {0xbf, 0x4F0F}, {0xc0, 0x4102}, {0xc1, 0x4101}, {0xc2, 0x4103}, {0xc3, 0x4105}, {0xc4, 0x4104}, {0xc5, 0x4106},
    {0xc6, 0xDF00}, {0xc7, 0x4301}, {0xc8, 0x4502}, {0xc9, 0x4501}, {0xca, 0x4503}, {0xcb, 0x4504}, {0xcc, 0x4902},
    {0xcd, 0x4901}, {0xce, 0x4903}, {0xcf, 0x4904}, {0xd1, 0x4E05}, {0xd2, 0x4F02}, {0xd3, 0x4F01}, {0xd4, 0x4F03},
    {0xd5, 0x4F05}, {0xd6, 0x4F04}, {0xd7, 0xDE00}, {0xd8, 0x4F07}, {0xd9, 0x5502}, {0xda, 0x5501}, {0xdb, 0x5503},
    {0xdc, 0x5504}, {0xdd, 0x5901}, {0xe0, 0x410A}, {0xe1, 0x4109}, {0xe2, 0x410B}, {0xe3, 0x410D}, {0xe4, 0x410C},
    {0xe5, 0x410E}, {0xe6, 0xDF00}, {0xe7, 0x4309}, {0xe8, 0x450A}, {0xe9, 0x4509}, {0xea, 0x450B}, {0xeb, 0x450C},
    {0xec, 0x490A}, {0xed, 0x4909}, {0xee, 0x490B}, {0xef, 0x490C}, {0xf1, 0x4E0D}, {0xf2, 0x4F0A}, {0xf3, 0x4F09},
    {0xf4, 0x4F0B}, {0xf5, 0x4F0D}, {0xf6, 0x4F0C}, {0xf7, 0xFE00}, {0xf8, 0x4F0F}, {0xf9, 0x550A}, {0xfa, 0x5509},
    {0xfb, 0x550B}, {0xfc, 0x550C}, {0xfd, 0x5909}, {0xff, 0x590C},
};

// Language code 6: punctuation gets secondary orders, and Æ, Ø, Å and ß sort as letters.
constexpr ClassEntry kTable2Exceptions[] = {
    {0x2b, 0x2A40}, {0x2c, 0x2A80}, {0x2d, 0x2AC0}, {0x2e, 0x2B00}, {0x2f, 0x2B40}, {0x3a, 0x2C00}, {0x3b, 0x2C40},
    {0x3c, 0x2C80}, {0x3d, 0x2CC0}, {0x3e, 0x2D00}, {0x3f, 0x2D40}, {0x5b, 0x2840}, {0x5c, 0x2B80}, {0x5d, 0x2940},
    {0x5e, 0x2DC0}, {0x5f, 0x2E00}, {0x60, 0x2780}, {0x7b, 0x2880}, {0x7c, 0x2BC0}, {0x7d, 0x2980}, {0x7e, 0x2E40},
    {0x80, 0x4640}, {0x81, 0x4680}, {0x87, 0xA040}, {0x89, 0x2540}, {0xa2, 0x2440}, {0xa3, 0x2340}, {0xa5, 0x2480},
    {0xb4, 0x2740}, {0xbf, 0x2D80}, {0xc4, 0x5A80}, {0xc5, 0x5A40}, {0xc6, 0x5A81}, {0xd6, 0x5AC0}, {0xd8, 0x5AC1},
    {0xd9, 0x5503}, {0xdb, 0x5502}, {0xdc, 0x5901}, {0xdf, 0x5340}, {0xe4, 0x5A82}, {0xe5, 0x5A40}, {0xe6, 0x5A83},
    {0xf8, 0x5AC3}, {0xf9, 0x550B}, {0xfb, 0x550A}, {0xfc, 0x5909},
};

template <size_t N>
constexpr void Apply(ClassTable& t, const ClassEntry (&entries)[N]) {
    for (const ClassEntry& e : entries) t[e.byte] = e.cls;
}

constexpr ClassTable BuildTable1() {
    ClassTable t{};
    for (int c = 0; c < 256; ++c) t[c] = u16(c << 8);
    // A small letter takes its capital's code in the high byte: 'a' gives 0x4100 plus the case
    // bit, right beside 'A' at 0x4100.
    for (int c = 'a'; c <= 'z'; ++c) t[c] = u16(((c - 'a' + 'A') << 8) | kClassLowerCase);
    Apply(t, kTable1Exceptions);
    return t;
}

constexpr ClassTable BuildTable2() {
    // Bytes missing from the second list keep their class from the first table; 0xC4 is in both
    // lists and ends as 0x5A80 instead of 0x4104.
    ClassTable t = BuildTable1();
    Apply(t, kTable2Exceptions);
    return t;
}

constexpr ClassTable kTable1 = BuildTable1();
constexpr ClassTable kTable2 = BuildTable2();

constexpr u16 kCaseMask = u16(~kClassLowerCase);
// Drops the low four bits: 0x4102 and 0x410A both become 0x4100, while 0x5A40 and 0x5A80 stay
// apart.
constexpr u16 kPrimaryMask = 0xFFF0;

// The two letters a ligature stands for; second is 0 for a byte with no expansion.
void ExpandLigature(u8 c, u8& first, u8& second) {
    first = c;
    second = 0;
    switch (c) {
        case 0xC6:
            first = 'A', second = 'E';
            break;
        case 0xE6:
            first = 'a', second = 'e';
            break;
        case 0x8C:
            first = 'O', second = 'E';
            break;
        case 0x9C:
            first = 'o', second = 'e';
            break;
        case 0xDF:
            first = 's', second = 's';
            break;
        default:
            break;
    }
}

// One side of a comparison: the remaining bytes and a pending second ligature letter.
struct TextCursor {
    const u8* p;
    u32 left;
    // -1 means none; Next hands this letter out before it reads another byte.
    int pending = -1;

    bool HasMore() const { return left > 0 || pending >= 0; }
    u8 Next() {
        if (pending >= 0) {
            u8 c = u8(pending);
            pending = -1;
            return c;
        }
        --left;
        return *p++;
    }
    // The class word of c; a ligature stands for its first letter and leaves the
    // second one pending.
    u16 ClassOf(u8 c) {
        u16 cls = gCharClassTable[c];
        if (cls != kClassLigature) return cls;
        u8 first, second;
        ExpandLigature(c, first, second);
        if (second == 0) return cls;
        pending = second;
        return gCharClassTable[first];
    }
};
}  // namespace

const u16* gCharClassTable = kTable1.data();

const u16* BuiltInCharClassTable1() { return kTable1.data(); }
const u16* BuiltInCharClassTable2() { return kTable2.data(); }

// Only the pointer is kept, so the table must have 256 entries and outlive its use.
void SetCharClassTable(const u16* table) { gCharClassTable = table; }

bool LoadCharClassTable(const u8* data, u32 size) {
    // One static table serves every load, so a later load overwrites the earlier one in place,
    // also for whoever still holds its address.
    static ClassTable loaded;
    // 256 words of 2 bytes need 512 bytes; with fewer, the table in use stays selected.
    if (!data || size < 2 * loaded.size()) return false;
    for (size_t i = 0; i < loaded.size(); ++i) loaded[i] = LoadLE16(data + 2 * i);
    gCharClassTable = loaded.data();
    return true;
}

void SelectCharClassTable(u16 languageCode) { gCharClassTable = languageCode == 6 ? kTable2.data() : kTable1.data(); }

bool StrEqual(const char* a, const char* b) {
    for (; *a == *b; ++a, ++b) {
        if (*a == 0) return true;
    }
    return false;
}

// Different bytes match when their words agree apart from case: 0x91 and 0x92 are both 0x2700 in
// the first table.
static bool SameClassNoCase(u8 a, u8 b) { return (gCharClassTable[a] & kCaseMask) == (gCharClassTable[b] & kCaseMask); }

bool StrEqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (!SameClassNoCase(u8(*a), u8(*b))) return false;
    }
    return *a == 0 && *b == 0;
}

bool PStrEqualNoCase(const u8* a, const u8* b) {
    if (a[0] != b[0]) return false;
    for (u32 i = 1; i <= a[0]; ++i) {
        if (!SameClassNoCase(a[i], b[i])) return false;
    }
    return true;
}

int CompareText(const u8* a, u32 aLength, const u8* b, u32 bLength, bool tieBreak) {
    if (aLength == 0) return bLength == 0 ? 0 : -1;
    if (bLength == 0) return 1;

    TextCursor ta{a, aLength};
    TextCursor tb{b, bLength};
    // Skips the common prefix by raw bytes. No class is looked up here, so no second letter can be
    // pending yet.
    while (ta.left > 0 && tb.left > 0 && *ta.p == *tb.p) {
        ta.Next();
        tb.Next();
    }

    u16 firstA = 0, firstB = 0;
    bool remembered = false;
    while (ta.HasMore() && tb.HasMore()) {
        u8 ca = ta.Next();
        u8 cb = tb.Next();
        if (ca == cb) continue;
        // Where 0xE6 has the ligature class, it meets "ae" as 'a' against 'a', then the pending
        // 'e' against 'e', and the result is 0.
        u16 clsA = ta.ClassOf(ca);
        u16 clsB = tb.ClassOf(cb);
        if (clsA == clsB) continue;
        // Only the first difference is kept, for the tie-break; a primary difference, even a later
        // one, outranks it. In the first table, 0xC9 then 'A' against "EB" remembers 0x4501 and
        // 0x4500, but 0x4100 below 0x4200 returns -1.
        if (!remembered) {
            firstA = clsA;
            firstB = clsB;
            remembered = true;
        }
        u16 primaryA = clsA & kPrimaryMask;
        u16 primaryB = clsB & kPrimaryMask;
        if (primaryA != primaryB) return primaryA < primaryB ? -1 : 1;
    }
    // No primary difference was found, so the text with something left is the greater, even when
    // an accent differed earlier.
    if (ta.HasMore()) return 1;
    if (tb.HasMore()) return -1;
    if (tieBreak && remembered) return firstA < firstB ? -1 : 1;
    return 0;
}

bool TextEqual(const u8* a, u32 aLength, const u8* b, u32 bLength) {
    // Byte lengths must agree first, so 0xE6 alone does not equal "ae" here. Without the
    // tie-break, differences within the low four bits do not count.
    return aLength == bLength && CompareText(a, aLength, b, bLength, false) == 0;
}
