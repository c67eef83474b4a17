// Between races: the announcer's idle lines, the riders' heads that pop up to chat,
// and the lose and end lines that follow the winner line.
#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

namespace {

constexpr double kChatterEvery = 45.0;
constexpr u32 kChatterSpread = 16;
constexpr u32 kIdleLines = 36;
constexpr u32 kNyHeadFrames = 11;
constexpr u32 kBOHeadFrames = 12;
constexpr u32 kNyChatFirst = 1, kNyChatCount = 8;
constexpr u32 kBOChatFirst = 10, kBOChatCount = 10;
// This line talks of a path that map 1 does not have.
constexpr u32 kNotOnFirstMap = 2;
constexpr u32 kChatInEndLine = 19;
constexpr double kLosingWait = 4.0;

// Idle lines kept for other moments.
bool IdleLineKept(u32 n) { return n == 21 || n == 23 || n == 28; }

// Waiting too long and a poor path share their end lines.
bool LostOnTheWay(u32 reason) { return reason == kLoseWaited || reason == kLosePoorPath; }

}  // namespace

// Speaks only when no line, race, help or head is in the way, then tries again later in any case,
// so a busy moment skips a turn without ending the chain.
void RAScreen::IdleChatter() {
    const bool headShown = boHead->IsShown() || nyHead->IsShown();
    if (voiceState == kRaceNoLine && !racing && !helpMode && !headShown) {
        const bool captured = ownDispatcher && ownDispatcher->Capture();
        // PopUpHead disables the race buttons, so it is left out while something holds the
        // capture; otherwise head and idle line are equally likely.
        if (!captured && RandomBelow(2) != 0) {
            PopUpHead();
        } else {
            u32 n;
            do {
                n = 1 + RandomBelow(kIdleLines);
            } while (n == lastIdleLine || IdleLineKept(n));
            lastIdleLine = n;
            voiceState = kRaceIdleLine;
            AnnouncerSay(NumberedLine("RAIdle00", n).c_str());
        }
    }
    // RandomBelow(16) gives 0 to 15, so the wait is 45 to 60 seconds.
    PostRaceEvent(this, kRaceIdleChatter, kChatterEvery + RandomBelow(kChatterSpread));
}

void RAScreen::PopUpHead() {
    const bool ny = PlayerRidesNy();
    const u32 first = ny ? kNyChatFirst : kBOChatFirst;
    const u32 count = ny ? kNyChatCount : kBOChatCount;
    u32 n;
    do {
        // Ny's head draws 1 to 8 and BO's 10 to 19, so the map test can only reject a line of
        // Ny's.
        n = first + RandomBelow(count);
    } while (n == lastHeadLine || (n == kNotOnFirstMap && map.mapNumber == 1));
    lastHeadLine = n;
    const std::string line = n == kChatInEndLine ? "RAEnd27" : NumberedLine("RARtn00", n);
    PopHead(ny ? nyHead : boHead, line.c_str(), kRaceHeadChatter);
}

// The head rises and says its line once it is up (its animation's end).
void RAScreen::PopHead(TalkingSprite* head, const char* line, u32 state) {
    // The buttons stay disabled until HeadDone has hidden the head again. The line and the state
    // are kept for HeadDone, which speaks once the rise has ended.
    DisableRaceButtons();
    PlaySound(kSoundHeadPops);
    head->Show(true);
    head->Play(1, head == nyHead ? kNyHeadFrames : kBOHeadFrames, 0, kPlayOnce);
    poppingHead = head;
    headLine = line;
    voiceState = state;
}

void RAScreen::HeadDown() {
    if (!poppingHead) return;
    PlaySound(kSoundHeadPops);
    // Backwards from the present frame to 1, which HeadDone reads as the head being down.
    poppingHead->Play(1, poppingHead->GetFrame(), 0, kPlayBackwardOnce);
}

// Runs at the end of both the rise and the descent and tells them apart by the frame: above 1 the
// head is up.
void RAScreen::HeadDone() {
    TalkingSprite* head = poppingHead;
    if (!head) return;
    if (head->GetFrame() > 1) {
        if (voiceState == kRaceEndLine || voiceState == kRaceHeadChatter) {
            HeadSay(head, headLine.c_str());
        } else {
            // The voice state has changed since the head popped up, so its line is no longer due
            // and the head goes straight down.
            HeadDown();
        }
        return;
    }
    head->Hide(true);
    EnableRaceButtons();
}

void RAScreen::HeadSay(TalkingSprite* head, const char* line) {
    const Rect place = *head->GetVisibleBounds();
    const u8 colour = head == nyHead ? kNyHeadColour : kBOHeadColour;
    head->StartTalking(PlayVoice(line, colour, CaptionPosition(&place), kCaptionByOption));
}

