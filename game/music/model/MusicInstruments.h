#pragma once
// The keyboard's 17 instruments: the name of each note's sample, whether a note loops
// while it is held, and how long a note sounds at least, however short the press.
#include "engine/core/String.h"
#include "engine/core/Types.h"

constexpr i16 kInstrumentCount = 17;
constexpr i16 kPianoInstrument = 10;

struct InstrumentInfo {
    const char* nameTemplate;  // "^0" stands for the note index
    bool loops;
    double minimumSeconds;
};

// Null for a number outside 0 to 16.
const InstrumentInfo* FindInstrument(i16 number);

// The sample of a note of the instrument ("MU_Piano3.aif"); empty for an unknown
// instrument, whose notes are silent.
String InstrumentSampleName(i16 number, i16 note);

// 1.0 s for the instruments that ring on (bird, percussion, steel drum), else 0.1 s.
double MinimumSoundingTime(i16 number);

// What the instrument selector chooses after this one: the next number, and 0 after the
// last or after any number that is not an instrument.
i16 NextInstrument(i16 number);
