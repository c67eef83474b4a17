#pragma once
// A caption whose lines fill the outline of a book page: each line's indent and width
// come from the band of 7 pixels it starts in, so the text follows the curved edges of
// the page. Layout 0 is a left-hand page, layout 2 the right-hand page (the outline
// mirrored against the right edge of the bounds), layout 1 centres each line.
#include "engine/drawables/Caption.h"

class WrapText : public Caption {
  public:
    // As a Caption.
    WrapText(const char* text, Font* font, const Rect* rect, u8 layout, u8 textColor, u8 backColor);

    // Words break after spaces and hyphens; a newline ends the line. Lines that pass
    // the bottom of the bounds are not drawn.
    bool Draw(DrawPort* port, const Rect* area) override;

    // The characters of the word the text starts with: its first character whatever
    // it is, then up to (not including) a space or newline, or up to and including a
    // hyphen. 0 for an empty text.
    static u32 WordLength(const char* text);

    static constexpr u32 kBandHeight = 7;
    static constexpr u32 kBandCount = 53;
    static i16 BandIndent(u32 band);
    static i16 BandWidth(u32 band);

  private:
    // One line's words: from start, count characters wide `width`; the next line's
    // text starts at next (past a newline that ended this one).
    struct PageLine {
        const char* start;
        u32 count;
        i32 width;
        const char* next;
        bool afterNewline;
    };
    // As many whole words as fit in room, up to a newline or the end.
    static PageLine TakeLine(const Font* font, const char* text, i32 room);
    void DrawLines(Font* font, u32 rotation, DrawPort* port, const Rect* area);
};
