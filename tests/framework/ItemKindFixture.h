#pragma once
// The world of the program's item kinds without the program: the drawables' headless
// fixture with the layout font as font 7, a second font of ascent 10 as font 8, the
// program's kinds registered, and the pictures they load made as small resources.
#include <memory>
#include <string>

#include "engine/drawables/ItemList.h"
#include "tests/drawables/DialogFixtures.h"

constexpr u32 kTallFont = 8;
// Picture colours: the check box's frames start at kFaceColour (10), the knob's at 40,
// the bar is 30 and the difficulty picture 50.
constexpr u8 kKnobColour = 40;
constexpr u8 kBarColour = 30;
constexpr u8 kLevelColour = 50;

class ItemKindsTest : public FontItemTest {
  protected:
    ItemKindsTest();
    ~ItemKindsTest() override;

    // An animation of that many frames, each w x h of colour first + frame, placed at
    // (0, 0).
    void AddAnimation(const std::string& name, u32 frames, u32 w, u32 h, u8 first);
    // A run-length bitmap of w x h of one colour stored at (left, top); its top-left
    // pixel is hidden.
    void AddPicture(const std::string& name, u32 w, u32 h, u8 colour, i16 left, i16 top);
    // An item list over the records (the list rectangle is {0,0,0,0}).
    ItemList& Build(const std::string& records);

    // The 8-bit pixel the drawable shows at (x, y) when drawn alone; 0 for nothing.
    int PixelOf(Drawable& d, i16 x, i16 y);

    Font* tall = nullptr;  // the application's, removed with the test

  private:
    std::string text_;
    std::unique_ptr<ItemList> list_;
};
