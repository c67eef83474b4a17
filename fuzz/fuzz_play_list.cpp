// Sound play lists ("SND#") with arbitrary text, over a headless channel manager with
// two short compressed sounds stored: reading the list, playing its entries by id one
// at a time and all in order, and stopping, with the sound fill and the timer queue
// running, stays inside the text and leaves no sound on a channel.
#include <cstdint>

#include "engine/core/ByteOrder.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"
#include "engine/sound/SoundPlayList.h"
#include "fuzz/FuzzSoundWorld.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/SoundSignals.h"

namespace {

class PlayListWorld {
  public:
    PlayListWorld() {
        AfcEncodeOptions options;
        world_.Folder().Store("SOUN", "Tick.afc", EncodeAfc(MakeToneSignal(900), options));
        world_.Folder().Store("SOUN", "Tock.afc", EncodeAfc(MakeToneSignal(2400, 11025, 2), options));
        Application* app = world_.App();
        InitDirectSound();
        manager_ = new SoundChannelManager;
        app->soundChannels = manager_;
        SoundChannelConfig config{2, kDefaultChannelBytes, nullptr};
        manager_->Init(&config);
        app->timerQueue->Resume();
    }

    SoundChannelManager* Serve(const uint8_t* data, size_t size) {
        world_.Folder().Store("SND#", "Fuzz.snd", std::vector<u8>(data, data + size));
        world_.Folder().Serve(world_.App()->resources);
        return manager_;
    }

    // The clock, the output, the fill timer and the timer queue, in 10 ms steps.
    void Advance(u32 ms) {
        for (u32 done = 0; done < ms; done += 10) {
            world_.Platform().Advance(10);
            world_.Platform().Audio().Mix(221);
            world_.Platform().FireTimers();
            world_.App()->timerQueue->Update();
        }
    }

    // The headless output keeps what it played for tests to read; a fuzz run would
    // keep it all.
    void ForgetPlayed() { world_.Platform().Audio().ClearCapture(); }

  private:
    FuzzSoundWorld world_;
    SoundChannelManager* manager_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    static PlayListWorld world;
    SoundChannelManager* manager = world.Serve(data, size);
    {
        SoundPlayList list(manager, "Fuzz.snd", 2);
        // The ids the text may hold: small numbers, and words of the input itself.
        std::vector<u16> ids{0, 1, 2, 3, 7, 10, 11, 12, 100, 0xFFFF};
        for (size_t i = 0; i + 1 < size && ids.size() < 24; i += 5) ids.push_back(LoadLE16(data + i));
        for (u16 id : ids) {
            if (!list.FindEntry(id)) continue;
            list.PlaySound(id, -1);
            world.Advance(30);
            list.PlaySound(id, 40);
            list.StopSound(id);
        }
        list.repeatCount = size & 1;
        list.PlayAll(kSoundPlayInOrder);
        world.Advance(400);
        list.Stop();
        world.Advance(30);
    }
    for (u8 i = 0; i < manager->ChannelCount(); ++i) {
        if (manager->Channel(i)->sound) __builtin_trap();  // a deleted sound left on a channel
    }
    world.Advance(30);
    world.ForgetPlayed();
    return 0;
}
