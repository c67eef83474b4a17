#pragma once
// An 8-bit picture that the recipes draw on with the engine's own primitives and
// fonts: shapes, glows, labels and simple figures. Index 0 is the hidden colour; the
// canvas refuses the indices reserved in every palette (1 to 3 and 254), so no
// picture can show a shade or the palette mark as a colour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/display/DrawPort.h"
#include "tools/data/lib/DataPalette.h"
#include "tools/lib/IndexImage.h"
#include "tools/lib/RgbPng.h"

class Font;
class OffscreenBitmap;

// A face drawn by Figure: an oval head in a box, two eyes and a mouth.
struct FigureSpec {
    Rect head;
    u8 skin = 0;
    u8 ink = 0;
    u8 mouthOpen = 0;  // 0 closed to 5 wide open
    bool eyesOpen = true;
};

class Canvas {
  public:
    Canvas(u32 width, u32 height);
    ~Canvas();
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas&) = delete;

    u32 Width() const { return image_.width; }
    u32 Height() const { return image_.height; }
    Rect Bounds() const { return {0, 0, i16(image_.width), i16(image_.height)}; }

    void Fill(const Rect& r, u8 colour);
    void Frame(const Rect& r, u8 colour);
    void Line(Point a, Point b, u8 colour);
    void Oval(const Rect& r, u8 colour);
    void Polygon(const std::vector<Point>& points, u8 colour);
    // One pixel, for pictures made pixel by pixel from a model's own image.
    void Plot(u32 x, u32 y, u8 colour);
    u8 At(u32 x, u32 y) const { return image_.pixels[size_t(y) * image_.width + x]; }
    // Makes pixels hidden again (index 0).
    void Clear(const Rect& r);
    // An oval shadow for 4-bit frames, where values 1 (light) and 2 (deep) darken
    // what lies beneath instead of naming colours.
    void Shadow(const Rect& r, bool deep);
    // Nested outlines around r from the outside in, one colour a ring, so a ramp of
    // colours fades from `colours[0]` outside to the last inside.
    void Glow(const Rect& r, const std::vector<u8>& colours);
    // The text centred (justify 1), flush left (0) or right (2) in r, in a solid font.
    void Label(Font& font, const std::string& text, const Rect& r, u8 colour, u8 justify = 1);
    // The same in any font, for previews: a smooth font's edge pixels land as its shade
    // codes 1 to 3, which a picture of the set must not hold.
    void PreviewText(Font& font, const std::string& text, const Rect& r, u8 colour, u8 justify = 1);
    void Figure(const FigureSpec& figure);
    // A horizontal run of colours across r (for skies and backdrops).
    void Gradient(const Rect& r, const std::vector<u8>& colours);

    // The picture turned a quarter clockwise: its top becomes its right side.
    Canvas RotatedClockwise() const;

    const IndexImage& Image() const { return image_; }
    // The picture in the palette's colours; hidden pixels show as `hidden`.
    RgbPicture Preview(const DataPalette& palette, Rgb hidden = {255, 0, 255}) const;

  private:
    u8 Checked(u8 colour) const;
    void MakePort();

    IndexImage image_;
    std::unique_ptr<OffscreenBitmap> target_;
    DrawPort port_;
};
