// A channel on the headless output: playing, refilling half by half, the end, volume,
// pan, fades, volume marks, events of a restarted sound, and the shared device, primary
// buffer and fill timer coming and going with the channels.
#include <thread>

#include "SoundTestSupport.h"
#include "engine/sound/VolumeTable.h"

using platform::kAudioStatusLooping;
using platform::kAudioStatusPlaying;

namespace {

// Opens the device before each test and sends the sounds' own events to one log. In that log a
// parameter of -1 is a start, -2 the end of a sound and -3 the end of a fade; other values are the
// ids of plain marks.
class ChannelTest : public SoundTest {
  protected:
    // EXPECT and not ASSERT: a fatal assertion returns from its function with a value, which a
    // constructor cannot do.
    ChannelTest() { EXPECT_EQ(InitDirectSound(), 0); }

    // A channel playing the sound, with its events going to log.
    SFxSndChannel* Play(TestSound* sound) {
        // The target is set before the start, or the -1 event of the start would have nowhere to
        // go.
        sound->SetNotifyTarget(&log);
        SFxSndChannel* channel = NewChannel();
        // The 0 leaves the sound with the test, which keeps it on its stack; a channel that owned
        // it would delete it.
        channel->SetSound(sound, 0);
        EXPECT_TRUE(channel->PlaySound());
        return channel;
    }
    // Advances until the channel stops playing or the time is up; answers the seconds taken.
    double RunUntilSilent(SFxSndChannel* channel, double limitSeconds) {
        // Time is measured from here, so the limit also holds when the test has already advanced
        // the clock.
        const u32 start = elapsedMs;
        while (channel->IsPlaying() && elapsedMs - start < limitSeconds * 1000) Advance(10);
        // Playing is checked between steps of 10 ms, so the answer can be up to one step late. At
        // the limit it answers about limitSeconds, which a check against the sound's length then
        // fails.
        return (elapsedMs - start) / 1000.0;
    }

