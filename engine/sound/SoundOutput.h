#pragma once
// What every sound channel of the process shares: the sound device (made by
// InitDirectSound, released with the last channel), the primary buffer (made by the
// first channel, released with the last), the registry of channels the fill pass
// serves (40 slots) and the periodic fill timer (started with the first channel,
// killed when the registry becomes empty).
//
// The registry is guarded by a lock that the fill pass, channel creation and channel
// destruction take, so a channel being destroyed is never filled. Everything else
// here belongs to the main thread.
#include "engine/core/Types.h"
#include "platform/Audio.h"

class SFxSndChannel;

constexpr i16 kErrNoSoundDevice = -10114;
constexpr u32 kSoundRegistrySlots = 40;
constexpr u32 kFillPeriodMs = 30;
constexpr u32 kFillResolutionMs = 20;

// Makes the sound device unless it exists; kErrNoSoundDevice when there is none or it
// cannot play 16-bit stereo.
i16 InitDirectSound();

// The device goes with the last channel; this lets it go when no channel is left (or
// none was ever made).
void ReleaseDirectSound();

// The fill timer's callback: refills and steps the fade of every running channel.
void DSFillBuffersCallback(u32 timerId, void* user);

// The device, or null (no InitDirectSound yet, or released with the last channel).
platform::AudioDevice* SoundDevice();

// Channel construction; and destruction in two steps: out of the registry before the
// channel's buffer goes, forgotten after it (the last one releases the primary buffer
// and the device).
void AttachSoundChannel(SFxSndChannel* channel);
void UnregisterSoundChannel(SFxSndChannel* channel);
void ForgetSoundChannel();

// For the diagnostics of tests: the live channels and the fill timer's id (0: none).
u32 LiveSoundChannels();
u32 SoundFillTimer();
