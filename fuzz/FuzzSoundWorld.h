#pragma once
// A headless application whose resource manager serves one sound file from a
// temporary folder, so fuzz targets can play whole sounds through the resource path.
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TimerQueue.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundFileFormat.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundMarker.h"
#include "fuzz/FuzzFolder.h"
#include "platform/headless/HeadlessPlatform.h"

class FuzzSoundWorld {
  public:
    FuzzSoundWorld() {
        platform::SetCurrent(&headless_);
        gDefaultAllocator = &allocator_;
        app_ = new Application;
        app_->timerQueue = new TimerQueue(16);
        app_->resources = new ResourceManager;
    }

    // Stores the file as "SOUN" "Fuzz.snd" and serves the folder afresh.
    void Serve(const std::vector<u8>& file) {
        folder_.Store("SOUN", "Fuzz.snd", file);
        folder_.Serve(app_->resources);
    }

    // The whole path a channel takes: open through the resource manager, stream
    // through a small ring (looping when the file's size is odd), rewind, read on.
    template <class Sound>
    static void PlayFile(const std::vector<u8>& file) {
        static FuzzSoundWorld world;
        world.Serve(file);
        Sound sound(1, FourCC("SOUN"), "Fuzz.snd", 64);
        sound.looping = u8(file.size() & 1);
        sound.loopCount = -1;
        sound.Open();
        Play(sound);
    }

    // Reads the file as `kind` and, when the reader accepts it, plays it whole as a
    // `Sound` and parses every marker's name as a volume mark. False when refused.
    template <class Sound>
    static bool ReadAndPlay(const std::vector<u8>& file, SoundFileKind kind, SoundFileInfo* info) {
        MemorySoundInput input(file.data(), u32(file.size()));
        if (ReadSoundFile(input, kind, info) != 0) return false;
        PlayFile<Sound>(file);
        for (const SoundMarker& m : info->markers) {
            i16 volume = 0;
            ParseVolumeMarkName(m.name, m.nameLength, &volume);
        }
        return true;
    }

    // Plays the opened sound as a channel would, for a bounded number of reads, with
    // a rewind part way.
    static void Play(SoundFkt& sound) {
        std::vector<u8> buffer(4096);
        for (int i = 0; i < 64 && !sound.IsExhausted(); ++i) {
            u32 bytes = u32(buffer.size());
            SoundMark marks[5];
            i16 count = 5;
            sound.Read(buffer.data(), &bytes, &count, marks);
            if (count < 0 || count > 5 || bytes > buffer.size()) __builtin_trap();
            for (i16 m = 0; m < count; ++m) {
                i16 volume = 0;
                sound.GetVolumeMark(u16(marks[m].id), &volume);
            }
            if (i == 16) sound.Rewind(sound.lengthFrames / 3);
        }
    }

    Application* App() { return app_; }
    FuzzFolder& Folder() { return folder_; }
    platform::HeadlessPlatform& Platform() { return headless_; }

  private:
    platform::HeadlessPlatform headless_;
    MemAllocator allocator_{"Fuzz"};
    Application* app_ = nullptr;
    FuzzFolder folder_;
};
