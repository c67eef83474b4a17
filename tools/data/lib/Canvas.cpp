/*
 * Draws on an 8-bit index picture by pointing an OffscreenBitmap and a DrawPort at its pixels, so
 * the engine's primitives write straight into image_. Constructors must fill image_ before
 * MakePort runs, and its buffer must not move afterwards, or both would point at freed memory.
 * Colours given by callers go through Checked before they are drawn. Figures, glows and gradients
 * are built from the simpler shapes here.
 */
#include "tools/data/lib/Canvas.h"

#include <algorithm>

#include "engine/display/OffscreenBitmap.h"
#include "engine/display/Polygon.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/Font.h"
#include "tools/data/lib/DataError.h"

Canvas::Canvas(u32 width, u32 height) : image_(width, height, 0) { MakePort(); }

// The port is made afresh because the other canvas's port points into that canvas's own pixels.
Canvas::Canvas(const Canvas& other) : image_(other.image_) { MakePort(); }

// Defined here, where OffscreenBitmap is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Canvas::~Canvas() = default;

void Canvas::MakePort() {
    // Rect sides are i16, so a width of 40000 would turn negative in Bounds.
    if (image_.width > 32767 || image_.height > 32767) throw DataError("a canvas side over 32767 pixels");
    const PixelBuffer pixels{image_.pixels.data(), image_.width, image_.height, 1, i32(image_.width)};
    target_ = std::make_unique<OffscreenBitmap>(&pixels, 0);
    target_->SetFormat(8, false);
    port_ = DrawPort{target_.get(), image_.pixels.data(), i32(image_.width)};
}

// Returns the colour so that it can wrap an argument in place, and throws before the primitive has
// touched a pixel.
u8 Canvas::Checked(u8 colour) const {
    if (colour == 0 || !IsDrawableIndex(colour)) {
        throw DataError("drawing with colour " + std::to_string(colour) + ", which every palette keeps for itself");
    }
    return colour;
}

void Canvas::Fill(const Rect& r, u8 colour) { FillImageRect(&port_, &r, Checked(colour), nullptr); }

void Canvas::Frame(const Rect& r, u8 colour) { FrameImageRect(&port_, &r, Checked(colour), nullptr); }

void Canvas::Line(Point a, Point b, u8 colour) { DrawImageLine(&port_, a, b, Checked(colour), nullptr); }

void Canvas::Oval(const Rect& r, u8 colour) { DrawImageOval(&port_, &r, Checked(colour), nullptr); }

// Skips Checked on purpose, since it would refuse the values 1 and 2.
void Canvas::Shadow(const Rect& r, bool deep) { DrawImageOval(&port_, &r, deep ? 2 : 1, nullptr); }

void Canvas::Polygon(const std::vector<Point>& points, u8 colour) {
    FillImagePolygonColor(&port_, points.data(), u16(points.size()), Checked(colour), nullptr);
}

void Canvas::Plot(u32 x, u32 y, u8 colour) {
    // Points outside the picture are ignored, and their colour is then not checked either.
    if (x < image_.width && y < image_.height) image_.At(x, y) = Checked(colour);
}

void Canvas::Clear(const Rect& r) {
    Rect c;
    const Rect all = Bounds();
    // The fill below writes to the pixels directly, so r must be clipped first. On a canvas 10
    // wide, a rect from 8 to 15 becomes 8 to 10 and clears two pixels a row.
    if (!IntersectRect(&r, &all, &c)) return;
    for (i16 y = c.top; y < c.bottom; ++y) std::fill_n(&image_.At(u32(c.left), u32(y)), c.right - c.left, u8(0));
}

Canvas Canvas::RotatedClockwise() const {
    Canvas turned(image_.height, image_.width);
    for (u32 y = 0; y < image_.height; ++y) {
        // In a picture 2 wide and 3 high, the top left pixel (0, 0) goes to (2, 0), the top right.
        // Copying directly also keeps hidden and shade pixels, which Checked would refuse.
        for (u32 x = 0; x < image_.width; ++x) turned.image_.At(image_.height - 1 - y, x) = image_.At(x, y);
    }
    return turned;
}

void Canvas::Glow(const Rect& r, const std::vector<u8>& colours) {
    Rect ring = r;
    for (u8 colour : colours) {
        // Stops once the ring is under 2 pixels either way, leaving later colours unused: a 5 by 5
        // box takes rings of 5 and 3, then ends at 1.
        if (ring.right - ring.left < 2 || ring.bottom - ring.top < 2) break;
        Frame(ring, colour);
        ring = {i16(ring.left + 1), i16(ring.top + 1), i16(ring.right - 1), i16(ring.bottom - 1)};
    }
}

