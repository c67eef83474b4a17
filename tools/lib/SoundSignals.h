#pragma once
// Synthetic sounds for fixtures, round trips and benchmarks: reproducible, with the
// character of the program's material (tones for music, voiced bursts for speech).
#include "tools/lib/PcmSound.h"

// A sum of three harmonics under a slow swell.
PcmSound MakeToneSignal(u32 frames, u32 rate = 22050, u16 channels = 1);

// Syllables of a few hundred milliseconds: a pitched buzz through moving resonances
// with hiss at the onsets, separated by short pauses.
PcmSound MakeSpeechSignal(u32 frames, u32 rate = 22050, u16 channels = 1);

// Signal-to-noise ratio of a decoded sound against its source, in decibels.
double SignalToNoiseDb(const PcmSound& source, const PcmSound& decoded);
