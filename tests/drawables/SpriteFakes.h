#pragma once
// Stand-ins for what the animated sprites call on the sound side, and animations made
// in memory: a play list that notes each sound it is asked to play and when, a sound
// whose talk data is scripted, and an image of n frames of different widths.
#include <functional>
#include <string>
#include <vector>

#include "engine/display/ImageSet.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/sound/SoundFkt.h"
#include "engine/sound/SoundPlayList.h"

struct PlayedSound {
    int tick;
    u16 id;
    i16 volume;
    bool operator==(const PlayedSound&) const = default;
};

class FakePlayList : public SoundPlayList {
  public:
    explicit FakePlayList(const int* clock) : SoundPlayList(nullptr, "", 0), clock_(clock) {}
    i16 PlaySound(u16 id, i16 volume) override {
        played.push_back(PlayedSound{*clock_, id, volume});
        return 0;
    }
    std::vector<PlayedSound> played;

  private:
    const int* clock_;
};

// Answers each query with the next scripted pair; past the script, the last answer.
class ScriptedTalk : public SoundFkt {
  public:
    struct Answer {
        bool has;
        u8 high;
        u8 low;
    };
    explicit ScriptedTalk(std::vector<Answer> script) : SoundFkt(1), script_(std::move(script)) {}
    bool GetTalkValue(u8* high, u8* low) const override {
        const Answer& a = script_[next_ < script_.size() ? next_++ : script_.size() - 1];
        *high = a.has ? a.high : 0;
        *low = a.has ? a.low : 0;
        return a.has;
    }
    bool Read(void*, u32* bytes, i16* markCount, SoundMark*) override {
        *bytes = 0;
        *markCount = 0;
        return false;
    }
    bool Rewind(u32) override { return true; }
    void FreeBuffers() override {}

  private:
    std::vector<Answer> script_;
    mutable size_t next_ = 0;
};

// Frame i is (1 + i % 4) x 3 pixels of index i + 1; deleting the image counts in deaths.
class TestFrames : public AnimatedImage {
  public:
    TestFrames(u32 n, int* deaths = nullptr) : AnimatedImage(MakeSet(n), 1), deaths_(deaths) {}
    ~TestFrames() override {
        if (deaths_) ++*deaths_;
    }

  private:
    static ImageSet* MakeSet(u32 n) {
        auto* set = new ImageSet(n);
        for (u32 i = 0; i < n; ++i) {
            auto* image = new OffscreenBitmap(u16(1 + i % 4), 3, 8, 0);
            image->Fill(i + 1);
            set->SetImage(i, image, 1);
        }
        return set;
    }
    int* deaths_;
};

// The frame shown now, then after each of `ticks` calls of Animate.
inline std::string FrameTrace(AnimSprite& s, int ticks, const std::function<void(int)>& beforeTick = {}) {
    std::string out = std::to_string(s.frame);
    for (int t = 1; t <= ticks; ++t) {
        if (beforeTick) beforeTick(t);
        s.Animate(nullptr);
        out += " " + std::to_string(s.frame);
    }
    return out;
}
