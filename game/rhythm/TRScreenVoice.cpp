// BO's praise and failure lines at the defences, the close-up's round result, and what
// follows the end of each line.
#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "game/framework/GlowSprite.h"
#include "game/rhythm/TRScreen.h"
#include "game/rhythm/model/RhythmTables.h"

namespace {

// VoiceDone acts only on an event carrying this value and drops the rest.
constexpr i32 kLineEnded = -2;
constexpr u8 kBoColour = 242;
// A figure's round trip by sequence number: 1 runs on into 2 and 4 into 5, where he stands until 3
// or 6 is requested, and both of those lead back to 0. RoundResult relies on 0 meaning that he has
// gone.
constexpr u16 kBoAway = 0;
constexpr u16 kBoComesToPraise = 1;
constexpr u16 kBoPraises = 2;
constexpr u16 kBoLeavesAfterPraise = 3;
constexpr u16 kBoComesToReact = 4;
constexpr u16 kBoReacts = 5;
constexpr u16 kBoLeavesAfterFailure = 6;
constexpr u16 kCloseUpArrives = 1;
constexpr u16 kCloseUpLeaves = 3;
constexpr double kResultWaitStep = 0.5;
constexpr double kResultShownFor = 1.0;
constexpr i32 kStartGlowStep = 3;

// Remembers which line is playing, because the end event does not say; VoiceDone turns it into the
// next step. 0 means that no line is awaited.
enum TRVoiceState : u32 {
    kPraiseLine = 8,
    kNothingPlayedLine = 9,
    kWrongLine = 10,
    kDestroyerAtNetLine = 11,
    kRoundWonLine = 13,
    kRoundLostLine = 14,
};

// A key stored in full with its last `digits` characters replaced by n's digits.
std::string NumberedKey(const char* stored, u32 n, size_t digits) {
    // "TRPos00" with n 7 and 2 digits gives "TRPos07". A number longer than `digits` is not cut,
    // so it would lengthen the key.
    std::string key(stored);
    std::string number = std::to_string(n);
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    // The min keeps the start position from wrapping below zero when the key is shorter than
    // `digits`.
    key.replace(key.size() - std::min(digits, key.size()), digits, number);
    return key;
}

// Must run before StartTalking, since one figure talks with different frames for praise and for
// failure.
void GiveTalkTable(TalkingSprite* figure, const TalkTable& talk) {
    figure->columns = talk.columns;
    figure->rows = talk.rows;
    figure->frameTable = talk.frames;
}

}  // namespace

// False tells the caller that the event is none of the result events and is still to be handled.
bool TRScreen::HandleResultEvent(Event* event) {
    switch (event->type) {
        case kTRFeedback:
            SayFeedback(event);
            return true;
        case kTRRoundResultLine:
            SayRoundResult(event);
            return true;
        case kTRRoundResult:
            RoundResult();
            return true;
        case kTRRoundResultOver:
            RoundResultOver();
            return true;
        case kTRDeferredScroll:
            // A negative pendingView means no scroll is waiting, so it is tested before the cast
            // to u32 could turn it into a huge view number.
            if (pendingView >= 0) ScrollToView(u32(pendingView));
            return true;
        default:
            return false;
    }
}

// The figure's own sequence, not the event, decides between praise and failure: ending 1 brings
// praise, ending 4 a failure line. In any other sequence no line starts and voiceState is left
// alone.
void TRScreen::SayFeedback(Event* event) {
    const u32 defence = event->ParamU32();
    if (defence >= kDefenceCount || !bo[defence]) return;
    TalkingSprite* figure = bo[defence];
    std::string key;
    const u16 arrived = figure->GetPlayingSequence();
    if (arrived == kBoComesToPraise) {
        GiveTalkTable(figure, kBoPraiseTalk[defence]);
        voiceState = kPraiseLine;
        // Keys run from TRPos01 to TRPos19.
        key = NumberedKey("TRPos00", 1 + RandomBelow(19), 2);
    } else if (arrived == kBoComesToReact) {
        GiveTalkTable(figure, kBoFailureTalk[defence]);
        key = FailureLine();
    } else {
        return;
    }
    AfcSound* line = PlayVoice(key.c_str(), kBoColour, CaptionPosition(figure->GetBounds()), kCaptionByOption);
    figure->StartTalking(line);
}

