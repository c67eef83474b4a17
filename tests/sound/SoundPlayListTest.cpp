// Play lists over compressed sounds from the resource files, on the headless output:
// reading the list, the recent-use table, ordered play on a lent channel, restarting,
// and lists that share sound ids.
#include "SoundTestSupport.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundPlayList.h"
#include "tests/sound/SoundResourceFixture.h"
#include "tools/lib/AfcEncoder.h"
#include "tools/lib/SoundSignals.h"

namespace {

constexpr u32 kShort = 2205;  // 0.1 s
constexpr u32 kLong = 22050;  // 1 s

class PlayListTest : public SoundChannelsTest {
  protected:
    PlayListTest() : SoundChannelsTest(kDefaultSoundChannels) {}
    void TearDown() override {
        // The lists must go while the manager still exists, because they give back channels and
        // sounds to it. Left to the fixture's destructor they would outlive it, since the base
        // TearDown destroys the manager.
        lists.clear();
        SoundChannelsTest::TearDown();
    }

    void StoreSound(const std::string& base, u32 frames) {
        // The file gets the extension .afc, while the lines of a list name the sound without it.
        Store("SOUN", base + ".afc", EncodeAfc(MakeToneSignal(frames), {}));
    }
    void StoreList(const std::string& name, const std::string& text) {
        Store("SND#", name, std::vector<u8>(text.begin(), text.end()));
    }
    // Serves what is stored and reads the list.
    SoundPlayList* MakeList(const std::string& name, u32 capacity = 4) {
        // Serving replaces the application's resource manager and reads the folder anew, so each
        // file a list needs must be stored before this call.
        Serve();
        lists.push_back(std::make_unique<SoundPlayList>(manager.get(), name.c_str(), capacity));
        return lists.back().get();
    }
    // Gives null both for an id the list lacks and for an entry whose sound is not loaded, so
    // tests that need the difference ask FindEntry.
    static SoundFkt* SoundOf(const SoundPlayList* list, u16 id) {
        const PlayListEntry* entry = list->FindEntry(id);
        return entry ? entry->sound.get() : nullptr;
    }
    // Compares objects, not ids, so two sounds that share an id are told apart. A null sound gives
    // -1 instead of matching an idle channel.
    int ChannelOf(const SoundFkt* sound) const {
        for (u8 i = 0; i < manager->ChannelCount(); ++i) {
            if (sound && manager->Channel(i)->sound == sound) return i;
        }
        return -1;
    }
    int ReservedChannels() const {
        int n = 0;
        for (u8 i = 0; i < manager->ChannelCount(); ++i) n += manager->IsReserved(i);
        return n;
    }
    void Advance(u32 ms) { clock.Advance(ms); }
    void AdvanceUntilSilent(u16 id) {
        // The limit of 5000 ms of virtual time keeps a sound that never ends from hanging the
        // test; the checks after the call have to notice it.
        for (u32 waited = 0; manager->IsSoundPlaying(id) && waited < 5000; waited += 10) Advance(10);
        // 60 ms spans two turns of the fill timer, which runs every 30 ms.
        Advance(60);  // the end event arrives
    }

