// The three views and the change between them. On a machine that blends fast enough
// the old view is kept as a picture that fades away over the new one; elsewhere the
// change is instant and silent.
#include "engine/core/TimerQueue.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"

using namespace ab_layout;

namespace {

// Accepts a null sprite and skips one already in the wanted state, so Show and Hide run only on a
// real change.
void ShowSprite(Sprite* sprite, bool shown) {
    if (!sprite || sprite->IsShown() == shown) return;
    if (shown) {
        sprite->Show(true);
    } else {
        sprite->Hide(true);
    }
}

}  // namespace

// A view counts as shown when its background is. A view number of 3 or more, or a missing
// background, gives false.
bool ABScreen::IsViewShown(u32 whichView) const {
    const DrawableSprite* backgrounds[] = {thumbnailBackground, puzzleBackground, storyBackground};
    const DrawableSprite* background = whichView < 3 ? backgrounds[whichView] : nullptr;
    return background && background->IsShown();
}

// Any number other than the thumbnail or puzzle view is taken as the story view. The print
// chooser's sprites are not in these lists; CloseChooser hides them.
void ABScreen::SetViewSprites(u32 whichView, bool shown) {
    if (whichView == kViewThumbnails) {
        for (Sprite* s : {static_cast<Sprite*>(thumbnailBackground), static_cast<Sprite*>(levelLabelSprite),
                          static_cast<Sprite*>(selectorCover), static_cast<Sprite*>(levelMark)}) {
            ShowSprite(s, shown);
        }
        for (AnimSprite* selector : levelSelectors) ShowSprite(selector, shown);
        for (DrawableSprite* item : thumbItems) ShowSprite(item, shown);
    } else if (whichView == kViewPuzzle) {
        for (DrawableSprite* s :
             {puzzleBackground, puzzleTitleSprite, sentenceLabelSprite, puzzleBackSprite, voiceSprite}) {
            ShowSprite(s, shown);
        }
    } else {
        for (DrawableSprite* s : {storyBackground, storyTitleSprite, storyTextSprite, pictureSprite, printSprite,
                                  replaySprite, storyBackSprite}) {
            ShowSprite(s, shown);
        }
    }
}

// Voice, pending line and glow are stopped first, then the old view's items are hidden and the new
// ones shown. With a snapshot, view keeps the old number during the fade and EndViewChange
// completes the change; without one, it is completed here at once.
void ABScreen::ShowView(u32 newView) {
    if (newView == view) return;
    StopVoice();
    voiceState = kVoiceNone;
    robotTalking = 0;
    pendingLine.reset();
    if (glow) glow->StopGlow();
    const bool animated = IsFastAlphaMachine();
    // The snapshot draws the stage as it stands, so it has to be taken before the old items are
    // hidden.
    if (animated) TakeViewSnapshot();
    HideViewItems(view);
    targetView = newView;
    ShowViewItems(newView);
    // A fast machine can still end up without a snapshot, when the page size is unknown; the
    // change is then instant there too.
    if (animated && viewSnapshot) {
        if (soundList) soundList->PlaySound(kSoundViewChange, -1);
        viewSnapshot->FadeOut(kSnapshotFadeStep);
    } else {
        view = targetView;
        FinishViewChange();
    }
    if (stage) stage->Refresh(1);
}

// Draws the current layers into a 16-bit picture the size of the page and puts it on the stage as
// a glow sprite above them. It leaves viewSnapshot null when there is no thumbnail background to
// give the size.
void ABScreen::TakeViewSnapshot() {
    // A picture left from an unfinished fade goes first, so that it is neither drawn into the new
    // one nor left on the stage.
    if (viewSnapshot) stage->RemoveDrawable(viewSnapshot, 1);
    viewSnapshot = nullptr;
    const Rect* below = thumbnailBackground ? thumbnailBackground->GetBounds() : nullptr;
    const Rect area{0, 0, below ? below->right : i16(0), below ? below->bottom : i16(0)};
    if (area.right <= 0 || area.bottom <= 0) return;
    auto* picture = new OffscreenBitmap(u16(area.right), u16(area.bottom), 16, 0);
    // Pixels that no layer covers keep this zero, and so does the whole picture if the lock fails.
    picture->Fill16(0);
    DrawPort port;
    port.image = picture;
    if (picture->Lock(&port.pixels, &port.rowBytes)) {
        stage->DrawLayers(&port, &area, kStageMinLayer, kSnapshotTopLayer);
        picture->Unlock();
    }
    viewSnapshot = new GlowSprite(new DrawableImage(picture, 1), true, nullptr, kSnapshotLayer, false);
    // The fade reports its end to this screen as kABViewChanged.
    viewSnapshot->doneEvent.type = kABViewChanged;
    viewSnapshot->doneEvent.target = this;
    stage->AddDrawable(viewSnapshot, 1);
}

