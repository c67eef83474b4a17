// Drawing: text in a rectangle or from a pen, glyph placement and the plain pixel
// rules.
#include <cstring>

#include "engine/display/ColorTable.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/GlyphPixels.h"

namespace {

// Where a glyph's columns and rows run in the destination: 90 degrees turns text
// clockwise, so it reads downwards with the glyph tops to the right. Text runs along
// the columns; the next line lies a row further on.
struct GlyphAxes {
    i32 cx, cy;  // one column on
    i32 rx, ry;  // one row down
};

GlyphAxes AxesFor(u32 rotation) {
    switch (rotation) {
        case 90:
            return {0, 1, -1, 0};
        case 180:
            return {-1, 0, 0, -1};
        case 270:
            return {0, -1, 1, 0};
        default:
            return {1, 0, 0, 1};
    }
}

// Start pen, line length and height of a rectangle for each rotation.
struct RectLayout {
    i32 x0 = 0, y0 = 0;  // start pen
    i32 length = 0;      // W: along the text
    i32 height = 0;      // H: across it
};

RectLayout LayoutFor(u32 rotation, const Rect& r, i32 baseline) {
    const i32 w = r.right - r.left;
    const i32 h = r.bottom - r.top;
    switch (rotation) {
        case 90:
            return {r.right - 1 - baseline, r.top, h, w};
        case 180:
            return {r.right - 1, r.bottom - 1 - baseline, w, h};
        case 270:
            return {r.left + baseline, r.bottom - 1, h, w};
        default:
            return {r.left, r.top + baseline, w, h};
    }
}

// How far along the text the justified line starts from the start pen.
i32 JustifiedOffset(u32 rotation, u8 justify, const Rect& r, const RectLayout& l, i32 lineWidth) {
    if (justify == kJustifyCentre) return (l.length - lineWidth) / 2;
    if (justify != kJustifyEnd) return 0;
    switch (rotation) {
        case 90:
            return (r.bottom - 1 - lineWidth) - l.y0;
        case 180:
            return l.x0 - (r.left + lineWidth);
        case 270:
            return l.y0 - (r.top + lineWidth);
        default:
            return (r.right - 1 - lineWidth) - l.x0;
    }
}

// Offsets k = 0.. along one glyph axis whose destination o + step * k lies in lo..hi - 1.
void ClipAxis(i32 o, i32 step, i32 lo, i32 hi, i32 size, i32* k0, i32* k1) {
    i32 a = step > 0 ? lo - o : o - hi + 1;
    i32 b = step > 0 ? hi - o : o - lo + 1;
    *k0 = a < 0 ? 0 : a;
    *k1 = b > size ? size : b;
}

}  // namespace

bool Font::DrawingClip(DrawPort* port, const Rect* area, const Rect* clip, Rect* out) {
    if (!port || !port->image || !port->pixels) return false;
    Rect r{0, 0, i16(port->image->width), i16(port->image->height)};
    if (area && !IntersectRect(&r, area, &r)) return false;
    if (clip && !IntersectRect(&r, clip, &r)) return false;
    *out = r;
    return r.left < r.right && r.top < r.bottom;
}

void Font::PrepareForPort(DrawPort* port, u8 level) {
    if (!port || !port->image || port->image->depth != 16) return;
    greenBits_ = port->image->channelBits[kGreen];
    if (level == kBlendOpaque || gCurrentBlendTable) return;
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    const u32 slot = palettes->GetCurrent();
    if (Palette* palette = palettes->GetPalette(slot)) {
        palette->BuildBlendTable(false);
        palettes->SelectPalette(slot);
    }
}

bool Font::PlaceGlyph(u32 rotation, DrawPort* port, Point* pen, u8 character, const Rect* clip, GlyphSpan* span) const {
    const FontGlyph* g = nullptr;
    if (!pen || GetGlyph(character, &g) != 0) return false;
    // The destination steps of one glyph column (c) and one row (r). The offsets and
    // the advance are taken along the same turned axes: the pen moves along a row.
    const GlyphAxes a = AxesFor(rotation);
    const i32 ox = pen->x + a.cx * g->xOffset + a.rx * g->yOffset;
    const i32 oy = pen->y + a.cy * g->xOffset + a.ry * g->yOffset;
    pen->x = i16(pen->x + a.cx * g->advance);
    pen->y = i16(pen->y + a.cy * g->advance);
    Rect visible;
    if (!DrawingClip(port, nullptr, clip, &visible)) return false;
    const u8 depth = port->image->depth;
    if (depth != 8 && depth != 16) return false;
    // Columns move along x at 0 and 180 degrees and along y at 90 and 270; rows the other way.
    if (a.cx != 0) {
        ClipAxis(ox, a.cx, visible.left, visible.right, g->width, &span->c0, &span->c1);
        ClipAxis(oy, a.ry, visible.top, visible.bottom, g->height, &span->r0, &span->r1);
    } else {
        ClipAxis(oy, a.cy, visible.top, visible.bottom, g->width, &span->c0, &span->c1);
        ClipAxis(ox, a.rx, visible.left, visible.right, g->height, &span->r0, &span->r1);
    }
    if (span->c0 >= span->c1 || span->r0 >= span->r1) return false;
    const i64 bpp = depth / 8;
    const i64 row = port->rowBytes;
    span->glyph = g;
    span->base = port->pixels;
    span->columnStep = a.cx * bpp + a.cy * row;
    span->rowStep = a.rx * bpp + a.ry * row;
    const i64 x = ox + a.cx * span->c0 + a.rx * span->r0;
    const i64 y = oy + a.cy * span->c0 + a.ry * span->r0;
    span->first = y * row + x * bpp;
    return true;
}

