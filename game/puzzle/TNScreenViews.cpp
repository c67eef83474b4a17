// The three views of the puzzle screen and the change between them, and a puzzle's
// outline and pieces.
#include <memory>

#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/model/PuzzleOutline.h"
#include "game/puzzle/model/StartPieces.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u16 kSnapshotTopLayer = 31900;
constexpr u16 kSnapshotLayer = 31980;
constexpr u16 kOutlineLayer = 870;
constexpr i32 kDissolveStep = 4;
constexpr u16 kDissolveSound = 1243;
constexpr Rect kWholeScreen{0, 0, 640, 480};
constexpr double kFirstIdleTick = 20.0;
constexpr double kPictureLineDelay = 1.0;
constexpr u32 kPuzzleViewIntroKey = FourCC("TGBP");
constexpr u32 kPuzzleViewIntroState = 10;

// The lines a view change cuts short: the sequences of the screen's own introductions,
// the print chooser's and the picture line. Idle and encouragement lines play on.
bool ViewChangeStopsLine(u32 state) { return (state >= 1 && state <= 24) || state == 34 || state == 35 || state == 55; }

// The helpers here accept null, so the view code can list its items without checking which of them
// were made.
void ShowSprite(Sprite* s) {
    if (s) s->Show(true);
}

void HideSprite(Sprite* s) {
    if (s) s->Hide(true);
}

bool Visible(Sprite* s) { return s && s->IsShown(); }

}  // namespace

// Changes the view in two stages. The old items go and the new ones come at once, under a picture
// of the old screen when the machine can dissolve, but view keeps its old value until the fade is
// over and ViewChanged sets it. On a slower machine, or when no snapshot could be made, view is
// set here and FinishViewChange runs straight away. Asking for the current view does nothing.
void TNScreen::ShowView(u32 newView) {
    if (newView == view) return;
    if (ViewChangeStopsLine(voiceState)) {
        StopVoice();
        // VoiceDone picks the next line by voiceState, so with 0 here a late end of the stopped
        // line starts nothing. A line in state 12, for example, would otherwise lead on to state
        // 13 in the wrong view.
        voiceState = 0;
    }
    if (glow) glow->StopGlow();
    const bool dissolve = IsFastAlphaMachine();
    // The snapshot must come before HideViewItems, because it has to show the view being left.
    if (dissolve) TakeSnapshot();
    HideViewItems(view);
    pendingView = newView;
    ShowViewItems(newView);
    if (dissolve && viewSnapshot) {
        PlaySound(kDissolveSound);
        viewSnapshot->FadeOut(kDissolveStep);
    } else {
        view = pendingView;
        FinishViewChange();
    }
}

// Draws the current layers into a 16-bit bitmap of the whole screen and puts it on the stage as a
// sprite above them. viewSnapshot is null until that has worked, which is how ShowView learns of a
// failure.
void TNScreen::TakeSnapshot() {
    if (viewSnapshot) stage->RemoveDrawable(viewSnapshot, 1);
    viewSnapshot = nullptr;
    auto bitmap = std::make_unique<OffscreenBitmap>(640, 480, 16, 0);
    DrawPort port;
    port.image = bitmap.get();
    // When the lock fails, the unique_ptr frees the bitmap and the view changes without a
    // dissolve.
    if (!bitmap->Lock(&port.pixels, &port.rowBytes)) return;
    // Layers up to 31900 are copied, and the copy then lies at 31980, above what it shows.
    stage->DrawLayers(&port, &kWholeScreen, 0, kSnapshotTopLayer);
    bitmap->Unlock();
    viewSnapshot = new GlowSprite(new DrawableImage(bitmap.release(), 1), true, nullptr, i16(kSnapshotLayer), false);
    // The sprite reports to this screen when it is done, so the second half of the change waits
    // for the fade.
    viewSnapshot->doneEvent.type = kTNViewChanged;
    viewSnapshot->doneEvent.target = this;
    stage->AddDrawable(viewSnapshot, 1);
}

// The second half of a dissolve. view is set first because FinishViewChange chooses what to start
// by it.
void TNScreen::ViewChanged() {
    view = pendingView;
    stage->SetBackground(nullptr, 0, 1);
    if (viewSnapshot) stage->RemoveDrawable(viewSnapshot, 1);
    viewSnapshot = nullptr;
    FinishViewChange();
}

// Each view's background tells whether the view is already up. A second call for a shown view
// returns before it can make another outline and set of pieces or start a second idle timer.
void TNScreen::ShowViewItems(u32 which) {
    switch (which) {
        case kTNThumbnailView:
            if (Visible(thumbnailBackground)) return;
            ShowSprite(thumbnailBackground);
            ShowPageItems(true);
            PlaceThumbnails();
            UpdateThumbnails();
            ShowBackButton();
            return;
        case kTNPuzzleView:
            if (Visible(puzzleBackground)) return;
            ShowSprite(puzzleBackground);
            CreateOutline();
            CreatePieces();
            ShowSprite(puzzleIndexButton);
            HideBackButton();
            // The first tick comes after 20 seconds. IdleTick then posts the following ones
            // itself, 60 seconds apart.
            idleTimer = PostToSelf(this, kTNIdle, kFirstIdleTick);
            childActed = 0;
            return;
        case kTNSolvedView:
            if (Visible(solvedBackground)) return;
            ShowSprite(solvedBackground);
            PrepareSolvedView();
            ShowSprite(leftReveal);
            ShowSprite(rightReveal);
            ShowSprite(printButton);
            ShowSprite(replayButton);
            ShowSprite(solvedIndexButton);
            HideBackButton();
            return;
        default:
            return;
    }
}

