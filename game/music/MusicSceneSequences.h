#pragma once
// The sequence tables of the music activity's establishing scene, one a character, in
// the engine's record form (see SequenceTable.h).
#include "engine/core/Types.h"

extern const u16 kEstSkivSequences[];
extern const u16 kEstGrundaSequences[];
extern const u16 kEstOstavelSequences[];
extern const u16 kEstTenticalSequences[];
// Gesture k (1 to 5) runs into its hold k + 5 and its return k + 10, back to 0.
extern const u16 kEstK2VOSequences[];
extern const u16 kEstWimbrelSequences[];
extern const u16 kEstHammerSequences[];
extern const u16 kEstPockettSequences[];
