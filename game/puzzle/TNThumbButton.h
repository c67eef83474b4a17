#pragma once
// A puzzle's thumbnail on a level page: the page's face, with the question mark over it
// while the puzzle is unsolved, or the puzzle's own small picture once it is solved.
#include "engine/drawables/ImageButton.h"

class DrawableImage;

class TNThumbButton : public ImageButton {
  public:
    // The face and the question mark are shared and stay their owner's; the picture
    // is the button's.
    TNThumbButton(u32 command, EventHandler* receiver, AnimatedImage* face, DrawableImage* picture,
                  AnimatedImage* questionMark);
    ~TNThumbButton() override;

    bool Draw(DrawPort* port, const Rect* area) override;

    u8 questionMarkShown = 1;
    DrawableImage* picture = nullptr;
    AnimatedImage* questionMark = nullptr;

  private:
    // The frame of the face: disabled 2, pressed 1, else 0, as every image button.
    u32 FaceFrame() const;
    void DrawCentred(Drawable* d, DrawPort* port, const Rect* area);
};
