#pragma once
// The caption box of voice lines and help: a framed, darkened panel with the caption
// text, placed beside, above or below an anchor rectangle so that it stays on the
// screen. The frame's eight pieces are shared by every box, loaded once at start-up.
#include <vector>

#include "engine/core/String.h"
#include "engine/drawables/Sprite.h"

class DrawableImage;
class Font;

// The frame pieces in their loading order.
enum TextBoxPiece : u32 {
    kBoxTopLeft,
    kBoxTop,
    kBoxTopRight,
    kBoxRight,
    kBoxBottomRight,
    kBoxBottom,
    kBoxBottomLeft,
    kBoxLeft,
    kBoxPieceCount,
};

extern DrawableImage* TextBoxFrame[kBoxPieceCount];

constexpr u32 kVoiceCaptionFont = 5;
constexpr u32 kItemHelpFont = 6;

class TextBox : public Sprite {
  public:
    // A font that is not loaded gives a box of an empty text.
    TextBox(const char* text, u32 fontNumber, const Rect& anchor, i16 layer);
    ~TextBox() override;

    bool Draw(DrawPort* port, const Rect* area) override;
    virtual const char* GetText();

    static void LoadFrame();
    static void ReleaseFrame();

    String text;
    u32 fontNumber;
    u8 layoutCode = 0;
    u32 frameColour = 0;  // palette slot of the frame and the text
    // Where each laid-out line starts in the text; as many as the text needs.
    std::vector<u16> lineStarts;

  private:
    Font* GetFont() const;
    // The line count of the text wrapped at width; the line starts kept.
    u32 Wrap(i16 width);
    // Each line from its first non-blank character up to the next line's start.
    i16 WidestLine() const;
    i16 LastLineWidth() const;
    void PlaceBox(const Rect& anchor);
    void DrawFrame(DrawPort* port, const Rect* area, const Rect& inner);
};

// Every channel of the 16-bit pixels inside the rectangle divided by 4.
void DarkenPixels(DrawPort* port, const Rect& r);
