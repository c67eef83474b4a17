#pragma once
// The application's sound channels and the one entry point through which everything
// plays sounds. A sound carries a 16-bit id and a priority; callers address it by id
// afterwards. A new sound gets the channel that already plays its id, else an empty
// one, else the least important stopped one, else a playing one of lower priority
// below 128 (so music and voice lines are never taken from a playing channel). The
// manager also applies volume marks (event kSoundSetVolumeEvent) on the main thread.
// Main thread only.
#include <memory>

#include "engine/core/EventHandler.h"
#include "engine/core/Types.h"

class SFxSndChannel;
class SoundFkt;

struct SoundChannelConfig {
    u8 count = 0;
    u32 bufferBytes = 0;
    const u32* perChannelBytes = nullptr;  // optional, count entries
};

// What the program asks for: five channels of 90112 bytes.
constexpr u8 kDefaultSoundChannels = 5;
constexpr u32 kDefaultChannelBytes = 0x16000;

class SoundChannelManager : public EventHandler {
  public:
    SoundChannelManager();
    ~SoundChannelManager() override;

    // The device's error when there is none; no channels are made then.
    i16 Init(const SoundChannelConfig* config);

    // With owned set the sound is deleted when it is replaced, released or gets no channel.
    bool PlaySound(SoundFkt* sound, u8 owned);
    bool AddSound(SoundFkt* sound, u8 owned);  // a channel without starting
    // True without restarting when the id plays; else starts it again.
    bool PlaySoundById(u16 id);
    void StopSound(u16 id);
    void StopAll();
    void ReleaseSound(u16 id);
    // Releases the channel (lent ones included) that holds this very object, whatever
    // sound id it carries: ids are shared by every list and screen, objects are not.
    void ReleaseSoundObject(SoundFkt* sound);
    bool IsSoundPlaying(u16 id);
    i16 GetSoundVolume(u16 id);
    void SetSoundVolume(u16 id, i16 volume);
    i16 GetSoundPan(u16 id);
    void FadeSound(u16 id, i16 volume, i16 pan, double seconds);
    // Pausing stops only the channels that were playing; resuming restarts only those.
    void PauseAll();
    void ResumeAll();
    void SetMasterVolume(i16 volume);
    void SetNotifyTarget(EventHandler* target);
    // Lends a channel to one client (a play list) until ReleaseChannel.
    bool ReserveChannel(SFxSndChannel** channel, i16 priority);
    void ReleaseChannel(SFxSndChannel* channel);
    bool HasSound(SoundFkt* sound) const;

    bool HandleEvent(Event* event) override;

    i8 AssignChannel(SoundFkt* sound, u8 owned);
    i8 FindFreeChannel(i16 priority);

    u8 ChannelCount() const { return channelCount_; }
    SFxSndChannel* Channel(u8 index) const;
    bool IsReserved(u8 index) const;

  private:
    struct ChannelSlot {
        std::unique_ptr<SFxSndChannel> channel;
        u8 reserved = 0;
        u8 paused = 0;  // PauseAll stopped it
    };

    i8 FindChannelOf(u16 id) const;
    SFxSndChannel* ChannelOf(u16 id) const;

    std::unique_ptr<ChannelSlot[]> slots_;
    u8 channelCount_ = 0;
};
