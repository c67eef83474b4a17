/*
 * Plain arithmetic on the arguments, with no state kept.
 */
#include "game/race/FairRace.h"

#include <cmath>

bool PlayerRidesNyAt(u32 level, u32 race) {
    switch (level) {
        case 1:
            return false;
        case 2:
            return race <= 4;
        case 3:
            return race % 2 == 0;
        default:
            return true;
    }
}

bool IsFairRace(u32 playerCost, u32 computerCost, u32 level) {
    const float factor = level < 2 ? 0.9f : 0.95f;
    // 0.9f lies just below 0.9, so a computer cost of 100 gives 89, and a player cost of 89 is
    // refused.
    const double limit = std::trunc(double(computerCost) * double(factor));
    return double(playerCost) < limit;
}
