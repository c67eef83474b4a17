/*
 * Draws a modal dialog over the shared backdrop and routes its keys. The constructor gives items 1
 * and 2 their hot keys, and KeyDown turns Return into the first of them.
 */
#include "game/framework/AlphaDialog.h"

#include "engine/core/EventDispatcher.h"
#include "engine/drawables/ButtonBase.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Stage.h"

AlphaDialog::AlphaDialog(const char* itmName, u32 dialogId, u32 pictureType, const char* pictureName)
    : Dialog(itmName, dialogId),
      picture(new DrawableImage(pictureType, pictureName)),
      backdrop(new DrawableImage(kBackdropType, kBackdropName)) {
    keysOff = 0;
    GiveHotKey(1, kAcceptHotKey);
    GiveHotKey(2, kCancelHotKey);
}

AlphaDialog::~AlphaDialog() {
    delete picture;
    delete backdrop;
}

void AlphaDialog::GiveHotKey(u32 number, u16 key) {
    // A number whose item is not a button is passed over without a hot key.
    if (auto* button = dynamic_cast<ButtonBase*>(GetItem(number))) button->SetHotKey(key);
}

void AlphaDialog::Show(bool force) {
    Dialog::Show(force);
    if (stage) stage->Refresh(1);
}

bool AlphaDialog::KeyDown(u16 key, u32 modifiers) {
    // The code sent on differs from Return, so it cannot set off this branch again.
    if (key == kReturnKey && dispatcher_) dispatcher_->KeyDown(kAcceptHotKey, modifiers);
    return false;
}

void AlphaDialog::DrawFrame(DrawPort* port, const Rect* clip) {
    backdrop->DrawClipped(port, clip, false);
    picture->DrawClipped(port, clip, false);
}
