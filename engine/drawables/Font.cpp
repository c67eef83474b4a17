// Loading, measuring and line breaking.
#include "engine/drawables/Font.h"

#include <cstring>
#include <new>

#include "engine/core/ByteOrder.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/ResourceSource.h"

namespace {

// Rounds v up to a multiple of a, which must not be 0: 6 with 4 gives 8, and 8 stays 8.
constexpr u32 AlignUp(u32 v, u32 a) { return (v + a - 1) / a * a; }

bool IsLineEnd(char c) { return c == '\0' || c == '\n'; }

}  // namespace

// The result of loading is dropped here; after a failure data_ stays null, which is what IsValid
// reports.
Font::Font(u32 number, const char* name) : number_(number) { Load(name); }

Font::~Font() { FreeData(); }

// The table pointers lead into the block of data_, so they go with it. The header must be cleared
// too, because LoadData only ever widens minTop and maxBottom.
void Font::FreeData() {
    MemFree(data_);
    data_ = nullptr;
    header_ = FontHeader{};
    charTable_ = nullptr;
    glyphs_ = nullptr;
    pixelArea_ = nullptr;
}

i16 Font::Load(const char* name) {
    FreeData();
    if (!name) return kErrFont;
    void* block = nullptr;
    i16 result = GetAppResource(kFontType, name, &block);
    if (result != 0) return result;
    u32 size = 0;
    GetResourceInfo(block, nullptr, nullptr, 0, &size);
    result = LoadData(static_cast<const u8*>(block), size);
    // LoadData copies all it keeps, so the resource can go back whether or not it succeeded.
    ReleaseResource(block);
    return result;
}

// The old font goes first, so any error return leaves an empty font rather than the previous one.
i16 Font::LoadData(const u8* data, u32 size) {
    FreeData();
    if (!data || size < kFontHeaderSize) return kErrFont;
    const u32 pixelSize = LoadLE32(data + 4);
    const u8 first = data[24];
    const u8 last = data[28];
    if (last < first) return kErrFont;
    const u32 count = u32(last) - first + 1;
    const u32 tableAt = kFontHeaderSize;
    const u32 recordsAt = tableAt + 2 * count;
    const u32 pixelsAt = recordsAt + kFontGlyphRecordSize * count;
    // For characters 32 to 126, count is 95, the records start at 222 and the pixels at 1742. The
    // sum is taken in 64 bits so that a huge pixel size cannot wrap round and pass.
    if (u64(pixelsAt) + pixelSize > size) return kErrFont;

    // One block: the character table, the glyph table, the pixel area.
    const u32 glyphsOffset = AlignUp(2 * count, alignof(FontGlyph));
    const u32 pixelsOffset = glyphsOffset + u32(sizeof(FontGlyph)) * count;
    if (!gDefaultAllocator || u64(pixelsOffset) + pixelSize + 1 > 0xFFFFFFFFu) return kErrNoMemory;
    void* block = nullptr;
    i16 result = gDefaultAllocator->Allocate(pixelsOffset + pixelSize + 1, &block);
    if (result != 0) return result;
    u8* bytes = static_cast<u8*>(block);
    // From here on IsValid answers true; every check that can fail lies above.
    data_ = block;
    charTable_ = reinterpret_cast<u16*>(bytes);
    glyphs_ = reinterpret_cast<FontGlyph*>(bytes + glyphsOffset);
    pixelArea_ = bytes + pixelsOffset;

    header_.lineHeight = i16(LoadLE32(data + 8));
    header_.ascent = i16(LoadLE32(data + 12));
    header_.descent = i16(LoadLE32(data + 16));
    header_.topMargin = i16(LoadLE32(data + 20));
    header_.first = first;
    header_.last = last;
    for (u32 i = 0; i < count; ++i) charTable_[i] = LoadLE16(data + tableAt + 2 * i);
    if (pixelSize) std::memcpy(pixelArea_, data + pixelsAt, pixelSize);

    for (u32 i = 0; i < count; ++i) {
        const u8* record = data + recordsAt + kFontGlyphRecordSize * i;
        FontGlyph* g = new (&glyphs_[i]) FontGlyph{};
        const u32 offset = LoadLE32(record);
        const u8 width = record[8];
        const u8 height = record[12];
        // The record keeps its zeros and present stays 0, so GetGlyph treats the character as
        // missing. With 100 pixel bytes, a 4 by 3 glyph at offset 90 would end at 102 and is left
        // out.
        if (u64(offset) + u32(width) * height > pixelSize) continue;  // absent
        g->advance = i8(record[4]);
        g->xOffset = i8(record[5]);
        g->yOffset = i8(record[6]);
        g->width = width;
        g->height = height;
        g->pixels = pixelArea_ + offset;
        g->present = 1;
        if (g->yOffset < header_.minTop) header_.minTop = g->yOffset;
        if (g->yOffset + height > header_.maxBottom) header_.maxBottom = i16(g->yOffset + height);
    }
    return 0;
}

