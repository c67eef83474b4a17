#include "game/framework/WrapText.h"

#include <algorithm>

#include "engine/display/DisplayLink.h"

namespace {

constexpr i16 kIndent[WrapText::kBandCount] = {55, 50, 44, 40, 36, 33, 30, 27, 23, 20, 17, 15, 13, 11, 8,  7,  6, 5,
                                               3,  2,  2,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  2,  2,  3, 5,
                                               6,  7,  8,  11, 13, 16, 18, 21, 23, 27, 30, 33, 36, 40, 44, 50, 55};
constexpr i16 kWidth[WrapText::kBandCount] = {180, 166, 161, 155, 152, 143, 135, 131, 128, 124, 120, 117, 115, 112,
                                              110, 108, 106, 105, 105, 104, 103, 103, 102, 102, 102, 102, 102, 102,
                                              102, 103, 103, 104, 106, 108, 110, 110, 110, 114, 118, 121, 124, 125,
                                              127, 127, 126, 116, 116, 110, 93,  83,  83,  83,  73};

// Every later line gets its band's width less this.
constexpr i32 kLineMargin = 6;

// Where one line's pen starts and how the page is turned, from the bounds and the
// font: the first line's room, the height limit and the origin lines count from.
struct PageFrame {
    i32 l, t, r, b;
    i32 firstWidth;
    i32 heightLimit;
    i32 x0, y0;
};

PageFrame FrameFor(u32 rotation, const Rect& bounds, i32 lift) {
    PageFrame f{bounds.left, bounds.top, bounds.right, bounds.bottom, 0, 0, 0, 0};
    switch (rotation) {
        case 90:
            f.firstWidth = f.b - f.t;
            f.heightLimit = f.r - f.l;
            f.x0 = f.r - 1 - lift;
            f.y0 = f.t;
            break;
        case 180:
            f.firstWidth = f.r - f.l;
            f.heightLimit = f.b - f.t;
            f.x0 = f.r - 1;
            f.y0 = f.b - 1 - lift;
            break;
        case 270:
            f.firstWidth = f.b - f.t;
            f.heightLimit = f.r - f.l;
            f.x0 = f.l + lift;
            f.y0 = f.b - 1;
            break;
        default:
            f.firstWidth = kWidth[0];
            f.heightLimit = f.b - f.t;
            f.x0 = f.l;
            f.y0 = f.t + lift;
            break;
    }
    return f;
}

// The pen of a line of width w at offset L in band i, where `room` is the width the
// line had.
Point PenFor(const PageFrame& f, u32 rotation, u8 layout, i32 L, u32 i, i32 room, i32 w) {
    const i32 indent = kIndent[i];
    const i32 centred = (room - w) / 2;
    i32 x = 0;
    i32 y = 0;
    switch (rotation) {
        case 90:
            x = f.x0 - L;
            y = layout == 0 ? f.t + indent : layout == 1 ? f.t + centred : f.b - 1 - w - indent;
            break;
        case 180:
            y = f.y0 - L;
            x = layout == 0 ? f.r - 1 - indent : layout == 1 ? f.r - 1 - centred : w + f.l + indent;
            break;
        case 270:
            x = f.x0 + L;
            y = layout == 0 ? f.b - 1 - indent : layout == 1 ? f.b - 1 - centred : w + f.t + indent;
            break;
        default:
            y = f.y0 + L;
            x = layout == 0 ? f.l + indent : layout == 1 ? f.l + centred : f.r + 5 - kWidth[i] - indent;
            break;
    }
    return Point{i16(x), i16(y)};
}

// The band of a line offset; lines below the outline take its last band.
u32 BandOf(i32 offset) {
    return u32(std::clamp<i32>(offset / i32(WrapText::kBandHeight), 0, WrapText::kBandCount - 1));
}

}  // namespace

WrapText::WrapText(const char* text, Font* font, const Rect* rect, u8 layout, u8 textColor, u8 backColor)
    : Caption(text, font, rect, layout, textColor, backColor) {}

i16 WrapText::BandIndent(u32 band) { return kIndent[std::min(band, kBandCount - 1)]; }

i16 WrapText::BandWidth(u32 band) { return kWidth[std::min(band, kBandCount - 1)]; }

u32 WrapText::WordLength(const char* text) {
    if (!text || !*text) return 0;
    u32 n = 1;
    for (; text[n] && text[n] != ' ' && text[n] != '\n'; ++n) {
        if (text[n] == '-') return n + 1;
    }
    return n;
}

bool WrapText::Draw(DrawPort* port, const Rect* area) {
    SelectDisplayPalette(paletteSlot);
    DrawBackground(port, area);
    Font* font = GetFont();
    const u32 rotation = GetRotation();
    if (font && IsTextRotation(rotation)) DrawLines(font, rotation, port, area);
    SelectDisplayPalette(0);
    return true;
}

WrapText::PageLine WrapText::TakeLine(const Font* font, const char* p, i32 room) {
    PageLine line{p, 0, 0, p, false};
    while (*p) {
        // A newline ends the line and goes with it; on its own it makes an empty line.
        if (*p == '\n') {
            line.next = p + 1;
            line.afterNewline = true;
            break;
        }
        const u32 length = WordLength(p);
        const i32 width = font->TextWidth(p, length);
        if (line.width + width > room) break;
        line.width += width;
        line.count += length;
        p += length;
        line.next = p;
    }
    return line;
}

void WrapText::DrawLines(Font* font, u32 rotation, DrawPort* port, const Rect* area) {
    const FontHeader& metrics = font->GetHeader();
    const i32 ascent = metrics.ascent;
    // A font without a line height would never get past a word too wide for a line.
    const i32 lineStep = std::max<i32>(metrics.lineHeight, 1);
    const PageFrame frame = FrameFor(rotation, bounds, ascent + metrics.topMargin);
    const u8 layout = GetJustify();

    const char* p = Text().CStr();
    i32 room = frame.firstWidth;
    i32 offset = ascent;
    u32 band = 0;
    while (*p && offset - ascent <= frame.heightLimit) {
        const PageLine line = TakeLine(font, p, room);
        if (line.count > 0) {
            Point pen = PenFor(frame, rotation, layout, offset, band, room, line.width);
            font->DrawText(rotation, port, &pen, line.start, GetTextColor(), GetLevel(), area, line.count);
        }
        p = line.next;
        band = BandOf(offset);
        room = kWidth[band] - kLineMargin;
        // A left-hand page keeps the spaces a line starts with after a newline.
        if (!line.afterNewline || layout != 0) {
            while (*p == ' ') ++p;
        }
        offset += lineStep;
    }
}
