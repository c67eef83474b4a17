// A channel on the SDL backend with SDL's dummy audio driver: the mixer runs in SDL's
// audio callback and the fill on the platform's timer thread, and a tone played to its
// end sends its end event through the timer queue.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "SoundTestSupport.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

TEST(SdlSound, ChannelPlaysAToneToItsEndAndItsEndEventArrives) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    std::unique_ptr<platform::SdlPlatform> sdl = platform::SdlPlatform::Create(platform::SdlOptions{}, &error);
    ASSERT_NE(sdl, nullptr) << error;
    platform::SetCurrent(sdl.get());
    {
        Application app;
        app.Init(nullptr);
        ASSERT_EQ(InitDirectSound(), 0);
        EventLog log;
        // Longer than the buffer, so the timer thread refills it and posts the end.
        TestSound tone(1, 11025);  // half a second
        for (u32 i = 0; i < tone.lengthFrames; ++i) {
            const auto v = std::int16_t(std::lround(8000 * std::sin(i * 2 * 3.14159265 * 440 / 22050)));
            tone.pcm[2 * i] = u8(v & 0xFF);
            tone.pcm[2 * i + 1] = u8(u16(v) >> 8);
        }
        tone.SetNotifyTarget(&log);
        {
            SFxSndChannel channel(8820);  // 0.2 s
            channel.SetSound(&tone, 0);
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(channel.PlaySound());
            auto elapsed = [&] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            };
            while (log.Params(kSoundDoneEvent).size() < 2 && elapsed() < 5.0) {
                app.timerQueue->Update();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -2}));
            EXPECT_GE(elapsed(), 0.4);
            while (channel.IsPlaying() && elapsed() < 5.0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_FALSE(channel.IsPlaying());
            EXPECT_GE(tone.reads, 3);  // refilled on the timer thread
            EXPECT_NE(SoundFillTimer(), 0u);
        }
        EXPECT_EQ(SoundFillTimer(), 0u);
        EXPECT_EQ(SoundDevice(), nullptr);
    }
    gDefaultAllocator = nullptr;
    platform::SetCurrent(nullptr);
}

}  // namespace
