// The talking robot: it faces front and gestures while a line is spoken through it,
// and between lines turns its head to a pose, holds it, turns back and rests. A line
// asked while the head is turned waits until the robot faces front again.
#include "engine/core/Random.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/SequenceTable.h"
#include "engine/sound/SoundPlayList.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"

using namespace ab_layout;

namespace {

constexpr u16 kRobotAtRest = 0;
constexpr u16 kFirstHeadTurn = 1;
constexpr u16 kFirstHold = 5;
constexpr u16 kLastHold = 8;
constexpr u16 kFirstGesture = 13;
constexpr u16 kLastGesture = 16;
constexpr u32 kRobotChoices = 4;
constexpr u16 kFirstRobotSound = 1000;
constexpr u32 kRobotSounds = 15;
constexpr u32 kShortestRest = 3;
constexpr u32 kRestChoices = 6;
constexpr u32 kShortestHold = 1;
constexpr u32 kHoldChoices = 4;

bool FacesFront(u16 sequence) {
    // Before its first frame the robot stands at rest.
    return sequence == kRobotAtRest || sequence == kNoSequence ||
           (sequence >= kFirstGesture && sequence <= kLastGesture);
}

bool Holds(u16 sequence) { return sequence >= kFirstHold && sequence <= kLastHold; }

}  // namespace

void ABScreen::PlayLine(const char* key, u8 kind) {
    pendingLine.reset();
    if (robot && !FacesFront(robot->GetPlayingSequence())) {
        pendingLine = std::make_unique<String>(key);
        pendingLineKind = kind;
        robot->RequestSequence(kRobotAtRest);
        return;
    }
    PlayVoice(key, kRobotColour, kRobotCaptionPlace, kind);
    robotTalking = 1;
    if (!robot) return;
    lastGesture = kFirstGesture + RandomBelow(kRobotChoices);
    robot->RequestSequence(u16(lastGesture));
    PlayRobotSound();
}

void ABScreen::PlayRobotSound() {
    if (soundList) soundList->PlaySound(u16(kFirstRobotSound + RandomBelow(kRobotSounds)), -1);
}

void ABScreen::RobotRunEnded() {
    if (!robot) return;
    const u16 playing = robot->GetPlayingSequence();
    const u16 wanted = robot->GetWantedSequence();
    if (playing == kRobotAtRest && wanted == kRobotAtRest) {
        if (pendingLine) {
            // PlayLine drops the pending line first, so speak from a copy.
            const String line = *pendingLine;
            PlayLine(line.CStr(), u8(pendingLineKind));
        } else if (robotTalking || RandomBelow(2) == 0) {
            RobotMoves();
        } else {
            PostSelf(kABRobotMove, 0, double(kShortestRest + RandomBelow(kRestChoices)));
        }
        return;
    }
    if (Holds(playing) && wanted == playing)
        PostSelf(kABRobotTurnBack, 0, double(kShortestHold + RandomBelow(kHoldChoices)));
}

void ABScreen::RobotMoves() {
    if (!robot || robot->GetPlayingSequence() != kRobotAtRest || robot->GetWantedSequence() != kRobotAtRest) return;
    const u32 first = robotTalking ? kFirstGesture : kFirstHeadTurn;
    u32 next = first + RandomBelow(kRobotChoices);
    while (next == lastGesture) next = first + RandomBelow(kRobotChoices);
    lastGesture = next;
    robot->RequestSequence(u16(next));
    PlayRobotSound();
}

void ABScreen::RobotTurnsBack() {
    if (!robot || !Holds(robot->GetPlayingSequence())) return;
    robot->RequestSequence(kRobotAtRest);
    PlayRobotSound();
}
