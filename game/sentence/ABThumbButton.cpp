#include "game/sentence/ABThumbButton.h"

#include "engine/drawables/DrawableImage.h"

namespace {

constexpr u8 kTitleColour = 14;

}  // namespace

ABThumbButton::ABThumbButton(u32 slot, EventHandler* receiver, AnimatedImage* face, const char* title, Font* font,
                             DrawableImage* picture, AnimatedImage* questionMark)
    : ImageButton(kFirstCommand + slot, receiver, 0, face, title, font, false),
      picture(picture),
      questionMark(questionMark) {
    captionColour = kTitleColour;
}

ABThumbButton::~ABThumbButton() { delete picture; }
