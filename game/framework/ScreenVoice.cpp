// Voice lines: a key's sound on id 25000 with its caption box, and the events that end
// the line (10008 from the sound, 10002 to the screen's own handler).
#include <algorithm>
#include <cstring>

#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Stage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/HelpButton.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/Screen.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"

namespace {

constexpr u32 kVoiceType = FourCC("VOIC");
constexpr u32 kCaptionsKey = FourCC("SUBT");
constexpr u16 kVoiceCaptionLayer = 31998;
constexpr double kSecondsPerCharacter = 0.08;
constexpr double kShortestReading = 1.0;
constexpr double kEndPause = 0.4;
// The parameter that marks a real end of line; VoiceFinished and VoiceEnded take no action on
// other values. KeyDown sends the same -2 when a line is skipped.
constexpr i32 kEndMark = -2;

// Indexed by the slot of a CaptionPosition. The first three are strips 60 high at the bottom: full
// width, 130 short on the right, and 130 short on the left. The last three repeat those widths at
// the top with no height.
const Rect kAnchors[] = {
    {0, 420, 640, 480}, {0, 420, 510, 480}, {130, 420, 640, 480}, {0, 0, 640, 0}, {0, 0, 510, 0}, {130, 0, 640, 0},
};

// The palette slot of a caption colour's frame.
u32 FrameSlotOf(u8 colour) {
    // The results are slots 88 to 92 of the text box palettes that LoadSharedAssets fills. An
    // unlisted colour gets 89, the blue one.
    switch (colour) {
        case 242:
            return 90;
        case 243:
            return 92;
        case 245:
            return 88;
        case 248:
            return 91;
        default:
            return 89;
    }
}

// The captions option; a missing record means no captions.
bool CaptionsOn() {
    App* app = TheApp();
    u8 on = 0;
    return app && app->options && app->options->Get(kCaptionsKey, &on, 1) == 0 && on != 0;
}

const char* CaptionOf(const char* key) {
    const char* text = VoiceLines && key ? VoiceLines->GetText(key) : nullptr;
    return text ? text : "";
}

}  // namespace

// An explicit rectangle wins over a slot, and a slot outside the table means the whole screen.
Rect CaptionPosition::Anchor() const {
    if (rect_) return *rect_;
    if (slot_ >= 0 && slot_ < int(std::size(kAnchors))) return kAnchors[slot_];
    return Rect{0, 0, 640, 480};
}

// Gives an empty string for a null or unknown key, which MakeVoiceSound turns into no sound.
std::string Screen::VoiceFileOf(const char* key) {
    const char* base = VoiceLines && key ? VoiceLines->GetFileName(key) : nullptr;
    return base ? std::string(VoiceTable::MakeAfcFileName(base).CStr()) : std::string();
}

// Looks for the resource before building anything, so a missing recording gives null and the
// caller can fall back to the caption alone.
AfcSound* Screen::MakeVoiceSound(u16 id, const char* file, i16 priority) {
    App* app = TheApp();
    if (!file || !*file || !app || !app->resources || !soundManager) return nullptr;
    if (!app->resources->HasResource(kVoiceType, file)) return nullptr;
    auto* sound = new AfcSound(id, kVoiceType, file, app->voiceStreamBytes);
    sound->priority = priority;
    return sound;
}

// Uses stage without a test, so the callers here check it first.
TextBox* Screen::MakeCaptionBox(const char* text, u32 fontNumber, const Rect& anchor, i16 layer, u32 frameSlot) {
    auto* box = new TextBox(text, fontNumber, anchor, layer);
    box->SetPaletteSlot(kTextPaletteSlot);
    box->frameColour = frameSlot;
    stage->AddDrawable(box, 1);
    return box;
}

// Takes the pointer by reference and clears it even when there is no stage, so the member does not
// keep pointing at a removed box.
void Screen::RemoveCaptionBox(TextBox*& box) {
    if (box && stage) stage->RemoveDrawable(box, 1);
    box = nullptr;
}

// A null sound is passed on as well: ShowVoiceLine then shows the line as text for a reading time.
AfcSound* Screen::PlayVoice(const char* key, u8 colour, CaptionPosition position, u8 mode) {
    AfcSound* sound = MakeVoiceSound(kVoiceSoundId, VoiceFileOf(key).c_str(), kVoicePriority);
    if (sound) {
        sound->doneType = kScreenVoiceFinished;
        sound->SetNotifyTarget(this);
    }
    return ShowVoiceLine(sound, key, colour, position, mode);
}