// The counterpart of ShowViewItems, with the same background test, so hiding a view that is not up
// leaves its puzzle and timer alone.
void TNScreen::HideViewItems(u32 which) {
    switch (which) {
        case kTNThumbnailView:
            if (!Visible(thumbnailBackground)) return;
            HideSprite(thumbnailBackground);
            ShowPageItems(false);
            return;
        case kTNPuzzleView:
            if (!Visible(puzzleBackground)) return;
            HideSprite(puzzleBackground);
            HideSprite(puzzleIndexButton);
            ClearPuzzle();
            // A tick left running could arrive after the child has come back to this view and keep
            // posting itself beside the new one.
            CancelTimer(idleTimer);
            return;
        case kTNSolvedView:
            if (Visible(solvedBackground)) HideSolvedItems();
            return;
        default:
            return;
    }
}

// The thumbnails and the level controls of view 0 together.
void TNScreen::ShowPageItems(bool shown) {
    auto apply = shown ? ShowSprite : HideSprite;
    for (DrawableSprite* item : thumbItems) apply(item);
    apply(levelBackground);
    for (AnimSprite* selector : levelSelectors) apply(selector);
    apply(levelMark);
    apply(levelLabelSprite);
}

void TNScreen::HideSolvedItems() {
    HideSprite(solvedBackground);
    HideSprite(solvedPicture);
    // A reveal may still be playing when the child leaves, so it is stopped as well as hidden.
    for (AnimSprite* reveal : {leftReveal, rightReveal}) {
        if (!reveal) continue;
        reveal->Stop();
        reveal->Hide(true);
    }
    HideSprite(printButton);
    if (Visible(printChooser)) HidePrintChooser();
    HideSprite(replayButton);
    HideSprite(solvedIndexButton);
}

void TNScreen::HidePrintChooser() {
    HideSprite(printChooser);
    HideSprite(colourPrintButton);
    HideSprite(blackWhitePrintButton);
    HideSprite(cancelButton);
    // The loop goes over the addresses of the two fields, so that the fields themselves become
    // null once their previews are off the stage.
    for (DrawableSprite** preview : {&colourPreview, &blackWhitePreview}) {
        if (*preview) stage->RemoveDrawable(*preview, 1);
        *preview = nullptr;
    }
}

// Starts what belongs to a view that has just arrived, and needs view to be set already. The
// thumbnail view has nothing to start.
void TNScreen::FinishViewChange() {
    if (view == kTNPuzzleView) {
        PlayerDataFile* player = TheApp()->playerFile;
        if (!player || player->Has(kPuzzleViewIntroKey)) return;
        // The key is stored before the line starts, so an introduction that is cut short still
        // counts as heard. Without a player file there is no introduction.
        player->Put(kPuzzleViewIntroKey, nullptr, 0);
        voiceState = kPuzzleViewIntroState;
        PlayVoice("TNIntro10", kTNIntroColour, kTNIntroCaption, kCaptionByOption);
    } else if (view == kTNSolvedView) {
        // Both reveals are shown by now, but just the left one is started here. The picture's line
        // is asked for one second later.
        StartReveal(leftReveal);
        PostToSelf(this, kTNPictureLine, kPictureLineDelay);
    }
}

void TNScreen::CreateOutline() {
    outline = new PuzzleOutline(PuzzleName(current).c_str(), i16(Level()));
    outlineSprite = stage->AddSprite(outline, 1, kOutlineLayer);
}

// Every piece gets a layer of its own, counting up from kFirstPieceLayer, which ClearPuzzle
// restores for the next puzzle. The stage and the pieces list both refer to the piece once
// release() has given it up.
void TNScreen::CreatePieces() {
    for (std::unique_ptr<TangramPiece>& made : MakeStartPieces(PuzzleName(current).c_str())) {
        TangramPiece* piece = made.release();
        piece->SetLayer(i16(nextLayer++));
        stage->AddDrawable(piece, 1);
        pieces.Insert(piece);
    }
}

void TNScreen::ClearPuzzle() {
    SetAppCursor(NormalCursor);
    if (outline) {
        stage->RemoveDrawable(outlineSprite, 1);
        outline = nullptr;
        outlineSprite = nullptr;
    }
    if (stage) {
        // The pieces leave the stage while the list can still name them, and the list is emptied
        // after that.
        for (TangramPiece* piece : pieces) stage->RemoveDrawable(piece, 1);
        pieces.EraseRange(pieces.First(), pieces.Head());
    }
    // The drag state goes with the pieces, so that nothing is still held or selected when the next
    // puzzle is laid out.
    grabbed = nullptr;
    selected = nullptr;
    nextLayer = kFirstPieceLayer;
    if (stage) stage->Refresh(1);
    dragMode = 0;
}
