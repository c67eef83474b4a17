// The screen's common keys and help mode: the quit command, Escape that skips a voice
// line, the help key; spoken help for the item under the pointer, the help button's
// general line and the help button's tip.
#include <cstring>

#include "engine/core/KeyMap.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/HelpButton.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"

namespace {

// KeyDown compares this with the raw key code, not with a command looked up in SharedKeys.
constexpr u16 kEscapeKey = 27;
// Seconds between pointing at an item and its help. StopHelp cancels the wait, so a pointer that
// leaves sooner gets neither caption nor speech.
constexpr double kHelpDelay = 0.2;
// Lies between the voice caption's layer 31998 and the cursors' 32000.
constexpr u16 kHelpCaptionLayer = 31999;
constexpr u32 kHelpFrameSlot = 92;
constexpr i16 kGeneralHelpPriority = 128;
const char* const kBackButtonHelp = "TNIntro8";
const char* const kGeneralHelp = "XXHHelp";

// The right and bottom edges are outside: x = 639 is in, x = 640 is not.
bool InsideScreen(const Point& p) { return p.x >= 0 && p.y >= 0 && p.x < 640 && p.y < 480; }

}  // namespace

bool Screen::KeyDown(u16 key, u32 modifiers) {
    const u32 command = SharedKeys ? SharedKeys->Lookup(key, modifiers) : 0;
    // When one of these conditions fails, the key is not swallowed: it falls through and is
    // treated like an ordinary key below.
    if (command == kQuitCommand && GetScreenId() != kScreenTitle && pauseCount == 0 && inputEnabled) {
        ShowQuitDialog();
        return true;
    }
    // Skipping the line does not end the method, so the same Escape also leaves help mode when
    // input is enabled.
    if (key == kEscapeKey && IsVoicePlaying()) {
        StopVoice();
        // StopVoice cancels the timer that would have announced the end, so the event is delivered
        // here by hand. It carries -2 because VoiceEnded ignores other values.
        Event skipped = MakeEvent(this, nullptr, kScreenVoiceEnded, -2);
        HandleEvent(&skipped);
    }
    if (!inputEnabled) return false;
    // The help key works as a toggle: pressed in help mode it takes the else branch, as does any
    // other key in either mode.
    if (key == kHelpKey && !helpMode) {
        EnterHelpMode();
    } else {
        StopHelp();
        ExitHelpMode();
    }
    // The help key counts as handled even when it has just ended help mode. Other keys return
    // false, which lets a derived screen such as SkippableScreen act on them.
    return key == kHelpKey;
}

// Ends help mode but does not claim the click, so the caller can still use it.
bool Screen::MouseDown(Point*, u16, u32, u16) {
    if (inputEnabled && helpMode) {
        StopHelp();
        ExitHelpMode();
    }
    return false;
}

void Screen::MouseMoved(Point* where) {
    if (helpTip) {
        // Worked out before the input test below, so that a tip still closes when input is
        // disabled while the pointer rests on the button.
        const bool over =
            InsideScreen(*where) && inputEnabled && pauseCount == 0 && helpButton && helpButton->HitTest(where);
        helpTip->SetMode(over ? kTipOpening : kTipClosing);
    }
    if (!inputEnabled) return;
    // HelpForItemAt starts or keeps the help for what lies under the pointer; false means there is
    // nothing to explain there, and the last item's help ends.
    if (helpMode && !HelpForItemAt(where)) StopHelp();
}

// Without a help button there is no help mode, whichever way it is asked for.
void Screen::EnterHelpMode() {
    if (helpMode || !helpButton) return;
    SetAppCursor(HelpCursor);
    helpMode = 1;
}

void Screen::ExitHelpMode() {
    if (!helpMode) return;
    helpMode = 0;
    SetAppCursor(NormalCursor);
    StopHelp();
}

// Takes down what ShowHelpCaption, GiveHelp and StartGeneralHelp put up: sound, talking button,
// caption and waiting timer. Callers use it without testing whether help is active. It leaves
// helpMode alone.
void Screen::StopHelp() {
    if (soundManager) soundManager->ReleaseSound(kHelpSoundId);
    StopTalking();
    RemoveCaptionBox(helpCaption);
    App* app = TheApp();
    // helpVoiceFile keeps its old name, so a timer left waiting would still speak the line of an
    // item the pointer has left.
    if (helpTimer && app && app->timerQueue) app->timerQueue->CancelEvent(helpTimer);
    helpTimer = 0;
}

