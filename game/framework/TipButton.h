#pragma once
// An image button with a rollover tip of its own: the tip opens while the pointer is
// over the button's face and closes when the pointer leaves it or the button is
// hidden. The tip lives on the button's stage and goes with the button.
#include "engine/drawables/ImageButton.h"

class Image;
class RolloverTip;

// The layer of every tip a button owns, and the palette slot of its text.
constexpr u16 kTipLayer = 31997;
constexpr u32 kTipPaletteSlot = 99;

class TipButton : public ImageButton {
  public:
    // Over a face that stays the caller's; the tip is kept above the screen's bottom
    // edge by the height of its caps.
    TipButton(u32 itemNumber, EventHandler* receiver, u16 hotKey, AnimatedImage* face, const char* text, Font* font,
              u8 side, Image* leftCap, Image* middleTile, Image* rightCap);
    // Over a face loaded from an animation resource, owned.
    TipButton(u32 itemNumber, EventHandler* receiver, u16 hotKey, u32 faceType, const char* faceName, const char* text,
              Font* font, u8 side, Image* leftCap, Image* middleTile, Image* rightCap);
    // The tip leaves the stage (its area redrawn) and is deleted before the face.
    ~TipButton() override;

    // Every pointer move, wherever it is.
    void MouseMove(Point* p) override;
    // The tip moves from the old stage to the new one.
    void SetStage(Stage* stage) override;

    // Opens the tip when the pointer comes onto the face of the shown button, closes
    // it when the pointer leaves the face or the button is hidden.
    virtual void TrackMouse(Point* p);

    // The point the tip is placed against, from the bounds and the side.
    void TipAnchor(Point* out);

    u8 side;
    RolloverTip* tip = nullptr;  // owned
    u8 tipShown = 0;

  private:
    void SetUpTip(const char* text, Font* font, Image* leftCap, Image* middleTile, Image* rightCap, bool keepOnScreen);
};
