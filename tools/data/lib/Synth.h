#pragma once
// The synthesiser of the demo set's effects and music: 22050 Hz mono PCM built from
// enveloped tones and seeded noise. The same name always gives the same samples.
#include <string_view>
#include <vector>

#include "tools/lib/PcmSound.h"

constexpr u32 kSynthRate = 22050;

struct Note {
    double frequency = 440.0;  // 0: a rest
    double seconds = 0.25;
};

// A tone with a short attack and a falling tail, `volume` 0 to 1 of full scale.
PcmSound SynthTone(double frequency, double seconds, double volume = 0.5);
// A click or knock: a burst of noise (seeded by name) over a falling tone.
PcmSound SynthClick(std::string_view name, double seconds = 0.08);
PcmSound SynthSilence(double seconds);
// The notes one after another.
PcmSound SynthTune(const std::vector<Note>& notes, double volume = 0.4);
// b after a.
void Append(PcmSound& a, const PcmSound& b);
