#pragma once
// Percentages and pans of the sound system turned into the device's hundredths of a
// decibel.
#include "engine/core/Types.h"

// Entry v is 2000 x log10(v / 100) truncated toward zero; entry 0 is silence.
extern const i16 kVolumeAttenuation[101];

// The buffer volume of a sound's current volume under a channel's master volume.
// Both, and their product, are taken as 0..100 whatever they hold.
i16 BufferVolume(i16 currentVolume, i16 masterVolume);
// The buffer pan of a pan -100 (left) .. 100 (right), clamped to that range.
i16 BufferPan(i16 pan);
