#pragma once
// The base of every establishing scene: a click anywhere, or a key the screen base
// does not take, ends the scene by popping it with the result 0.
#include "game/framework/Screen.h"

class SkippableScreen : public Screen {
  public:
    bool KeyDown(u16 key, u32 modifiers) override;
    // Every point is the scene's, so every click reaches it.
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
};
