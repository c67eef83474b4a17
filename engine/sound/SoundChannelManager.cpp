/*
 * Hands out a fixed set of output channels to sounds and forwards calls addressed by sound id to
 * the channel holding that sound. Playing and adding both go through AssignChannel, which reuses
 * the channel with the same id or asks FindFreeChannel for one; later calls look the channel up
 * afresh, so an id whose sound has left finds nothing. Init has to succeed first: until then the
 * channel count is 0 and the loops over the slots do nothing. A reserved channel is skipped when a
 * new one is sought, yet lookups by id still reach it.
 */
#include "engine/sound/SoundChannelManager.h"

#include "engine/core/SystemUtil.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundOutput.h"

namespace {
// Sounds of this priority or above are never taken from a playing channel.
constexpr i16 kUntouchablePriority = 128;

i16 PriorityOf(const SFxSndChannel* channel) { return channel->sound ? channel->sound->priority : 0; }
}  // namespace

// Every kind of input off, tab order 0, priority 0.
SoundChannelManager::SoundChannelManager() : EventHandler(false, false, false, 0, 0) {}

SoundChannelManager::~SoundChannelManager() {
    StopAll();
    for (u8 i = 0; i < channelCount_; ++i) {
        if (!slots_[i].reserved) slots_[i].channel.reset();
    }
    slots_.reset();  // the lent channels last
}

i16 SoundChannelManager::Init(const SoundChannelConfig* config) {
    const i16 result = InitDirectSound();
    if (result != 0) return result;
    slots_ = std::make_unique<ChannelSlot[]>(config->count);
    channelCount_ = config->count;
    for (u8 i = 0; i < channelCount_; ++i) {
        const u32 bytes = config->perChannelBytes ? config->perChannelBytes[i] : config->bufferBytes;
        slots_[i].channel = std::make_unique<SFxSndChannel>(bytes);
    }
    return 0;
}

SFxSndChannel* SoundChannelManager::Channel(u8 index) const {
    return index < channelCount_ ? slots_[index].channel.get() : nullptr;
}

bool SoundChannelManager::IsReserved(u8 index) const { return index < channelCount_ && slots_[index].reserved; }

// The first match by index wins, and reserved channels count too. The result is an i8 with -1 for
// none, so a usable index is at most 127.
i8 SoundChannelManager::FindChannelOf(u16 id) const {
    for (u8 i = 0; i < channelCount_; ++i) {
        const SFxSndChannel* channel = slots_[i].channel.get();
        if (channel && channel->sound && channel->sound->soundId == id) return i8(i);
    }
    return -1;
}

SFxSndChannel* SoundChannelManager::ChannelOf(u16 id) const {
    const i8 index = FindChannelOf(id);
    return index < 0 ? nullptr : slots_[index].channel.get();
}

// One pass gathers the best candidate of two kinds, stopped and playing; a channel without a sound
// ends it at once. With stopped channels of priority 40 and 20 the one with 20 is returned; equal
// priorities keep the lower index.
i8 SoundChannelManager::FindFreeChannel(i16 priority) {
    i8 stopped = -1, playing = -1;
    i16 stoppedPriority = 0;
    // Starting the bound at 128 and comparing with a strict less-than keeps a playing sound of 128
    // or more from becoming a candidate.
    i16 playingBound = kUntouchablePriority;
    for (u8 i = 0; i < channelCount_; ++i) {
        if (slots_[i].reserved) continue;
        SFxSndChannel* channel = slots_[i].channel.get();
        if (!channel->sound) return i8(i);
        const i16 p = PriorityOf(channel);
        if (!channel->IsPlaying()) {
            if (stopped < 0 || p < stoppedPriority) {
                stopped = i8(i);
                stoppedPriority = p;
            }
        } else if (p < playingBound) {
            playing = i8(i);
            playingBound = p;
        }
    }
    // A stopped channel is given up whatever the caller's priority is, so a request of 10 can
    // displace a stopped sound of 200.
    if (stopped >= 0) return stopped;
    // Only a strictly higher request takes over a playing channel: 50 against a playing 50 yields
    // -1, 51 succeeds.
    if (playing >= 0 && playingBound < priority) return playing;
    return -1;
}

i8 SoundChannelManager::AssignChannel(SoundFkt* sound, u8 owned) {
    if (!sound) return -1;
    // A channel already holding this id is reused without comparing priorities, even when it is
    // playing or reserved.
    i8 index = FindChannelOf(sound->soundId);
    if (index < 0) {
        sound->Open();
        index = FindFreeChannel(sound->priority);
    }
    if (index < 0) {
        // Ownership passes to the manager even on failure, so a caller that set owned must not
        // touch the sound after a -1.
        if (owned) delete sound;
        DebugPrintf("Couldn't allocate sound channel to sound.\n");
        return -1;
    }
    SFxSndChannel* channel = slots_[index].channel.get();
    // The very sound it holds is not released (that would delete it), only attached again.
    if (channel->sound != sound) channel->Release();
    channel->SetSound(sound, owned);
    return index;
}

