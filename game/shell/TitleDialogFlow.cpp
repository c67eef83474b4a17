// How a title dialog comes and goes: a sweep flies across, the panel opens under it,
// the dialog runs, and the panel closes again before the menu takes input.
#include <algorithm>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimationBase.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/shell/NewPlayerDialog.h"
#include "game/shell/SceneSupport.h"
#include "game/shell/TitleScreen.h"

namespace {

// One row per dialog kind drives the whole sequence: sweepEvent opens the panel, runEvent runs the
// dialog and panelDone marks the end of either panel movement. Sound and event numbers are
// separate, so panelSound 3002 and panelDone 3002 do not clash. The event numbers must stay
// distinct, because HandleDialogEvent finds the step by them alone.
struct DialogSteps {
    u32 font;
    u32 side;  // 0 from the left, 2 from the right
    u32 sweepEvent;
    u32 runEvent;
    u16 panelSound;
    u32 panelDone;
};
// In the order of TitleDialogKind, which is also the order of the panels.
constexpr DialogSteps kSteps[] = {
    {17, 0, 3012, 3003, 3001, 3002},
    {18, 2, 3013, 3005, 3004, 3004},
    {8, 2, 3014, 3007, 3002, 3006},
    {7, 0, 3011, 3001, 3003, 3000},
};
constexpr u32 kSweepFinished = 3010;
constexpr u16 kFirstSweepSound = 3005;
constexpr u32 kMirroredSide = 2;
// Sweeps 0 to 3 come from the left and 4 to 7 from the right; index % 4 gives both sides the same
// split frames.
constexpr u32 kMirroredSweeps = 4;
// The last frame of each sweep's first half.
constexpr u32 kSweepFirstHalfEnd[] = {8, 4, 7, 3};
constexpr double kRunDelay = 0.01;

void PlayForward(AnimSprite* sprite) {
    if (sprite) PlayAllFrames(sprite, 0, kPlayOnce);
}

void PlayBackward(AnimSprite* sprite) {
    if (sprite) PlayAllFrames(sprite, 0, kPlayBackwardOnce);
}

}  // namespace

void TitleScreen::PlayTitleSound(u16 id) {
    if (soundList) soundList->PlaySound(id, -1);
}

// The random number is scaled to a fraction and then to an index: 0.6 gives sweep 2, or 6 from the
// right, with sound 3011. The index stays in currentSweep because FinishSweep must carry on with
// the same sprite.
void TitleScreen::StartSweep(u32 side, u32 doneEvent) {
    const double x = double(NextRandom()) / 4294967296.0;
    u32 index = std::min(u32(4 * x), 3u);
    if (side & kMirroredSide) index += kMirroredSweeps;
    currentSweep = index;
    AnimSprite* sweep = sweeps[index];
    PlayTitleSound(u16(kFirstSweepSound + index));
    if (!sweep) return;
    sweep->doneEvent.type = doneEvent;
    sweep->Show(true);
    sweep->Play(0, kSweepFirstHalfEnd[index % kMirroredSweeps], 0, kPlayOnce);
}

void TitleScreen::FinishSweep() {
    AnimSprite* sweep = sweeps[currentSweep];
    if (!sweep) return;
    // The done event is changed before the second half plays, so its end hides the sweep rather
    // than opening the panel again.
    sweep->doneEvent.type = kSweepFinished;
    const u32 frames = sweep->GetImage() ? sweep->GetImage()->GetFrameCount() : 0;
    // Sweep 5 uses entry 1, whose first half ends on frame 4, so it resumes at 5; a shorter image
    // holds its last frame.
    const u32 first = kSweepFirstHalfEnd[currentSweep % kMirroredSweeps] + 1;
    sweep->Play(std::min(first, frames > 0 ? frames - 1 : 0), frames > 0 ? frames - 1 : 0, 0, kPlayOnce);
}

// Call this before building a dialog: the drop must still see the old dialogKind, whose font it
// removes, before the new kind replaces it.
void TitleScreen::LoadTitleDialogFont(u32 kind) {
    // A dialog still waiting for its run would be lost.
    DropPreparedDialog();
    if (App* app = TheApp()) app->LoadFont(kSteps[kind].font);
    dialogKind = kind;
}

