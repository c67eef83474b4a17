// The screen over time: its events, the clicks that steer the player's rider, the
// flag bearers, the winner and the lines around a race.
#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/ShowCertificateScreen.h"

namespace {

constexpr i32 kPathGlowStep = 2;
constexpr i16 kWinnerDrop = 10;
// One wave in five is followed by a flourish, and one flourish in three by another.
constexpr u32 kFlourishOdds = 5;
constexpr u32 kFlourishAgainOdds = 3;

}  // namespace

bool RAScreen::HandleEvent(Event* event) {
    // The base screen gets the event first; what it handles does not reach the switch.
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kScreenBackPressed:
            Exit(false);
            return true;
        case kScreenCertificatePressed:
            Exit(true);
            return true;
        case kScreenVoiceEnded:
            VoiceDone(event);
            return true;
        case kPlayListSoundEndEvent:
            // RaceWon stops the music for the winner's sound, so the crowd comes back when either
            // of these two sounds ends. The end of another sound is taken without effect.
            if (event->ParamU32() == kSoundPlayerWins || event->ParamU32() == kSoundComputerWins) {
                TheApp()->PlayMusic(kCrowdMusic, FourCC("SOUN"), kCrowdMusicFile, nullptr);
                TheApp()->CrossFadeMusic();
            }
            return true;
        case kComputerRacerEvent:
        case kPlayerRacerEvent:
            RacerNotified(event->type == kPlayerRacerEvent ? playerRacer : computerRacer);
            return true;
        case kRaceLevelFadeStep:
            LevelFadeStep();
            return true;
        case kRaceRebuildTimer:
            RebuildTimer();
            return true;
        case kRaceBearerWaved:
            BearerWaved();
            return true;
        case kRaceBearerLowered:
            // Comes from the lowering that LowerBearer starts. The other bearer takes over before
            // the screen is rebuilt.
            SwapBearers();
            Rebuild();
            return true;
        case kRaceBearerRaised:
            if (SequenceSprite* shown = ShownBearer()) {
                // The type is changed before the waving is requested, so that the end of the
                // waving reaches BearerWaved and not this case again.
                shown->doneEvent.type = kRaceBearerWaved;
                shown->RequestSequence(kBearerWaving);
            }
            return true;
        case kRaceRebuildNow:
            Rebuild();
            return true;
        case kRaceGoItem:
        case kRacePreviousItem:
        case kRaceNextItem:
            return ItemCommand(event->type);
        case kRaceCommentaryTick:
            // The timer has fired, so its id is dropped before Commentary posts a new one. A tick
            // that arrives after the race has ended says nothing.
            commentaryTimer = 0;
            if (racing) Commentary();
            return true;
        case kRaceIdleChatter:
            IdleChatter();
            return true;
        case kRaceReminder:
            reminderTimer = 0;
            Reminder();
            return true;
        case kRaceHeadDown:
            HeadDown();
            return true;
        case kRaceHeadDone:
            HeadDone();
            return true;
        default:
            return false;
    }
}

// A refused command still returns true, so a button pressed at the wrong time is used up without
// effect.
bool RAScreen::ItemCommand(u32 item) {
    const bool idle = !racing && inputEnabled;
    switch (item) {
        case kRaceGoItem:
            if (idle && !boHead->IsShown() && !nyHead->IsShown()) Go();
            return true;
        case kRacePreviousItem:
            if (idle && race != 0) ChangeRace(-1, kSoundPreviousRace);
            return true;
        case kRaceNextItem:
            // With 3 races done the child can step through races 0 to 3, so the one after the last
            // done is open too.
            if (idle && race < progress.racesDone[Level()]) ChangeRace(1, kSoundNextRace);
            return true;
        default:
            return false;
    }
}

void RAScreen::Go() {
    PlaySound(kSoundGo);
    StartRace();
}

void RAScreen::StopGlows() {
    if (levelGlow) levelGlow->StopGlow(1);
    if (introGlows) introGlows->StopGlow();
}

void RAScreen::Exit(bool certificate) {
    if (certificate) {
        ShowCertificateScreen(*this, [this] { StopGlows(); });
        return;
    }
    // Input is switched off below before the fade, so a second press while leaving stops here.
    if (!inputEnabled) return;
    StopHelp();
    inputEnabled = 0;
    StopGlows();
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(GetScreenId(), 0), 0);
}