// Blames in a fixed order: waiting, then bad terrain, then a poor path. The reason is kept in
// loseReason because SayEndLine chooses its line by it.
void RAScreen::SayLoseLine() {
    loseReason = kLoseNoReason;
    const bool ny = PlayerRidesNy();
    const RouteRecord& best = computerRacer->bestRoute;
    std::string line;
    // One decision of 4 seconds is enough, or an average of 4 for each path of the computer's best
    // route: with 5 paths, 20 seconds in total.
    if (longestDecision >= kLosingWait || totalDecision >= kLosingWait * best.pathCount) {
        line = NumberedLine(ny ? "RANyLosTime0" : "RABOLosTime0", 1 + RandomBelow(5));
        loseReason = kLoseWaited;
    } else {
        struct Loss {
            u32 terrain;
            const char* key;
            u32 lines;
            u32 reason;
        };
        static constexpr Loss kNy[] = {{kTerrainLake, "RANyLosLake0", 5, kLoseLake},
                                       {kTerrainSwamp, "RANyLosSwamp0", 6, kLoseSwamp}};
        static constexpr Loss kBO[] = {{kTerrainForest, "RABOLosForest0", 2, kLoseForest},
                                       {kTerrainMountains, "RABOLosMount0", 3, kLoseMountains}};
        const Loss* pair = ny ? kNy : kBO;
        // A random start, then the other one, so that when both terrains were met either may be
        // blamed: a start of 1 tries 1, then 0.
        const u32 firstTried = RandomBelow(2);
        for (u32 i = 0; i < 2 && line.empty(); ++i) {
            const Loss& loss = pair[(firstTried + i) % 2];
            if (!playerRacer->terrainMet[loss.terrain]) continue;
            line = NumberedLine(loss.key, 1 + RandomBelow(loss.lines));
            loseReason = loss.reason;
        }
        // The distance measured at the finish, before the player's rider stopped.
        const u32 left = ny ? nyDistance : boDistance;
        // More than a twentieth of the best cost must be left, in whole numbers: a cost of 110
        // gives 5, so 6 left is a poor path and 5 is not.
        if (line.empty() && left > best.cost / 20) {
            line = ny ? NumberedLine("RANyLosPath0", 1 + RandomBelow(3)) : "RABOLosPath1";
            loseReason = kLosePoorPath;
        }
    }
    if (line.empty()) return;
    voiceState = kRaceLoseLine;
    AnnouncerSay(line.c_str());
}

void RAScreen::SayEndLine() {
    if (voiceState != kRaceNoLine || racing || boHead->IsShown() || nyHead->IsShown()) return;
    const bool ny = PlayerRidesNy();
    TalkingSprite* speaker = ny ? nyHead : boHead;
    const bool won = winner == playerRacer;
    // On average one close finish in three gets one of two lines that ignore who won.
    if (RandomBelow(3) == 0 && IsCloseFinish()) {
        const bool first = RandomBelow(2) == 0;
        SayEnd(first ? "RAEnd07" : "RAEnd25", first ? nyHead : boHead);
    } else if (won && ny) {
        SayEnd(PlayerWonEndLine(), speaker);
    } else if (won) {
        static const char* const kLines[] = {"RAEnd10", "RAEnd12", "RAEnd17", "RAEnd20",
                                             "RAEnd21", "RAEnd22", "RAEnd26"};
        const u32 k = RandomBelow(7);
        // RAEnd12 and RAEnd17 go to Ny's head although the player rode BO.
        SayEnd(kLines[k], k == 1 || k == 2 ? nyHead : speaker);
    } else if (ny) {
        // Without a matching reason the line is empty and SayEnd does nothing. SayLoseLine gives
        // Ny only lake and swamp as terrain, so no forest or mountain case is needed.
        const char* line = loseReason == kLoseLake    ? "RAEnd13"
                           : loseReason == kLoseSwamp ? "RAEnd14"
                           : LostOnTheWay(loseReason) ? "RAEnd04"
                                                      : "";
        SayEnd(line, speaker);
    } else {
        const bool blamed = LostOnTheWay(loseReason);
        const char* line = loseReason == kLoseForest      ? "RAEnd24"
                           : loseReason == kLoseMountains ? "RAEnd23"
                           : blamed                       ? "RAEnd02"
                                                          : "";
        SayEnd(line, blamed ? nyHead : speaker);
    }
}

// A line whose condition fails is drawn again only until the first end line.
std::string RAScreen::PlayerWonEndLine() {
    static const char* const kLines[] = {"RAEnd01", "RAEnd03", "RAEnd08", "RAEnd09",
                                         "RAEnd11", "RAEnd15", "RAEnd16", "RAEnd19"};
    // SayEndLine calls this when the player won on Ny, so nyRacer is the player's. RAEnd15 needs
    // the forest met and RAEnd16 the mountains; the other six have no condition, so redrawing
    // comes to an end.
    for (;;) {
        const u32 k = RandomBelow(8);
        const bool met =
            (k != 5 || nyRacer->terrainMet[kTerrainForest]) && (k != 6 || nyRacer->terrainMet[kTerrainMountains]);
        if (met) return kLines[k];
        if (!lastEndLine.empty()) return "";
    }
}

void RAScreen::SayEnd(const std::string& line, TalkingSprite* head) {
    if (line.empty()) return;
    lastEndLine = line;
    PopHead(head, line.c_str(), kRaceEndLine);
}
