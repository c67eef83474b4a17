#pragma once
// A story's thumbnail on the sentence screen: the level's face with the story's title,
// and either the story's picture (once it is done) or the shared question mark.
#include "engine/drawables/ImageButton.h"

class DrawableImage;

class ABThumbButton : public ImageButton {
  public:
    static constexpr u32 kFirstCommand = 711;
    // The picture or the question mark stands centred in this much of the face's top;
    // the title goes below it.
    static constexpr i16 kPictureHeight = 115;

    // The face and the question mark stay the screen's; the picture becomes the
    // button's.
    ABThumbButton(u32 slot, EventHandler* receiver, AnimatedImage* face, const char* title, Font* font,
                  DrawableImage* picture, AnimatedImage* questionMark);
    ~ABThumbButton() override;

    // A closed story shows only its face: no question mark and no title.
    bool Draw(DrawPort* port, const Rect* area) override;

    u8 questionMarkShown = 1;
    DrawableImage* picture = nullptr;
    AnimatedImage* questionMark = nullptr;

  private:
    void DrawInPictureArea(Drawable* d, DrawPort* port, const Rect* area);
    void DrawTitle(DrawPort* port, const Rect* area);
};
