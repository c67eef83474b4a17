// The screen's dialogs: the bracket every modal dialog runs in, the quit and message
// dialogs, the error report of the printing paths and the status box.
#include <cstring>

#include "engine/core/String.h"
#include "engine/core/StringList.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Stage.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u32 kPictureType = FourCC("BMPC");
constexpr u32 kDialogId = 1;
constexpr u32 kDialogPaletteSlot = 95;
constexpr u8 kDialogCaptionColour = 97;
constexpr u16 kDialogClickSound = 8;
constexpr u16 kDialogLayer = 31999;
constexpr u16 kStatusBackdropLayer = 31997;
constexpr u16 kStatusItemsLayer = 31998;
constexpr u32 kQuitFont = 7;
constexpr u32 kMessageFont = 40;
// The No button's caption sits a little right of the centre.
constexpr i16 kNoCaptionShift = 7;

enum DialogString : u32 {
    kStringQuitHeading = 125,
    kStringPrintFailed = 148,
    kStringOk = 154,
    kStringYes = 156,
    kStringNo = 157,
    kStringQuitQuestion = 158,
    kStringNoPrinter = 167,
};

constexpr i16 kErrNoPrinter = -10900;

// Items whose text is set from outside: the zero-terminated setter of a Caption.
bool SetItemText(Drawable* item, const char* text) {
    // The cast gives null for a missing item as well as for one of another kind, so callers may
    // pass GetItem's result unchecked.
    auto* caption = dynamic_cast<Caption*>(item);
    if (!caption) return false;
    caption->SetText(text);
    return true;
}

void SetItemText(ItemList& list, u32 number, u32 slot, const char* text) {
    Drawable* item = list.GetItem(number);
    if (!item) return;
    item->SetPaletteSlot(slot);
    SetItemText(item, text);
}

}  // namespace

void Screen::BeginModal(u32 fontNumber) {
    App* app = TheApp();
    ++app->modalDepth;
    Suspend();
    if (app->timerQueue) app->timerQueue->Pause();
    // Has to follow Suspend, whose Pause takes the cursor away.
    SetAppCursor(NormalCursor);
    // Loaded before the dialog is built, since its captions draw with it; EndModal must get the
    // same number to remove it.
    if (fontNumber != 0) app->LoadFont(fontNumber);
}

// Call this after the dialog is deleted, because the font its captions draw with goes first.
void Screen::EndModal(u32 fontNumber) {
    App* app = TheApp();
    if (fontNumber != 0) app->RemoveFont(fontNumber);
    Resume();
    // With two dialogs open, the inner one's end brings the depth from 2 to 1 and the clock stays
    // stopped; the outer one's end reaches 0 and starts it.
    if (app->modalDepth > 0) --app->modalDepth;
    // The queue's pause does not nest: a dialog opened from inside another would
    // otherwise start the clock under the outer one.
    if (app->modalDepth == 0 && app->timerQueue) app->timerQueue->Resume();
}

// Must run before RunDialog. The item list is given the stage separately from the dialog.
void Screen::PrepareDialog(Dialog& dialog) {
    dialog.stage = stage;
    if (ItemList* items = dialog.GetItemList()) items->SetStage(stage);
    dialog.SetPaletteSlot(kDialogPaletteSlot);
}

// Returns only once DoModal has an answer. Without a stage the dialog still runs, but gets no
// sprite.
u32 Screen::RunDialog(Dialog& dialog) {
    DrawableSprite* sprite = nullptr;
    if (stage) {
        sprite = new DrawableSprite(&dialog, false, nullptr, kDialogLayer, true);
        stage->AddDrawable(sprite, 1);
    }
    const u32 answer = dialog.DoModal();
    // The sprite refers to the dialog, which the callers here delete next, so it has to leave the
    // stage first.
    if (sprite) stage->RemoveDrawable(sprite, 1);
    return answer;
}

// Sets the click sound only, and only on a button.
void Screen::SetDialogItemLook(Dialog& dialog, u32 itemNumber) {
    if (auto* button = dynamic_cast<ButtonBase*>(dialog.GetItem(itemNumber))) {
        button->SetSounds(InterfaceSounds, 0, 0, kDialogClickSound);
    }
}

void Screen::SetDialogItemText(Dialog& dialog, u32 itemNumber, u32 stringIndex) {
    if (Drawable* item = dialog.GetItem(itemNumber)) SetItemText(item, AppString(stringIndex).CStr());
}

