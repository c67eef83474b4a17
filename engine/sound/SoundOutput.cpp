/*
 * Holds the one set of output objects that the process's channels share, and drives their
 * refilling from a periodic timer. Attaching a channel counts it, makes the primary buffer if a
 * device exists, starts the timer and enters the channel in the registry. Teardown runs the other
 * way: unregistering ends the filling, then forgetting lowers the count and at 0 frees buffer and
 * device.
 */
#include "engine/sound/SoundOutput.h"

#include <memory>
#include <mutex>

#include "engine/sound/SFxSndChannel.h"
#include "platform/Platform.h"

namespace {

struct SoundOutput {
    std::unique_ptr<platform::AudioDevice> device;
    std::unique_ptr<platform::AudioPrimaryBuffer> primary;
    u32 liveChannels = 0;
    u32 fillTimer = 0;
    std::mutex registryLock;
    SFxSndChannel* registry[kSoundRegistrySlots] = {};
    u32 registered = 0;
};

SoundOutput& Output() {
    static SoundOutput output;
    return output;
}

void CreatePrimaryBuffer(SoundOutput& out) {
    // Tried again at each attach, so a channel made without a device does not keep a later one
    // from getting the buffer.
    if (out.primary || !out.device) return;
    out.primary = out.device->CreatePrimaryBuffer();
    if (!out.primary) return;
    out.primary->Play();
    out.primary->SetFormat(platform::PrimaryAudioFormat());
}

void Register(SoundOutput& out, SFxSndChannel* channel) {
    std::lock_guard<std::mutex> lock(out.registryLock);
    for (SFxSndChannel*& slot : out.registry) {
        if (slot) continue;
        slot = channel;
        ++out.registered;
        return;
    }
    // A full registry leaves the channel unfilled: it plays its first buffer only.
}

// True when the registry became empty.
bool Unregister(SoundOutput& out, SFxSndChannel* channel) {
    std::lock_guard<std::mutex> lock(out.registryLock);
    // A channel that never got a slot matches nothing, which keeps the count correct.
    for (SFxSndChannel*& slot : out.registry) {
        if (slot != channel) continue;
        slot = nullptr;
        --out.registered;
        break;
    }
    return out.registered == 0;
}

}  // namespace

i16 InitDirectSound() {
    SoundOutput& out = Output();
    if (out.device) return 0;
    out.device = platform::Current().CreateAudioDevice();
    if (!out.device) return kErrNoSoundDevice;
    const platform::AudioCaps caps = out.device->GetCaps();
    if (!caps.primary16Bit || !caps.primaryStereo) {
        // Dropped so that SoundDevice answers null and the next call starts afresh.
        out.device.reset();
        return kErrNoSoundDevice;
    }
    return 0;
}

void ReleaseDirectSound() {
    SoundOutput& out = Output();
    if (out.liveChannels == 0) out.device.reset();
}

platform::AudioDevice* SoundDevice() { return Output().device.get(); }

void DSFillBuffersCallback(u32, void*) {
    SoundOutput& out = Output();
    // Held for the whole pass, so Unregister waits until no channel is being filled.
    std::lock_guard<std::mutex> lock(out.registryLock);
    for (SFxSndChannel* channel : out.registry) {
        if (!channel || !channel->Running()) continue;
        channel->FillBuffer();
        channel->FadeTick();
    }
}

void AttachSoundChannel(SFxSndChannel* channel) {
    SoundOutput& out = Output();
    ++out.liveChannels;
    CreatePrimaryBuffer(out);
    // An id of 0 means no timer, so a start that returned 0 is repeated at the next attach.
    if (out.fillTimer == 0) {
        out.fillTimer =
            platform::Current().TimeSetEvent(kFillPeriodMs, kFillResolutionMs, DSFillBuffersCallback, channel);
    }
    Register(out, channel);
}

void UnregisterSoundChannel(SFxSndChannel* channel) {
    SoundOutput& out = Output();
    // Unregistered even without a timer, so no later pass meets a stale channel.
    if (Unregister(out, channel) && out.fillTimer != 0) {
        // Outside the registry lock: killing waits for a pass in progress.
        platform::Current().TimeKillEvent(out.fillTimer);
        out.fillTimer = 0;
    }
}

void ForgetSoundChannel() {
    SoundOutput& out = Output();
    if (out.liveChannels > 0 && --out.liveChannels == 0) {
        // The buffer is stopped and freed before the device that made it.
        if (out.primary) out.primary->Stop();
        out.primary.reset();
        out.device.reset();
    }
}

u32 LiveSoundChannels() { return Output().liveChannels; }

u32 SoundFillTimer() { return Output().fillTimer; }