bool RAScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (Screen::MouseDown(where, button, modifiers, clickCount)) return true;
    if (!inputEnabled || !stage || !playerRacer) return false;
    // The level tabs are tried before the race checks, so they are offered the click during a race
    // as well.
    if (LevelTabClicked(*where)) return true;
    // The rider can be steered only while it stands. RacerNotified takes a computer rider that no
    // longer follows its route as the winner, so steering ends then too.
    if (!racing || playerRacer->moving || !computerRacer->following) return false;
    return Steer(*where);
}

// A click on an intersection takes the one path joining it to the player's node; a
// click on a path takes that path when it starts there.
bool RAScreen::Steer(const Point& p) {
    const u32 here = playerRacer->node;
    if (here >= map.nodeCount) return false;
    Point at = p;
    i32 chosen = -1;
    if (Sprite* hit = stage->FindDrawableAt(&at, kLayerIntersections, kLayerIntersections)) {
        const u32 other = hit->GetUserValue();
        const RaceNode& node = map.nodes[here];
        // Counts the paths that join the two nodes, whichever end each one starts from. Two paths
        // between the same nodes leave the choice open, so the click is refused, as it is when
        // there is none; a click on the path itself can still choose it.
        u32 joining = 0;
        for (u32 i = 0; i < node.pathCount; ++i) {
            const RacePath& path = map.paths[node.paths[i]];
            if ((path.nodeA == here && path.nodeB == other) || (path.nodeB == here && path.nodeA == other)) {
                chosen = i32(node.paths[i]);
                ++joining;
            }
        }
        if (joining != 1) return false;
    } else {
        chosen = PathAtPoint(p);
        if (chosen < 0 || !playerRacer->IsPathAtNode(u32(chosen))) return false;
    }
    StopDecisionClock();
    playerRacer->StartPath(u32(chosen));
    return true;
}

// Tries the point against each path's frame in the one shared glow image. Where shapes overlap the
// lowest index wins, and the image is left on the last frame tried. The result is -1 for no path
// or no image.
i32 RAScreen::PathAtPoint(const Point& p) {
    if (!glowsImage) return -1;
    Point at = p;
    for (u32 i = 0; i < map.pathCount; ++i) {
        glowsImage->SetFrame(map.paths[i].artFrame);
        if (glowsImage->HitTest(&at)) return i32(i);
    }
    return -1;
}

// Lights the paths at the player's node and notes when the choice began. Steer ends the wait
// through StopDecisionClock once a path is chosen.
void RAScreen::StartDecisionClock() {
    const RaceNode& node = map.nodes[std::min(playerRacer->node, kMaxRaceNodes - 1)];
    for (u32 i = 0; i < node.pathCount; ++i) {
        if (GlowAnimSprite* glow = pathGlows[node.paths[i]]) glow->StartGlow(kPathGlowStep);
    }
    decisionStart = RaceNow();
}

void RAScreen::StopDecisionClock() {
    for (GlowAnimSprite* glow : pathGlows) {
        if (glow) glow->StopGlow();
    }
    // Zero means that no clock is running, so a repeated call stops the glows again but adds no
    // wait.
    if (decisionStart == 0.0) return;
    const double wait = RaceNow() - decisionStart;
    // Starting from zero, waits of 2.0 and 3.5 leave a longest of 3.5 and a total of 5.5.
    // ComputerNews takes the total off the race time.
    longestDecision = std::max(longestDecision, wait);
    totalDecision += wait;
    decisionStart = 0.0;
}

void RAScreen::RacerNotified(Racer* racer) {
    // Once a winner is called the other rider's news is old.
    if (!racing || !racer) return;
    // For the player's rider the node decides between a win and a new choice of path; for the
    // computer's, what counts is whether it still follows its route.
    if (racer == playerRacer) {
        if (racer->node == map.FinishNode()) {
            RaceWon(playerRacer, computerRacer);
        } else {
            StartDecisionClock();
        }
    } else if (!racer->following) {
        RaceWon(computerRacer, playerRacer);
    } else {
        ComputerNews();
    }
}