// Replaces the current line. A line that sounds ends through its own finished event; one that does
// not is ended by a timer. The caption depends on the mode, the option and whether there is sound.
AfcSound* Screen::ShowVoiceLine(AfcSound* sound, const char* key, u8 colour, CaptionPosition position, u8 mode) {
    bool wanted = mode == kCaptionAlways;
    // Must come before voiceSound is set below, because StopVoice deletes whatever voiceSound
    // holds.
    StopVoice();
    if (soundManager) soundManager->ReleaseSound(kHelpSoundId);
    const Rect anchor = position.Anchor();
    bool sounding = false;
    if (sound) {
        // Just the sound with the voice id becomes the screen's to delete. It is stored before
        // playing, so it is also cleaned up when no channel takes it. The 0 leaves it with the
        // screen, where the help lines pass 1 and hand theirs to the channel.
        if (sound->soundId == kVoiceSoundId) voiceSound = sound;
        // The screen keeps a line that gets no channel.
        sounding = soundManager && soundManager->PlaySound(sound, 0);
    }
    // A line that cannot be heard is shown whatever the mode or the option says. Colour 0 or a
    // missing stage still prevents the box.
    if (!sounding) wanted = true;
    if (!wanted && mode == kCaptionByOption) wanted = CaptionsOn();
    const char* text = CaptionOf(key);
    if (wanted && colour != 0 && stage) {
        voiceCaption = MakeCaptionBox(text, kVoiceCaptionFont, anchor, kVoiceCaptionLayer, FrameSlotOf(colour));
    }
    if (!sounding) {
        // A text of 50 characters stays 4 seconds; one of 10 would get 0.8 and is raised to 1. An
        // empty text also takes 1 second, so the end event still comes.
        const double reading = std::max(kShortestReading, double(std::strlen(text)) * kSecondsPerCharacter);
        const Event ended = MakeEvent(this, nullptr, kScreenVoiceEnded, kEndMark);
        App* app = TheApp();
        if (app && app->timerQueue) captionTimer = app->timerQueue->PostEvent(reading, 1, &ended, this);
    }
    return sound;
}

// Ends the line at once and sends no end event; a caller that needs one, such as KeyDown, sends it
// itself.
void Screen::StopVoice() {
    if (soundManager) soundManager->ReleaseSound(kVoiceSoundId);
    // The channel has to let go of the sound first, or it would go on using deleted memory.
    delete voiceSound;
    voiceSound = nullptr;
    StopTalking();
    App* app = TheApp();
    if (captionTimer && app && app->timerQueue) app->timerQueue->CancelEvent(captionTimer);
    captionTimer = 0;
    RemoveCaptionBox(voiceCaption);
}

// Counts more than sound: a caption still standing or a waiting end timer, including the pause
// after the sound, means the line is not over.
bool Screen::IsVoicePlaying() {
    return voiceCaption || captionTimer != 0 || (soundManager && soundManager->IsSoundPlaying(kVoiceSoundId));
}

bool Screen::VoiceFinished(Event* event) {
    if (event->ParamI32() == kEndMark) {
        // The copy keeps the parameter and the sound pointer that VoiceEnded needs; just the
        // source and type change. Storing the timer in captionTimer lets StopVoice cancel the
        // pause.
        Event ended = *event;
        ended.source = nullptr;
        ended.type = kScreenVoiceEnded;
        App* app = TheApp();
        if (app && app->timerQueue) captionTimer = app->timerQueue->PostEvent(kEndPause, 1, &ended, this);
    }
    return true;
}

bool Screen::VoiceEnded(Event* event) {
    if (event->ParamI32() != kEndMark) return false;
    // The timer that brought this event is spent; left set, it would keep IsVoicePlaying true.
    captionTimer = 0;
    if (auto* sound = static_cast<SoundFkt*>(event->DataPointer())) {
        // The help line belongs to its channel: once no channel holds it, it is gone
        // and must not be read.
        const bool held = soundManager && soundManager->HasSound(sound);
        if (!held) DebugPrintf("***** SoundFkt deleted before file end mark received! *****\n");
        // The order of the test matters: soundId is read only if a channel still holds the sound.
        // A vanished sound also stops the button, as its id can no longer be asked.
        if (!held || sound->soundId == kHelpSoundId) StopTalking();
    }
    if (voiceSound) {
        if (soundManager) soundManager->ReleaseSound(kVoiceSoundId);
        delete voiceSound;
        voiceSound = nullptr;
    }
    RemoveCaptionBox(voiceCaption);
    return false;
}