u16 Font::GetCharTableEntry(u8 character) const {
    if (!data_ || character < header_.first || character > header_.last) return 0;
    return charTable_[character - header_.first];
}

i16 Font::GetGlyph(u8 character, const FontGlyph** out) const {
    const FontGlyph* g = nullptr;
    if (data_ && character >= header_.first && character <= header_.last) {
        g = &glyphs_[character - header_.first];
        if (!g->present) g = nullptr;
    }
    if (out) *out = g;
    return g ? 0 : kErrFont;
}

void Font::GetCharBounds(u8 character, GlyphMetrics* out) const {
    if (!out) return;
    *out = GlyphMetrics{};
    const FontGlyph* g = nullptr;
    if (GetGlyph(character, &g) != 0) return;
    // A y offset of -7 and height 9 give ascent 7 and descent 2; with height 3 the glyph ends
    // above the baseline and the descent, -4, becomes 0.
    out->ascent = i16(-g->yOffset);
    out->descent = i16(g->height - out->ascent);
    if (out->descent < 0) out->descent = 0;
    out->advance = g->advance;
    out->width = g->width;
}

i32 Font::Advance(u8 character) const {
    const FontGlyph* g = nullptr;
    return GetGlyph(character, &g) == 0 ? g->advance : 0;
}

i32 Font::TextWidth(const char* text, u32 count) const {
    i32 w = 0;
    if (!text) return 0;
    for (u32 i = 0; i < count && text[i]; ++i) w += Advance(u8(text[i]));
    return w;
}

u32 Font::CharIndexAtX(const char* text, i16 x) const {
    if (x < 0 || !text) return 0;
    i32 w = 0;
    u32 i = 0;
    for (; !IsLineEnd(text[i]); ++i) {
        const i32 a = Advance(u8(text[i]));
        // The caret goes to the nearer side of a character: with advances of 8, x up to 4 gives 0
        // and 5 to 12 gives 1.
        if (a / 2 + w >= x) return i;
        w += a;
    }
    return i;
}

u32 Font::CharsThatFit(const char* text, i16 width, bool withEllipsis) const {
    if (width < 0 || !text) return 0;
    const char ellipsis[] = {char(kEllipsisChar), '\0'};
    const i32 e = TextWidth(ellipsis, 1);
    i32 w = 0;
    u32 count = 0;
    u32 fitWithEllipsis = 0;
    for (; !IsLineEnd(text[count]); ++count) {
        const i32 a = Advance(u8(text[count]));
        if (a + w > width) return withEllipsis ? fitWithEllipsis : count;
        w += a;
        // Remembers the last count that still has room for the ellipsis. With width 20, advances
        // of 8 and an ellipsis of 6, the third character overflows: the answer is 1 with the
        // ellipsis and 2 without.
        if (w + e <= width) fitWithEllipsis = count + 1;
    }
    return count;
}

u32 Font::WordLength(const char* text) {
    if (!text || !text[0]) return 0;
    // The first character counts even when it is a space, so "ab cd" splits into "ab" and " cd"
    // and a caller always moves on.
    u32 n = 1;
    while (text[n] && text[n] != ' ' && text[n] != '\n') ++n;
    return n;
}

// s is the start of the current line, p the next word, n the characters already accepted. A word
// that does not fit leaves p alone and is measured again on the next line. A line still open when
// maxSteps runs out is not counted.
u32 Font::WrapText(const char* text, u16 width, u32 maxSteps, const char** lineStarts, u32 capacity) const {
    if (!text) return 0;
    const char* s = text;
    const char* p = text;
    i32 w = 0;
    u32 n = 0;
    u32 lines = 0;
    for (u32 steps = 0; *p && steps < maxSteps; ++steps) {
        // A newline is a step of its own with no width; it ends the line, even an empty one.
        const u32 length = *p == '\n' ? 0 : WordLength(p);
        w += TextWidth(p, length);
        if (u16(w) <= width) {
            p += length;
            n += length;
            if (!IsLineEnd(*p)) continue;
            if (*p == '\n') ++p;
        }
        // The line is finished.
        if (lineStarts) {
            if (lines == capacity) return lines;
            lineStarts[lines] = s;
        }
        ++lines;
        // Only a word refused at the start of a line gets here, so s and p are equal; an empty
        // line has length 0 and is passed over.
        if (n == 0 && length != 0) {
            // One word wider than the whole line: cut it at the last character that fits.
            u32 taken = 0;
            while (taken < length && TextWidth(s, taken + 1) <= width) ++taken;
            if (taken == 0) return lines;  // not even one character fits: no progress is possible
            p = s + taken;
        }
        s = p;
        w = 0;
        n = 0;
    }
    return lines;
}
