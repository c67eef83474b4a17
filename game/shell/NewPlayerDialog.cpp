/*
 * Keeps the accept button in step with the name field and checks the name before the dialog may
 * close. SetUp gives the starting state, and commands from the field then run through HandleEvent
 * to FollowName. CanEndOk tests the name and, when it fails, has Refuse hand it to the owner with
 * a message number.
 */
#include "game/shell/NewPlayerDialog.h"

#include "engine/core/Event.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/Hilite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/PlayerDataFile.h"
#include "game/shell/TitleScreen.h"

namespace {

constexpr u32 kAcceptItem = 1;
constexpr u32 kWholeText = 1000;

}  // namespace

NewPlayerDialog::NewPlayerDialog(TitleScreen* title)
    : AlphaDialog("TS_NewPlayer.txt", 1, kBackdropType, "TS_NP_BG.bmc"), owner(title) {}

NewPlayerDialog::~NewPlayerDialog() = default;

void NewPlayerDialog::SetUp() {
    if (auto* accept = dynamic_cast<Hilite*>(GetItem(kAcceptItem))) accept->Disable();
    if (auto* field = dynamic_cast<EditText*>(GetItem(kNameFieldItem))) {
        // The end is clamped to the text's length: 6 characters select 0 to 6, and a text longer
        // than 1000 selects its first 1000.
        field->SetSelection(0, std::min<u32>(kWholeText, field->GetTextLength()), false);
    }
}

std::string NewPlayerDialog::Name() {
    auto* field = dynamic_cast<EditText*>(GetItem(kNameFieldItem));
    return field ? std::string(field->Text()) : std::string();
}

bool NewPlayerDialog::HandleEvent(Event* event) {
    if (AlphaDialog::HandleEvent(event)) return true;
    if (event->type != kItemCommandEvent || u32(event->param) != kNameFieldItem) return false;
    FollowName();
    return true;
}

void NewPlayerDialog::FollowName() {
    auto* accept = dynamic_cast<Hilite*>(GetItem(kAcceptItem));
    if (!accept) return;
    const bool empty = Name().empty();
    if (empty && accept->IsEnabled()) accept->Disable();
    if (!empty && !accept->IsEnabled()) accept->Enable();
    if (stage) {
        stage->InvalidateRect(&accept->bounds);
        stage->Refresh(1);
    }
}

bool NewPlayerDialog::CanEndOk() {
    const std::string name = Name();
    auto* field = dynamic_cast<EditText*>(GetItem(kNameFieldItem));
    // Validity is tested first, so a malformed name never reaches the lookup among stored players;
    // a missing field is refused too.
    if (!field || !field->IsValid()) {
        Refuse(name, kInvalidNameMessage);
        return false;
    }
    if (PlayerDataFile::Exists(name.c_str())) {
        Refuse(name, kNameInUseMessage);
        return false;
    }
    return true;
}

void NewPlayerDialog::Refuse(const std::string& name, u32 message) {
    if (!owner) return;
    Event event;
    event.target = owner;
    event.type = kNameRefusedEvent;
    // Only a pointer to the name travels in the event, so the owner must read it before
    // HandleEvent returns.
    event.param = reinterpret_cast<std::intptr_t>(name.c_str());
    event.SetData(message);
    owner->HandleEvent(&event);
}
