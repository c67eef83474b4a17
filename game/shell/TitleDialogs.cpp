// The title's dialogs, run over the title's stage.
#include "engine/core/Event.h"
#include "engine/core/StringList.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/shell/NewPlayerDialog.h"
#include "game/shell/TitleScreen.h"

namespace {

constexpr u32 kNewPlayerFont = 17;
constexpr u32 kNameTitleString = 120;
constexpr u32 kNamePromptString = 155;
constexpr u32 kCreateString = 177;
constexpr u32 kCancelString = 153;
constexpr u32 kFieldSlot = 99;
constexpr u8 kFieldText = 97;
constexpr u8 kFieldBackground = 247;
constexpr u8 kFieldSelection = 97;

}  // namespace

bool TitleScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    if (event->type == kNameRefusedEvent) {
        ShowRefusedName(*event);
        return true;
    }
    return false;
}

void TitleScreen::ShowRefusedName(const Event& event) {
    String message = AppString(u32(event.data));
    message.ReplaceParam(reinterpret_cast<const char*>(event.param), '0');
    ShowMessageDialog(AppString(kNameTitleString).CStr(), message.CStr());
    if (stage) stage->Refresh(1);
}

void TitleScreen::OpenNewPlayerDialog() {
    BeginModal(kNewPlayerFont);
    auto* dialog = new NewPlayerDialog(this);
    dialog->SetUp();
    PrepareDialog(*dialog);
    SetDialogItemLook(*dialog, 1);
    SetDialogItemLook(*dialog, 2);
    SetDialogButtonText(*dialog, 1, kCreateString);
    SetDialogButtonText(*dialog, 2, kCancelString);
    SetDialogItemText(*dialog, 3, kNameTitleString);
    SetDialogItemText(*dialog, 4, kNamePromptString);
    if (auto* field = dynamic_cast<EditText*>(dialog->GetItem(kNameFieldItem))) {
        field->SetPaletteSlot(kFieldSlot);
        field->SetTextColor(kFieldText, kFieldBackground, kFieldSelection, false);
    }
    const u32 answer = RunDialog(*dialog);
    const std::string name = dialog->Name();
    delete dialog;
    EndModal(kNewPlayerFont);
    if (answer != kDialogAcceptEvent) return;
    FinishNewPlayer(name.c_str());
    StartPlay(1);
}
