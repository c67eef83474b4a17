/*
 * Lays out and draws a framed caption panel. The constructor runs PlaceBox once, which wraps the
 * text, measures the lines kept in lineStarts and sets the sprite's bounds; Draw works inside
 * those bounds and never places the box again, so a text or font changed after construction leaves
 * the box at its old size. LoadFrame fills the shared TextBoxFrame array, which PieceSize and
 * DrawFrame read, and ReleaseFrame empties it. Without frame images a box still draws its darkened
 * panel and its text.
 */
#include "game/framework/TextBox.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Application.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"

DrawableImage* TextBoxFrame[kBoxPieceCount] = {};

namespace {

// Indexed by TextBoxPiece, clockwise from the top left corner. LoadFrame pairs name i with piece
// i, so both lists must keep the same order.
constexpr const char* kFrameNames[kBoxPieceCount] = {
    "UI_TL_Textbox.bmc", "UI_ST_Textbox.bmc", "UI_TR_Textbox.bmc", "UI_SR_Textbox.bmc",
    "UI_BR_Textbox.bmc", "UI_SB_Textbox.bmc", "UI_BL_Textbox.bmc", "UI_SL_Textbox.bmc",
};

constexpr u32 kAllWords = 0xFFFFFFFF;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kMargin = 10;
constexpr int kWidestBox = 500;
constexpr int kNarrowest = 200;
// PlaceBox adds these insets as plain numbers, 24 across and 12 down for both edges together, so
// the two places must change together.
constexpr int kTextInsetX = 12;
constexpr int kTextInsetY = 6;
constexpr u8 kTextColour = 4;
constexpr u8 kTextLevel = 32;

enum class Side { kLeftOf, kRightOf, kAbove, kBelow };

// A missing piece or image counts as 0 pixels, so without a frame the inner rectangle in Draw
// equals the whole box.
i16 PieceSize(TextBoxPiece piece, bool height) {
    const DrawableImage* p = TextBoxFrame[piece];
    if (!p || !p->image) return 0;
    return i16(height ? p->image->height : p->image->width);
}

// How far a span moves to lie on the screen: back from the far edge first, then off
// the near one.
int ShiftOnto(int low, int high, int limit) {
    // With limit 640 a span from 600 to 700 moves by -60. One from 10 to 700 would then start at
    // -50, so it moves by -10 instead and its end runs off the screen.
    const int back = high > limit ? limit - high : 0;
    return low + back < 0 ? -low : back;
}

u16 Darken(u16 pixel, u8 greenBits) {
    // Only the green width and the red shift differ between the two pixel layouts. White, 0xFFFF,
    // with 6 green bits gives 7, 15 and 7, which is 0x39E7.
    const u32 greenMask = (1u << greenBits) - 1;
    const u32 red = (pixel >> (5 + greenBits)) & 31;
    const u32 green = (pixel >> 5) & greenMask;
    const u32 blue = pixel & 31;
    return u16((red / 4) << (5 + greenBits) | (green / 4) << 5 | blue / 4);
}

}  // namespace

// Works in place, so a second call over the same pixels divides them by 4 again.
void DarkenPixels(DrawPort* port, const Rect& r) {
    if (!port || !port->pixels || !port->image || port->image->depth != 16) return;
    const Rect whole{0, 0, i16(port->image->width), i16(port->image->height)};
    Rect inside;
    if (!IntersectRect(&r, &whole, &inside)) return;
    const u8 greenBits = port->image->channelBits[1] == 6 ? 6 : 5;
    for (i32 y = inside.top; y < inside.bottom; ++y) {
        auto* row = reinterpret_cast<u16*>(port->pixels + i64(port->rowBytes) * y);
        for (i32 x = inside.left; x < inside.right; ++x) row[x] = Darken(row[x], greenBits);
    }
}

TextBox::TextBox(const char* caption, u32 number, const Rect& anchor, i16 layer)
    : Sprite(layer), text(caption ? caption : ""), fontNumber(number) {
    // Wrapping reads text and fontNumber, so both must be set by now.
    PlaceBox(anchor);
}

TextBox::~TextBox() = default;

const char* TextBox::GetText() { return text.CStr(); }

