/*
 * Plays one sound through a device buffer split into two halves. PlaySound fills the whole buffer
 * and starts it; FillBuffer, called again and again, refills the half that the play cursor has
 * left and stops the buffer once the sound's data has been played. FadeTick moves volume and pan
 * in steps. The busy_ flag guards the sound, the buffer and the bookkeeping of the halves: methods
 * ending in Locked, and ScheduleMarks, expect it to be held. Marks become timed events, and events
 * for outside receivers are sent or posted so that no handler runs under the claim.
 */
#include "engine/sound/SFxSndChannel.h"

#include <cstring>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundOutput.h"
#include "engine/sound/VolumeTable.h"

using platform::AudioResult;

namespace {

constexpr double kFadeTickSeconds = 0.1;
// A volume mark this close to the start of what was read is applied at once.
constexpr double kImmediateMarkSeconds = 0.1;
constexpr i16 kFadeEndParam = -3;
constexpr i16 kEndParam = -2;

TimerQueue* Queue() { return gApplication ? gApplication->timerQueue : nullptr; }

// With the sound as source, CancelSoundEventsLocked can find the event again both in the queue and
// among the pending ones.
Event SoundEvent(EventHandler* target, SoundFkt* sound, u32 type, i32 param) {
    Event e = MakeEvent(target, sound, type, param);
    e.SetDataPointer(sound);
    return e;
}

const char* LockErrorText(AudioResult result) {
    switch (result) {
        case AudioResult::kInvalidCall:
            return "Invalid call on the buffer.\n";
        case AudioResult::kInvalidParam:
            return "Parameter was invalid.\n";
        default:
            return "Priority level needed to make this call.\n";
    }
}

}  // namespace