void ABScreen::EndViewChange() {
    // Set before FinishViewChange, which chooses its work by view.
    view = targetView;
    stage->SetBackground(nullptr, 0, 0);
    if (viewSnapshot) stage->RemoveDrawable(viewSnapshot, 1);
    viewSnapshot = nullptr;
    // The page under the removed picture has to be drawn again.
    if (thumbnailBackground) stage->InvalidateRect(thumbnailBackground->GetBounds());
    FinishViewChange();
}

// Besides hiding sprites, this ends what belongs to the old view: its timers, placed words, voice
// and chooser. It must be given the view being left, as view itself may change only later.
void ABScreen::HideViewItems(u32 oldView) {
    if (IsViewShown(oldView)) SetViewSprites(oldView, false);
    if (oldView == kViewPuzzle) {
        RemovePlacedWords();
        if (sentence && sentence->IsShown()) sentence->Hide(true);
        if (wordBank && wordBank->IsShown()) wordBank->Hide(true);
        // A reveal step still in the queue would otherwise go on uncovering a sentence that is no
        // longer shown.
        if (TheApp()->timerQueue) TheApp()->timerQueue->CancelEventsOfType(kABRevealStep, this);
        if (voiceState == kVoiceSentence || voiceState == kVoiceWord) {
            StopVoice();
            voiceState = kVoiceNone;
        }
        if (idleTimer && TheApp()->timerQueue) TheApp()->timerQueue->CancelEvent(idleTimer);
        // Zero means that no idle check is pending.
        idleTimer = 0;
    } else if (oldView == kViewStory) {
        CloseChooser();
        if (voiceState == kVoiceWholeStory) StopVoice();
    }
}

// The four chooser sprites are only hidden and can be shown again, while the two preview sprites
// leave the stage and their pointers are cleared.
void ABScreen::CloseChooser() {
    StopChooserLines();
    for (DrawableSprite* s : {chooserBackground, colourSprite, blackWhiteSprite, cancelSprite}) ShowSprite(s, false);
    for (DrawableSprite** preview : {&colourPreviewSprite, &blackWhitePreviewSprite}) {
        if (*preview) stage->RemoveDrawable(*preview, 1);
        *preview = nullptr;
    }
}

// Does nothing if the view's background is already up, so timers and captions are not set up
// twice. Work that should wait for the end of the fade is in FinishViewChange.
void ABScreen::ShowViewItems(u32 newView) {
    if (IsViewShown(newView)) return;
    if (newView == kViewThumbnails) {
        replaying = 0;
        SetViewSprites(newView, true);
        PlaceThumbnails();
        UpdateThumbnails();
        ShowBackButton();
    } else if (newView == kViewPuzzle) {
        PrepareStory();
        SetViewSprites(newView, true);
        SetTitleCaptions();
        SetSentenceLabel();
        HideBackButton();
        Event check = MakeEvent(this, this, kABIdleCheck);
        // The timer's id is kept so that HideViewItems can cancel the check when the puzzle is
        // left.
        if (TheApp()->timerQueue) idleTimer = TheApp()->timerQueue->PostEvent(kFirstIdleCheckSeconds, 1, &check, this);
        childActed = 0;
    } else {
        replaying = 0;
        SetViewSprites(newView, true);
        SetTitleCaptions();
        ShowPrintPreviews();
        HideBackButton();
    }
}

// Both the story's and the puzzle's captions get the current slot's title, whichever view is
// opening. A caption that exists must have its sprite as well.
void ABScreen::SetTitleCaptions() {
    const char* title = storyTexts[currentSlot].title;
    for (auto [caption, sprite] :
         {std::pair{storyTitle, storyTitleSprite}, std::pair{puzzleTitle, puzzleTitleSprite}}) {
        if (!caption) continue;
        caption->SetText(title);
        sprite->SetChangeFlags(kSpriteLookChanged);
    }
}

void ABScreen::SetSentenceLabel() {
    if (!sentenceLabel) return;
    // The labels are consecutive entries of the string list: sentence 2 uses the entry two after
    // the first.
    const String label = AppString(kFirstSentenceLabelString + currentSentence);
    sentenceLabel->SetText(label.CStr());
    sentenceLabelSprite->SetChangeFlags(kSpriteLookChanged);
}

// Runs once the new view is in place, after the fade or at once without one. It offers the
// certificate, sets up the puzzle sentence or starts reading the whole story.
void ABScreen::FinishViewChange() {
    if (view == kViewThumbnails) {
        // The button's existence marks the certificate as already offered, so coming back to the
        // thumbnails does not create a second one.
        if (AllStoriesDone() && !certificateButton) {
            CreateCertificateButton();
            ShowCertificate();
        }
    } else if (view == kViewPuzzle) {
        SetUpSentence();
    } else {
        PlayLine(StoryName("ABTotal^0").CStr(), kCaptionWithoutSound);
        voiceState = kVoiceWholeStory;
    }
}
