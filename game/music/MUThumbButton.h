#pragma once
// A song slot's button on the Index page: the face of its level, with a question mark
// over it while the slot is not solved (none while it cannot be chosen) or the solved
// picture once it is. The face and both overlays are shared and stay the screen's.
#include "engine/drawables/ImageButton.h"

class DrawableImage;

class MUThumbButton : public ImageButton {
  public:
    MUThumbButton(u32 itemNumber, EventHandler* receiver, AnimatedImage* face, AnimatedImage* questionMark,
                  DrawableImage* solvedPicture);

    bool Draw(DrawPort* port, const Rect* area) override;

    // The slot's turn has come: enabled by the layout. Enable and Disable are counted,
    // so only a change of this state calls them.
    void SetPlayable(bool playable);
    bool IsPlayable() const { return playable_; }

    u8 unsolved = 1;
    AnimatedImage* overlayMark = nullptr;
    DrawableImage* overlaySolved = nullptr;

  private:
    // The overlay centred on the button, a little right and down.
    void DrawOverlay(Drawable* overlay, DrawPort* port, const Rect* area);

    bool playable_ = true;
};
