// The announcer's running commentary during a race: the early line, the terrain the
// child's rider meets, a prompt when it stands, and the finish, the gap, the lead,
// the shared path and small talk, never one subject twice running but the terrain.
#include <cstdlib>

#include "engine/core/Random.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

namespace {

constexpr double kNextTick = 1.0;
constexpr double kEarlyAfter = 1.0;
constexpr double kPromptAfter = 3.0;
constexpr i32 kGapShrunk = 40;
// The small-talk line kept for other moments.
constexpr u32 kMiscKept = 5;

}  // namespace

bool RAScreen::IsHeadingToFinish(const Racer* racer) const { return racer && racer->node == map.FinishNode(); }

// A tick already waiting is cancelled first, so a second request moves the tick instead of adding
// another.
void RAScreen::PostCommentary(double delay) {
    CancelRaceTimer(commentaryTimer);
    commentaryTimer = PostRaceEvent(this, kRaceCommentaryTick, delay);
}

// The computer's rider began a path or the last stretch of its route.
void RAScreen::ComputerNews() {
    if (earlySaid) return;
    // With the player standing, the line is left to the next tick, where Commentary chooses it by
    // whether the player is moving by then.
    if (!playerRacer->moving) {
        PostCommentary(kNextTick);
    } else if (RaceNow() - raceStart - totalDecision > kEarlyAfter) {
        // Race time less decision time is how long the player has been under way; the player is
        // moving here, so totalDecision holds every finished wait. At 5.0 into the race with 3.5
        // spent choosing, 1.5 passes 1.0 and the player's rider gets the early line.
        SayEarlyLine(playerRacer);
    } else {
        SayEarlyLine(nullptr);
    }
}

void RAScreen::MeasureLead() {
    nyDistance = nyRacer->DistanceLeft();
    boDistance = boRacer->DistanceLeft();
    // Less distance left means ahead. Equal distances leave no leader, so code that reads leader
    // must allow for null.
    leader = nyDistance < boDistance ? nyRacer : (boDistance < nyDistance ? boRacer : nullptr);
}

void RAScreen::SayEarlyLine(Racer* racer) {
    std::string line;
    if (!racer) {
        line = RandomBelow(2) == 0 ? "RAEarly1" : "RAEarly5";
    } else if (racer == nyRacer) {
        line = "RAEarly2";
    } else {
        line = RandomBelow(2) == 0 ? "RAEarly3" : "RAEarly4";
    }
    CommentSay(line, kCategoryEarly);
    earlySaid = 1;
    // Leaves a fresh measure for the next tick to compare against.
    MeasureLead();
}

void RAScreen::CommentSay(const std::string& line, u32 category) {
    // While this state stands Commentary puts its ticks off, and the category stored below keeps
    // the next line from the same subject.
    voiceState = kRaceCommentLine;
    AnnouncerSay(line.c_str());
    lastCategory = category;
}

void RAScreen::Commentary() {
    // The tick is put off before anything is measured, so the old distances stay the base for the
    // next comparison.
    if (voiceState != kRaceNoLine) {
        PostCommentary(kNextTick);
        return;
    }
    // Saved before MeasureLead overwrites them; the gap and lead lines need both the old and the
    // new measure.
    const u32 previousNy = nyDistance, previousBO = boDistance;
    Racer* previousLeader = leader;
    MeasureLead();
    const bool close = std::abs(i32(nyDistance) - i32(boDistance)) < i32(kCloseFinish);
    if (!earlySaid) {
        SayEarlyLine(playerRacer->moving ? nullptr : computerRacer);
        return;
    }
    const i32 terrain = i32(playerRacer->terrain);
    if (terrain != lastTerrain) {
        // Open ground is remembered too, so riding back into the same terrain is news again.
        lastTerrain = terrain;
        // Back on open ground is no news; the tick goes on to the other subjects.
        if (terrain != kTerrainNone) {
            SayTerrainLine(u32(terrain));
            return;
        }
    }
    if (!playerRacer->moving && lastCategory != kCategoryPathPrompt && RaceNow() - decisionStart > kPromptAfter) {
        SayPathPrompt();
        return;
    }
    // The order is the priority: the first method that speaks returns true and the rest are not
    // asked.
    if (SayFinishLine(close) || SayGapLine(previousNy, previousBO, previousLeader) ||
        SayLeadLine(close, previousLeader)) {
        return;
    }
    if (lastCategory != kCategorySamePath && playerRacer->moving && computerRacer->moving &&
        playerRacer->path == computerRacer->path) {
        CommentSay(NumberedLine("RASame0", 1 + RandomBelow(2)), kCategorySamePath);
        return;
    }
    if (lastCategory != kCategoryMisc) {
        u32 n;
        do {
            // Draws 1 to 9 and draws again on 5, which leaves eight lines.
            n = 1 + RandomBelow(9);
        } while (n == kMiscKept);
        CommentSay(NumberedLine("RAMisc0", n), kCategoryMisc);
        return;
    }
    PostCommentary(kNextTick);
}

