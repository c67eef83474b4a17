#pragma once
// One sound output: a looping device buffer kept full from a sound source. The buffer
// is played in a loop as two halves; whenever the play cursor has crossed into the
// other half, the half it left is refilled from the source. A sound has ended once
// the cursor passes its last byte of real data; what follows is silence.
//
// Two threads use a channel: the main thread (everything public) and the sound fill
// thread (FillBuffer, FadeTick). The busy flag is the channel's lock, claimed with an
// atomic test-and-set: main-thread operations spin until they get it, the fill thread
// skips a busy channel and catches up on a later tick. Whatever the fill thread
// touches (the source, the halves, the fade, the source's volume and pan) is touched
// only under the flag.
#include <atomic>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "engine/sound/PendingSoundEvents.h"
#include "engine/sound/SoundMarker.h"
#include "platform/Audio.h"

class SoundFkt;

// A volume mark of a playing sound, to the channel manager: param the sound id, data
// the volume.
constexpr u32 kSoundSetVolumeEvent = 71;
// A sound the channel did not own left it: source and data the sound.
constexpr u32 kChannelReleasedEvent = 80;

class SFxSndChannel {
  public:
    static constexpr u32 kMarkCapacity = 5;

    explicit SFxSndChannel(u32 bufferBytes);
    ~SFxSndChannel();

    SFxSndChannel(const SFxSndChannel&) = delete;
    SFxSndChannel& operator=(const SFxSndChannel&) = delete;

    // Attaches a sound (stopping whatever played); an owned sound is deleted when it
    // is replaced, released or the channel goes.
    void SetSound(SoundFkt* sound, u8 owns);
    // Starts the attached sound from its read position; false when the buffer could
    // not be locked (or there is none).
    bool PlaySound();
    // Stops the buffer and rewinds the sound to its start mark; events the sound
    // queued are cancelled.
    void Stop();
    void StopBuffer();  // pause: the buffer only
    void Resume();
    // The sound leaves the channel and the buffer is released.
    void Release();
    bool IsPlaying();

    void SetVolume(i16 volume, u8 keepRatio);
    void SetPan(i16 pan);
    void SetMasterVolume(i16 master);
    void FadeTo(i16 volume, i16 pan, double seconds);

    // The attached sound's current volume and pan (0 without one).
    i16 CurrentVolume();
    i16 CurrentPan();

    // Fill thread (and PlaySound): refill the half the cursor left; step the fade.
    void FillBuffer();
    void FadeTick();

    bool Running() const { return running_.load(std::memory_order_acquire); }

    SoundFkt* sound = nullptr;
    u32 playbackRate = 22050;
    u8 ownsSound = 0;
    // Sent when a sound the channel does not own leaves it.
    Event notifyEvent = MakeEvent(nullptr, nullptr, kChannelReleasedEvent);
    u8 notify = 0;
    i16 masterVolume = 100;
    u8 fading = 0;
    i16 fadeTargetVolume = 0;
    i16 fadeTargetPan = 0;
    i16 fadeStartVolume = 0;
    i16 fadeStartPan = 0;
    i32 fadeStep = 0;
    i32 fadeSteps = 0;
    SoundMark marks[kMarkCapacity] = {};
    u32 bufferBytes;
    std::unique_ptr<platform::AudioBuffer> buffer;
    u8 halfValid[2] = {0, 0};
    double lastFadeTime = 0.0;
    u32 written[2] = {0, 0};
    u8 fillHalf = 0;

  private:
    class Busy;  // holds the busy flag for a scope

    u32 Half() const { return bufferBytes / 2; }
    void Claim();
    bool TryClaim();
    void Unclaim();

    void CreateBuffer();
    platform::AudioResult LockRestoring(u32 offset, u32 bytes, void** data, u32* locked, const char* prefix);
    void FillSilence(u8* from, u32 bytes) const;
    bool PlayingLocked() const;
    void FillLocked();
    void ScheduleMarks(i16 count, double delayBase);
    void ApplyVolumeLocked();
    void SetVolumeLocked(i16 volume, bool keepRatio);
    void SetPanLocked(i16 pan);
    void FadeStepLocked();
    void PostLocked(double delay, const Event& event, bool mustArrive);
    void CancelSoundEventsLocked();

    std::atomic<bool> running_{false};
    std::atomic_flag busy_;
    PendingSoundEvents pending_;  // under the busy flag
};
