#pragma once
// The two rules that shape the races: which rider the child rides, and when a race is
// fair enough to be offered.
#include "engine/core/Types.h"

// Level 0 the Ny rider, level 1 the BO rider, level 2 the Ny rider for the first five
// races, level 3 the Ny rider on even races; any other level the Ny rider.
bool PlayerRidesNyAt(u32 level, u32 race);
// The player's cheapest route must cost clearly less than the computer's: below 90 %
// of it at the first two levels and 95 % at the last two, the factor in single
// precision as the stored races were judged.
bool IsFairRace(u32 playerCost, u32 computerCost, u32 level);
