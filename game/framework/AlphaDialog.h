#pragma once
// Every modal dialog of the program: the engine's dialog drawn as the shared backdrop
// and a picture of its own under its items, with Return working as its first button
// (item 1, hot key 3) and Escape as its second (item 2). Nothing is saved under it:
// it is a member of the screen's stage while it runs, and the stage repaints what it
// covered once it ends.
#include "engine/drawables/Dialog.h"

class DrawableImage;

constexpr u32 kBackdropType = FourCC("BMPC");
constexpr const char* kBackdropName = "UI_Alpha_BG.bmc";
constexpr u16 kAcceptHotKey = 3;
constexpr u16 kCancelHotKey = 27;
constexpr u16 kReturnKey = 13;

class AlphaDialog : public Dialog {
  public:
    AlphaDialog(const char* itmName, u32 dialogId, u32 pictureType, const char* pictureName);
    ~AlphaDialog() override;

    // Shows, then draws the stage at once when the dialog has one.
    void Show(bool force) override;
    // Return presses the first button through the dialog's own dispatcher; no key is
    // taken here.
    bool KeyDown(u16 key, u32 modifiers) override;
    // The backdrop, then the picture.
    void DrawFrame(DrawPort* port, const Rect* clip) override;
    void SaveUnder() override {}
    void RestoreUnder() override {}

    DrawableImage* picture = nullptr;   // owned
    DrawableImage* backdrop = nullptr;  // owned

  private:
    void GiveHotKey(u32 number, u16 key);
};