void Screen::StopTalking() {
    if (helpButton) helpButton->StopTalking();
}

// First half of item help: it prepares the voice file and a hidden caption, then posts
// kScreenGiveHelp. GiveHelp is the second half.
void Screen::ShowHelpCaption(const char* text, const char* voiceKey, const Rect* rect) {
    if (!text) text = "";
    // MouseMoved comes here for each move over the same item. Without this test each move would
    // restart the delay, and the help would not appear until the pointer stood still.
    if (helpCaption && std::strcmp(helpCaption->GetText(), text) == 0) return;
    StopHelp();
    if (!stage || !rect) return;
    // An empty name means no speech; GiveHelp then just shows the caption.
    helpVoiceFile = voiceKey ? VoiceFileOf(voiceKey) : std::string();
    helpCaption = MakeCaptionBox(text, kItemHelpFont, *rect, kHelpCaptionLayer, kHelpFrameSlot);
    helpCaption->Hide(true);
    const Event give = MakeEvent(this, nullptr, kScreenGiveHelp);
    helpTimer = TheApp()->timerQueue->PostEvent(kHelpDelay, 1, &give, this);
}

bool Screen::GiveHelp() {
    // The timer has fired, so its number must not be cancelled later by StopHelp.
    helpTimer = 0;
    // A running voice line is not talked over: the help caption still appears below, but silently.
    if (!helpVoiceFile.empty() && !IsVoicePlaying()) {
        if (AfcSound* sound = MakeVoiceSound(kHelpSoundId, helpVoiceFile.c_str(), kVoicePriority)) {
            // The channel owns the help line: a stopped or taken channel deletes it.
            if (soundManager->PlaySound(sound, 1) && helpButton) helpButton->StartTalking(sound);
        }
    }
    if (helpCaption) helpCaption->Show(true);
    if (stage) stage->Refresh(1);
    return true;
}

bool Screen::HelpForItemAt(Point* where) {
    if (backButton && backButton->IsShown() && backButton->HitTest(where)) {
        const char* text = VoiceLines ? VoiceLines->GetText(kBackButtonHelp) : nullptr;
        ShowHelpCaption(text, kBackButtonHelp, backButton->GetBounds());
        return true;
    }
    // These buttons have no item help of their own. Answering true keeps MouseMoved from stopping
    // the general help while the pointer is still on them.
    return (helpButton && helpButton->HitTest(where)) || (certificateButton && certificateButton->HitTest(where));
}

bool Screen::HelpPressed() {
    // A second press ends help mode.
    if (helpMode) {
        ExitHelpMode();
        return false;
    }
    StartGeneralHelp();
    EnterHelpMode();
    return false;
}

// Unlike item help, the general line starts at once and its caption is visible without a delay.
// The caption appears even if a voice line keeps the sound from starting.
void Screen::StartGeneralHelp() {
    if (!stage || !helpButton) return;
    const std::string file = VoiceFileOf(kGeneralHelp);
    if (!IsVoicePlaying()) {
        if (AfcSound* sound = MakeVoiceSound(kHelpSoundId, file.c_str(), kGeneralHelpPriority)) {
            // Makes the sound report its end to this screen: VoiceFinished waits 0.4 seconds, then
            // VoiceEnded recognises kHelpSoundId and stops the button's talking.
            sound->doneType = kScreenVoiceFinished;
            sound->SetNotifyTarget(this);
            if (soundManager->PlaySound(sound, 1)) helpButton->StartTalking(sound);
        }
    }
    // The old box has to leave the stage before the pointer is overwritten, or nothing could
    // remove it afterwards.
    RemoveCaptionBox(helpCaption);
    const char* text = VoiceLines ? VoiceLines->GetText(kGeneralHelp) : nullptr;
    helpCaption = MakeCaptionBox(text, kVoiceCaptionFont, *helpButton->GetBounds(), kHelpCaptionLayer, kHelpFrameSlot);
}

// Stops running help but leaves helpMode and the cursor as they are; a second call does nothing.
void Screen::DisableInput() {
    if (!inputEnabled) return;
    StopHelp();
    inputEnabled = 0;
}

void Screen::HideCursorAndStopHelp() {
    if (Sprite* cursor = GetAppCursor()) cursor->Hide(true);
    StopHelp();
}
