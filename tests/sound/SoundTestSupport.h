#pragma once
// Fixtures for the channel tests: a synthetic sound source (PCM of a known pattern with
// file marks and volume marks), a handler that writes down the events it gets, and a
// headless application whose clock, sound output, fill timer and timer queue the test
// moves on together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EventHandler.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundOutput.h"
#include "platform/headless/HeadlessPlatform.h"

// PCM whose byte i is a pattern of i and the seed, so any lost, doubled or shifted
// byte shows; file marks have positive ids, volume marks are kept under negated ids.
class TestSound : public SoundFkt {
  public:
    struct Mark {
        i16 id;
        u32 frame;
        i16 volume;  // -1: a plain mark
    };

    TestSound(u16 id, u32 frames, u8 bits = 16, u8 channelCount = 1, u32 rate = 22050, u8 seed = 1) : SoundFkt(id) {
        bitsPerSample = bits;
        channels = channelCount;
        sampleRate = rate;
        bytesPerFrame = u16(bits / 8 * channelCount);
        lengthFrames = frames;
        lengthBytes = frames * bytesPerFrame;
        pcm.resize(lengthBytes);
        for (u32 i = 0; i < lengthBytes; ++i) pcm[i] = u8((i * 7 + i / 251 + seed * 31) & 0xFF);
        if (bits == 8) {
            // Keep clear of the silence byte so padding is told apart from data.
            for (u8& b : pcm) b = b == 0x80 ? 0x81 : b;
        } else {
            for (u32 i = 0; i + 1 < lengthBytes; i += 2) {
                if (pcm[i] == 0 && pcm[i + 1] == 0) pcm[i] = 1;
            }
        }
    }

    void AddMark(i16 id, u32 frame) { fileMarks.push_back({id, frame, -1}); }
    void AddVolumeMark(i16 id, u32 frame, i16 value) { fileMarks.push_back({i16(-id), frame, value}); }

    u16 GetMarkCount() const override { return u16(fileMarks.size()); }
    bool GetMarkPosition(u16 id, u32* frame) const override {
        if (SoundFkt::GetMarkPosition(id, frame)) return true;
        for (const Mark& m : fileMarks) {
            if (u16(m.id) != id) continue;
            *frame = m.frame;
            return true;
        }
        return false;
    }
    bool GetVolumeMark(u16 id, i16* value) const override {
        if (value) *value = 100;
        for (const Mark& m : fileMarks) {
            if (u16(m.id) != id || m.volume < 0) continue;
            if (value) *value = m.volume;
            return true;
        }
        return false;
    }
    bool Read(void* dest, u32* bytes, i16* markCount, SoundMark* table) override {
        ++reads;
        const u32 want = *bytes;
        const u32 copied = std::min(want, lengthBytes - position * bytesPerFrame);
        std::memcpy(dest, pcm.data() + position * bytesPerFrame, copied);
        const u32 from = position, to = position + copied / bytesPerFrame;
        const i16 room = *markCount;
        i16 n = 0;
        auto add = [&](i16 id, u32 frame) {
            if (n < room) table[n++] = {id, frame - from};
        };
        if (copied > 0 && from == 0) add(i16(kSoundStartMark), 0);
        for (const Mark& m : fileMarks) {
            if (m.frame >= from && m.frame < to) add(m.id, m.frame);
        }
        if (copied > 0 && to == lengthFrames) add(i16(kSoundEndMark), lengthFrames);
        *markCount = n;
        position = to;
        if (position == lengthFrames) exhausted = 1;
        *bytes = copied;
        return copied == want;
    }
    bool Rewind(u32 frame) override {
        position = std::min(frame, lengthFrames);
        exhausted = 0;
        return true;
    }
    void Open() override { ++opens; }
    void FreeBuffers() override {}

    std::vector<u8> pcm;
    std::vector<Mark> fileMarks;
    u32 position = 0;
    int reads = 0;
    int opens = 0;
};