// Picks the most specific reason first: nothing played, then the first wrong hit, then a defence
// that cannot stop this robot, then a general line. It also sets voiceState, so call it only when
// the line will be played.
std::string TRScreen::FailureLine() {
    const bool destroyer = builtKind == kDestroyer;
    if (beat.hits == 0) {
        voiceState = kNothingPlayedLine;
        u32 n = 0;
        // Draws again until the number is allowed: 4 is never used and 6 is left out for the
        // destroyer, so 1, 2, 3, 5 and 7 remain for it.
        do {
            n = 1 + RandomBelow(7);
        } while (n == 4 || (n == 6 && destroyer));
        return NumberedKey("TRNone0", n, 1);
    }
    const DrumPattern& pattern = AnsweredPattern();
    const u32 count = std::min(pattern.hitCount, kMaxPatternHits);
    voiceState = kWrongLine;
    for (u32 i = 0; i < count; ++i) {
        // The earliest difference decides, and at one hit the drum counts before the timing. A
        // wrong drum gives TRBad10 to TRBad14, wrong timing TRBad01 to TRBad05. An unfinished
        // answer ends here too, because StartTurn filled the unplayed places with kUnplayedDrum.
        if (beat.playedDrums[i] != pattern.drums[i]) return NumberedKey("TRBad10", RandomBelow(5), 1);
        if (beat.playedKinds[i] != pattern.beatKinds[i]) return NumberedKey("TRBad00", 1 + RandomBelow(5), 1);
    }
    // Played right, but the robots were not where the defence could stop them.
    if (beat.answeredDefence == kNet && destroyer) {
        voiceState = kDestroyerAtNetLine;
        return "TRWXNet";
    }
    // The pattern was right but did not help: TRBad06 or TRBad07.
    return NumberedKey("TRBad00", 6 + RandomBelow(2), 1);
}

void TRScreen::RoundResult() {
    for (TalkingSprite* figure : bo) {
        if (figure && figure->GetPlayingSequence() != kBoAway) {
            // Posts itself again and returns at the first figure still present, so several figures
            // never leave more than one event waiting.
            Post(kResultWaitStep, 1, kTRRoundResult);
            return;
        }
    }
    if (!closeUp) return;
    closeUp->Show(true);
    closeUp->PlaySequence(kCloseUpArrives);
}

// Serves both ends of the close-up: after sequence 1 it speaks, after sequence 3 it hides the
// picture.
void TRScreen::SayRoundResult(Event*) {
    if (!closeUp) return;
    const u16 ended = closeUp->GetPlayingSequence();
    if (ended == kCloseUpLeaves) {
        closeUp->Hide(true);
        return;
    }
    if (ended != kCloseUpArrives) return;
    // These parts are used without a test of their own, so they must exist whenever closeUp does.
    for (Sprite* part : std::initializer_list<Sprite*>{closeUpMouth, closeUpTalker, closeUpStill}) part->Show(true);
    const bool won = robotsToStop == 0;
    voiceState = won ? kRoundWonLine : kRoundLostLine;
    const std::string key = NumberedKey(won ? "TRDone0" : "TRFail0", 1 + RandomBelow(6), 1);
    AfcSound* line = PlayVoice(key.c_str(), kBoColour, CaptionPosition(closeUp->GetBounds()), kCaptionByOption);
    closeUpTalker->StartTalking(line);
}

// The round is closed even without a close-up, which is why that test comes late. The close-up
// itself stays visible until its leaving sequence ends and SayRoundResult hides it.
void TRScreen::RoundResultOver() {
    roundRunning = 0;
    if (startGlow) startGlow->StartGlow(kStartGlowStep);
    RefreshRound();
    if (!closeUp) return;
    closeUp->RequestSequence(kCloseUpLeaves);
    for (Sprite* part : std::initializer_list<Sprite*>{closeUpMouth, closeUpTalker, closeUpStill}) part->Hide(true);
}

// Looks at the wanted sequence, so praise counts from the moment it is requested and stops
// counting once he is told to leave.
bool TRScreen::BoPraising() const {
    for (TalkingSprite* figure : bo) {
        if (!figure) continue;
        const u16 wanted = figure->GetWantedSequence();
        if (wanted == kBoComesToPraise || wanted == kBoPraises) return true;
    }
    return false;
}

void TRScreen::SendBoAway() {
    // A new line cuts the one playing short without its end, so a figure whose line was
    // cut would otherwise stand for ever and hold the round's result back.
    for (TalkingSprite* figure : bo) {
        if (!figure) continue;
        const u16 wanted = figure->GetWantedSequence();
        // Only the two standing sequences are answered; a figure still arriving or already leaving
        // is left to finish.
        if (wanted == kBoPraises) figure->RequestSequence(kBoLeavesAfterPraise);
        if (wanted == kBoReacts) figure->RequestSequence(kBoLeavesAfterFailure);
    }
}

void TRScreen::StopVoice() {
    StopTalkers();
    Screen::StopVoice();
}

void TRScreen::StopTalkers() {
    for (TalkingSprite* figure : bo) {
        if (figure) figure->StopTalking();
    }
    if (closeUpTalker) closeUpTalker->StopTalking();
}

void TRScreen::VoiceDone(Event* event) {
    if (event->ParamI32() != kLineEnded) return;
    const u32 ended = voiceState;
    // Cleared before the switch, so that a state set by whatever follows is not wiped out.
    voiceState = 0;
    StopTalkers();
    switch (ended) {
        case kPraiseLine:
        case kNothingPlayedLine:
        case kWrongLine:
        case kDestroyerAtNetLine:
            SendBoAway();
            if (pendingView >= 0) ScrollToView(u32(pendingView));
            return;
        case kRoundWonLine:
        case kRoundLostLine:
            Post(kResultShownFor, 1, kTRRoundResultOver);
            return;
        default:
            // Any other state, 0 included, is left to the introduction.
            IntroductionLineDone(ended);
            return;
    }
}