    EventLog log;
};

// 1000 mono frames are 1000 bytes at 8 bits and 2000 at 16, less than half a buffer. One read
// takes in the whole sound, and the rest of the buffer has to be silence.
TEST_F(ChannelTest, ShortSoundPlaysOnceAndIsPaddedWithSilence) {
    for (u8 bits : {8, 16}) {
        SCOPED_TRACE(int(bits));
        ASSERT_EQ(InitDirectSound(), 0);  // the last channel of the round before took it
        TestSound sound(1, 1000, bits);
        SFxSndChannel* channel = Play(&sound);
        EXPECT_EQ(channel->buffer->Status(), kAudioStatusPlaying);  // once, not looping
        EXPECT_EQ(channel->written[0], sound.lengthBytes);
        EXPECT_EQ(channel->halfValid[1], 0);

        MixFrames(1000);  // the cursor sits right after the last byte
        EXPECT_TRUE(channel->IsPlaying());
        // The buffer itself runs on through the padding here; the channel counts as silent because
        // the cursor has passed the last byte of the sound.
        MixFrames(1);
        EXPECT_FALSE(channel->IsPlaying());

        const u32 frames = kBufferBytes / sound.bytesPerFrame;
        // With the 1001 frames already mixed this goes beyond the buffer's end, where a buffer
        // that does not loop stops by itself.
        MixFrames(frames);
        system.FireTimers();
        EXPECT_EQ(channel->buffer->Status(), 0u);
        EXPECT_EQ(sound.reads, 1);  // the fill leaves a buffer that does not loop alone

        const std::vector<u8> played = LastPlayed();
        // Exactly one buffer was heard, so the sound did not come round a second time.
        ASSERT_EQ(played.size(), kBufferBytes);
        EXPECT_TRUE(std::equal(sound.pcm.begin(), sound.pcm.end(), played.begin()));
        // 8-bit samples are unsigned with their middle at 0x80, 16-bit ones are signed around 0.
        // Padding 8-bit sound with zeros would be heard as a click.
        const u8 silence = bits == 8 ? 0x80 : 0;
        EXPECT_TRUE(std::all_of(played.begin() + sound.lengthBytes, played.end(), [&](u8 b) { return b == silence; }));
        // The channel has to go before the sound it points to, which dies at the end of this
        // round.
        channels.clear();
    }
}

// The boundary between the two ways of playing: kHalf / 2 frames of two bytes fill half 0 to its
// last byte and leave nothing for half 1, so the buffer still plays once instead of looping.
TEST_F(ChannelTest, SoundOfExactlyHalfABufferEndsWhenTheCursorEntersTheSecondHalf) {
    TestSound sound(1, kHalf / 2);
    SFxSndChannel* channel = Play(&sound);
    EXPECT_EQ(channel->buffer->Status(), kAudioStatusPlaying);
    EXPECT_EQ(channel->written[0], kHalf);
    EXPECT_EQ(channel->written[1], 0u);

    MixFrames(kHalf / 2 - 1);
    EXPECT_TRUE(channel->IsPlaying());
    // One frame short of the end plus two is one frame past it.
    MixFrames(2);
    EXPECT_FALSE(channel->IsPlaying());
}

TEST_F(ChannelTest, LongSoundIsRefilledHalfByHalfAndPlaysByteForByte) {
    // In bytes this is 5 * kHalf + kHalf / 2, so the sound ends in the middle of a half and its
    // last piece needs padding.
    TestSound sound(1, kHalf / 2 * 5 + kHalf / 4);  // five and a half halves, about 5.6 s
    SFxSndChannel* channel = Play(&sound);
    EXPECT_EQ(channel->buffer->Status(), kAudioStatusPlaying | kAudioStatusLooping);
    EXPECT_EQ(sound.reads, 1);  // the fill right after the start finds the cursor in half 0

    const double seconds = RunUntilSilent(channel, 8.0);
    const double length = double(sound.lengthFrames) / kRate;
    EXPECT_NEAR(seconds, length, 0.05);
    // The first read fills both halves. The cursor then enters a new half after 1, 2, 3, 4 and 5
    // halves, and each time the half it left is refilled: 1 + 5 = 6. The last of these finds the
    // sound used up and leaves silence.
    EXPECT_EQ(sound.reads, 6);
    Advance(100);  // the fill that comes next stops the buffer
    EXPECT_EQ(channel->buffer->Status(), 0u);

    const std::vector<u8> played = LastPlayed();
    // The looping buffer runs on until a fill stops it, so more than the sound is captured. The
    // surplus must be zeros; old samples there would mean that a half was played twice.
    ASSERT_GE(played.size(), sound.lengthBytes);
    EXPECT_TRUE(std::equal(sound.pcm.begin(), sound.pcm.end(), played.begin()));
    EXPECT_TRUE(std::all_of(played.begin() + sound.lengthBytes, played.end(), [](u8 b) { return b == 0; }));

    const auto done = log.OfType(kSoundDoneEvent);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].param, -1);
    EXPECT_NEAR(done[0].time, 0.0, 0.02);
    EXPECT_EQ(done[1].param, -2);
    EXPECT_EQ(done[1].source, &sound);
    EXPECT_NEAR(done[1].time, length, 0.1);
}

TEST_F(ChannelTest, MixedOutputFollowsVolumeAndPan) {
    TestSound sound(1, 22050);
    SFxSndChannel* channel = Play(&sound);
    channel->SetPan(-100);  // full left: the right side is silent
    MixFrames(100);
    const std::vector<i16> out = Audio().Output();
    for (u32 i = 0; i < 100; ++i) {
        // The samples are stored low byte first. The output is interleaved, left at 2 * i and
        // right at 2 * i + 1, and at full volume the left side must match exactly.
        const i16 source = i16(sound.pcm[2 * i] | (sound.pcm[2 * i + 1] << 8));
        EXPECT_EQ(out[2 * i], source);
        EXPECT_EQ(out[2 * i + 1], 0);
    }
}

