// The sound-source base: defaults, the start and end marks, volume-mark names, and
// the cancelling of a deleted sound's queued events.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/EventHandler.h"
#include "engine/core/TimerQueue.h"
#include "engine/sound/SoundFkt.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// The smallest playable source: silence of a given length.
class SilentSound : public SoundFkt {
  public:
    // The base constructor has run by now, so bytesPerFrame holds its default of 2 and a length of
    // 2000 frames gives lengthBytes of 4000.
    SilentSound(u32 frames) : SoundFkt(7) {
        lengthFrames = frames;
        lengthBytes = frames * bytesPerFrame;
    }
    bool Read(void*, u32* bytes, i16* markCount, SoundMark*) override {
        *bytes = 0;
        *markCount = 0;
        return false;
    }
    bool Rewind(u32) override { return true; }
    void FreeBuffers() override {}
};

// Copies the characters without a terminating null, so nameLength alone tells where the text ends.
// The name has to fit both m.name and a u8 length.
SoundMarker Marker(const std::string& name) {
    SoundMarker m;
    m.id = 3;
    m.nameLength = u8(name.size());
    name.copy(m.name, name.size());
    return m;
}

class Recorder : public EventHandler {
  public:
    Recorder() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        types.push_back(e->type);
        return true;
    }
    std::vector<u32> types;
};

}  // namespace

TEST(SoundFkt, StartsWithTheDocumentedDefaults) {
    SilentSound s(0);
    EXPECT_EQ(s.soundId, 7);
    EXPECT_EQ(s.bitsPerSample, 16);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.sampleRate, 22050u);
    EXPECT_EQ(s.bytesPerFrame, 2);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.currentVolume, 100);
    EXPECT_EQ(s.startMark, 0xFFFF);
    EXPECT_EQ(s.endMark, 0xFFFE);
    u16 start = 0, end = 0;
    s.GetLoopMarks(&start, &end);
    EXPECT_EQ(start, 0xFFFF);
    EXPECT_EQ(end, 0xFFFE);
    EXPECT_EQ(s.doneType, 70u);
    EXPECT_EQ(s.ownsBuffers, 1);
    EXPECT_EQ(s.GetMarkCount(), 0);
    EXPECT_EQ(s.GetStreamBytes(), 0u);
    // Both start non-zero to show that the failing call clears them. The u8 values are added as
    // int, so a sum of 0 means that each one is 0.
    u8 high = 9, low = 9;
    EXPECT_FALSE(s.GetTalkValue(&high, &low));
    EXPECT_EQ(high + low, 0);
    // Even when it finds no volume mark the call writes full volume, 100, so a caller may use the
    // value without checking the result.
    i16 volume = 0;
    EXPECT_FALSE(s.GetVolumeMark(0xFFFF, &volume));
    EXPECT_EQ(volume, 100);
    Recorder target;
    s.SetNotifyTarget(&target);
    EXPECT_EQ(s.notify, 1);
    // Clearing the target also clears notify. It leaves s without a pointer to target, which is
    // destroyed before s because locals go in reverse order.
    s.SetNotifyTarget(nullptr);
    EXPECT_EQ(s.notify, 0);
}

TEST(SoundFkt, StartAndEndMarksSitAtTheEnds) {
    SilentSound s(2000);
    u32 frame = 99;
    EXPECT_TRUE(s.GetMarkPosition(0xFFFF, &frame));
    EXPECT_EQ(frame, 0u);
    EXPECT_TRUE(s.GetMarkPosition(0xFFFE, &frame));
    EXPECT_EQ(frame, 2000u);
    // An unknown id fails and also overwrites the 2000 left from the call before with 0.
    EXPECT_FALSE(s.GetMarkPosition(5, &frame));
    EXPECT_EQ(frame, 0u);
    EXPECT_FALSE(s.FindMarkByName("Intro", &frame));
}

