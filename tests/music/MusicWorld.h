#pragma once
// A headless App with the engine's sound (five channels over the headless output), a
// folder of resource files the caller fills, the current player's file in memory, and a
// clock stepped in passes: each pass moves the clock, mixes the output for that time,
// fires the 30 ms fill timer when due and runs the timer queue. The tests, the
// benchmarks and the fuzz target of the keyboard and the recorder share it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TimerQueue.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DisplayWindow.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/startup/StandardServices.h"
#include "fuzz/FuzzFolder.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "platform/headless/HeadlessPlatform.h"

class MusicWorld {
  public:
    static constexpr u32 kRate = 22050;
    static constexpr u32 kPassMs = 5;
    static constexpr u32 kFillEveryMs = 30;

    MusicWorld() {
        platform::SetCurrent(&system_);
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        InstallEngineServices();
        app_ = std::make_unique<App>();
        u8 soundOn = 1;
        AppConfig config{nullptr, &soundOn};
        const SoundChannelConfig channels{kDefaultSoundChannels, kDefaultChannelBytes, nullptr};
        started_ =
            app_->Application::Init(&config) == 0 && app_->soundChannels && app_->soundChannels->Init(&channels) == 0;
        // No string list names the players' folder, so the file lives in memory only.
        app_->playerFile = new PlayerDataFile("Ana");
    }
    ~MusicWorld() {
        app_.reset();
        SetEngineServices(nullptr);
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
    }
    MusicWorld(const MusicWorld&) = delete;
    MusicWorld& operator=(const MusicWorld&) = delete;

    bool Started() const { return started_; }

    // Files of the resource folder; Serve once they are stored.
    void Store(const std::string& type, const std::string& name, const std::vector<u8>& bytes) {
        folder_.Store(type, name, bytes);
    }
    void Serve() { folder_.Serve(app_->resources); }

    // One pass of ms milliseconds.
    void Step(u32 ms = kPassMs) {
        system_.Advance(ms);
        elapsedMs_ += ms;
        const u64 frames = u64(elapsedMs_) * kRate / 1000;
        system_.Audio().Mix(u32(frames - mixedFrames_));
        mixedFrames_ = frames;
        if (elapsedMs_ % kFillEveryMs < ms) system_.FireTimers();
        app_->timerQueue->Update();
    }
    void RunFor(double seconds) {
        for (u32 done = 0; done < u32(seconds * 1000 + 0.5); done += kPassMs) Step();
    }

    // Whether the output mixed since the last call held anything but silence.
    bool HeardSinceLastAsked() {
        const std::vector<std::int16_t> out = system_.Audio().Output();
        system_.Audio().ClearCapture();
        return std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; });
    }

    App& app() { return *app_; }
    SoundChannelManager& sounds() { return *app_->soundChannels; }
    PlayerDataFile& player() { return *app_->playerFile; }
    platform::HeadlessPlatform& system() { return system_; }

  private:
    platform::HeadlessPlatform system_;
    std::unique_ptr<App> app_;
    FuzzFolder folder_;
    bool started_ = false;
    u32 elapsedMs_ = 0;
    u64 mixedFrames_ = 0;
};