namespace {

// A smooth font's edge codes 1 to 3 land in 8-bit pictures as those very indices (the
// shades), so labels take solid fonts only.
void RequireSolidGlyphs(const Font& font, const std::string& text) {
    for (char c : text) {
        const FontGlyph* glyph = nullptr;
        // The cast keeps characters above 127 from becoming negative codes. Characters without a
        // glyph or pixels have nothing to test.
        if (font.GetGlyph(u8(c), &glyph) != 0 || !glyph || !glyph->pixels) continue;
        const u8* end = glyph->pixels + size_t(glyph->width) * glyph->height;
        if (std::any_of(glyph->pixels, end, [](u8 p) { return p != 0 && p != 255; })) {
            throw DataError("a label in a smooth font (make it with vintrel-font --solid)");
        }
    }
}

}  // namespace

void Canvas::Label(Font& font, const std::string& text, const Rect& r, u8 colour, u8 justify) {
    RequireSolidGlyphs(font, text);
    const FontHeader& h = font.GetHeader();
    const i16 height = h.lineHeight;
    // At least one line is counted, so an empty text still gets a box one line high.
    const u32 lines = std::max<u32>(1, font.WrapText(text.c_str(), u16(r.right - r.left), 1000));
    // With r from 10 to 50 and two lines of 12, top is 10 + (40 - 24) / 2 = 18 and the box ends at
    // 42. Text taller than r sticks out evenly above and below.
    const i16 top = i16(r.top + (r.bottom - r.top - i16(lines) * height) / 2);
    const Rect box{r.left, top, r.right, i16(top + i16(lines) * height)};
    font.DrawTextInRect(0, &port_, &box, text.c_str(), Checked(colour), 32, justify, &r, 1000);
}

void Canvas::PreviewText(Font& font, const std::string& text, const Rect& r, u8 colour, u8 justify) {
    // Passes r itself as the text box, without the vertical centring that Label works out.
    font.DrawTextInRect(0, &port_, &r, text.c_str(), Checked(colour), 32, justify, &r, 1000);
}

void Canvas::Figure(const FigureSpec& f) {
    const Rect& h = f.head;
    const i16 w = i16(h.right - h.left), ht = i16(h.bottom - h.top);
    Oval(h, f.skin);
    // All features scale with the head. One 40 wide and 50 high at the origin has eyes 5 wide at
    // height 20, centred on 12 and 28. The minimum of 2 keeps them visible on small heads.
    const i16 eyeY = i16(h.top + ht * 2 / 5), eyeW = i16(std::max(2, w / 8));
    for (i16 cx : {i16(h.left + w * 3 / 10), i16(h.left + w * 7 / 10)}) {
        const Rect eye{i16(cx - eyeW / 2), i16(eyeY - eyeW / 2), i16(cx + eyeW / 2 + 1), i16(eyeY + eyeW / 2 + 1)};
        if (f.eyesOpen) {
            Oval(eye, f.ink);
        } else {
            Line({eye.left, eyeY}, {eye.right, eyeY}, f.ink);
        }
    }
    const i16 mouthY = i16(h.top + ht * 7 / 10), mouthW = i16(w * 2 / 5);
    const i16 left = i16(h.left + (w - mouthW) / 2);
    if (f.mouthOpen == 0) {
        Line({left, mouthY}, {i16(left + mouthW), mouthY}, f.ink);
    } else {
        // On that head, mouthOpen 5 gives 50 * 5 / 12 = 20. Zero has its own branch because the
        // minimum of 2 would open the mouth.
        const i16 open = i16(std::max(2, ht * f.mouthOpen / 12));
        Oval({left, i16(mouthY - open / 2), i16(left + mouthW), i16(mouthY + open / 2 + 1)}, f.ink);
    }
}

void Canvas::Gradient(const Rect& r, const std::vector<u8>& colours) {
    if (colours.empty()) return;
    const i32 height = r.bottom - r.top;
    for (i32 y = 0; y < height; ++y) {
        // Rows are shared out evenly from top to bottom: 10 rows and 3 colours give bands of 4, 3
        // and 3. As y stays below height, band stays inside colours.
        const size_t band = size_t(y) * colours.size() / size_t(std::max(1, height));
        Fill({r.left, i16(r.top + y), r.right, i16(r.top + y + 1)}, colours[band]);
    }
}

RgbPicture Canvas::Preview(const DataPalette& palette, Rgb hidden) const {
    RgbPicture picture{image_.width, image_.height, {}};
    picture.rgb.reserve(image_.pixels.size() * 3);
    for (u8 index : image_.pixels) {
        // Index 0 is never looked up in the palette.
        const Rgb c = index ? palette.At(index) : hidden;
        picture.rgb.insert(picture.rgb.end(), {c.r, c.g, c.b});
    }
    return picture;
}
