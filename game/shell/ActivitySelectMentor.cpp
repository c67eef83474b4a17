// Telvo on the hub: his sprite and the overlay of his eyes, how he says a line, his
// blink, idles and click answer, and the line machinery that runs the intro tour, the
// leave line and the quit line.
#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "game/framework/App.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/SceneSupport.h"
#include "game/shell/TitleScreen.h"

namespace {

// Must stay equal to the slot that Load fills with Telvo's palette.
constexpr u32 kTelvoSlot = 4;
constexpr i16 kTelvoLayer = 1600;
constexpr i16 kOverlayLayer = 1601;
constexpr u8 kLineColour = 243;  // the green frame
constexpr double kLongIdleAfter = 15.0;
constexpr u32 kButtonFrameNormal = 0;
constexpr u32 kButtonFrameLit = 1;

// {id, first, last, delay, mode, next, exit, switch triples..., 0xFFFF} records.
constexpr u16 kAny = kAnySequence;
// A click runs 9, 10 and 11 and ends at rest in 2. The long idle runs 12 into 13, which names no
// next sequence and so holds frame 55 until something else is asked for; its switch then leads out
// through 14 to rest.
constexpr u16 kTelvoTable[] = {
    0,          0,  2,  0,  1, 2,           2,  kNoSequence,                       // entrance
    2,          3,  3,  0,  1, kNoSequence, 3,  kNoSequence,                       // at rest
    12,         50, 54, 0,  1, 13,          54, kNoSequence,                       // long idle
    13,         55, 55, 0,  1, kNoSequence, 55, kAny,        55, 14, kNoSequence,  // holding it
    14,         56, 59, 0,  1, 2,           59, kNoSequence,                       // leaving it
    8,          42, 44, 0,  1, 2,           44, kNoSequence,                       // short idle
    15,         60, 62, 0,  1, 16,          62, kNoSequence,                       // stretch
    16,         63, 63, 12, 1, 17,          63, kAny,        63, 17, kNoSequence,  //
    17,         64, 68, 0,  1, 2,           68, kNoSequence,                       //
    9,          45, 46, 0,  1, 10,          46, kNoSequence,                       // clicked
    10,         47, 47, 3,  1, 11,          47, kAny,        47, 11, kNoSequence,  //
    11,         48, 49, 0,  1, 2,           49, kNoSequence,                       //
    kNoSequence};
// Rest has number 2 here as well as in kTelvoTable, so kTelvoRest can be played on both sprites. A
// blink returns to it by itself.
constexpr u16 kOverlayTable[] = {18,         15, 16, 0, 1, 2,           16, kNoSequence,  // blink
                                 2,          14, 14, 0, 1, kNoSequence, 14, kNoSequence,  // eyes open
                                 kNoSequence};
// Twenty entries, read as ten rows of two; the two counts below have to follow any change in
// length.
constexpr i32 kTalkTable[] = {3, 3, 4, 9, 5, 10, 5, 10, 6, 11, 6, 11, 7, 12, 7, 12, 8, 13, 8, 13};
constexpr u32 kTalkColumns = 2;
constexpr u32 kTalkRows = 10;

// After the line of state `ended`: the button to release and the one to present
// (-1: none), the next state and its line, said at the presented button or, with
// none, at Telvo.
struct TourStep {
    i32 ended;
    i16 release;
    i16 present;
    i32 next;
    const char* line;
};
// The states run 2, 7, 4, 5, 6, 3, 8, 9, 10, which presents buttons 4, 1, 5, 3, 2 and 0. State 10
// has no row, and that is what ends the tour. Each presented button's line is also its tourLine in
// kHubActivities.
constexpr TourStep kTour[] = {
    {2, -1, 4, 7, "ASIntro7"}, {7, 4, 1, 4, "ASIntro4"}, {4, 1, 5, 5, "ASIntro5"},  {5, 5, 3, 6, "ASIntro6"},
    {6, 3, 2, 3, "ASIntro3"},  {3, 2, 0, 8, "ASIntro8"}, {8, 0, -1, 9, "ASIntro9"}, {9, -1, -1, 10, "ASIntro10"},
};

double BlinkDelay() { return 2.0 + RandomBelow(3); }
// Gives whole values from 5 to 10.
double IdleDelay() { return 5.0 + RandomBelow(6); }

}  // namespace