Font* TextBox::GetFont() const { return gApplication ? gApplication->GetFont(fontNumber) : nullptr; }

u32 TextBox::Wrap(i16 width) {
    lineStarts.clear();
    const Font* font = GetFont();
    if (!font) return 0;
    const char* s = text.CStr();
    // A negative width reads as a very wide one: the whole text on one line.
    const u32 count = font->WrapText(s, u16(width), kAllWords);
    // The first call only counts; the second fills an array of exactly that size. The starts are
    // kept as 16-bit offsets, so they must stay below 65536.
    std::vector<const char*> starts(count);
    const u32 stored = count ? font->WrapText(s, u16(width), kAllWords, starts.data(), count) : 0;
    for (u32 i = 0; i < stored; ++i) lineStarts.push_back(u16(starts[i] - s));
    return stored;
}

i16 TextBox::WidestLine() const {
    const Font* font = GetFont();
    if (!font) return 0;
    const char* s = text.CStr();
    const u32 length = u32(std::strlen(s));
    i32 widest = 0;
    for (size_t i = 0; i < lineStarts.size(); ++i) {
        u32 from = lineStarts[i];
        const u32 to = i + 1 < lineStarts.size() ? lineStarts[i + 1] : length;
        while (from < to && s[from] == ' ') ++from;
        widest = std::max(widest, font->TextWidth(s + from, to - from));
    }
    return i16(widest);
}

i16 TextBox::LastLineWidth() const {
    const Font* font = GetFont();
    if (!font || lineStarts.empty()) return 0;
    return i16(font->TextWidth(text.CStr() + lineStarts.back(), kAllWords));
}

void TextBox::PlaceBox(const Rect& a) {
    // The roomier side wins, the right one on a tie. An anchor from 100 to 200 leaves 440 on the
    // right and gives a span from 210 to 630.
    const bool toTheRight = kScreenWidth - a.right >= a.left;
    Side side = toTheRight ? Side::kRightOf : Side::kLeftOf;
    int l, r;
    if (toTheRight) {
        l = a.right + kMargin;
        r = kScreenWidth - kMargin;
        if (r - l > kWidestBox) r = l + kWidestBox;
    } else {
        l = kMargin;
        r = a.left - kMargin;
        if (r - l > kWidestBox) l = r - kWidestBox;
    }
    if (r - l < kNarrowest) {
        // Too narrow beside the anchor: above or below it, where there is more room.
        if (kScreenHeight - a.bottom < a.top) {
            if (a.top > 120) side = Side::kAbove;
        } else if (a.bottom < 360) {
            side = Side::kBelow;
        }
        if (side == Side::kAbove || side == Side::kBelow) {
            l = a.left;
            r = a.right;
        }
    }
    const bool overOrUnder = side == Side::kAbove || side == Side::kBelow;
    if (overOrUnder) {
        l = std::max(l, kMargin);
        r = std::min(r, kScreenWidth - kMargin);
    }
    const int w0 = r - l;
    u32 lines = Wrap(i16(w0 - 24));
    // A short last line is avoided by wrapping narrower.
    if (lines > 1 && lines < 6 && w0 > 240 && LastLineWidth() < w0 / 3) lines = Wrap(i16(w0 - w0 / 4 - 24));
    if (lines > 1 && overOrUnder && r - l < 400) {
        const int middle = (l + r) / 2;
        // A centre from 210 to 430 keeps the 400 wide span between 10 and 630, inside the screen's
        // margins.
        if (middle >= 210 && middle <= 430) {
            l = middle - 200;
            r = middle + 200;
            lines = Wrap(376);
        }
    }
    const Font* font = GetFont();
    const int height = (font ? font->GetHeader().lineHeight : 0) * int(lines) + 12;
    // The box shrinks to its widest line. Beside the anchor, the edge next to it stays fixed and
    // the far edge moves in.
    const int width = WidestLine() + 24;
    int t, b;
    if (!overOrUnder) {
        t = (a.top + a.bottom - height) / 2;
        if (t < kMargin) {
            t = kMargin;
        } else if (t + height > kScreenHeight - kMargin) {
            t = kScreenHeight - kMargin - height;
        }
        b = t + height;
        if (side == Side::kLeftOf) {
            l = r - width;
        } else {
            r = l + width;
        }
    } else {
        l = (l + r - width) / 2;
        r = l + width;
        if (side == Side::kAbove) {
            t = a.top - height - kMargin;
            b = t + height;
        } else {
            b = a.bottom + height + kMargin;
            t = b - height;
        }
    }
    // A box above or below the anchor has not been fitted to the screen's height yet; this shift
    // may push it over the anchor.
    const int dx = ShiftOnto(l, r, kScreenWidth);
    const int dy = ShiftOnto(t, b, kScreenHeight);
    SetBounds(Rect{i16(l + dx), i16(t + dy), i16(r + dx), i16(b + dy)});
}

