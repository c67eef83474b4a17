// The channel manager: which channel a new sound gets, sounds addressed by id, volume
// marks applied on the main thread, pausing and resuming, and life without a device.
#include "SoundTestSupport.h"

namespace {

constexpr u32 kLong = 22050 * 20;  // plays for the whole of any test

// Gives each test a manager with five channels. Sounds started one after the other take channels
// 0, 1, 2 and so on, and the tests count on this when they name a channel by its index.
class ManagerTest : public SoundTest {
  protected:
    ManagerTest() { MakeManager(); }

    // A long owned sound of that id and priority, started.
    CountedSound* Start(u16 id, i16 priority) {
        auto* sound = new CountedSound(id, kLong);
        sound->priority = priority;
        // The 1 hands the sound over. A sound that gets no channel is deleted inside the call, so
        // the returned pointer is good only if this succeeds, and only until the manager releases
        // or replaces the sound.
        EXPECT_TRUE(manager->PlaySound(sound, 1));
        return sound;
    }
    // Compares objects and not ids, so it can tell a sound from another one that replaced it under
    // the same id. Answers -1 when no channel holds it.
    int ChannelOf(const SoundFkt* sound) const {
        for (u8 i = 0; i < manager->ChannelCount(); ++i) {
            if (manager->Channel(i)->sound == sound) return i;
        }
        return -1;
    }
};

TEST_F(ManagerTest, FindFreeChannelPrefersEmptyThenStoppedThenALowerPlayingEffect) {
    enum Kind { kEmpty, kStopped, kPlaying, kReserved };
    struct Slot {
        Kind kind;
        i16 priority;
    };
    struct Case {
        const char* name;
        Slot slots[5];
        i16 newPriority;
        int expected;
    };
    // An empty channel comes first, then the stopped one of lowest priority, then the lowest
    // playing one, if it is below the new sound. For 129 against 5, 3, 3, 7, 9 that is the first
    // 3, at index 1. Playing sounds of 128 and 129 are kept even from a newcomer of 129.
    const Case cases[] = {
        {"all effects playing", {{kPlaying, 0}, {kPlaying, 0}, {kPlaying, 0}, {kPlaying, 0}, {kPlaying, 0}}, 0, -1},
        {"voice takes the lowest, earlier of equals",
         {{kPlaying, 5}, {kPlaying, 3}, {kPlaying, 3}, {kPlaying, 7}, {kPlaying, 9}},
         129,
         1},
        {"empty wins over stopped", {{kStopped, 4}, {kStopped, 2}, {kPlaying, 0}, {kEmpty, 0}, {kPlaying, 0}}, 0, 3},
        {"lowest stopped", {{kStopped, 4}, {kStopped, 2}, {kPlaying, 0}, {kPlaying, 0}, {kPlaying, 0}}, 0, 1},
        {"stopped beats playing whatever its priority",
         {{kPlaying, 0}, {kStopped, 129}, {kPlaying, 0}, {kPlaying, 0}, {kPlaying, 0}},
         0,
         1},
        {"music is never taken",
         {{kPlaying, 128}, {kPlaying, 128}, {kPlaying, 129}, {kPlaying, 128}, {kPlaying, 128}},
         129,
         -1},
        {"only below the new priority",
         {{kPlaying, 5}, {kPlaying, 5}, {kPlaying, 5}, {kPlaying, 5}, {kPlaying, 5}},
         5,
         -1},
        {"reserved is never chosen, even empty",
         {{kReserved, 0}, {kPlaying, 9}, {kPlaying, 2}, {kPlaying, 9}, {kPlaying, 9}},
         100,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so that no reservation or sound is left from the one
        // before.
        MakeManager();
        std::vector<CountedSound*> sounds;
        // All five channels are filled first, so sound 10 + i sits on channel i.
        for (u16 i = 0; i < 5; ++i) sounds.push_back(Start(u16(10 + i), c.slots[i].priority));
        // Reserved slots are dealt with while the others still play. The channel just released is
        // then the only empty one, so ReserveChannel has to lend that one; had other slots been
        // emptied before, it could pick one of them.
        for (u16 i = 0; i < 5; ++i) {
            if (c.slots[i].kind != kReserved) continue;
            manager->ReleaseSound(u16(10 + i));
            SFxSndChannel* lent = nullptr;
            ASSERT_TRUE(manager->ReserveChannel(&lent, 0));
            EXPECT_EQ(lent, manager->Channel(u8(i)));
        }
        for (u16 i = 0; i < 5; ++i) {
            if (c.slots[i].kind == kEmpty) manager->ReleaseSound(u16(10 + i));
            if (c.slots[i].kind == kStopped) manager->StopSound(u16(10 + i));
        }
        EXPECT_EQ(manager->FindFreeChannel(c.newPriority), c.expected);
    }
}

TEST_F(ManagerTest, SoundWithoutAChannelIsDeletedWhenOwnedAndDoesNotPlay) {
    for (u16 i = 0; i < 5; ++i) Start(u16(i + 1), 0);
    // The five channels play at priority 0 and the newcomer has 0 too. Equal is not lower, so none
    // is taken from its sound.
    auto* sixth = new CountedSound(6, 1000);
    EXPECT_FALSE(manager->PlaySound(sixth, 1));
    EXPECT_EQ(DeletionProbe::Count(), 1);
    EXPECT_FALSE(manager->IsSoundPlaying(6));

    TestSound kept(7, 1000);
    EXPECT_FALSE(manager->AddSound(&kept, 0));  // not owned: left alone
    EXPECT_EQ(kept.opens, 1);
}

TEST_F(ManagerTest, SameIdReplacesTheSoundOnItsChannel) {
    Start(1, 0);
    Start(2, 0);
    CountedSound* first = Start(3, 0);
    ASSERT_EQ(ChannelOf(first), 2);
    auto* second = new CountedSound(3, kLong, 16, 1, 22050, 9);
    ASSERT_TRUE(manager->PlaySound(second, 1));
    // Channels 3 and 4 are empty, yet the sound goes to 2: a channel that holds the same id comes
    // before the search for a free one.
    EXPECT_EQ(ChannelOf(second), 2);
    EXPECT_EQ(DeletionProbe::Count(), 1);  // the first one, owned

    // The very sound it already holds is attached again, not deleted.
    ASSERT_TRUE(manager->PlaySound(second, 1));
    // Deleting the old sound before attaching the new one would destroy the very object being
    // attached, so the two have to be compared first.
    EXPECT_EQ(DeletionProbe::Count(), 1);
    EXPECT_EQ(ChannelOf(second), 2);
    EXPECT_TRUE(manager->HasSound(second));
    // Null must not match a channel that holds no sound.
    EXPECT_FALSE(manager->HasSound(nullptr));
}

TEST_F(ManagerTest, PlaySoundByIdDoesNotRestartAPlayingSound) {
    CountedSound* sound = Start(4, 0);
    MixFrames(1000);
    // A restart would show up twice: as one more read and as a cursor back near 0. Instead the
    // cursor stays at 1000 frames of two bytes, 2000.
    const int reads = sound->reads;
    EXPECT_TRUE(manager->PlaySoundById(4));
    EXPECT_EQ(sound->reads, reads);
    u32 cursor = 0;
    manager->Channel(0)->buffer->GetPlayCursor(&cursor);
    EXPECT_EQ(cursor, 2000u);

    manager->StopSound(4);
    EXPECT_FALSE(manager->IsSoundPlaying(4));
    EXPECT_TRUE(manager->PlaySoundById(4));  // a stopped one starts again
    EXPECT_EQ(sound->reads, reads + 1);
    EXPECT_TRUE(manager->IsSoundPlaying(4));
    EXPECT_FALSE(manager->PlaySoundById(99));
}

TEST_F(ManagerTest, VolumeEventAppliesOnlyToTheSoundThatPostedIt) {
    CountedSound* old = Start(5, 0);
    // The owned sound named as the source is deleted by the replacement below, while the event
    // still carries its address. The handler may therefore compare the source but must not follow
    // it.
    Event stale = MakeEvent(nullptr, old, kSoundSetVolumeEvent, 5, 20);
    auto* current = new CountedSound(5, kLong);
    ASSERT_TRUE(manager->PlaySound(current, 1));
    // True means that the event was of the manager's kind, not that a volume was changed; a stale
    // one is used up as well.
    EXPECT_TRUE(manager->HandleEvent(&stale));
    EXPECT_EQ(manager->GetSoundVolume(5), 100);

    // The right source under an id that no channel holds: both have to match.
    Event unknown = MakeEvent(nullptr, current, kSoundSetVolumeEvent, 77, 20);
    EXPECT_TRUE(manager->HandleEvent(&unknown));
    EXPECT_EQ(manager->GetSoundVolume(5), 100);

    Event fresh = MakeEvent(nullptr, current, kSoundSetVolumeEvent, 5, 20);
    EXPECT_TRUE(manager->HandleEvent(&fresh));
    EXPECT_EQ(manager->GetSoundVolume(5), 20);
    EXPECT_EQ(current->volume, 20);

    Event other = MakeEvent(nullptr, current, kSoundDoneEvent, 5, 20);
    // Another type of event is refused, whatever its source and id.
    EXPECT_FALSE(manager->HandleEvent(&other));
}

TEST_F(ManagerTest, PauseAndResumeTouchOnlyTheChannelsThatWerePlaying) {
    Start(1, 0);
    auto* ended = new CountedSound(2, 100);
    ASSERT_TRUE(manager->PlaySound(ended, 1));
    Start(3, 0);
    manager->StopSound(3);
    // Sound 2 has 100 frames, so 200 take the cursor past its end. The three channels are now
    // playing, ended and stopped.
    MixFrames(200);  // sound 2 has played to its end
    ASSERT_FALSE(manager->IsSoundPlaying(2));

    manager->PauseAll();
    EXPECT_EQ(manager->Channel(0)->buffer->Status(), 0u);
    EXPECT_FALSE(manager->IsSoundPlaying(1));
    // Starts just what PauseAll stopped. Starting each channel that holds a sound would bring back
    // 2 and 3.
    manager->ResumeAll();
    EXPECT_TRUE(manager->IsSoundPlaying(1));
    EXPECT_FALSE(manager->IsSoundPlaying(2));
    EXPECT_FALSE(manager->IsSoundPlaying(3));
    EXPECT_EQ(manager->Channel(2)->buffer->Status(), 0u);
}

TEST_F(ManagerTest, ReleasingASoundItDoesNotOwnAnnouncesItToTheNotifyTarget) {
    EventLog log;
    manager->SetNotifyTarget(&log);
    TestSound borrowed(8, kLong);
    ASSERT_TRUE(manager->PlaySound(&borrowed, 0));
    manager->SetMasterVolume(50);
    // Half the master volume with the sound at 100 is 2000 * log10(0.5) = -602.
    EXPECT_EQ(manager->Channel(0)->buffer->Volume(), -602);
    manager->ReleaseSound(8);
    const auto released = log.OfType(kChannelReleasedEvent);
    // The manager does not delete a borrowed sound; the event tells its owner that the channel has
    // let go of it.
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].source, &borrowed);
    EXPECT_EQ(manager->Channel(0)->sound, nullptr);
    EXPECT_EQ(manager->Channel(0)->buffer, nullptr);
}