void RAScreen::RaceWon(Racer* first, Racer* loser) {
    // Cleared at the start because RacerNotified and the commentary tick both check it; a racer's
    // event handled after this cannot call a second winner.
    racing = 0;
    CancelRaceTimer(commentaryTimer);
    commentaryTimer = 0;
    levelGlow->StartGlow(kLevelGlowStep);
    finishLine->SetFrame(1);
    first->MoveBy(0, kWinnerDrop);
    // Measured before the loser stops: a stopped racer drops the rest of its path.
    nyDistance = nyRacer->DistanceLeft();
    boDistance = boRacer->DistanceLeft();
    loser->StopRacing();
    loser->PlaySequence(loser->terrain == kTerrainLake ? kRacerLosingInLake : kRacerLosingOnLand);
    const bool playerWon = first == playerRacer;
    // The player may be standing at an intersection when the computer wins; this puts out the
    // glows and counts the unfinished wait.
    if (!playerWon) StopDecisionClock();
    TheApp()->StopMusic();
    PlaySound(playerWon ? kSoundPlayerWins : kSoundComputerWins);
    EnableRaceButtons();
    if (playerWon) RecordWin();
    AnnounceWinner(first);
}

bool RAScreen::IsCloseFinish() const {
    // The distances are unsigned, so the smaller is taken from the larger to keep the result from
    // wrapping. A gap of exactly kCloseFinish still counts as close.
    const u32 gap = nyDistance > boDistance ? nyDistance - boDistance : boDistance - nyDistance;
    return gap <= kCloseFinish;
}

void RAScreen::AnnounceWinner(Racer* racer) {
    winner = racer;
    const bool close = IsCloseFinish();
    std::string line;
    if (racer == nyRacer) {
        line = close ? NumberedLine("RANyClWin0", 1 + RandomBelow(2)) : NumberedLine("RANyWin0", 1 + RandomBelow(8));
    } else {
        // A close win has one line here. Otherwise a number from 1 to 13 is joined on without
        // padding, as in RABOWin7.
        line = close ? "RABOClWin1" : "RABOWin" + std::to_string(1 + RandomBelow(13));
    }
    voiceState = kRaceWinnerLine;
    AnnouncerSay(line.c_str());
    MarkRebuild(kAfterWinnerRebuild);
}

void RAScreen::AnnouncerSay(const char* key) {
    const Rect place = *announcer->GetVisibleBounds();
    // The sound that comes back is handed to the announcer, so the mouth works from the line being
    // played.
    AfcSound* line = PlayVoice(key, kAnnouncerColour, CaptionPosition(&place), kCaptionByOption);
    announcer->StartTalking(line);
}

// Gives null when neither bearer is shown, so callers must check. The Ny bearer is asked first.
SequenceSprite* RAScreen::ShownBearer() const {
    if (nyBearer && nyBearer->IsShown()) return nyBearer;
    if (boBearer && boBearer->IsShown()) return boBearer;
    return nullptr;
}

SequenceSprite* RAScreen::PlayerBearer() const { return PlayerRidesNy() ? nyBearer : boBearer; }

void RAScreen::LowerBearer(SequenceSprite* bearer) {
    // The end of the lowering reaches HandleEvent under this type, which is what brings on the
    // other bearer.
    bearer->doneEvent.type = kRaceBearerLowered;
    bearer->PlaySequence(kBearerLowering);
}

void RAScreen::SwapBearers() {
    SequenceSprite* shown = ShownBearer();
    if (!shown) return;
    SequenceSprite* other = shown == nyBearer ? boBearer : nyBearer;
    // The outgoing bearer must lose its lowered event before it stands, or the end of a later
    // sequence would swap the bearers again.
    shown->doneEvent.type = kRaceBearerWaved;
    shown->PlaySequence(kBearerStanding);
    shown->Hide(true);
    other->Show(true);
    // Once the flag is up this event makes HandleEvent start the waving.
    other->doneEvent.type = kRaceBearerRaised;
    other->RequestSequence(kBearerRaising);
}

void RAScreen::BearerWaved() {
    SequenceSprite* shown = ShownBearer();
    if (!shown) return;
    // The sequence that has just ended picks the next one. An end of standing, raising or lowering
    // matches neither branch and starts nothing.
    const u16 ended = shown->GetPlayingSequence();
    if (ended == kBearerWaving) {
        if (RandomBelow(kFlourishOdds) == 0) {
            shown->RequestSequence(kBearerFlourish);
        } else {
            shown->PlaySequence(kBearerWaving);
        }
    } else if (ended == kBearerFlourish) {
        shown->PlaySequence(RandomBelow(kFlourishAgainOdds) == 0 ? kBearerFlourish : kBearerWaving);
    }
}