// Holds the claim for one scope. It does not nest: claiming again on the same thread would wait
// forever, so methods that claim for themselves must be called outside it.
class SFxSndChannel::Busy {
  public:
    explicit Busy(SFxSndChannel* channel) : channel_(channel) { channel_->Claim(); }
    ~Busy() { channel_->Unclaim(); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    SFxSndChannel* channel_;
};

SFxSndChannel::SFxSndChannel(u32 bytes) : bufferBytes(bytes) { AttachSoundChannel(this); }

SFxSndChannel::~SFxSndChannel() {
    // Waits for a fill or fade step in progress; while this claim is held, further ones give up at
    // TryClaim.
    Claim();
    if (TimerQueue* queue = Queue()) queue->CancelEventsFrom(this);
    pending_.Clear();
    running_.store(false, std::memory_order_release);
    UnregisterSoundChannel(this);
    if (ownsSound) delete sound;
    sound = nullptr;
    buffer.reset();
    ForgetSoundChannel();
    Unclaim();
}

// Acquire here pairs with release in Unclaim, so each holder sees what the one before it wrote.
void SFxSndChannel::Claim() {
    while (busy_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

// For the periodic ticks, which skip a turn instead of waiting.
bool SFxSndChannel::TryClaim() { return !busy_.test_and_set(std::memory_order_acquire); }

void SFxSndChannel::Unclaim() { busy_.clear(std::memory_order_release); }

void SFxSndChannel::CreateBuffer() {
    buffer.reset();
    platform::AudioDevice* device = SoundDevice();
    if (!sound || !device) return;
    const platform::AudioFormat format{sound->sampleRate, sound->bitsPerSample, sound->channels};
    buffer = device->CreateBuffer(format, bufferBytes);
    if (!buffer) DebugPrintf("Secondary buffer creation failed.\n");
}

void SFxSndChannel::SetSound(SoundFkt* newSound, u8 owns) {
    // Asked before Stop, which would turn the answer to false. Both take the claim themselves, so
    // they come before the block below.
    const bool wasPlaying = IsPlaying();
    Stop();
    SoundFkt* old = nullptr;
    Event doneEvent, releasedEvent;
    EventHandler* doneTarget = nullptr;
    bool sendDone = false, sendReleased = false;
    {
        Busy busy(this);
        if (newSound != sound) {
            old = sound;
            if (old && old->notify && wasPlaying) {
                doneTarget = old->notifyTarget;
                doneEvent = SoundEvent(doneTarget, old, kSoundDoneEvent, kEndParam);
                sendDone = true;
            }
            // The event returns a sound to its outside owner; an owned sound is deleted without
            // one.
            if (notify && old && !ownsSound && notifyEvent.type != 0) {
                releasedEvent = notifyEvent;
                releasedEvent.source = old;
                releasedEvent.SetDataPointer(old);
                sendReleased = true;
            }
            const bool sameFormat = old && newSound && old->channels == newSound->channels &&
                                    old->sampleRate == newSound->sampleRate &&
                                    old->bitsPerSample == newSound->bitsPerSample;
            sound = newSound;
            if (sound) {
                // Open comes first because it can read the header, and the rate and the buffer
                // format below depend on that.
                sound->Open();
                playbackRate = sound->sampleRate;
            }
            fading = 0;
            // Also when an earlier creation failed: a channel is never left mute for good.
            if (!sameFormat || !buffer) CreateBuffer();
            if (!ownsSound) old = nullptr;  // not ours to delete
        }
        // Last, because the tests above ask whether the old sound was owned. Setting the same
        // sound again changes just this flag, after the stop and rewind.
        ownsSound = owns;
    }
    // Sent once the channel is free again, so a receiver may use it.
    if (sendDone) SendSoundEventNow(doneEvent, doneTarget);
    if (sendReleased) SendSoundEventNow(releasedEvent, releasedEvent.target);
    // After the events, which carry a pointer to the old sound.
    delete old;
}

platform::AudioResult SFxSndChannel::LockRestoring(u32 offset, u32 bytes, void** data, u32* locked,
                                                   const char* prefix) {
    AudioResult result = buffer->Lock(offset, bytes, data, locked);
    // A lost buffer is restored once and locked again. If it is still lost, the caller gives up
    // for now without a message.
    if (result == AudioResult::kBufferLost) {
        if (buffer->Restore() != AudioResult::kOk) return AudioResult::kBufferLost;
        result = buffer->Lock(offset, bytes, data, locked);
    }
    if (result != AudioResult::kOk && result != AudioResult::kBufferLost) {
        DebugPrintf("%s%s", prefix, LockErrorText(result));
    }
    return result;
}

void SFxSndChannel::FillSilence(u8* from, u32 bytes) const {
    // 8-bit samples are unsigned with their middle at 0x80; 16-bit samples are signed around 0.
    std::memset(from, sound->bitsPerSample == 8 ? 0x80 : 0, bytes);
}

bool SFxSndChannel::PlaySound() {
    running_.store(true, std::memory_order_release);
    Claim();
    if (!buffer || !sound) {
        Unclaim();
        return false;
    }
    buffer->Stop();  // the whole buffer is rewritten
    void* data = nullptr;
    u32 locked = 0;
    if (LockRestoring(0, bufferBytes, &data, &locked, "Error in SFxSndChannel::PlaySound():  ") != AudioResult::kOk) {
        Unclaim();
        return false;
    }
    u32 bytes = locked;
    i16 markCount = kMarkCapacity;
    const bool complete = sound->Read(data, &bytes, &markCount, marks);
    bool loop = true;
    if (complete) {
        halfValid[0] = halfValid[1] = 1;
        written[0] = written[1] = Half();
    } else {
        // With halves of 4000 bytes, 5000 bytes read give written values of 4000 and 1000 with
        // both halves valid; 3000 give 3000 and 0 with the second half invalid.
        FillSilence(static_cast<u8*>(data) + bytes, locked - bytes);
        halfValid[0] = 1;
        halfValid[1] = bytes >= Half();
        written[0] = bytes >= Half() ? Half() : bytes;
        written[1] = bytes >= Half() ? bytes - Half() : 0;
        // A sound that ended within this read plays the buffer once, and FillLocked then leaves it
        // alone because it is not looping.
        loop = !sound->IsExhausted();
    }
    // The first half is the next to refill, as soon as the cursor has moved into the second.
    fillHalf = 0;
    // Before ApplyVolumeLocked, so that a volume mark applied at once is heard from the first
    // sample.
    ScheduleMarks(markCount, 0.0);
    buffer->Unlock(data, locked);
    buffer->SetPan(BufferPan(sound->pan));
    ApplyVolumeLocked();
    buffer->SetFrequency(playbackRate);
    buffer->SetPosition(0);
    buffer->Play(loop);
    // GetTalkValue counts its mouth positions from this time.
    sound->startTime = GetSeconds();
    // Released first, because FillBuffer only tries for the claim and would otherwise do nothing.
    Unclaim();
    FillBuffer();
    return true;
}

void SFxSndChannel::CancelSoundEventsLocked() {
    if (!sound) return;
    if (TimerQueue* queue = Queue()) queue->CancelEventsFrom(sound);
    pending_.DropFrom(sound);
}

void SFxSndChannel::Stop() {
    Busy busy(this);
    if (buffer) buffer->Stop();
    if (!sound) return;
    u32 frame = 0;
    // Rewinding now means that the next PlaySound reads from the start mark.
    sound->GetMarkPosition(sound->startMark, &frame);
    sound->Rewind(frame);
    // A restarted sound must not get this run's marks or end.
    CancelSoundEventsLocked();
}

// Leaves the sound's position and its events as they are, so that Resume can go on from here.
void SFxSndChannel::StopBuffer() {
    if (buffer) buffer->Stop();
}

void SFxSndChannel::Resume() {
    running_.store(true, std::memory_order_release);
    if (!buffer) return;
    // One restore and one more try; anything else is left to the next Resume.
    if (buffer->Play(true) == AudioResult::kBufferLost && buffer->Restore() == AudioResult::kOk) buffer->Play(true);
}

void SFxSndChannel::Release() {
    // Takes the claim itself, so it comes before the block below.
    Stop();
    SoundFkt* toDelete = nullptr;
    bool sendReleased = false;
    Event releasedEvent;
    {
        Busy busy(this);
        if (sound) {
            if (notify && !ownsSound && notifyEvent.type != 0) {
                releasedEvent = notifyEvent;
                releasedEvent.source = sound;
                releasedEvent.SetDataPointer(sound);
                sendReleased = true;
            } else if (ownsSound) {
                toDelete = sound;
            }
        }
        sound = nullptr;
        ownsSound = 0;
        fading = 0;
        halfValid[0] = halfValid[1] = 0;
        fillHalf = 0;
        // Without a buffer, PlaySound answers false until SetSound creates one.
        buffer.reset();
    }
    if (sendReleased) SendSoundEventNow(releasedEvent, releasedEvent.target);
    delete toDelete;
}

bool SFxSndChannel::PlayingLocked() const {
    if (!buffer || !sound || !Running()) return false;
    if (!(buffer->Status() & platform::kAudioStatusPlaying)) return false;
    u32 cursor = 0;
    buffer->GetPlayCursor(&cursor);
    const u32 h = cursor >= Half() ? 1 : 0;
    const u32 position = cursor - h * Half();
    // With halves of 4000 bytes, a cursor at 5200 is 1200 into the second half. If the sound is
    // exhausted and 1000 bytes were written there, what plays now is silence, so the sound counts
    // as over.
    return !(sound->IsExhausted() && (position > written[h] || !halfValid[h]));
}

bool SFxSndChannel::IsPlaying() {
    // A quick answer without the claim; PlayingLocked tests again once it is held.
    if (!buffer || !Running()) return false;
    Busy busy(this);
    return PlayingLocked();
}

void SFxSndChannel::ApplyVolumeLocked() {
    if (buffer && sound) buffer->SetVolume(BufferVolume(sound->currentVolume, masterVolume));
}

void SFxSndChannel::SetVolumeLocked(i16 volume, bool keepRatio) {
    if (!sound) return;
    if (keepRatio) {
        sound->SetVolumeKeepingRatio(volume);
    } else {
        // The value is a percentage of the sound's own volume: 50 with a volume of 80 gives 40.
        sound->currentVolume = i16(i32(volume) * sound->volume / 100);
    }
    ApplyVolumeLocked();
}

void SFxSndChannel::SetPanLocked(i16 pan) {
    if (!sound) return;
    sound->pan = pan;
    if (buffer) buffer->SetPan(BufferPan(pan));
}

void SFxSndChannel::SetVolume(i16 volume, u8 keepRatio) {
    Busy busy(this);
    SetVolumeLocked(volume, keepRatio != 0);
}

void SFxSndChannel::SetPan(i16 pan) {
    Busy busy(this);
    SetPanLocked(pan);
}

void SFxSndChannel::SetMasterVolume(i16 master) {
    if (master == masterVolume) return;
    Busy busy(this);
    masterVolume = master;
    ApplyVolumeLocked();
}

i16 SFxSndChannel::CurrentVolume() {
    Busy busy(this);
    return sound ? sound->currentVolume : 0;
}

i16 SFxSndChannel::CurrentPan() {
    Busy busy(this);
    return sound ? sound->pan : 0;
}

void SFxSndChannel::PostLocked(double delay, const Event& event, bool mustArrive) {
    pending_.Post(Queue(), delay, event, mustArrive);
}

void SFxSndChannel::ScheduleMarks(i16 count, double delayBase) {
    if (count <= 0) return;
    if (sound->GetMarkCount() != 0) {
        EventHandler* manager = gApplication ? gApplication->soundChannels : nullptr;
        for (i16 i = 0; i < count; ++i) {
            i16 markVolume = 100;
            if (!sound->GetVolumeMark(u16(marks[i].id), &markVolume)) continue;
            const double delay = delayBase + double(marks[i].position) / playbackRate;
            if (delay < kImmediateMarkSeconds) {
                sound->SetVolumeKeepingRatio(markVolume);
                continue;
            }
            // A later volume change goes to the channel manager with the sound's id, and may be
            // lost when the pending slots run out.
            Event e = MakeEvent(manager, sound, kSoundSetVolumeEvent, sound->soundId, markVolume);
            PostLocked(delay, e, false);
        }
    }
    if (!sound->notify) return;
    for (i16 i = count; i-- > 0;) {
        if (sound->IsVolumeMark(u16(marks[i].id))) continue;
        const double delay = delayBase + double(marks[i].position) / playbackRate;
        Event e = SoundEvent(sound->notifyTarget, sound, sound->doneType, marks[i].id);
        // The end mark must arrive, since a receiver may be waiting for it; other marks may be
        // dropped.
        PostLocked(delay, e, marks[i].id == i16(kSoundEndMark));
    }
}

void SFxSndChannel::FillBuffer() {
    // When another thread holds the claim, this tick is skipped and the next one catches up.
    if (!Running() || !TryClaim()) return;
    if (buffer && sound) {
        // Waiting events go out before new marks are scheduled, and also on ticks that refill
        // nothing.
        pending_.Flush(Queue());
        FillLocked();
    }
    Unclaim();
}

void SFxSndChannel::FillLocked() {
    const u32 status = buffer->Status();
    if (!(status & platform::kAudioStatusPlaying) || !(status & platform::kAudioStatusLooping)) return;
    u32 cursor = 0;
    buffer->GetPlayCursor(&cursor);
    const u32 h = cursor >= Half() ? 1 : 0;
    const u32 position = cursor - h * Half();
    // The cursor has passed the last real sample, so just silence would follow.
    if (sound->IsExhausted() && (position > written[h] || !halfValid[h])) {
        buffer->Stop();
        return;
    }
    // The cursor is still in the half due next. With fillHalf 0, the first half is refilled when
    // the cursor is in the second, and fillHalf then becomes 1.
    if (h == fillHalf) return;
    void* data = nullptr;
    u32 locked = 0;
    // fillHalf is unchanged on failure, so the next tick tries the same half again.
    if (LockRestoring(fillHalf * Half(), Half(), &data, &locked, "") != AudioResult::kOk) return;
    u32 bytes = 0;
    i16 markCount = 0;
    if (locked != 0) {
        bytes = locked;
        markCount = kMarkCapacity;
        if (!sound->Read(data, &bytes, &markCount, marks)) FillSilence(static_cast<u8*>(data) + bytes, locked - bytes);
    }
    // A half without any data is marked invalid, so playback stops as soon as the cursor enters
    // it.
    halfValid[fillHalf] = bytes != 0;
    written[fillHalf] = bytes;
    fillHalf = u8(h);
    buffer->Unlock(data, locked);
    // The half just filled starts playing about one half after the cursor entered the other.
    const u32 frameBytes = sound->bytesPerFrame ? sound->bytesPerFrame : 1;
    // Halves of 88200 bytes with 4-byte frames at a rate of 44100 give a base of 0.5 seconds.
    ScheduleMarks(markCount, double(Half() / frameBytes) / playbackRate);
}

void SFxSndChannel::FadeTo(i16 volume, i16 pan, double seconds) {
    const bool playing = IsPlaying();
    {
        Busy busy(this);
        if (!sound) return;
        fadeStartVolume = playing ? sound->currentVolume : 0;
        fadeStartPan = playing ? sound->pan : pan;
        // Volume and pan are already there; a running fade ends without its closing event.
        if (playing && fadeStartVolume == volume && fadeStartPan == pan) {
            fading = 0;
            return;
        }
        if (!playing) {
            // The sound starts silent and fades in.
            sound->currentVolume = 0;
            sound->pan = pan;
        }
    }
    // Outside the claim, because PlaySound takes it itself. The sound may be gone by the next
    // claim, so it is tested again below.
    if (!playing) PlaySound();
    Busy busy(this);
    if (!sound) return;
    fadeTargetVolume = volume;
    fadeTargetPan = pan;
    // Ten steps a second, to match the tick length: 2.5 seconds make 25 steps.
    const i32 steps = i32(seconds * 10);
    fadeSteps = steps > 0 ? steps : 1;  // a fade shorter than one tick ends at its first step
    fadeStep = 0;
    fading = 1;
    lastFadeTime = GetSeconds();
    // The first step is taken at once, so a one-step fade is finished when FadeTo returns.
    FadeStepLocked();
}

void SFxSndChannel::FadeStepLocked() {
    ++fadeStep;
    // Computed from the start values each time, so rounding does not add up and the last step
    // lands on the target: 0 to 100 in three steps gives 33, 66 and 100.
    const i16 v = i16(fadeStartVolume + (fadeTargetVolume - fadeStartVolume) * fadeStep / fadeSteps);
    const i16 p = i16(fadeStartPan + (fadeTargetPan - fadeStartPan) * fadeStep / fadeSteps);
    SetVolumeLocked(v, false);
    SetPanLocked(p);
    if (fadeStep < fadeSteps) return;
    fading = 0;
    // Posted and not sent, because the claim is held here and a receiver that used the channel
    // would wait on it forever.
    PostLocked(0.0, SoundEvent(sound->notifyTarget, sound, sound->doneType, kFadeEndParam), true);
}

void SFxSndChannel::FadeTick() {
    if (!Running() || !TryClaim()) return;
    if (buffer && sound) {
        const double now = GetSeconds();
        // However often the tick is called, steps are at least a tenth of a second apart; a late
        // tick makes one step and does not catch up.
        if (lastFadeTime + kFadeTickSeconds <= now) {
            lastFadeTime = now;
            if (fading) FadeStepLocked();
        }
    }
    Unclaim();
}