bool SoundChannelManager::PlaySound(SoundFkt* sound, u8 owned) {
    const i8 index = AssignChannel(sound, owned);
    return index >= 0 && slots_[index].channel->PlaySound();
}

bool SoundChannelManager::AddSound(SoundFkt* sound, u8 owned) { return AssignChannel(sound, owned) >= 0; }

bool SoundChannelManager::PlaySoundById(u16 id) {
    SFxSndChannel* channel = ChannelOf(id);
    if (!channel) return false;
    return channel->IsPlaying() || channel->PlaySound();
}

void SoundChannelManager::StopSound(u16 id) {
    if (SFxSndChannel* channel = ChannelOf(id)) channel->Stop();
}

void SoundChannelManager::StopAll() {
    for (u8 i = 0; i < channelCount_; ++i) slots_[i].channel->Stop();
}

void SoundChannelManager::ReleaseSound(u16 id) {
    if (SFxSndChannel* channel = ChannelOf(id)) channel->Release();
}

void SoundChannelManager::ReleaseSoundObject(SoundFkt* sound) {
    if (!sound) return;
    for (u8 i = 0; i < channelCount_; ++i) {
        SFxSndChannel* channel = slots_[i].channel.get();
        if (channel->sound != sound) continue;
        channel->Release();
        return;
    }
}

bool SoundChannelManager::IsSoundPlaying(u16 id) {
    SFxSndChannel* channel = ChannelOf(id);
    return channel && channel->IsPlaying();
}

i16 SoundChannelManager::GetSoundVolume(u16 id) {
    SFxSndChannel* channel = ChannelOf(id);
    return channel ? channel->CurrentVolume() : 0;
}

void SoundChannelManager::SetSoundVolume(u16 id, i16 volume) {
    if (SFxSndChannel* channel = ChannelOf(id)) channel->SetVolume(volume, 1);
}

i16 SoundChannelManager::GetSoundPan(u16 id) {
    SFxSndChannel* channel = ChannelOf(id);
    return channel ? channel->CurrentPan() : 0;
}

void SoundChannelManager::FadeSound(u16 id, i16 volume, i16 pan, double seconds) {
    if (SFxSndChannel* channel = ChannelOf(id)) channel->FadeTo(volume, pan, seconds);
}

void SoundChannelManager::PauseAll() {
    for (u8 i = 0; i < channelCount_; ++i) {
        SFxSndChannel* channel = slots_[i].channel.get();
        slots_[i].paused = channel->buffer && channel->IsPlaying();
        if (slots_[i].paused) channel->StopBuffer();
    }
}

void SoundChannelManager::ResumeAll() {
    for (u8 i = 0; i < channelCount_; ++i) {
        SFxSndChannel* channel = slots_[i].channel.get();
        // The buffer is tested again because releasing a sound between pause and resume takes the
        // buffer away. The flag is cleared regardless, so a second resume restarts nothing.
        if (slots_[i].paused && channel->buffer) channel->Resume();
        slots_[i].paused = 0;
    }
}

void SoundChannelManager::SetMasterVolume(i16 volume) {
    for (u8 i = 0; i < channelCount_; ++i) slots_[i].channel->SetMasterVolume(volume);
}

void SoundChannelManager::SetNotifyTarget(EventHandler* target) {
    for (u8 i = 0; i < channelCount_; ++i) {
        SFxSndChannel* channel = slots_[i].channel.get();
        channel->notifyEvent.target = target;
        channel->notify = target != nullptr;
    }
}

bool SoundChannelManager::ReserveChannel(SFxSndChannel** channel, i16 priority) {
    *channel = nullptr;
    // The search passes over reserved channels, so one channel is not lent twice; a playing sound
    // of lower priority may lose its channel here.
    const i8 index = FindFreeChannel(priority);
    if (index < 0) return false;
    slots_[index].channel->Release();
    *channel = slots_[index].channel.get();
    slots_[index].reserved = 1;
    return true;
}

// Only the mark is cleared. A sound still attached stays there, and the channel competes again in
// FindFreeChannel by that sound's priority and playing state.
void SoundChannelManager::ReleaseChannel(SFxSndChannel* channel) {
    for (u8 i = 0; i < channelCount_; ++i) {
        if (slots_[i].channel.get() == channel) slots_[i].reserved = 0;
    }
}

bool SoundChannelManager::HasSound(SoundFkt* sound) const {
    if (!sound) return false;
    for (u8 i = 0; i < channelCount_; ++i) {
        if (slots_[i].channel->sound == sound) return true;
    }
    return false;
}

bool SoundChannelManager::HandleEvent(Event* event) {
    if (event->type != kSoundSetVolumeEvent) return false;
    SFxSndChannel* channel = ChannelOf(u16(event->ParamU32() & 0xFFFF));
    // A mark of a sound that has since been replaced under the same id changes nothing.
    if (channel && channel->sound == event->source) channel->SetVolume(i16(event->DataI32()), 1);
    // A volume mark counts as handled even when no channel matched it.
    return true;
}
