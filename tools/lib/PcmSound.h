#pragma once
// 16-bit PCM as the sound encoders take it: interleaved samples of one or two channels.
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct PcmSound {
    u16 channels = 1;
    u32 sampleRate = 22050;
    std::vector<i16> samples;  // frames x channels, interleaved

    u32 Frames() const { return channels ? u32(samples.size() / channels) : 0; }
};

// The sound at another rate, by linear interpolation between neighbouring frames.
PcmSound ResamplePcm(const PcmSound& in, u32 rate);

// Reads a RIFF "WAVE" file of 16-bit PCM, mono or stereo. False with a reason on
// anything else.
bool ReadWav(const std::vector<u8>& bytes, PcmSound* out, std::string* error);

// Writes a RIFF "WAVE" file of 16-bit PCM (test fixtures and round trips).
std::vector<u8> WriteWav(const PcmSound& sound);