// Telvo and his overlay draw from one image, which stays with the hub and is deleted in Leave.
// Both begin at rest, so the eyes match the body from the first frame.
void ActivitySelectScreen::AddTelvo() {
    telvoImage = new AnimatedImage(FourCC("ANMC"), "AS_Telvo.amc");
    telvoImage->SetPaletteSlot(kTelvoSlot);
    telvoImage->SetFrameBlitterNumber(kBlitterRleRemap);
    telvo =
        new TalkingSprite(kTelvoTable, telvoImage, false, nullptr, kTelvoLayer, kTalkColumns, kTalkRows, kTalkTable);
    telvo->doneEvent = MakeEvent(this, nullptr, kHubTelvoDone);
    telvo->PlaySequence(kTelvoRest);
    stage->AddDrawable(telvo, 1);
    overlay = new SequenceSprite(kOverlayTable, telvoImage, false, nullptr, kOverlayLayer);
    // The hub handles the done events of Telvo's own records and has no case for type 0, so the
    // overlay's records lead to nothing.
    overlay->doneEvent.type = 0;
    overlay->PlaySequence(kTelvoRest);
    stage->AddDrawable(overlay, 1);
}

void ActivitySelectScreen::SayLine(const char* key, const Rect* where) {
    if (!telvo) return;
    if (where) {
        captionRect = *where;
    } else {
        captionRect = *telvo->GetBounds();
        // Without a given place the caption goes by the lower half of his bounds: top 200 and
        // bottom 400 give a new top of 300.
        captionRect.top = i16((captionRect.top + captionRect.bottom) / 2);
    }
    // Talking starts from rest. Until he gets there the key waits in pendingLine, and
    // TelvoRecordDone calls this method again. There is one place to wait, so a second request
    // replaces the first.
    if (telvo->GetPlayingSequence() != kTelvoRest) {
        StopVoice();
        pendingLine = key;
        telvo->RequestSequence(kTelvoRest);
        return;
    }
    // The key must not point into pendingLine, because this clears the text before PlayVoice reads
    // the key.
    pendingLine.clear();
    lastLineTime = GetSeconds();
    AfcSound* sound = PlayVoice(key, kLineColour, CaptionPosition(&captionRect), kCaptionByOption);
    telvo->StartTalking(sound);
}

// Keeps the overlay in step with the body. The sequences that hide it bring it back when their
// last record ends, unless a click is waiting, whose frames need it hidden again.
void ActivitySelectScreen::TelvoRecordDone() {
    if (!telvo || !overlay) return;
    const bool clickAsked = telvo->GetWantedSequence() == kTelvoClicked;
    switch (telvo->GetPlayingSequence()) {
        case kTelvoEntrance:
        case kTelvoClickEnd:
        case kTelvoLongIdleEnd:
        case kTelvoStretchEnd:
            if (!clickAsked) overlay->Show(true);
            return;
        case kTelvoRest:
            overlay->Show(true);
            if (!pendingLine.empty()) {
                // A copy is needed because SayLine clears pendingLine while still using the key.
                // Passing captionRect back keeps the place chosen when the line was first asked
                // for.
                const std::string key = pendingLine;
                SayLine(key.c_str(), &captionRect);
            } else if (clickAsked) {
                overlay->Hide(true);
            }
            return;
        default:
            return;
    }
}