bool RAScreen::SayFinishLine(bool close) {
    if (lastCategory == kCategoryFinish) return false;
    const bool ny = IsHeadingToFinish(nyRacer), bo = IsHeadingToFinish(boRacer);
    u32 n;
    if (ny && bo) {
        n = close ? 1 + RandomBelow(2) : 3 + RandomBelow(7);
    } else if (ny) {
        n = 3 + RandomBelow(4);
    } else if (bo) {
        n = 7 + RandomBelow(3);
    } else {
        return false;
    }
    CommentSay(NumberedLine("RAFinish0", n), kCategoryFinish);
    return true;
}

// The leader pulling away by more than a little since the last measure.
bool RAScreen::SayGapLine(u32 previousNy, u32 previousBO, Racer* previousLeader) {
    // The gap is taken from the leader's side, so two measures compare only while the leader is
    // the same.
    if (lastCategory == kCategoryGap || lastCategory == kCategoryEarly || leader != previousLeader) return false;
    const char* line = nullptr;
    if (leader == boRacer) {
        // Speaks when the leader's margin has shrunk by more than 40. With 300 against 200 before
        // and 250 against 200 now, 50 + 40 is below 100 and the line is said; at 260 against 200
        // the sum is 100 and nothing is said.
        if (i32(nyDistance) - i32(boDistance) + kGapShrunk < i32(previousNy) - i32(previousBO)) line = "RAMisc11";
    } else if (i32(boDistance) - i32(nyDistance) + kGapShrunk < i32(previousBO) - i32(previousNy)) {
        line = "RAMisc10";
    }
    if (!line) return false;
    CommentSay(line, kCategoryGap);
    return true;
}

bool RAScreen::SayLeadLine(bool close, Racer* previousLeader) {
    if (lastCategory == kCategoryLead) return false;
    std::string line;
    // A tie or a close race earns a line even under the same leader; a clear lead does so only
    // when it has changed hands.
    if (!leader || close) {
        line = NumberedLine("RAClose0", 1 + RandomBelow(5));
    } else if (leader != previousLeader) {
        const bool mine = leader == playerRacer;
        if (leader == nyRacer) {
            line = mine && RandomBelow(4) == 0 ? "RAMisc13" : NumberedLine("RANyLead0", 1 + RandomBelow(3));
        } else {
            line = mine && RandomBelow(5) == 0 ? "RAMisc12" : NumberedLine("RABOLead0", 1 + RandomBelow(4));
        }
    } else {
        return false;
    }
    CommentSay(line, kCategoryLead);
    return true;
}

void RAScreen::SayPathPrompt() {
    const bool atStart = playerRacer->node == 0;
    std::string line;
    if (PlayerRidesNy()) {
        const u32 n = atStart ? 1 + RandomBelow(10) : 2 + RandomBelow(9);
        line = NumberedLine("RANyPath0", n);
    } else {
        const u32 n = atStart ? 1 + RandomBelow(8) : 2 + RandomBelow(7);
        line = NumberedLine("RABOPath0", n);
    }
    CommentSay(line, kCategoryPathPrompt);
}

void RAScreen::SayTerrainLine(u32 terrain) {
    struct Lines {
        const char* key;
        u32 count;
    };
    // Forest, lake, mountains and swamp, for each rider.
    static constexpr Lines kNy[] = {{"RANyForest0", 5}, {"RANyLake0", 6}, {"RANyMount0", 7}, {"RANySwamp0", 10}};
    static constexpr Lines kBO[] = {{"RABOForest0", 4}, {"RABOLake0", 6}, {"RABOMount0", 7}, {"RABOSwamp0", 6}};
    // Other values would index outside the tables, whose order must follow the terrain values from
    // forest to swamp.
    if (terrain < kTerrainForest || terrain > kTerrainSwamp) return;
    const Lines& lines = (PlayerRidesNy() ? kNy : kBO)[terrain - kTerrainForest];
    CommentSay(NumberedLine(lines.key, 1 + RandomBelow(lines.count)), kCategoryTerrain);
}