TEST_F(ManagerTest, ReleasingByObjectLeavesAnotherSoundOfTheSameIdAlone) {
    // Two objects under one id: the second took over the first one's channel.
    TestSound first(4, kLong), second(4, kLong);
    ASSERT_TRUE(manager->PlaySound(&first, 0));
    // Takes channel 0 over from the first sound, as both have id 4.
    ASSERT_TRUE(manager->PlaySound(&second, 0));
    ASSERT_EQ(ChannelOf(&second), 0);
    // A release by id would stop the second sound here. The search goes by address, finds nothing
    // and changes nothing; null is accepted the same way.
    manager->ReleaseSoundObject(&first);
    manager->ReleaseSoundObject(nullptr);
    EXPECT_EQ(ChannelOf(&second), 0);
    EXPECT_TRUE(manager->IsSoundPlaying(4));

    // A lent channel is searched too, so an object on it never outlives its release there.
    SFxSndChannel* lent = nullptr;
    ASSERT_TRUE(manager->ReserveChannel(&lent, 0));
    lent->SetSound(&first, 0);
    manager->ReleaseSoundObject(&first);
    EXPECT_EQ(lent->sound, nullptr);
    manager->ReleaseSoundObject(&second);
    EXPECT_EQ(ChannelOf(&second), -1);
    EXPECT_FALSE(manager->IsSoundPlaying(4));
    manager->ReleaseChannel(lent);
}

