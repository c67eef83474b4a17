// What follows when a voice line ends: the introduction chains with the pointer glow,
// the print chooser's two lines, the reminder on first visits and the idle remark in
// the puzzle view.
#include "engine/core/TimerQueue.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"

using namespace ab_layout;

namespace {

// Decides what happens after a spoken line has ended. NextIntroLine first looks in the link table
// for a fixed successor, then handles in its switch the ends that depend on player flags or start
// a timer. PlayIntro sets the state by which the next end is recognised, so each line leads to the
// following one. Reminder and IdleCheck run from timers set through PostSelf and speak only when
// no line is under way.
constexpr double kFirstReminderSeconds = 20.0;
constexpr double kReminderSeconds = 40.0;
constexpr double kReminderWaitSeconds = 20.0;
constexpr double kIdleCheckSeconds = 60.0;

enum GlowChange : u8 { kGlowKeep, kGlowOn, kGlowOff };

// One link of a chain: when the line of `after` ends, the glow changes, then `key`
// plays with state `next` (no key: the chain ends there).
struct IntroLink {
    u32 after;
    i32 frame;  // -1: the frame stays
    GlowChange glow;
    const char* key;
    u32 next;
    // Puts the caption beside the pointer glow instead of at the default place.
    bool atGlow;
};

// Each ended line appears at most once, so the order of the rows does not matter. A story
// introduction runs through 21, 22 and 23, and the switch in NextIntroLine then finishes it, as 23
// has no row.
constexpr IntroLink kIntroLinks[] = {
    {kVoiceEntryIntro, 0, kGlowOn, "ABIntro3", kVoiceIntro3, true},
    {kVoiceIntro4, -1, kGlowKeep, "ABIntro5", kVoiceIntro5, true},
    {kVoiceIntro5, -1, kGlowOff, "ABIntro6", kVoiceReminderIntro, false},
    {kVoiceIntro7, 6, kGlowKeep, "ABIntro8", kVoiceIntro8, true},
    {kVoiceFirstSentenceIntro, -1, kGlowKeep, "ABIntro11", kVoiceIntro11, false},
    {kVoiceIntro11, -1, kGlowKeep, "ABIntro12", kVoiceIntro12, false},
    {kVoiceIntro12, 1, kGlowOn, "ABIntro15", kVoiceIntro15, true},
    {kVoiceIntro15, -1, kGlowOff, "ABIntro16", kVoiceIntro16, false},
    {kVoiceStoryIntro, 2, kGlowOn, "ABIntro21", kVoiceIntro21, true},
    {kVoiceIntro21, 3, kGlowKeep, "ABIntro22", kVoiceIntro22, true},
    {kVoiceIntro22, 1, kGlowKeep, "ABIntro23", kVoiceIntro23, true},
};

// With no player file every flag reads as absent, so introductions behave as on a first visit.
bool PlayerHasFlag(u32 key) {
    PlayerDataFile* player = TheApp()->playerFile;
    return player && player->Has(key);
}

void PutFlag(u32 key) {
    if (PlayerDataFile* player = TheApp()->playerFile) player->Put(key, nullptr, 0);
}

}  // namespace

// Addresses the event to this screen and gives back the timer's number, or 0 when there is no
// timer queue and nothing was posted.
u16 ABScreen::PostSelf(u32 type, i32 param, double delay) {
    Event event = MakeEvent(this, this, type, param);
    return TheApp()->timerQueue ? TheApp()->timerQueue->PostEvent(delay, 1, &event, this) : 0;
}

void ABScreen::PlayIntro(const char* key, u32 state, bool atGlow) {
    voiceState = state;
    if (atGlow && glow) {
        const Rect place = *glow->GetVisibleBounds();
        PlayVoice(key, kIntroColour, CaptionPosition(&place), kCaptionByOption);
    } else {
        PlayVoice(key, kIntroColour, 0, kCaptionByOption);
    }
}