void Font::BlitPlain(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    GlyphSpan span;
    if (!PlaceGlyph(rotation, port, pen, character, clip, &span)) return;
    if (port->image->depth == 8) {
        ForEachPixel(span, PlainPixel8{colour});
    } else if (level >= kBlendOpaque) {
        if (gCurrentColorTable) ForEachPixel(span, PlainPixel16{gCurrentColorTable, colour});
    } else if (gCurrentBlendTable) {
        if (greenBits_ == 5) {
            ForEachPixel(span, BlendedPixel16<Spread555, Unspread555>{gCurrentBlendTable, colour, level});
        } else {
            ForEachPixel(span, BlendedPixel16<Spread565, Unspread565>{gCurrentBlendTable, colour, level});
        }
    }
}

void Font::BlitRotated(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    BlitPlain(rotation, port, pen, character, colour, level, clip);
}

void Font::BlitGlyph0(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    BlitRotated(0, port, pen, character, colour, level, clip);
}
void Font::BlitGlyph90(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    BlitRotated(90, port, pen, character, colour, level, clip);
}
void Font::BlitGlyph180(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    BlitRotated(180, port, pen, character, colour, level, clip);
}
void Font::BlitGlyph270(DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    BlitRotated(270, port, pen, character, colour, level, clip);
}

void Font::Blit(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    switch (rotation) {
        case 0:
            BlitGlyph0(port, pen, character, colour, level, clip);
            break;
        case 90:
            BlitGlyph90(port, pen, character, colour, level, clip);
            break;
        case 180:
            BlitGlyph180(port, pen, character, colour, level, clip);
            break;
        case 270:
            BlitGlyph270(port, pen, character, colour, level, clip);
            break;
        default:
            break;
    }
}

void Font::DrawChar(u32 rotation, DrawPort* port, Point* pen, u8 character, u8 colour, u8 level, const Rect* clip) {
    PrepareForPort(port, level);
    Rect visible;
    if (level == 0 || !IsTextRotation(rotation) || !DrawingClip(port, nullptr, clip, &visible)) return;
    Blit(rotation, port, pen, character, colour, level, &visible);
}

void Font::DrawText(u32 rotation, DrawPort* port, Point* pen, const char* text, u8 colour, u8 level, const Rect* clip,
                    u32 maxChars) {
    PrepareForPort(port, level);
    Rect visible;
    if (!text || !pen || level == 0 || !IsTextRotation(rotation) || !DrawingClip(port, nullptr, clip, &visible)) {
        return;
    }
    const GlyphAxes a = AxesFor(rotation);
    const Point start = *pen;
    i32 lineOffset = 0;
    for (u32 i = 0; i < maxChars && text[i]; ++i) {
        Blit(rotation, port, pen, u8(text[i]), colour, level, &visible);
        if (text[i] != '\n') continue;
        lineOffset += header_.lineHeight;
        // Back to the start along the text, one line on across it.
        if (a.cx != 0) {
            pen->x = start.x;
            pen->y = i16(start.y + a.ry * lineOffset);
        } else {
            pen->y = start.y;
            pen->x = i16(start.x + a.rx * lineOffset);
        }
    }
}

void Font::DrawTextInRect(u32 rotation, DrawPort* port, const Rect* rect, const char* text, u8 colour, u8 level,
                          u8 justify, const Rect* clip, u32 maxSteps) {
    PrepareForPort(port, level);
    Rect visible;
    if (!text || !rect || level == 0 || !IsTextRotation(rotation) || !DrawingClip(port, rect, clip, &visible)) {
        return;
    }
    const RectLayout l = LayoutFor(rotation, *rect, header_.ascent + header_.topMargin);
    const GlyphAxes a = AxesFor(rotation);
    const char* s = text;
    const char* p = text;
    i32 lineOffset = 0;
    u32 steps = 0;
    while (*p && steps < maxSteps && lineOffset - header_.ascent <= l.height) {
        i32 w = 0;
        u32 n = 0;
        bool endedByNewline = false;
        // Gather the words of one line; a line the step limit cuts short is not drawn.
        for (;;) {
            if (steps == maxSteps) return;
            ++steps;
            if (*p == '\n') {
                ++p;
                endedByNewline = true;
                break;
            }
            const u32 length = WordLength(p);
            const i32 ww = TextWidth(p, length);
            if (ww + w > l.length) break;
            p += length;
            n += length;
            w += ww;
            if (*p == '\n') {
                ++p;
                endedByNewline = true;
                break;
            }
            if (!*p) break;
        }
        if (n == 0 && !endedByNewline) {
            // One word longer than the line: as many characters as fit.
            const u32 length = WordLength(p);
            while (n < length && w + Advance(u8(s[n])) < l.length) w += Advance(u8(s[n++]));
            if (n == 0) return;  // not even one character fits: every further line would be this one
            p = s + n;
        }
        if (n > 0) {
            const i32 along = JustifiedOffset(rotation, justify, *rect, l, w);
            Point pen{i16(l.x0 + a.cx * along + a.rx * lineOffset), i16(l.y0 + a.cy * along + a.ry * lineOffset)};
            for (u32 i = 0; i < n; ++i) Blit(rotation, port, &pen, u8(s[i]), colour, level, &visible);
        }
        if (!endedByNewline || justify != kJustifyStart) {
            while (*p == ' ') ++p;
        }
        s = p;
        lineOffset += header_.lineHeight;
    }
}
