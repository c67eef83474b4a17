/*
 * Finds the modal dialog that now takes input by walking the stage's members, and reads the text
 * of its items according to their type.
 */
#include "tests/support/RunningDialog.h"

#include "engine/core/String.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"

Dialog* RunningDialog(Stage* stage, EventDispatcher* dispatcher) {
    if (!stage) return nullptr;
    // The walk runs backward from the last member and stops at the head, so the topmost dialog
    // with this dispatcher is met first.
    for (auto* n = stage->members.Last(); n != stage->members.Head(); n = n->prev) {
        auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
        auto* dialog = sprite ? dynamic_cast<Dialog*>(sprite->content) : nullptr;
        if (dialog && dialog->GetDispatcher() == dispatcher) return dialog;
    }
    return nullptr;
}

std::string DialogItemText(Dialog* dialog, u32 number) {
    Drawable* item = dialog ? dialog->GetItem(number) : nullptr;
    if (auto* caption = dynamic_cast<Caption*>(item)) {
        String text;
        caption->GetText(text);
        return text.CStr();
    }
    if (auto* button = dynamic_cast<ImageButton*>(item)) return button->captionText.CStr();
    return "<no item>";
}