// Counts how many TestSounds were deleted (owned sounds go with their channel).
struct DeletionProbe {
    static int& Count() {
        static int count = 0;
        return count;
    }
};

class CountedSound : public TestSound {
  public:
    using TestSound::TestSound;
    ~CountedSound() override { ++DeletionProbe::Count(); }
};

struct LoggedEvent {
    u32 type;
    i32 param;
    void* source;
    i32 data;
    double time;  // seconds of the virtual clock
};

class EventLog : public EventHandler {
  public:
    EventLog() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        events.push_back({e->type, e->ParamI32(), e->source, e->DataI32(), GetSeconds()});
        return true;
    }
    std::vector<LoggedEvent> OfType(u32 type) const {
        std::vector<LoggedEvent> found;
        for (const LoggedEvent& e : events) {
            if (e.type == type) found.push_back(e);
        }
        return found;
    }
    std::vector<i32> Params(u32 type) const {
        std::vector<i32> params;
        for (const LoggedEvent& e : OfType(type)) params.push_back(e.param);
        return params;
    }
    std::vector<LoggedEvent> events;
};

// Moves a headless application on by ms in 10 ms steps: the clock, the sound output
// (as many frames as the time holds), the fill timer every third step and the timer
// queue.
struct SoundClock {
    static constexpr u32 kRate = 22050;

    void Advance(u32 ms) {
        for (u32 done = 0; done < ms; done += 10) {
            const u32 step = std::min<u32>(10, ms - done);
            system.Advance(step);
            elapsedMs += step;
            const u64 frames = u64(elapsedMs) * kRate / 1000;
            system.Audio().Mix(u32(frames - mixedFrames));
            mixedFrames = frames;
            if (elapsedMs % 30 < step) system.FireTimers();
            queue()->Update();
        }
    }

    platform::HeadlessPlatform& system;
    std::function<TimerQueue*()> queue;
    u32 elapsedMs = 0;
    u64 mixedFrames = 0;
};

class SoundTest : public ::testing::Test {
  protected:
    static constexpr u32 kBufferBytes = kDefaultChannelBytes;
    static constexpr u32 kHalf = kBufferBytes / 2;
    static constexpr u32 kRate = 22050;

    SoundTest() {
        platform::SetCurrent(&system);
        app = std::make_unique<Application>();
        app->Init(nullptr);
        DeletionProbe::Count() = 0;
    }
    ~SoundTest() override {
        channels.clear();
        app->soundChannels = nullptr;
        manager.reset();
        ReleaseDirectSound();
        app.reset();
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }

    platform::HeadlessAudio& Audio() { return system.Audio(); }

    SFxSndChannel* NewChannel(u32 bytes = kBufferBytes) {
        channels.push_back(std::make_unique<SFxSndChannel>(bytes));
        return channels.back().get();
    }
    void MakeManager(u8 count = kDefaultSoundChannels) {
        manager = std::make_unique<SoundChannelManager>();
        app->soundChannels = manager.get();
        SoundChannelConfig config{count, kBufferBytes, nullptr};
        ASSERT_EQ(manager->Init(&config), 0);
    }

    void Advance(u32 ms) { clock.Advance(ms); }
    // Mixes without moving the clock.
    void MixFrames(u32 frames) { Audio().Mix(frames); }

    // What the newest secondary buffer played so far.
    std::vector<u8> LastPlayed() const {
        auto& audio = const_cast<platform::HeadlessPlatform&>(system).Audio();
        return audio.Buffer(audio.BufferCount() - 1).played;
    }

    platform::HeadlessPlatform system;
    std::unique_ptr<Application> app;
    std::unique_ptr<SoundChannelManager> manager;
    std::vector<std::unique_ptr<SFxSndChannel>> channels;
    SoundClock clock{system, [this] { return app->timerQueue; }};
    const u32& elapsedMs = clock.elapsedMs;
};
