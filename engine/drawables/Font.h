#pragma once
// A bitmap font loaded from one FONT resource: measuring, line breaking and drawing of
// 8-bit texts (NUL-terminated; 10 starts a line, 32 separates words, 133 is the
// ellipsis) into a DrawPort at 0, 90, 180 or 270 degrees, clipped, justified, in a
// palette colour and at an opacity level of 0..32.
//
// FONT resource (little-endian): a 32-byte header (pixel area size at 4; line height,
// ascent, descent and top margin as the low 16 bits of the u32s at 8, 12, 16, 20;
// first character at 24, last at 28), then one u16 per character, one 16-byte glyph
// record per character (pixel offset u32, advance i8, x offset i8, y offset i8, width
// u8 at 8, height u8 at 12) and the pixel area, one byte per glyph pixel (0
// transparent, 255 the text colour, anything else a palette index).
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"
#include "engine/display/DrawPort.h"

constexpr u32 kFontType = FourCC("FONT");
constexpr u32 kFontHeaderSize = 32;
constexpr u32 kFontGlyphRecordSize = 16;
constexpr u8 kEllipsisChar = 133;
constexpr i16 kErrFont = -9999;

// Justification codes.
constexpr u8 kJustifyStart = 0;
constexpr u8 kJustifyCentre = 1;
constexpr u8 kJustifyEnd = 2;

struct FontHeader {
    i16 lineHeight = 0;  // from one line to the next
    i16 ascent = 0;
    i16 descent = 0;
    i16 topMargin = 0;  // added to the ascent to place the first baseline
    i16 minTop = 0;     // smallest glyph y offset (0 at most)
    i16 maxBottom = 0;  // largest y offset + height (0 at least)
    u8 first = 0;
    u8 last = 0;
};

struct FontGlyph {
    i8 advance = 0;
    i8 xOffset = 0;  // of the first column from the pen
    i8 yOffset = 0;  // of the first row from the pen, which is on the baseline
    const u8* pixels = nullptr;
    u8 width = 0;
    u8 height = 0;
    u8 present = 0;  // 0 for a record whose pixels lie outside the pixel area
};

struct GlyphMetrics {
    i16 ascent = 0;   // minus the y offset
    i16 descent = 0;  // height minus that ascent, 0 when negative
    i16 advance = 0;
    i16 width = 0;
};