    std::vector<std::unique_ptr<SoundPlayList>> lists;
    // The queue is looked up at each step through the lambda, because app_ is still null when this
    // member is built and SetUp creates the application later.
    SoundClock clock{headless_, [this] { return app_->timerQueue; }};
};

TEST_F(PlayListTest, LinesGetTheirDefaultsAndAreCreatedOnFirstPlay) {
    for (const char* base : {"Boom", "Click", "Ding", "Last"}) StoreSound(base, kShort);
    // The fields are name, id, priority, the buffer flag and the stream size. Comment lines and
    // empty lines make no entry, the flag is read in either case, fields past the fifth are
    // ignored, and 99999999 is cut to the maximum.
    StoreList("TS_Sounds.txt",
              "// interface\r\n"
              "Boom, 3\r\n"
              "Click, 4, 12, f, 90000\r\n"
              "\r\n"
              "Ding, 5, 7, T, 99999999, more fields\r\n"
              "Last, 6");  // the text ends without a line end
    SoundPlayList* list = MakeList("TS_Sounds.txt");
    ASSERT_EQ(list->EntryCount(), 4u);
    // An omitted stream size stays 0 in the entry and is replaced by the default only when the
    // sound is made, hence the two columns.
    struct Case {
        u16 id;
        i16 priority;
        u8 ownsBuffers;
        u32 streamBytes;  // as the entry keeps it
        u32 soundBytes;   // what the sound is made with
    } cases[] = {
        {3, 0, 1, 0, kPlayListDefaultStreamBytes},
        {4, 12, 0, 90000, 90000},
        {5, 7, 1, kPlayListMaxStreamBytes, kPlayListMaxStreamBytes},
        {6, 0, 1, 0, kPlayListDefaultStreamBytes},
    };
    for (const Case& c : cases) {
        const PlayListEntry* entry = list->FindEntry(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->priority, c.priority) << c.id;
        EXPECT_EQ(entry->ownsBuffers, c.ownsBuffers) << c.id;
        EXPECT_EQ(entry->streamBytes, c.streamBytes) << c.id;
        EXPECT_EQ(entry->sound, nullptr) << "made on first play";
        // A volume of -1 asks for the list's default volume.
        EXPECT_EQ(list->PlaySound(c.id, -1), 0);
        auto* sound = dynamic_cast<AfcSound*>(SoundOf(list, c.id));
        ASSERT_NE(sound, nullptr) << c.id;
        EXPECT_EQ(sound->priority, c.priority);
        EXPECT_EQ(sound->ownsBuffers, c.ownsBuffers);
        // The expected size comes from a scratch AfcSound given the same request, so the test does
        // not depend on how the class turns a request into its actual size.
        EXPECT_EQ(sound->GetStreamBytes(), AfcSound(c.id, 0, "", c.soundBytes).GetStreamBytes()) << c.id;
        EXPECT_TRUE(manager->IsSoundPlaying(c.id)) << c.id;
        EXPECT_EQ(list->CurrentEntry(), entry);
    }
    EXPECT_STREQ(list->FindEntry(4)->fileName.CStr(), "Click.afc");
}

TEST_F(PlayListTest, ParsingStopsAtADuplicateIdOrABadLineAndSkipsMissingSounds) {
    for (const char* base : {"Boom", "Click", "Ding"}) StoreSound(base, kShort);
    // A missing sound costs only its own line, while a malformed line or a repeated id ends the
    // reading. In the first row "Ding, 5" is therefore absent although the line itself is fine.
    // The id 40000 would fit a u16 and is still refused.
    struct Case {
        const char* what;
        const char* text;
        std::vector<u16> ids;
    } cases[] = {
        {"a duplicate id", "Boom, 3\r\nClick, 4\r\nDing, 3\r\nDing, 5\r\n", {3, 4}},
        {"a missing sound", "Boom, 3\r\nNowhere, 4\r\nDing, 5\r\n", {3, 5}},
        {"an id that is no number", "Boom, 3\r\nClick, x\r\nDing, 5\r\n", {3}},
        {"a line without an id", "Boom, 3\r\nClick\r\nDing, 5\r\n", {3}},
        {"an id out of range", "Boom, 3\r\nClick, 40000\r\nDing, 5\r\n", {3}},
        {"a flag that is neither t nor f", "Boom, 3\r\nClick, 4, 1, maybe\r\nDing, 5\r\n", {3}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, and MakeList serves the folder again so that the new
        // text is read.
        StoreList("XX_List.txt", c.text);
        SoundPlayList* list = MakeList("XX_List.txt");
        // The count catches entries that should not be there; the loop below catches those that
        // are missing.
        EXPECT_EQ(list->EntryCount(), c.ids.size()) << c.what;
        for (u16 id : c.ids) EXPECT_NE(list->FindEntry(id), nullptr) << c.what << ": " << id;
    }
    // A list file that does not exist gives an empty list, and the error appears only when it is
    // played.
    SoundPlayList* none = MakeList("XX_Nowhere.txt");
    EXPECT_EQ(none->EntryCount(), 0u);
    EXPECT_EQ(none->PlayAll(kSoundPlayInOrder), kErrPlayListEmpty);
}

TEST_F(PlayListTest, TheRecentUseTableUnloadsTheOldestSilentSound) {
    std::string text;
    for (int id = 1; id <= 5; ++id) {
        // The first sound lasts 3 s so that in the second half it outlasts the four sounds of 0.1
        // s played after it. The list holds four loaded sounds by default, so the fifth forces one
        // out.
        StoreSound("S" + std::to_string(id), id == 1 ? kLong * 3 : kShort);
        text += "S" + std::to_string(id) + ", " + std::to_string(id) + "\r\n";
    }
    StoreList("XX_Sounds.txt", text);

    // None plays when the fifth comes: the first goes and is made anew when played again.
    SoundPlayList* list = MakeList("XX_Sounds.txt");
    for (u16 id = 1; id <= 5; ++id) {
        ASSERT_EQ(list->PlaySound(id, -1), 0);
        // Stopped by hand to save waiting out its 3 s; what matters is that it is silent when the
        // fifth sound comes.
        if (id == 1) manager->StopSound(1);
        AdvanceUntilSilent(id);
    }
    EXPECT_EQ(SoundOf(list, 1), nullptr);
    for (u16 id = 2; id <= 5; ++id) EXPECT_NE(SoundOf(list, id), nullptr) << id;
    // Loading sound 1 again needs a place too, so sound 2, by now the least recently played, goes.
    ASSERT_EQ(list->PlaySound(1, -1), 0);
    EXPECT_NE(SoundOf(list, 1), nullptr);
    EXPECT_TRUE(manager->IsSoundPlaying(1));
    EXPECT_EQ(SoundOf(list, 2), nullptr) << "now the oldest";

    // The oldest still plays: the next oldest, silent, goes instead.
    lists.clear();
    // A new list starts with nothing loaded, so the order of use begins again with sound 1.
    list = MakeList("XX_Sounds.txt");
    ASSERT_EQ(list->PlaySound(1, -1), 0);
    for (u16 id = 2; id <= 5; ++id) {
        ASSERT_EQ(list->PlaySound(id, -1), 0);
        AdvanceUntilSilent(id);
    }
    EXPECT_TRUE(manager->IsSoundPlaying(1));
    // The channel still holds the very object the list keeps, so the sound was not deleted and
    // remade under the same id.
    EXPECT_GE(ChannelOf(SoundOf(list, 1)), 0);
    // Sound 1 was used longest ago but is playing, so the search passes over it and takes sound 2.
    EXPECT_EQ(SoundOf(list, 2), nullptr);
    for (u16 id : {3, 4, 5}) EXPECT_NE(SoundOf(list, id), nullptr) << id;
}

TEST_F(PlayListTest, OrderedPlayStringsTheEntriesTogetherOnOneLentChannel) {
    StoreSound("A", kShort);
    StoreSound("B", kShort * 2);
    StoreSound("C", kShort);
    StoreList("XX_Song.txt", "A, 1\r\nB, 2\r\nC, 3\r\n");
    EventLog log;
    SoundPlayList* list = MakeList("XX_Song.txt");
    list->endEvent.target = &log;
    // The list sends its own end event only with this set; the target alone is not enough.
    list->sendEndEvent = 1;

    ASSERT_EQ(list->PlayAll(kSoundPlayInOrder), 0);
    SFxSndChannel* own = list->OwnChannel();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(ReservedChannels(), 1);
    std::vector<u16> heard;
    // 150 steps of 10 ms make 1.5 s, well past the 0.1 + 0.2 + 0.1 s that the three sounds last.
    for (int step = 0; step < 150; ++step) {
        Advance(10);
        // The list gives the channel back during this loop, so the pointer is null in the later
        // steps.
        if (list->OwnChannel()) {
            EXPECT_EQ(list->OwnChannel(), own);
            // A sound is seen in many steps running; comparing with the last id noted records it
            // once per turn.
            if (own->sound && (heard.empty() || heard.back() != own->sound->soundId))
                heard.push_back(own->sound->soundId);
        }
    }
    EXPECT_EQ(heard, (std::vector<u16>{1, 2, 3}));
    EXPECT_EQ(log.Params(kPlayListSoundEndEvent), (std::vector<i32>{1, 2, 3}));
    EXPECT_EQ(list->OwnChannel(), nullptr) << "given back after the last entry";
    EXPECT_EQ(ReservedChannels(), 0);
    EXPECT_EQ(own->notifyEvent.target, nullptr) << "no longer aimed at the list";
    EXPECT_EQ(list->Mode(), kSoundPlaySingle);

    // Round and round for ever, until the list goes.
    log.events.clear();
    // A repeat count of -1 never runs out, so only the list's destruction ends the play.
    list->repeatCount = -1;
    ASSERT_EQ(list->PlayAll(kSoundPlayInOrder), 0);
    Advance(2000);
    const std::vector<i32> ends = log.Params(kPlayListSoundEndEvent);
    // A round lasts about 0.4 s and sends three ends, so seven of them prove that a third round
    // was under way.
    ASSERT_GE(ends.size(), 7u);
    // The ids must cycle without a gap or a repeat across rounds: index 2 gives 3, and index 3
    // gives 1 again.
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(ends[i], i32(i % 3 + 1)) << i;
    EXPECT_EQ(ReservedChannels(), 1);
    // The list is destroyed in the middle of a sound and must still return its channel.
    lists.clear();
    EXPECT_EQ(ReservedChannels(), 0);
    // Runs the fill timer and the event queue once more with the list gone, when nothing may refer
    // to it.
    Advance(100);

    EXPECT_EQ(MakeList("XX_Song.txt")->PlayAll(kSoundPlayInRandomOrder), kErrPlayListUnknown);
    EXPECT_EQ(lists.back()->PlayAll(kSoundPlaySingle), kErrPlayListUnknown);
}

TEST_F(PlayListTest, PlayingAPlayingIdRestartsItOnItsChannel) {
    StoreSound("Long", kLong);
    StoreList("XX_Sounds.txt", "Long, 1\r\n");
    EventLog log;
    SoundPlayList* list = MakeList("XX_Sounds.txt");
    list->endEvent.target = &log;
    list->sendEndEvent = 1;

    ASSERT_EQ(list->PlaySound(1, 50), 0);
    SoundFkt* sound = SoundOf(list, 1);
    const int channel = ChannelOf(sound);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(manager->GetSoundVolume(1), 50);
    Advance(400);
    // 0.4 s into a sound of 1 s: the first run would end 0.6 s from now, the second 1.0 s from
    // now.
    const double restartedAt = GetSeconds();
    // Changed between the two plays to show that a restart with -1 takes the default volume of
    // that moment and does not keep the 50.
    list->defaultVolume = 30;
    ASSERT_EQ(list->PlaySound(1, -1), 0);
    EXPECT_EQ(SoundOf(list, 1), sound);
    EXPECT_EQ(ChannelOf(sound), channel);
    EXPECT_DOUBLE_EQ(sound->startTime, restartedAt);
    EXPECT_EQ(manager->GetSoundVolume(1), 30);
    // Long enough for both ends to arrive, so a leftover event of the first run would be counted
    // below.
    Advance(1500);
    const auto ends = log.OfType(kPlayListSoundEndEvent);
    ASSERT_EQ(ends.size(), 1u) << "the first run's end was cancelled";
    // The tolerance allows for the 10 ms clock steps and the 30 ms fill timer, yet is far too
    // narrow for the first run's end.
    EXPECT_NEAR(ends[0].time, restartedAt + 1.0, 0.05);
    EXPECT_EQ(SoundOf(list, 1), sound) << "an ended sound stays loaded";
}

TEST_F(PlayListTest, ASoundOfAnotherListWithTheSameIdGivesWayInsteadOfRestarting) {
    StoreSound("Mine", kLong);
    StoreSound("Theirs", kLong);
    StoreList("AB_Sounds.txt", "Mine, 7\r\n");
    StoreList("TN_Sounds.txt", "Theirs, 7\r\n");
    SoundPlayList* mine = MakeList("AB_Sounds.txt");
    SoundPlayList* theirs = MakeList("TN_Sounds.txt");

    ASSERT_EQ(theirs->PlaySound(7, -1), 0);
    // Noted while the other list's sound plays, because afterwards that sound is on no channel.
    const int channel = ChannelOf(SoundOf(theirs, 7));
    Advance(300);
    ASSERT_EQ(mine->PlaySound(7, -1), 0);
    EXPECT_EQ(ChannelOf(SoundOf(mine, 7)), channel) << "replaced by id";
    EXPECT_EQ(ChannelOf(SoundOf(theirs, 7)), -1);
    // The new sound starts from its beginning now; it does not take over the 300 ms already
    // played.
    EXPECT_DOUBLE_EQ(SoundOf(mine, 7)->startTime, GetSeconds());
    EXPECT_TRUE(manager->IsSoundPlaying(7));

    // Stopping and releasing go by object: the other list's calls leave this sound alone.
    theirs->Stop();
    theirs->StopSound(7);
    EXPECT_TRUE(manager->IsSoundPlaying(7));
    // Index 1 is the TN list, made second. Destroying it also destroys its sound of id 7, which
    // must not disturb the playing one that shares the id.
    lists.erase(lists.begin() + 1);
    EXPECT_EQ(ChannelOf(SoundOf(mine, 7)), channel);
    EXPECT_TRUE(manager->IsSoundPlaying(7));
    Advance(100);
}

TEST_F(PlayListTest, ListsSharingAnIdCanGoInEitherOrder) {
    StoreSound("A", kLong);
    StoreSound("B", kLong);
    StoreList("XX_A.txt", "A, 7\r\nB, 8\r\n");
    StoreList("XX_B.txt", "B, 7\r\n");
    for (bool firstGoesFirst : {true, false}) {
        SoundPlayList* first = MakeList("XX_A.txt");
        SoundPlayList* second = MakeList("XX_B.txt");
        // One plays id 7 singly on a channel of the manager, the other in order on a
        // channel of its own: two channels hold a sound of id 7.
        ASSERT_EQ(second->PlaySound(7, -1), 0);
        // Ordered play begins with the first entry, id 7, on a reserved channel, so it does not
        // replace the sound of the same id the way a single play would.
        ASSERT_EQ(first->PlayAll(kSoundPlayInOrder), 0);
        ASSERT_NE(ChannelOf(SoundOf(first, 7)), ChannelOf(SoundOf(second, 7)));
        Advance(200);
        // Taken before the erase, since the index of the remaining list changes. Both sounds last
        // 1 s, so the survivor is still on its channel after 200 ms.
        SoundFkt* survivor = firstGoesFirst ? SoundOf(second, 7) : SoundOf(first, 7);
        lists.erase(lists.begin() + (firstGoesFirst ? 0 : 1));
        EXPECT_GE(ChannelOf(survivor), 0) << firstGoesFirst;
        Advance(300);  // the fill reads every channel that still holds a sound
        lists.clear();
        // With both lists gone, no channel may keep a pointer to a sound they owned.
        for (u8 i = 0; i < manager->ChannelCount(); ++i) EXPECT_EQ(manager->Channel(i)->sound, nullptr);
        EXPECT_EQ(ReservedChannels(), 0);
        Advance(100);
    }
}

TEST_F(PlayListTest, AnUnknownIdLeavesNoCurrentEntry) {
    StoreSound("Long", kLong);
    StoreSound("Ding", kShort);
    StoreList("XX_Sounds.txt", "Long, 1\r\n");
    SoundPlayList* list = MakeList("XX_Sounds.txt");
    EXPECT_EQ(list->CurrentEntry(), nullptr);
    list->Stop();  // only a diagnostic

    ASSERT_EQ(list->PlaySound(1, -1), 0);
    // The failed call clears the current entry but does not touch sound 1, which plays on. Stop
    // acts on the current entry alone and so finds nothing to do.
    EXPECT_EQ(list->PlaySound(999, -1), kErrPlayListUnknown);
    EXPECT_EQ(list->CurrentEntry(), nullptr);
    list->Stop();
    EXPECT_TRUE(manager->IsSoundPlaying(1)) << "nothing current to stop";
    // Playing the id again makes it current, and now Stop reaches it.
    ASSERT_EQ(list->PlaySound(1, -1), 0);
    list->Stop();
    EXPECT_FALSE(manager->IsSoundPlaying(1));

    // The entry is not kept when its sound file does not exist, so id 50 stays unknown.
    EXPECT_EQ(list->AddAndPlaySound("Nowhere", 50, 0, -1), kErrPlayListNoCurrent);
    EXPECT_EQ(list->FindEntry(50), nullptr);
    // Ding is stored and served but not named in the list's text; the call adds it under id 9 with
    // priority 3 and starts it.
    ASSERT_EQ(list->AddAndPlaySound("Ding", 9, 3, -1), 0);
    ASSERT_NE(list->FindEntry(9), nullptr);
    EXPECT_EQ(list->FindEntry(9)->priority, 3);
    EXPECT_TRUE(manager->IsSoundPlaying(9));
    list->StopSound(9);
    EXPECT_FALSE(manager->IsSoundPlaying(9));
}

TEST_F(PlayListTest, ASoundsOwnListenerStillHearsItsEvents) {
    StoreSound("Ding", kShort);
    StoreList("XX_Sounds.txt", "Ding, 4\r\n");
    SoundPlayList* list = MakeList("XX_Sounds.txt");
    // Played once first because the sound object exists only after a first play, and the listener
    // has to be set on that object.
    ASSERT_EQ(list->PlaySound(4, -1), 0);
    AdvanceUntilSilent(4);
    EventLog log;
    SoundOf(list, 4)->SetNotifyTarget(&log);
    ASSERT_EQ(list->PlaySound(4, -1), 0);
    // The list puts itself in as the target when it plays the sound, so the listener set above can
    // hear events only if the list passes them on.
    EXPECT_EQ(SoundOf(list, 4)->notifyTarget, list);
    AdvanceUntilSilent(4);
    // As signed 16-bit values the start mark 0xFFFF is -1 and the end mark 0xFFFE is -2, so the
    // listener got one event for each, in order.
    EXPECT_EQ(log.Params(kSoundDoneEvent), (std::vector<i32>{-1, -2}));
}

}  // namespace
