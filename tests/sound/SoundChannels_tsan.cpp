// The fill thread and the mixer running while the main thread plays, stops, fades,
// releases and replaces sounds, pauses and resumes, and destroys and remakes the
// channels, run under ThreadSanitizer. Every sound the channels owned is deleted once.
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "SoundTestSupport.h"

namespace {

constexpr u32 kSmallBuffer = 0x4000;  // a fifth of a second a half for 16-bit mono

class Threads : public SoundTest {};

TEST_F(Threads, FillAndMixRunWhileTheMainThreadChangesChannelsAndSounds) {
    system.SetAutoAdvance(0);
    ASSERT_EQ(InitDirectSound(), 0);
    std::atomic<bool> stop{false};
    std::thread fill([&] {
        while (!stop.load()) {
            DSFillBuffersCallback(0, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::thread mixer([&] {
        // Close to real time, so the fill stays well ahead of the cursor.
        while (!stop.load()) {
            Audio().Mix(64);
            Audio().ClearCapture();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });

    EventLog log;
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % u32(n)); };
    int made = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int round = 0; std::chrono::steady_clock::now() < until; ++round) {
        manager = std::make_unique<SoundChannelManager>();
        app->soundChannels = manager.get();
        SoundChannelConfig config{4, kSmallBuffer, nullptr};
        ASSERT_EQ(manager->Init(&config), 0);
        manager->SetNotifyTarget(&log);
        auto loose = std::make_unique<SFxSndChannel>(kSmallBuffer);  // a channel outside the manager
        for (int step = 0; step < 200; ++step) {
            const u16 id = u16(1 + pick(6));
            switch (pick(10)) {
                case 0:
                case 1: {
                    const u8 bits = pick(2) ? 16 : 8;
                    auto* sound = new CountedSound(id, u32(2000 + pick(30000)), bits, u8(1 + pick(2)));
                    sound->AddVolumeMark(5, u32(pick(1500)), i16(pick(101)));
                    sound->AddMark(3, 1000);
                    sound->SetNotifyTarget(&log);
                    sound->priority = i16(pick(130));
                    ++made;
                    manager->PlaySound(sound, 1);
                    break;
                }
                case 2:
                    manager->StopSound(id);
                    break;
                case 3:
                    manager->ReleaseSound(id);
                    break;
                case 4:
                    manager->FadeSound(id, i16(pick(101)), i16(pick(201) - 100), pick(5) * 0.1);
                    break;
                case 5:
                    manager->SetSoundVolume(id, i16(pick(101)));
                    break;
                case 6:
                    manager->PauseAll();
                    manager->ResumeAll();
                    break;
                case 7:
                    manager->SetMasterVolume(i16(pick(101)));
                    break;
                case 8: {
                    auto* sound = new CountedSound(id, u32(3000 + pick(20000)));
                    ++made;
                    loose->SetSound(sound, 1);
                    loose->PlaySound();
                    break;
                }
                default:
                    manager->PlaySoundById(id);
                    break;
            }
            manager->IsSoundPlaying(id);
            system.Advance(3);
            app->timerQueue->Update();
        }
        loose.reset();
        manager.reset();
        app->soundChannels = nullptr;     // no channel is left to read it
        ASSERT_EQ(InitDirectSound(), 0);  // the last channel took the device
    }
    stop.store(true);
    fill.join();
    mixer.join();
    EXPECT_EQ(DeletionProbe::Count(), made);
}

}  // namespace