TEST_F(ChannelTest, VolumeAndPanReachTheBufferInHundredthsOfADecibel) {
    struct Case {
        i16 volume, master, pan;
        i32 bufferVolume, bufferPan;
    };
    // Volume and master combine as percentages, and 50 percent gives 2000 * log10(0.5) = -602. Pan
    // weakens the far side: at 99 the left keeps 1 percent, hence 4000. Values outside the range
    // are clamped, so 150 acts as 100, -20 as 0 and a pan of -300 as -100.
    const Case cases[] = {
        {100, 100, -100, 0, -10000}, {100, 100, 0, 0, 0},        {100, 100, 100, 0, 10000},
        {100, 50, 0, -602, 0},       {50, 100, -50, -602, -602}, {10, 100, 99, -2000, 4000},
        {100, 0, 0, -10000, 0},      {150, 100, 150, 0, 10000},  {-20, 100, -300, -10000, -10000},
    };
    TestSound sound(1, 22050);
    SFxSndChannel* channel = Play(&sound);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.master << " " << c.pan);
        channel->SetMasterVolume(c.master);
        channel->SetVolume(c.volume, 0);
        channel->SetPan(c.pan);
        EXPECT_EQ(channel->buffer->Volume(), c.bufferVolume);
        EXPECT_EQ(channel->buffer->Pan(), c.bufferPan);
    }
    EXPECT_EQ(kVolumeAttenuation[1], -4000);
    // 2000 * log10(0.99) is about -8.7; the table cuts towards zero and does not round.
    EXPECT_EQ(kVolumeAttenuation[99], -8);
}

TEST_F(ChannelTest, FadeStepsEveryTenthOfASecondAndEndsWithItsEvent) {
    TestSound sound(1, 22050 * 10);
    SFxSndChannel* channel = Play(&sound);
    // One second is ten steps of 0.1 s, each a tenth of the way from 100 to 0. As the first is
    // taken inside the call, 0 is reached about 0.9 s later.
    channel->FadeTo(0, 0, 1.0);
    EXPECT_EQ(channel->CurrentVolume(), 90);  // the first step at once

    std::vector<i16> volumes{90};
    std::vector<double> changed{GetSeconds()};
    // Runs well past the end of the fade, so that a step too many would show up in the list.
    while (elapsedMs < 1500) {
        Advance(10);
        if (channel->CurrentVolume() != volumes.back()) {
            volumes.push_back(channel->CurrentVolume());
            changed.push_back(GetSeconds());
        }
    }
    EXPECT_EQ(volumes, (std::vector<i16>{90, 80, 70, 60, 50, 40, 30, 20, 10, 0}));
    for (std::size_t i = 1; i < changed.size(); ++i) EXPECT_NEAR(changed[i] - changed[i - 1], 0.1, 0.031);
    EXPECT_EQ(channel->buffer->Volume(), -10000);
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -3}));
    // Fading to silence does not stop the channel: it plays on at volume 0.
    EXPECT_TRUE(channel->IsPlaying());

    channel->FadeTo(0, 0, 1.0);  // already there
    // A fade to the present volume and pan never begins, so no second -3 follows.
    EXPECT_EQ(channel->fading, 0);
    Advance(300);
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -3}));
}

TEST_F(ChannelTest, FadingAStoppedChannelStartsItSilentAndFadesIn) {
    TestSound sound(1, 22050 * 3);
    SFxSndChannel* channel = NewChannel();
    channel->SetSound(&sound, 0);
    channel->FadeTo(100, 50, 0.5);
    EXPECT_TRUE(channel->IsPlaying());
    // 0.5 s is five steps of 20. The fade starts from 0, whatever the channel's volume was, and
    // the first step is taken at once.
    EXPECT_EQ(channel->CurrentVolume(), 20);
    EXPECT_EQ(channel->CurrentPan(), 50);  // a stopped channel starts at the target pan
    Advance(600);
    EXPECT_EQ(channel->CurrentVolume(), 100);
    EXPECT_EQ(channel->fading, 0);
}

TEST_F(ChannelTest, FadeShorterThanOneTickEndsAtItsFirstStep) {
    TestSound sound(1, 22050 * 3);
    SFxSndChannel* channel = Play(&sound);
    // Half a tick still makes one step, and that step goes all the way to the target.
    channel->FadeTo(40, -20, 0.05);
    EXPECT_EQ(channel->CurrentVolume(), 40);
    EXPECT_EQ(channel->CurrentPan(), -20);
    EXPECT_EQ(channel->fading, 0);
    // The values are set inside the call, but the -3 goes through the event queue and needs this
    // time to arrive.
    Advance(20);
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -3}));
}