void ActivitySelectScreen::Blink() {
    if (telvo && overlay && telvo->GetPlayingSequence() == kTelvoRest && telvo->GetWantedSequence() == kTelvoRest) {
        overlay->RequestSequence(kOverlayBlink);
    }
    // Posted whether or not he blinked; otherwise one blink skipped during an idle would end the
    // blinking for good.
    PostToSelf(this, kHubBlink, BlinkDelay());
}

void ActivitySelectScreen::Idle() {
    if (telvo && overlay && !telvo->talking && telvo->GetPlayingSequence() == kTelvoRest &&
        telvo->GetWantedSequence() == kTelvoRest) {
        // Measured from the last line or click. After 10 seconds he takes the short idle or the
        // stretch at even odds, after 16 the long idle. While that one holds, he is not at rest
        // and further calls just post the next.
        if (GetSeconds() - lastLineTime > kLongIdleAfter) {
            overlay->Hide(true);
            telvo->RequestSequence(kTelvoLongIdle);
        } else if (RandomBelow(2) == 0) {
            // The short idle leaves the overlay showing, unlike the other two.
            telvo->RequestSequence(kTelvoShortIdle);
        } else {
            overlay->Hide(true);
            telvo->RequestSequence(kTelvoStretch);
        }
    }
    PostToSelf(this, kHubIdle, IdleDelay());
}

// Returns true when the click is used up. While he is talking it returns false, so the click can
// still reach a button beneath.
bool ActivitySelectScreen::ClickTelvo(Point* where) {
    if (!telvo || !overlay || telvo->talking || !telvo->HitTest(where)) return false;
    const u16 playing = telvo->GetPlayingSequence();
    // In the other idles and the click answer the overlay is already hidden.
    if (playing == kTelvoRest || playing == kTelvoShortIdle) overlay->Hide(true);
    telvo->RequestSequence(kTelvoClicked);
    lastLineTime = GetSeconds();
    return true;
}

void ActivitySelectScreen::AdvanceLineSequence(const Event* event) {
    if (event->param != -2) return;
    const i32 ended = lineState;
    // Cleared before the switch because StepTour sets the next state; clearing afterwards would
    // wipe it out.
    lineState = kHubNoLine;
    if (telvo) telvo->StopTalking();
    switch (ended) {
        case kHubLeaveLine:
            LaunchActivity();
            return;
        case kHubQuitLine:
            FadeOut();
            TheApp()->ReplaceScreen(new TitleScreen, 0);
            return;
        default:
            // The welcome-back line also lands here. Its state 12 has no row in kTour, so nothing
            // follows and the hub is left with no line.
            StepTour(ended);
            return;
    }
}

// When state 7 ends, button 4 is released, button 1 is lit, the state becomes 4 and ASIntro4 is
// said at button 1. When state 8 ends, button 0 is released and none is presented, so
// presentedIndex goes back to -1.
void ActivitySelectScreen::StepTour(i32 ended) {
    for (const TourStep& step : kTour) {
        if (step.ended != ended) continue;
        ReleaseButton(step.release);
        if (step.present >= 0) {
            PresentButton(step.present);
        } else if (step.release >= 0) {
            presentedIndex = -1;
        }
        lineState = step.next;
        const Rect at =
            step.present >= 0 && buttons[step.present] ? *buttons[step.present]->GetVisibleBounds() : Rect{0, 0, 0, 0};
        SayLine(step.line, step.present >= 0 ? &at : nullptr);
        return;
    }
}

// The index must be from 0 to 5, unlike in ReleaseButton, which accepts -1 for none. MouseMoved
// reads presentedIndex to keep this button lit.
void ActivitySelectScreen::PresentButton(i16 index) {
    if (buttons[index]) buttons[index]->SetFrame(kButtonFrameLit);
    presentedIndex = index;
}

void ActivitySelectScreen::ReleaseButton(i16 index) {
    if (index >= 0 && buttons[index]) buttons[index]->SetFrame(kButtonFrameNormal);
}