TEST(SoundFkt, CollectMarksTakesTheEndsThatFallInTheRange) {
    struct Case {
        // Both range ends count for the end mark: with a length of 2000, a range up to 2000 takes
        // it and one up to 1999 does not. The start mark at 0 is taken by the ranges that begin at
        // 0.
        u32 length, from, to;
        i16 room;
        std::vector<std::pair<u16, u32>> expected;
    } cases[] = {
        {2000, 0, 1000, 5, {{0xFFFF, 0}}},
        {2000, 1000, 2000, 5, {{0xFFFE, 2000}}},
        {400, 0, 500, 1, {{0xFFFF, 0}}},  // no room left for the end
        {400, 0, 500, 5, {{0xFFFF, 0}, {0xFFFE, 400}}},
        {2000, 500, 1999, 5, {}},
        {400, 0, 500, 0, {}},
    };
    for (const Case& c : cases) {
        SilentSound s(c.length);
        SoundMark table[5] = {};
        // Goes in as the free room in the table and comes back as the number of marks written,
        // which is why the row with room 0 expects none.
        i16 count = c.room;
        s.CollectMarks(c.from, c.to, &count, table);
        ASSERT_EQ(count, i16(c.expected.size())) << c.from << ".." << c.to;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The table keeps ids signed, so 0xFFFF reads back as -1 until it is cast to u16.
            EXPECT_EQ(u16(table[i].id), c.expected[i].first);
            // Positions count from the start of the sound, not of the range: the range from 1000
            // to 2000 still reports the end at 2000.
            EXPECT_EQ(table[i].position, c.expected[i].second);
        }
    }
}

TEST(SoundFkt, VolumeMarkNames) {
    // The rows show that case does not matter, that text between VOL and the colon is skipped
    // ("VOLUME:5" gives 5), that blanks, tabs and returns before the number are skipped, and that
    // 150 is cut to 100.
    struct Case {
        const char* name;
        bool isVolumeMark;  // by name alone
        bool hasValue;
        i16 value;
    } cases[] = {
        {"VOL:50", true, true, 50}, {"vol: 80", true, true, 80},  {"VOLUME:5", true, true, 5},
        {"vOl:  7", true, true, 7}, {"VOL:\t\r9", true, true, 9}, {"VOL:150", true, true, 100},
        {"VOL:0", true, true, 0},   {"VOL50", true, false, 0},    {"VOL: ", true, false, 0},
        {"VOL:x1", true, false, 0}, {"VOL:", false, false, 0},    {"VOX:1", false, false, 0},
        {"Intro", false, false, 0},
    };
    for (const Case& c : cases) {
        SoundMarker m = Marker(c.name);
        // Without a value pointer only the name is judged. "VOL50" passes here but fails below for
        // want of a colon, while the bare "VOL:" fails both ways.
        EXPECT_EQ(SoundFkt::ParseVolumeMark(m, nullptr), c.isVolumeMark) << c.name;
        i16 value = -1;
        EXPECT_EQ(SoundFkt::ParseVolumeMark(m, &value), c.hasValue) << c.name;
        if (c.hasValue) {
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
}

TEST(SoundFkt, NewVolumeKeepsTheCurrentVolumesRatio) {
    SilentSound s(10);
    s.currentVolume = 30;
    // The current volume was 30 of 100, so a new volume of 50 makes it 30 * 50 / 100 = 15.
    s.SetVolumeKeepingRatio(50);
    EXPECT_EQ(s.volume, 50);
    EXPECT_EQ(s.currentVolume, 15);
    // With an old volume of 0 there is no ratio to keep, so the current volume becomes 0 instead
    // of dividing by zero.
    s.volume = 0;
    s.SetVolumeKeepingRatio(80);
    EXPECT_EQ(s.currentVolume, 0);
}

TEST(SoundFkt, DeletingASoundCancelsItsQueuedEvents) {
    platform::HeadlessPlatform headless;
    platform::SetCurrent(&headless);
    {
        Application app;
        app.timerQueue = new TimerQueue(16);
        app.timerQueue->Resume();
        Recorder target;
        // Made on the heap so that it can be deleted while its event is still waiting; kept
        // outlives the delivery.
        auto* doomed = new SilentSound(100);
        SilentSound kept(100);
        Event end = MakeEvent(&target, doomed, kSoundDoneEvent, -2);
        app.timerQueue->PostEvent(0.5, 1, &end, nullptr);
        Event other = MakeEvent(&target, &kept, 71, 7);
        app.timerQueue->PostEvent(0.5, 1, &other, nullptr);
        delete doomed;
        // One second passes the 0.5 s at which both events fall due, so the Update below would
        // deliver the deleted sound's event too if it were still queued. Only type 71, from the
        // kept sound, may arrive.
        headless.Advance(1000);
        app.timerQueue->Update();
        EXPECT_EQ(target.types, std::vector<u32>{71});
    }
    platform::SetCurrent(nullptr);
}