class Font {
  public:
    // The font is usable when loading succeeded (IsValid); otherwise every text
    // measures 0 and nothing is drawn.
    Font(u32 number, const char* name);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Each draws one glyph at the pen and advances it (rightwards, downwards, leftwards,
    // upwards); a character without a glyph leaves the pen. Nothing is written outside
    // the clip (null: the port image) or the port image.
    virtual void BlitGlyph0(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);
    virtual void BlitGlyph90(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);
    virtual void BlitGlyph180(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);
    virtual void BlitGlyph270(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);

    // 0, the resource manager's error for a resource it cannot give, or kErrFont for a
    // damaged one (the font is then empty).
    i16 Load(const char* name);
    // The same from the bytes of a FONT resource already in memory.
    i16 LoadData(const u8* data, u32 size);
    bool IsValid() const { return data_ != nullptr; }

    u32 GetNumber() const { return number_; }
    // All zero for an empty font.
    const FontHeader& GetHeader() const { return header_; }
    // Character table entries, one per character first..last; 0 outside them.
    u16 GetCharTableEntry(u8 character) const;
    u8 GetGreenBits() const { return greenBits_; }

    // Sum of the advances of the first count characters, stopping at the NUL.
    i32 TextWidth(const char* text, u32 count) const;
    // The caret index for a horizontal offset: the character whose left half holds x,
    // the first newline, or the text's length.
    u32 CharIndexAtX(const char* text, i16 x) const;
    // How many characters of the first line fit in width; withEllipsis counts those
    // that still leave room for the ellipsis when the line does not fit whole.
    u32 CharsThatFit(const char* text, i16 width, bool withEllipsis) const;
    // The first character (whatever it is) and the following ones up to a NUL, space
    // or newline; 0 for an empty text.
    static u32 WordLength(const char* text);
    // Breaks text into lines no wider than width, taking at most maxSteps words, and
    // returns the number of lines. With a table, at most capacity line starts are
    // stored and counted; without one there is no limit.
    u32 WrapText(const char* text, u16 width, u32 maxSteps, const char** lineStarts = nullptr, u32 capacity = 0) const;

    // Text wrapped inside rect, at most maxSteps words, justified by the codes above.
    void DrawTextInRect(u32 rotation, DrawPort* port, const Rect* rect, const char* text, u8 colour, u8 level,
                        u8 justify, const Rect* clip, u32 maxSteps);
    // Text from the pen, a new line at each newline; the pen ends after the last
    // character. At most maxChars characters.
    void DrawText(u32 rotation, DrawPort* port, Point* pen, const char* text, u8 colour, u8 level, const Rect* clip,
                  u32 maxChars);
    void DrawChar(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);

    // All four 0 when the character has no glyph.
    void GetCharBounds(u8 character, GlyphMetrics* out) const;
    // 0 and the glyph, or kErrFont and null for a character without one.
    i16 GetGlyph(u8 character, const FontGlyph** out) const;
    // Notes a 16-bit destination's layout and, for a blended draw, makes sure the
    // current palette has its blend table.
    void PrepareForPort(DrawPort* port, u8 level);

  protected:
    // Where one glyph's visible pixels go: rows r0..r1 - 1 and columns c0..c1 - 1 of
    // the glyph; `first` is the destination of (c0, r0) and the steps move it one
    // column and one row on.
    struct GlyphSpan {
        const FontGlyph* glyph = nullptr;
        i32 c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        u8* base = nullptr;  // the port's top row
        i64 first = 0;       // byte offset from base
        i64 columnStep = 0;
        i64 rowStep = 0;
    };

    // Calls pixel(destination, v) for every visible glyph pixel v that is not 0.
    template <class Pixel>
    static void ForEachPixel(const GlyphSpan& s, Pixel&& pixel) {
        const FontGlyph& g = *s.glyph;
        i64 rowAt = s.first;
        for (i32 r = s.r0; r < s.r1; ++r, rowAt += s.rowStep) {
            const u8* src = g.pixels + r * g.width + s.c0;
            i64 at = rowAt;
            for (i32 c = s.c0; c < s.c1; ++c, ++src, at += s.columnStep) {
                if (*src) pixel(s.base + at, *src);
            }
        }
    }

    // Moves the pen past the glyph and fills span; false when nothing of it is to be
    // written (no glyph, no destination, or clipped away).
    bool PlaceGlyph(u32 rotation, DrawPort* port, Point* pen, u8 character, const Rect* clip, GlyphSpan* span) const;
    // The plain pixel rules of every rotation.
    void BlitPlain(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);
    // Each BlitGlyph operation comes here with its own rotation, so a derived font
    // replaces all four by overriding this one. Font's draws by the plain rules.
    virtual void BlitRotated(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level,
                             const Rect* clip);
    void Blit(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip);

  private:
    void FreeData();
    // The clip actually used: the port image's rectangle, within area and clip when
    // given. False when that is empty.
    static bool DrawingClip(DrawPort* port, const Rect* area, const Rect* clip, Rect* out);
    i32 Advance(u8 character) const;

    u32 number_;
    void* data_ = nullptr;
    FontHeader header_{};
    u16* charTable_ = nullptr;
    FontGlyph* glyphs_ = nullptr;
    u8* pixelArea_ = nullptr;
    u8 greenBits_ = 5;
};

// True for the four rotations the drawing operations know.
inline bool IsTextRotation(u32 rotation) {
    return rotation == 0 || rotation == 90 || rotation == 180 || rotation == 270;
}