// The title owns the dialog from here until RunTitleDialog or DropPreparedDialog deletes it.
void TitleScreen::PrepareTitleDialog(AlphaDialog* dialog) {
    currentDialog = dialog;
    PrepareDialog(*dialog);
}

void TitleScreen::StartTitleDialog() {
    StartSweep(kSteps[dialogKind].side, kSteps[dialogKind].sweepEvent);
    DisableInput();
}

void TitleScreen::DropPreparedDialog() {
    if (!currentDialog) return;
    delete currentDialog;
    currentDialog = nullptr;
    if (App* app = TheApp()) app->RemoveFont(kSteps[dialogKind].font);
}

void TitleScreen::OpenPanel(u32 kind) {
    PlayTitleSound(kSteps[kind].panelSound);
    if (AnimSprite* panel = panels[kind]) {
        panel->Show(true);
        PlayForward(panel);
    }
    FinishSweep();
}

void TitleScreen::RunTitleDialog(u32 kind) {
    // A run event left over from a dropped or replaced dialog finds no dialog or another kind and
    // does nothing.
    if (!currentDialog || kind != dialogKind) return;
    App* app = TheApp();
    AnimSprite* panel = panels[kind];
    inputEnabled = 1;
    BeginModal(0);
    // The quit panel is hidden while its dialog runs and shown again only to close after the
    // player declines.
    if (kind == kQuitDialog && panel) panel->Hide(true);
    if (kind == kOptionsDialog) PrepareOptionsRun();
    // The result is stored, since PanelEnded needs it after the dialog is deleted and the panel
    // has closed.
    dialogResult = RunDialog(*currentDialog);
    const bool accepted = dialogResult == kDialogAcceptEvent;
    if (kind == kOptionsDialog) FinishOptionsRun(accepted);
    if (kind != kQuitDialog) {
        PlayTitleSound(kSteps[kind].panelSound);
        PlayBackward(panel);
    }
    if (kind == kNewPlayerDialog && accepted)
        FinishNewPlayer(static_cast<NewPlayerDialog*>(currentDialog)->Name().c_str());
    delete currentDialog;
    currentDialog = nullptr;
    EndModal(kSteps[kind].font);
    if (kind != kQuitDialog) return;
    if (accepted) {
        // The main loop stops after this pass and the shut-down runs.
        DisableInput();
        if (app) app->running = 0;
        return;
    }
    if (panel) panel->Show(true);
    PlayTitleSound(kSteps[kind].panelSound);
    PlayBackward(panel);
}

void TitleScreen::PanelEnded(u32 kind) {
    AnimSprite* panel = panels[kind];
    // Both panel movements end here: a frame other than 0 means the panel has just opened, so the
    // dialog's run is posted; frame 0 means it has closed.
    if (panel && panel->GetFrame() != 0) {
        PostToSelf(this, kSteps[kind].runEvent, kRunDelay);
        return;
    }
    if (panel) panel->Hide(true);
    const bool accepted = dialogResult == kDialogAcceptEvent;
    if (kind == kNewPlayerDialog && accepted) {
        StartPlay(1);
        return;
    }
    inputEnabled = 1;
    if (kind == kRemovePlayerDialog && accepted) {
        if (stage) stage->Refresh(1);
        // A failed deletion is silent: the refilled list shows the player again.
        PlayerDataFile::Delete(nameToRemove.c_str());
        FillPlayerList();
    }
}

bool TitleScreen::HandleDialogEvent(const Event& event) {
    if (event.type == kSweepFinished) {
        if (AnimSprite* sweep = sweeps[currentSweep]) sweep->Hide(true);
        return true;
    }
    for (u32 kind = 0; kind < std::size(kSteps); ++kind) {
        const DialogSteps& steps = kSteps[kind];
        if (event.type == steps.sweepEvent) {
            OpenPanel(kind);
        } else if (event.type == steps.runEvent) {
            RunTitleDialog(kind);
        } else if (event.type == steps.panelDone) {
            PanelEnded(kind);
        } else {
            continue;
        }
        return true;
    }
    return false;
}