// The first run queued its end for 1.0 s. Stopping must cancel that, or the second run, which
// starts at 0.5 s, would be reported as over while half of it is still to come.
TEST_F(ChannelTest, StoppedAndRestartedSoundGetsItsEndOnlyAtTheNewRunsEnd) {
    TestSound sound(1, 22050);
    SFxSndChannel* channel = Play(&sound);
    Advance(500);
    channel->Stop();
    EXPECT_EQ(sound.position, 0u);  // rewound to its start mark
    ASSERT_TRUE(channel->PlaySound());
    Advance(1400);
    const auto ends = log.OfType(kSoundDoneEvent);
    std::vector<double> endTimes;
    for (const LoggedEvent& e : ends) {
        // The log holds starts as well, so just the ends are picked out.
        if (e.param == -2) endTimes.push_back(e.time);
    }
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_NEAR(endTimes[0], 1.5, 0.02);
}

TEST_F(ChannelTest, ReplacingAPlayingSoundAnnouncesItsEndAndTheReleaseAtOnce) {
    TestSound first(1, 22050 * 2);
    first.AddMark(4, 22050);  // queued for 1 s, cancelled by the replacement
    TestSound second(2, 22050 * 2);
    SFxSndChannel* channel = Play(&first);
    // The release is announced to the channel's own target, not to the sound's, so the two are
    // logged apart.
    EventLog released;
    channel->notifyEvent.target = &released;
    channel->notify = 1;
    Advance(100);
    channel->SetSound(&second, 0);
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -2}));
    const auto gone = released.OfType(kChannelReleasedEvent);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].source, &first);
    EXPECT_TRUE(channel->PlaySound());
    // Runs past 1 s, where the cancelled mark was due, and past 2 s, the old end of the first
    // sound. The second sound has no target, so a new entry in the log could come just from the
    // first.
    Advance(2500);
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -2}));
}

TEST_F(ChannelTest, LastChannelTakesTimerPrimaryBufferAndDeviceWithIt) {
    EXPECT_EQ(Audio().LiveDevices(), 1);
    NewChannel();
    NewChannel();
    // Both channels share one primary buffer and one timer, made along with the first of them.
    EXPECT_EQ(Audio().LivePrimaryBuffers(), 1);
    EXPECT_TRUE(Audio().PrimaryPlaying());
    EXPECT_EQ(Audio().PrimaryFormat(), platform::PrimaryAudioFormat());
    EXPECT_EQ(system.LiveTimers(), 1);
    ASSERT_NE(SoundFillTimer(), 0u);
    EXPECT_EQ(system.Timers().back().periodMs, 30u);
    EXPECT_EQ(system.Timers().back().resolutionMs, 20u);

    channels.pop_back();
    EXPECT_EQ(system.LiveTimers(), 1);
    EXPECT_EQ(Audio().LivePrimaryBuffers(), 1);
    channels.pop_back();
    EXPECT_EQ(system.LiveTimers(), 0);
    EXPECT_EQ(SoundFillTimer(), 0u);
    EXPECT_EQ(Audio().LivePrimaryBuffers(), 0);
    EXPECT_EQ(Audio().LiveDevices(), 0);

    // Without the device a channel is made but has no buffer.
    TestSound sound(1, 1000);
    SFxSndChannel* mute = NewChannel();
    mute->SetSound(&sound, 0);
    EXPECT_EQ(mute->buffer, nullptr);
    EXPECT_FALSE(mute->PlaySound());
    EXPECT_FALSE(mute->IsPlaying());
    // A channel without a buffer has to accept a fade and a fill without touching the buffer it
    // lacks.
    mute->FadeTo(50, 0, 1.0);
    system.FireTimers();
    channels.clear();

    // The shared objects can be made again after the last channel took them: the device by this
    // call, the primary buffer and the timer by the next channel.
    ASSERT_EQ(InitDirectSound(), 0);
    SFxSndChannel* again = NewChannel();
    EXPECT_EQ(Audio().LivePrimaryBuffers(), 1);
    EXPECT_EQ(system.LiveTimers(), 1);
    again->SetSound(&sound, 0);
    EXPECT_TRUE(again->PlaySound());
}

