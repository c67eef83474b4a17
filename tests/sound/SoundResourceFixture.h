#pragma once
// A headless application whose resource manager serves sound files from a temporary
// folder, the same with the sound output open and channels to play on, and helpers to
// read a sound the way a channel does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/TimerQueue.h"
#include "engine/resources/FolderResLib.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundOutput.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/PcmSound.h"

class SoundResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetCurrent(&headless_);
        gDefaultAllocator = &allocator_;
        app_ = new Application;
        app_->timerQueue = new TimerQueue(16);
        folder_ =
            std::filesystem::temp_directory_path() / ("vintrel-sound-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        delete app_->resources;
        app_->resources = nullptr;
        library_.reset();
        delete app_;
        gDefaultAllocator = nullptr;
        platform::SetCurrent(nullptr);
        std::filesystem::remove_all(folder_);
    }

    // Stores a file under the type's folder; call Serve once every file is there.
    void Store(const char* type, const std::string& name, const std::vector<u8>& bytes) {
        std::filesystem::create_directories(folder_ / type);
        std::ofstream out(folder_ / type / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string StoredPath(const char* type, const std::string& name) const { return (folder_ / type / name).string(); }
    // (Again) serves the folder as it is now.
    void Serve() {
        delete app_->resources;
        library_ = std::make_unique<FolderResLib>(folder_.string().c_str());
        app_->resources = new ResourceManager;
        ASSERT_EQ(app_->resources->AddLibrary(library_.get()), 0);
    }

    platform::HeadlessPlatform headless_;
    MemAllocator allocator_{"Sound tests"};
    Application* app_ = nullptr;
    std::unique_ptr<FolderResLib> library_;
    std::filesystem::path folder_;
};

// The headless output opened and a manager of that many channels on the application;
// unlike the plain fixture's, the timer queue runs.
class SoundChannelsTest : public SoundResourceTest {
  protected:
    explicit SoundChannelsTest(u8 channels) : channels_(channels) {}
    void SetUp() override {
        SoundResourceTest::SetUp();
        ASSERT_EQ(InitDirectSound(), 0);
        manager = std::make_unique<SoundChannelManager>();
        app_->soundChannels = manager.get();
        SoundChannelConfig config{channels_, kDefaultChannelBytes, nullptr};
        ASSERT_EQ(manager->Init(&config), 0);
        app_->timerQueue->Resume();  // the fixture's queue starts paused
    }
    void TearDown() override {
        manager.reset();
        app_->soundChannels = nullptr;
        ReleaseDirectSound();
        SoundResourceTest::TearDown();
    }

    std::unique_ptr<SoundChannelManager> manager;

  private:
    u8 channels_;
};

struct ReadMark {
    i16 id;
    u32 frame;  // from the start of everything read
    bool operator==(const ReadMark&) const = default;
};

// What a channel would get reading the sound in pieces of `chunk` bytes until a read
// comes up short (or `limit` bytes are read).
struct ReadResult {
    std::vector<u8> bytes;
    std::vector<ReadMark> marks;
    bool lastReadFull = false;
};

inline ReadResult ReadSound(SoundFkt& sound, u32 chunk, u32 limit = 0xFFFFFFFF) {
    ReadResult r;
    std::vector<u8> piece(chunk);
    while (r.bytes.size() < limit) {
        u32 n = chunk;
        if (limit - r.bytes.size() < n) n = u32(limit - r.bytes.size());
        SoundMark marks[5];
        i16 count = 5;
        u32 framesBefore = u32(r.bytes.size() / sound.bytesPerFrame);
        r.lastReadFull = sound.Read(piece.data(), &n, &count, marks);
        r.bytes.insert(r.bytes.end(), piece.begin(), piece.begin() + n);
        for (i16 i = 0; i < count; ++i) r.marks.push_back({marks[i].id, framesBefore + marks[i].position});
        if (!r.lastReadFull && sound.IsExhausted()) break;
    }
    return r;
}

// The little-endian bytes of 16-bit samples, as a channel receives them.
inline std::vector<u8> PcmBytes(const std::vector<i16>& samples, size_t first = 0, size_t count = size_t(-1)) {
    std::vector<u8> out;
    for (size_t i = first; i < samples.size() && i - first < count; ++i) {
        out.push_back(u8(samples[i]));
        out.push_back(u8(u16(samples[i]) >> 8));
    }
    return out;
}