TEST_F(ManagerTest, WithoutADeviceTheManagerHasNoChannelsAndFailsQuietly) {
    manager.reset();
    // The manager is gone, so the application must not keep pointing to it.
    app->soundChannels = nullptr;
    ReleaseDirectSound();
    Audio().SetDeviceFails(true);
    manager = std::make_unique<SoundChannelManager>();
    SoundChannelConfig config{5, kBufferBytes, nullptr};
    EXPECT_EQ(manager->Init(&config), kErrNoSoundDevice);
    EXPECT_EQ(manager->ChannelCount(), 0);
    EXPECT_FALSE(manager->PlaySound(new CountedSound(1, 100), 1));
    // Ownership passes even when there are no channels: the sound is deleted and not leaked.
    EXPECT_EQ(DeletionProbe::Count(), 1);
    EXPECT_FALSE(manager->IsSoundPlaying(1));
    EXPECT_EQ(manager->GetSoundVolume(1), 0);
    // With no channels these calls find nothing to act on and have to return without harm.
    manager->FadeSound(1, 0, 0, 1.0);
    manager->PauseAll();
    manager->ResumeAll();

    // A device that cannot play 16-bit stereo counts as none.
    Audio().SetDeviceFails(false);
    Audio().SetCaps({true, false});
    EXPECT_EQ(InitDirectSound(), kErrNoSoundDevice);
    // The device was opened to ask what it can do, and a refusal must close it again.
    EXPECT_EQ(Audio().LiveDevices(), 0);
}

TEST_F(ManagerTest, ReservedChannelsAreLentUntilGivenBack) {
    SFxSndChannel* lent = nullptr;
    ASSERT_TRUE(manager->ReserveChannel(&lent, 0));
    EXPECT_TRUE(manager->IsReserved(0));
    TestSound sound(1, 1000);
    ASSERT_TRUE(manager->PlaySound(&sound, 0));
    // Channel 0 looks empty but is lent, so the sound goes to the next one.
    EXPECT_EQ(ChannelOf(&sound), 1);
    manager->ReleaseChannel(lent);
    EXPECT_FALSE(manager->IsReserved(0));
    EXPECT_EQ(manager->FindFreeChannel(0), 0);
    manager->ReleaseSound(1);  // it lives on this test's stack
}

}  // namespace