bool TextBox::Draw(DrawPort* port, const Rect* area) {
    const Rect box = *GetBounds();
    // The bottom left corner is not measured, so its size has to match the others for the frame to
    // close.
    const Rect inner{i16(box.left + PieceSize(kBoxTopLeft, false)), i16(box.top + PieceSize(kBoxTopLeft, true)),
                     i16(box.right - PieceSize(kBoxTopRight, false)),
                     i16(box.bottom - PieceSize(kBoxBottomRight, true))};
    DrawFrame(port, area, inner);
    SelectDisplayPalette(frameColour);
    Rect darkened = inner;
    if (!area || IntersectRect(&inner, area, &darkened)) DarkenPixels(port, darkened);
    if (Font* font = GetFont(); font && text.Length() > 0) {
        const Rect textRect{i16(box.left + kTextInsetX), i16(box.top + kTextInsetY), i16(box.right - kTextInsetX),
                            i16(box.bottom - kTextInsetY)};
        font->DrawTextInRect(0, port, &textRect, text.CStr(), kTextColour, kTextLevel, layoutCode, area, kAllWords);
    }
    // Slot 0 is selected again so that the box's palette does not carry over to later drawing.
    SelectDisplayPalette(0);
    return true;
}

void TextBox::DrawFrame(DrawPort* port, const Rect* area, const Rect& in) {
    const Rect box = *GetBounds();
    auto corner = [](TextBoxPiece piece, i16 left, i16 top) {
        return Rect{left, top, i16(left + PieceSize(piece, false)), i16(top + PieceSize(piece, true))};
    };
    const std::pair<TextBoxPiece, Rect> places[] = {
        {kBoxTopLeft, corner(kBoxTopLeft, box.left, box.top)},
        {kBoxTop, {in.left, box.top, in.right, in.top}},
        {kBoxTopRight, corner(kBoxTopRight, in.right, box.top)},
        {kBoxRight, {in.right, in.top, box.right, in.bottom}},
        {kBoxBottomRight, corner(kBoxBottomRight, in.right, in.bottom)},
        {kBoxBottom, {in.left, in.bottom, in.right, box.bottom}},
        {kBoxBottomLeft, corner(kBoxBottomLeft, box.left, in.bottom)},
        {kBoxLeft, {box.left, in.top, in.left, in.bottom}},
    };
    for (const auto& [piece, where] : places) {
        Image* image = TextBoxFrame[piece] ? TextBoxFrame[piece]->image : nullptr;
        if (!image) continue;
        Rect clip = where;
        if (area && !IntersectRect(&where, area, &clip)) continue;
        // A side is stretched over its rectangle: the whole piece maps onto it.
        const Rect source{0, 0, i16(image->width), i16(image->height)};
        const Point origin{0, 0};
        // The images are shared between boxes while frameColour belongs to one box, so the slot is
        // set anew before drawing.
        image->SetPaletteSlot(frameColour);
        image->DrawScaled(port, &where, &clip, &where, &source, &origin);
    }
}

void TextBox::LoadFrame() {
    for (u32 i = 0; i < kBoxPieceCount; ++i) {
        if (!TextBoxFrame[i]) TextBoxFrame[i] = new DrawableImage(FourCC("BMPC"), kFrameNames[i]);
    }
}

void TextBox::ReleaseFrame() {
    for (DrawableImage*& piece : TextBoxFrame) {
        delete piece;
        // The null lets LoadFrame load the piece again and makes drawing skip it until then.
        piece = nullptr;
    }
}
