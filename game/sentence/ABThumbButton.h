#pragma once
// A story's thumbnail on the sentence screen: the level's face with the story's title,
// and either the story's picture (once it is done) or the shared question mark.
#include "engine/drawables/ImageButton.h"

class DrawableImage;

class ABThumbButton : public ImageButton {
  public:
    static constexpr u32 kFirstCommand = 711;

    // The face and the question mark stay the screen's; the picture becomes the
    // button's.
    ABThumbButton(u32 slot, EventHandler* receiver, AnimatedImage* face, const char* title, Font* font,
                  DrawableImage* picture, AnimatedImage* questionMark);
    ~ABThumbButton() override;

    u8 questionMarkShown = 1;
    DrawableImage* picture = nullptr;
    AnimatedImage* questionMark = nullptr;
};