TEST_F(ChannelTest, ChannelBeyondTheFortyRegistrySlotsPlaysItsFirstBufferOnly) {
    // These take every registry slot, so the fill does not find the channel made next.
    for (int i = 0; i < 40; ++i) NewChannel();
    TestSound sound(1, 22050 * 4);
    SFxSndChannel* unfilled = Play(&sound);
    MixFrames(kHalf / 2 + 100);  // into half 1
    system.FireTimers();
    // A registered channel would have made its second read here, as the cursor has left half 0.
    EXPECT_EQ(sound.reads, 1);
    EXPECT_TRUE(unfilled->IsPlaying());
    // Having no slot must not keep the channel from giving up its buffer.
    unfilled->Release();
    EXPECT_EQ(unfilled->buffer, nullptr);
}

TEST_F(ChannelTest, VolumeMarksNearTheStartApplyAtOnceAndLaterOnesArriveOnTime) {
    MakeManager(1);
    TestSound sound(7, 22050 * 3);
    sound.AddVolumeMark(11, 1102, 50);   // 0.05 s
    sound.AddVolumeMark(12, 44100, 30);  // 2 s
    sound.AddMark(3, 22050);             // a plain mark, 1 s
    sound.SetNotifyTarget(&log);
    ASSERT_TRUE(manager->PlaySound(&sound, 0));
    SFxSndChannel* channel = manager->Channel(0);
    EXPECT_EQ(sound.volume, 50);
    // The mark at 1102 / 22050 = 0.05 s is applied within PlaySound, so the first samples are not
    // heard at the old volume.
    EXPECT_EQ(channel->buffer->Volume(), kVolumeAttenuation[50]);

    double appliedAt = -1;
    while (elapsedMs < 2500) {
        Advance(10);
        // Keeps the first moment at which the new volume is seen; later rounds must not overwrite
        // it.
        if (appliedAt < 0 && manager->GetSoundVolume(7) == 30) appliedAt = GetSeconds();
    }
    EXPECT_NEAR(appliedAt, 2.0, 0.02);
    EXPECT_EQ(channel->buffer->Volume(), kVolumeAttenuation[30]);
    // Volume marks are not announced; the plain mark is.
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, 3}));
    manager->ReleaseSound(7);  // it lives on this test's stack
}

TEST_F(ChannelTest, LostBufferIsRestoredOnceAndAFailedRestoreFailsThePlay) {
    TestSound sound(1, 1000);
    SFxSndChannel* channel = NewChannel();
    channel->SetSound(&sound, 0);
    Audio().LoseBuffers();
    EXPECT_TRUE(channel->PlaySound());
    // Stopped first, so that the next PlaySound is a new start and has to deal with the lost
    // buffer.
    channel->Stop();
    Audio().LoseBuffers();
    Audio().SetRestoreFails(true);
    EXPECT_FALSE(channel->PlaySound());
}

TEST_F(ChannelTest, EndEventThatFindsThePendingPoolFullIsPostedOnALaterTick) {
    // Two halves and 2205 frames: the first read fills the buffer, and the second, made by the
    // fill, reaches the end.
    TestSound sound(1, kHalf / 2 * 2 + 2205);  // the end is read by the fill thread
    SFxSndChannel* channel = Play(&sound);
    // The thread is joined at once, so the fill runs off the main thread but the order of the
    // steps stays fixed.
    auto fillOnOtherThread = [] { std::thread([] { DSFillBuffersCallback(0, nullptr); }).join(); };
    // Another thread's posts go through the pool; fill it up.
    Event filler = MakeEvent(nullptr, nullptr, 999);
    // Posts until PostEvent answers other than 0, which means that the pool is full. The fillers
    // are due in 10 s, too late to be delivered during the test.
    std::thread([&] {
        while (app->timerQueue->PostEvent(10.0, 1, &filler, &log) != 0) {
        }
    }).join();

    MixFrames(kHalf / 2 + 10);  // into half 1: half 0 is refilled with the end
    fillOnOtherThread();
    EXPECT_EQ(sound.reads, 2);
    app->timerQueue->CancelEventsOfType(999, nullptr);  // frees the pool
    // The end was read in the fill before, so this one has no new data to find it in. The channel
    // must have remembered that the event is still owed.
    fillOnOtherThread();

    // Gives up after 300 * 10 ms = 3 s, longer than the sound, so a lost event fails the test
    // instead of hanging it.
    for (int i = 0; i < 300 && log.Params(kSoundDoneEvent).size() < 2; ++i) {
        system.Advance(10);
        app->timerQueue->Update();
    }
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -2}));
    (void)channel;
}

}  // namespace