void Screen::SetDialogButtonText(Dialog& dialog, u32 itemNumber, u32 stringIndex) {
    auto* button = dynamic_cast<ImageButton*>(dialog.GetItem(itemNumber));
    if (!button) return;
    button->captionText = AppString(stringIndex);
    button->captionPaletteSlot = kTextPaletteSlot;
    button->captionColour = kDialogCaptionColour;
}

// Items 1 and 2 are the Yes and No buttons, 3 is the heading and 4 the question. No font is loaded
// here; ShowQuitDialog does that through BeginModal.
AlphaDialog* Screen::BuildQuitDialog() {
    auto* dialog = new AlphaDialog("TS_Quit.txt", kDialogId, kPictureType, "TS_Quit_BG.bmc");
    PrepareDialog(*dialog);
    SetDialogItemLook(*dialog, 1);
    SetDialogItemLook(*dialog, 2);
    SetDialogButtonText(*dialog, 1, kStringYes);
    SetDialogButtonText(*dialog, 2, kStringNo);
    SetDialogItemText(*dialog, 3, kStringQuitHeading);
    SetDialogItemText(*dialog, 4, kStringQuitQuestion);
    // Added to the offset the item already has, so it must be applied once for each dialog built.
    if (auto* no = dynamic_cast<ImageButton*>(dialog->GetItem(2))) no->captionOffset.x += kNoCaptionShift;
    return dialog;
}

bool Screen::ShowQuitDialog() {
    BeginModal(kQuitFont);
    AlphaDialog* dialog = BuildQuitDialog();
    const u32 answer = RunDialog(*dialog);
    delete dialog;
    EndModal(kQuitFont);
    // The main loop stops after this pass and the shut-down runs; no screen changes.
    if (answer == kDialogAcceptEvent) TheApp()->running = 0;
    return answer != kDialogCancelEvent;
}

void Screen::ShowMessageDialog(const char* title, const char* message) {
    BeginModal(kMessageFont);
    auto* dialog = new AlphaDialog("TS_Misc.txt", kDialogId, kPictureType, "TS_Misc_BG.bmc");
    PrepareDialog(*dialog);
    // SetItemText hands the pointer on unchecked, so a null becomes an empty text here.
    SetItemText(dialog->GetItem(4), message ? message : "");
    SetItemText(dialog->GetItem(3), title ? title : "");
    SetDialogItemLook(*dialog, 1);
    SetDialogButtonText(*dialog, 1, kStringOk);
    RunDialog(*dialog);
    delete dialog;
    EndModal(kMessageFont);
}

// Zero means there is nothing to report. -10900 picks the no-printer text, and any other nonzero
// code the general printing failure.
void Screen::ReportError(i16 code) {
    if (code == 0) return;
    const String text = AppString(code == kErrNoPrinter ? kStringNoPrinter : kStringPrintFailed);
    ShowMessageDialog("", text.CStr());
}

// HideStatus comes first and the font is loaded only after the stage check, so each load is
// matched by the sprites that later tell HideStatus to remove it.
void Screen::ShowStatus(const char* title, const char* message) {
    HideStatus();
    if (!stage) return;
    TheApp()->LoadFont(kMessageFont);
    auto* backdrop = new DrawableSprite(kPictureType, "TS_Status_BG.bmc", nullptr, kStatusBackdropLayer, false);
    stage->AddDrawable(backdrop, 1);
    statusBackdrop = backdrop;
    auto* items = new ItemList("TS_Status.txt", nullptr, false);
    auto* itemSprite = new DrawableSprite(items, true, nullptr, kStatusItemsLayer, false);
    stage->AddDrawable(itemSprite, 1);
    statusItems = itemSprite;
    SetItemText(*items, 4, kTextPaletteSlot, message ? message : "");
    SetItemText(*items, 3, kTextPaletteSlot, title ? title : "");
    // Refreshed only when the texts are in, so the box does not first appear without them.
    stage->Refresh(1);
}

// May be called with no box up: null pointers skip both the font and the sprites.
void Screen::HideStatus() {
    // Only the box's own font goes: a font 40 of a dialog still open would otherwise be
    // deleted under the captions that draw with it.
    if (statusBackdrop || statusItems) TheApp()->RemoveFont(kMessageFont);
    for (Sprite** sprite : {&statusBackdrop, &statusItems}) {
        // Leave deletes the stage and sets it to null; after that the pointers are only cleared.
        if (*sprite && stage) stage->RemoveDrawable(*sprite, 1);
        *sprite = nullptr;
    }
}
