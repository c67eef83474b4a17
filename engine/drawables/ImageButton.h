#pragma once
// The button nearly every screen uses: its face is an animation whose frames are the
// normal (0), pressed (1) and disabled (2) looks, optionally with a one-line caption
// centred on it. A state whose frame the face lacks draws nothing and is not hit.
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/drawables/ButtonBase.h"

class AnimatedImage;
class Font;

class ImageButton : public ButtonBase {
  public:
    // The bounds and palette slot are the face's. The face is deleted with the button
    // when ownsFace is set.
    ImageButton(u32 itemNumber, EventHandler* receiver, u16 hotKey, AnimatedImage* face, bool ownsFace);
    ImageButton(u32 itemNumber, EventHandler* receiver, u16 hotKey, AnimatedImage* face, const char* text, Font* font,
                bool ownsFace);
    // The face loaded from an animation resource, owned.
    ImageButton(u32 itemNumber, EventHandler* receiver, u16 hotKey, u32 type, const char* name);
    ImageButton(u32 itemNumber, EventHandler* receiver, u16 hotKey, u32 type, const char* name, const char* text,
                Font* font);
    ~ImageButton() override;

    // Ignored: the bounds are the face's; MoveTo and MoveBy move them.
    void SetBounds(const Rect& r) override;
    // The face's pixel of the state's frame, inside the bounds.
    bool HitTest(const Point* p) override;
    // The caption's slot follows until the owner gives it one of its own.
    void SetPaletteSlot(u32 slot) override;
    bool Draw(DrawPort* port, const Rect* area) override;
    // Shown and on a pixel of the face: a press on a transparent part goes to the next
    // handler under the point.
    bool Contains(Point* p) override;
    void SetBlitter(Blitter* blitter) override;

    // The caption box: one line of the font, its baseline near the face's middle, in
    // colour 0 until the owner sets another.
    void LayoutCaption();

    u8 hasCaption = 0;
    Font* captionFont = nullptr;  // not owned
    String captionText;
    AnimatedImage* face = nullptr;
    u8 ownsFace = 0;
    Point captionOffset{0, 0};
    i16 captionHeight = 0;
    u8 captionColour = 0;
    u32 captionPaletteSlot = 0;

  protected:
    // Disabled 2, else pressed 1, else 0.
    u32 FaceFrame() const;
    // The face in the state's frame at the button's place, in its palette slot, for
    // kinds that draw more over it.
    bool DrawFace(DrawPort* port, const Rect* area);

  private:
    void TakeFace(AnimatedImage* face, bool owned);
    void TakeCaption(const char* text, Font* font);
    // The frame of the state, at the button's place and in its palette slot.
    void SyncFace();
};