// Gives true when the ended line was dealt with here, even if nothing further is spoken, and false
// when it belongs to no chain.
bool ABScreen::NextIntroLine(u32 ended) {
    for (const IntroLink& link : kIntroLinks) {
        if (link.after != ended) continue;
        // The frame changes before PlayIntro reads the glow's visible bounds, so the caption is
        // placed by the new frame.
        if (glow && link.frame >= 0) glow->SetFrame(u32(link.frame));
        if (glow && link.glow == kGlowOn) glow->StartGlow(kGlowStep);
        if (glow && link.glow == kGlowOff) glow->StopGlow();
        PlayIntro(link.key, link.next, link.atGlow);
        return true;
    }
    switch (ended) {
        case kVoiceIntro3:
            if (PlayerHasFlag(FourCC("ABBT"))) {
                if (glow) glow->StopGlow();
                PlayIntro("ABIntro6", kVoiceReminderIntro, false);
            } else {
                PlayIntro("ABIntro4", kVoiceIntro4, true);
            }
            return true;
        case kVoiceReminderIntro:
            if (reminderIntro) {
                if (glow) {
                    glow->SetFrame(7);
                    glow->StartGlow(kGlowStep);
                }
                PlayIntro("ABIntro7", kVoiceIntro7, true);
                return true;
            }
            reminderTimer = PostSelf(kABReminder, 0, kFirstReminderSeconds);
            if (PlayerDataFile* player = TheApp()->playerFile) player->Remove(FourCC("ABFT"));
            PutFlag(FourCC("ABBT"));
            return true;
        case kVoiceIntro8:
            if (glow) glow->StopGlow();
            // Cleared so that the next ABIntro6 is not taken for a reminder unless Reminder sets
            // it again. The following reminder comes after 40 seconds.
            reminderIntro = 0;
            reminderTimer = PostSelf(kABReminder, 0, kReminderSeconds);
            return true;
        case kVoiceIntro16:
            // The same key that JudgeSentence writes on a solved sentence, so this introduction is
            // not started again.
            PutFlag(FourCC("ABBP"));
            return true;
        case kVoiceIntro23:
            if (glow) glow->StopGlow();
            PutFlag(FourCC("ABBS"));
            return true;
        case kVoicePrintColour:
            if (glow) glow->SetFrame(5);
            voiceState = kVoicePrintBlackWhite;
            PlayLine("ABPrintBW", kCaptionByOption);
            return true;
        case kVoicePrintBlackWhite:
            if (glow) glow->StopGlow();
            return true;
        default:
            return false;
    }
}

void ABScreen::Reminder() {
    // The timer has fired, so its number no longer stands for anything pending.
    reminderTimer = 0;
    if (!reminderArmed || !IsActive()) return;
    // Help or a running line only puts the reminder off by 20 seconds; an inactive or disarmed
    // screen drops it.
    if (helpMode || voiceState != kVoiceNone) {
        reminderTimer = PostSelf(kABReminder, 0, kReminderWaitSeconds);
        return;
    }
    reminderIntro = 1;
    PlayIntro("ABIntro6", kVoiceReminderIntro, false);
}

// Comes round every 60 seconds. A word dropped on a slot at second 10 keeps the check at 60 silent
// and is then forgotten, so with no further drop the check at 120 makes the remark. When the
// screen is busy, speaking or in another view, childActed is kept for a later check.
void ABScreen::IdleCheck() {
    idleTimer = 0;
    if (!IsBusy() && voiceState == kVoiceNone && view == kViewPuzzle) {
        if (!childActed) {
            PlayRandomLine("ABNoMove", kRandomLines, kVoiceNoMove);
        }
        childActed = 0;
    }
    // Posted on every path, so a skipped check does not end the cycle.
    idleTimer = PostSelf(kABIdleCheck, 0, kIdleCheckSeconds);
}
