// The free-play recorder over the keyboard: what a recording holds and when its clock
// starts, how playback brings the recorded times back on the stepped clock, the
// transport's states and the limit of 2000 events; and the player's records, stored and
// damaged.
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "game/music/model/RecordedEvent.h"
#include "tests/music/KeyboardFixture.h"

namespace {

using Recorder = KeyboardTest;
using RecordingRecords = KeyboardTest;

// One event in plain numbers. The same triple serves as a result to check in ExpectEvents and,
// through EventBytes, as the source of stored records; the order of its fields is the order of the
// braced lists in the tests.
struct Expected {
    u8 kind, value;
    double seconds;
};

// The count is asserted first, so a recording of the wrong length stops here instead of reading
// events that are not there. The assertion leaves only this helper, and the calling test goes on.
// Kinds and values must match exactly; times may differ by the rounding of clock differences.
void ExpectEvents(const MusicRecording& recording, const std::vector<Expected>& expected) {
    ASSERT_EQ(recording.recordCount, expected.size());
    for (u32 i = 0; i < expected.size(); ++i) {
        const RecordedEvent e = recording.EventAt(i);
        EXPECT_EQ(e.kind, expected[i].kind) << i;
        EXPECT_EQ(e.value, expected[i].value) << i;
        EXPECT_NEAR(e.seconds, expected[i].seconds, 1e-9) << i;
    }
}

// Packs the events end to end, event i at byte i * kRecordedEventBytes, which is the layout of the
// events record. An empty list gives an empty vector.
std::vector<u8> EventBytes(const std::vector<Expected>& events) {
    std::vector<u8> bytes(events.size() * kRecordedEventBytes);
    for (size_t i = 0; i < events.size(); ++i) {
        StoreRecordedEvent(&bytes[i * kRecordedEventBytes], {events[i].kind, events[i].value, events[i].seconds});
    }
    return bytes;
}

// The count record is four bytes, low byte first: 3000 is 0xBB8 and becomes B8 0B 00 00.
std::vector<u8> CountBytes(u32 count) {
    std::vector<u8> bytes(4);
    StoreLE32(bytes.data(), count);
    return bytes;
}

// Feeds recordings in as record bytes instead of playing them on the keyboard, so a test can
// choose exact times and also values no key could produce.
class PlaybackTest : public KeyboardTest {
  protected:
    void Load(const std::vector<Expected>& events) {
        const std::vector<u8> count = CountBytes(u32(events.size())), bytes = EventBytes(events);
        recording->LoadRecords(count.data(), 4, bytes.data(), u32(bytes.size()));
    }
    // Plays the recording to its end; the time it started.
    double PlayToTheEnd(int maxPasses = 5000) {
        // Read before StartPlayback, because events at time 0 can already play inside that call.
        const double start = GetSeconds();
        recording->StartPlayback();
        // The limit on passes keeps a playback that never finishes from hanging the test; the
        // check after the loop then fails instead.
        for (int i = 0; i < maxPasses && recording->playingBack; ++i) world.Step();
        EXPECT_EQ(recording->playingBack, 0);
        return start;
    }
};

TEST_F(Recorder, TheClockStartsAtTheFirstEventNotAtTheRecClick) {
    host.mode = kMusicFreePlay;
    // A note from before the recording gives the played row something to lose, so the two zero
    // counts below show that starting to record clears it both in the keyboard and on the staff.
    keyboard->NoteDown(kNoteC);
    keyboard->NoteUp(true);
    recording->StartRecording();
    EXPECT_EQ(host.Values("click"), (std::vector<i32>{3022}));
    EXPECT_EQ(host.Values("rec lit"), (std::vector<i32>{1}));
    EXPECT_EQ(keyboard->playedCount, 0);
    EXPECT_EQ(host.staff.played.count, 0);
    world.RunFor(0.5);
    ASSERT_TRUE(PressNote(kNoteE));
    world.RunFor(0.3);
    ASSERT_TRUE(ReleaseNote(kNoteE));
    world.RunFor(0.2);
    ASSERT_TRUE(PressChord(kChordG));
    world.RunFor(0.1);
    keyboard->SetInstrument(kBird);
    // The half second before E leaves no trace: E is time 0, its release comes at 0.3, the chord
    // at 0.3 + 0.2 = 0.5 and the instrument at 0.6. The instrument in use heads the list although
    // nobody chose it during the recording, so that playback knows what to sound.
    ExpectEvents(*recording, {{kRecordedInstrument, kPianoInstrument, 0.0},
                              {kRecordedNoteOn, kNoteE, 0.0},
                              {kRecordedNoteOff, 0, 0.3},
                              {kRecordedChordOn, kChordG, 0.5},
                              {kRecordedInstrument, kBird, 0.6}});
    recording->StopTransport();
    EXPECT_EQ(recording->recordingOn, 0);
    EXPECT_EQ(recording->recordChanged, 1);
    EXPECT_EQ(host.Values("rec lit"), (std::vector<i32>{1, 0}));
    EXPECT_EQ(keyboard->heldChord, -1) << "stopping lets the chord go";
    EXPECT_EQ(recording->recordCount, 5u) << "the chord let go by stopping is not recorded";
}

// A held chord counts as the first event, so here the clock starts at the click itself. The 0.4 s
// the chord had already sounded are not part of the recording.
TEST_F(Recorder, RecWithAChordHeldRecordsTheInstrumentAndTheChordAtTimeZero) {
    ASSERT_TRUE(PressChord(kChordAm));
    world.RunFor(0.4);
    recording->StartRecording();
    ExpectEvents(*recording, {{kRecordedInstrument, kPianoInstrument, 0.0}, {kRecordedChordOn, kChordAm, 0.0}});
}

// recordChanged has to stay 0 as well, since it decides whether Save writes the records.
TEST_F(Recorder, NothingIsRecordedWhileIdle) {
    keyboard->NoteDown(kNoteA);
    keyboard->SetInstrument(kBird);
    EXPECT_EQ(recording->recordCount, 0u);
    EXPECT_EQ(recording->recordChanged, 0);
}

TEST_F(Recorder, TheTwoThousandthEventEndsTheRecordingAndTheEventsStayPlayable) {
    host.mode = kMusicFreePlay;
    recording->StartRecording();
    keyboard->keyMouseHeld = 1;  // a slide over the keys
    int notes = 0;
    // No key is released by hand, so each new note first records the off of the one before. After
    // n notes there are 1 instrument, n ons and n - 1 offs, 2n events in all, and the 1000th note
    // fills the buffer. The bound of 2000 notes ends the loop should the limit never take effect.
    for (; recording->recordingOn && notes < 2000; ++notes) keyboard->NoteDown(i16(notes % kNoteCount));
    EXPECT_EQ(recording->recordCount, kMaxRecordedEvents);
    EXPECT_EQ(host.Values("cancel mouse").size(), 1u);
    EXPECT_EQ(keyboard->keyMouseHeld, 0);
    EXPECT_EQ(host.Values("message"), (std::vector<i32>{kRecordingFullString}));
    EXPECT_EQ(host.Values("rec lit"), (std::vector<i32>{1, 0}));
    EXPECT_EQ(keyboard->heldKey, -1);
    // A note after the limit still reaches the keyboard but must not add an event or overwrite the
    // last one.
    keyboard->NoteDown(kNoteA);
    EXPECT_EQ(recording->recordCount, kMaxRecordedEvents);
    EXPECT_EQ(recording->EventAt(kMaxRecordedEvents - 1).kind, kRecordedNoteOn) << "the last note's on, not its off";

    // 1 instrument, then on/off pairs: the last on is event 1999.
    const size_t hiddenBefore = host.Values("key hidden").size();
    recording->StartPlayback();
    for (int i = 0; i < 5000 && recording->playingBack; ++i) world.Step(1);
    EXPECT_EQ(recording->playingBack, 0);
    EXPECT_EQ(host.Values("key hidden").size() - hiddenBefore, 1000u);
}

TEST_F(PlaybackTest, RecordedTimesComeBackAndOneInstantHasNoDelay) {
    host.mode = kMusicFreePlay;
    Load({{kRecordedInstrument, kPianoInstrument, 0.0},
          {kRecordedNoteOn, kNoteA, 0.0},
          {kRecordedNoteOff, 0, 0.25},
          {kRecordedChordOn, kChordF, 0.25},
          {kRecordedNoteOn, kNoteE, 0.6},
          {kRecordedNoteOff, 0, 1.0},
          {kRecordedChordOff, 0, 1.0}});
    const double start = PlayToTheEnd();
    EXPECT_EQ(host.Values("cue wait").size(), 1u);
    EXPECT_EQ(host.Values("play lit"), (std::vector<i32>{1, 0}));
    const auto hidden = host.Calls("key hidden"), shown = host.Calls("key shown");
    const auto chords = host.Calls("chord hidden"), chordsShown = host.Calls("chord shown");
    ASSERT_EQ(hidden.size(), 2u);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(chords.size(), 1u);
    ASSERT_EQ(chordsShown.size(), 1u);
    // Events arrive on whole passes of the stepped clock, so one may come up to a pass late; the
    // extra 1e-9 absorbs rounding.
    const double pass = MusicWorld::kPassMs / 1000.0 + 1e-9;
    EXPECT_NEAR(hidden[0].time, start, pass);
    EXPECT_NEAR(shown[0].time - hidden[0].time, 0.25, pass);
    // Compared without tolerance: the note's off and the chord's on are both recorded at 0.25 and
    // have to run in the same pass. Waiting a pass between events of one instant would pull the
    // chord away from the note.
    EXPECT_EQ(chords[0].time, shown[0].time) << "one instant, no delay";
    EXPECT_NEAR(hidden[1].time - hidden[0].time, 0.6, pass);
    EXPECT_NEAR(chordsShown[0].time - hidden[0].time, 1.0, pass);
    EXPECT_EQ(hidden[1].value, kNoteE);
    EXPECT_EQ(keyboard->playedCount, 2) << "the played row starts empty";
    world.RunFor(0.3);
    EXPECT_FALSE(world.sounds().HasSound(keyboard->jamSounds[kChordF])) << "the end let the chord go";
}

TEST_F(PlaybackTest, APlayedBackInstrumentChangeIsChosenAndStored) {
    Load({{kRecordedInstrument, kSteelDrum, 0.0}, {kRecordedNoteOn, kNoteB, 0.1}, {kRecordedNoteOff, 0, 0.2}});
    // With the stored instrument removed first, the value read back below can only have been
    // written by the played-back change.
    world.player().Remove(kInstrumentKey);
    PlayToTheEnd();
    EXPECT_EQ(keyboard->instrument, kSteelDrum);
    u8 stored[2] = {};
    ASSERT_EQ(world.player().Get(kInstrumentKey, stored, 2), 0);
    EXPECT_EQ(LoadLE16(stored), kSteelDrum);
    EXPECT_EQ(recording->recordCount, 3u) << "playback records nothing";
}

TEST_F(PlaybackTest, PlayDuringARecordingStopsItAndPlaysIt) {
    host.mode = kMusicFreePlay;
    recording->StartRecording();
    ASSERT_TRUE(PressNote(kNoteG));
    world.RunFor(0.2);
    ASSERT_TRUE(ReleaseNote(kNoteG));
    // Forgets the calls made while recording, so the lists below hold only what StartPlayback and
    // the steps after it cause: the rec light shows a single 0 here, not 1 and 0.
    host.calls.clear();
    recording->StartPlayback();
    EXPECT_EQ(recording->recordingOn, 0);
    EXPECT_EQ(host.Values("rec lit"), (std::vector<i32>{0}));
    EXPECT_EQ(recording->playingBack, 1);
    // No step has run since StartPlayback, so the instrument and the note at time 0 were played
    // inside the call.
    EXPECT_EQ(host.Values("key hidden"), (std::vector<i32>{kNoteG})) << "its first note plays at once";
    EXPECT_FALSE(PressNote(kNoteA)) << "the keys are closed while it plays back";
    world.RunFor(0.5);
    EXPECT_EQ(recording->playingBack, 0);
    EXPECT_EQ(host.Values("play lit"), (std::vector<i32>{1, 0}));
}

// An empty recording leaves the transport idle: the click is heard, but neither the play light nor
// the cue is touched.
TEST_F(PlaybackTest, PlayWithNothingRecordedOnlyClicks) {
    recording->StartPlayback();
    EXPECT_EQ(host.Values("click"), (std::vector<i32>{3022}));
    EXPECT_TRUE(host.Values("play lit").empty());
    EXPECT_TRUE(host.Values("cue wait").empty());
    EXPECT_EQ(recording->playingBack, 0);
}

TEST_F(PlaybackTest, StopEndsPlaybackAndNoLaterEventArrives) {
    Load({{kRecordedNoteOn, kNoteA, 0.0}, {kRecordedNoteOn, kNoteB, 0.5}});
    recording->StartPlayback();
    world.RunFor(0.1);
    recording->StopTransport();
    // No timer may stay pending. The second note was due at 0.5, well inside the 1.0 s that
    // follow, so a timer left running would show up as a second hidden key.
    EXPECT_EQ(recording->playbackTimerId, 0);
    world.RunFor(1.0);
    EXPECT_EQ(host.Values("key hidden"), (std::vector<i32>{kNoteA}));
    EXPECT_EQ(host.Values("play lit"), (std::vector<i32>{1, 0}));
}

// Covers a note and a chord outside their ranges and an unknown kind. Each is passed over without
// ending playback, so D at 0.1 still sounds. An instrument number is treated differently: 40 is
// taken as it is, and the E after it still hides its key.
TEST_F(PlaybackTest, DamagedValuesAreSkippedAndTheNextEventPlays) {
    Load({{kRecordedNoteOn, 200, 0.0},
          {kRecordedChordOn, 9, 0.0},
          {9, 1, 0.05},
          {kRecordedNoteOn, kNoteD, 0.1},
          {kRecordedInstrument, 40, 0.2},
          {kRecordedNoteOn, kNoteE, 0.3}});
    PlayToTheEnd();
    EXPECT_EQ(host.Values("key hidden"), (std::vector<i32>{kNoteD, kNoteE}));
    EXPECT_TRUE(host.Values("chord hidden").empty());
    EXPECT_EQ(keyboard->instrument, 40) << "silent notes, as any stored number outside the table";
}

TEST_F(RecordingRecords, AnEventsBytesAreLittleEndianWithZerosBetween) {
    u8 bytes[kRecordedEventBytes];
    // Filled with 0xEE first, so the zeros in bytes 2 to 7 must have been written by the store and
    // not left over.
    std::memset(bytes, 0xEE, sizeof bytes);
    StoreRecordedEvent(bytes, {kRecordedChordOn, kChordDm, 0.5});
    // Kind in byte 0, value in byte 1, the time as a double from byte 8. 0.5 is
    // 0x3FE0000000000000, so with the low byte first only the last two bytes, E0 and 3F, are not
    // zero.
    const u8 expected[kRecordedEventBytes] = {3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    // The reserved bytes are never read.
    std::memset(bytes + 2, 0x55, 6);
    // A load that took the kind or the value from more than its single byte would pick up some of
    // the 0x55 filling.
    const RecordedEvent back = LoadRecordedEvent(bytes);
    EXPECT_EQ(back.kind, kRecordedChordOn);
    EXPECT_EQ(back.value, kChordDm);
    EXPECT_EQ(back.seconds, 0.5);
}

TEST_F(RecordingRecords, ARecordingSurvivesToTheNextVisit) {
    recording->StartRecording();
    ASSERT_TRUE(PressNote(kNoteB2));
    world.RunFor(0.25);
    ASSERT_TRUE(ReleaseNote(kNoteB2));
    recording->StopTransport();
    recording->Save(&world.player());
    EXPECT_EQ(recording->recordChanged, 0);
    u8 count[4];
    ASSERT_EQ(world.player().Get(kRecordCountKey, count, 4), 0);
    // Three events: the instrument, the note's on and its off.
    EXPECT_EQ(LoadLE32(count), 3u);
    std::vector<u8> stored(3 * kRecordedEventBytes);
    ASSERT_EQ(world.player().Get(kRecordEventsKey, stored.data(), u32(stored.size())), 0);
    EXPECT_EQ(std::memcmp(stored.data(), recording->Buffer(), stored.size()), 0);

    // A second keyboard and recorder share only the player with the first pair, so whatever they
    // hold came from the records.
    MusicKeyboard nextKeyboard(host, keys.get());
    MusicRecording next(host, nextKeyboard);
    next.Load(&world.player());
    ExpectEvents(
        next,
        {{kRecordedInstrument, kPianoInstrument, 0.0}, {kRecordedNoteOn, kNoteB2, 0.0}, {kRecordedNoteOff, 0, 0.25}});
    // Loading is not a change; otherwise each visit would write the records again.
    EXPECT_EQ(next.recordChanged, 0);
}

TEST_F(RecordingRecords, AnEmptyRecordingSavesACountOfZeroAndAnUnchangedOneNothing) {
    // An older events record is put there first, so that saving an empty recording has to remove
    // it and not merely skip writing one.
    world.player().Put(kRecordEventsKey, EventBytes({{kRecordedNoteOn, 1, 0}}).data(), kRecordedEventBytes);
    recording->StartRecording();
    recording->StopTransport();
    recording->Save(&world.player());
    // Preset to 0xFF so that a zero read below comes from the record.
    u8 count[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_EQ(world.player().Get(kRecordCountKey, count, 4), 0);
    EXPECT_EQ(LoadLE32(count), 0u);
    EXPECT_FALSE(world.player().Has(kRecordEventsKey));

    // Loaded and left alone, it is not written again.
    recording->Load(&world.player());
    // With the count record taken away, a Save that wrote in spite of an unchanged recording would
    // bring it back.
    world.player().Remove(kRecordCountKey);
    recording->Save(&world.player());
    EXPECT_FALSE(world.player().Has(kRecordCountKey));
}

// The number loaded is the smaller of the stored count and the whole events present; a missing or
// short count record gives none.
TEST_F(RecordingRecords, DamagedRecordsLoadOnlyTheEventsTheyHold) {
    std::vector<Expected> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back({kRecordedNoteOn, u8(i % kNoteCount), i * 0.1});
    const std::vector<u8> hundredBytes = EventBytes(hundred);
    std::vector<u8> fiftySix = EventBytes(std::vector<Expected>(hundred.begin(), hundred.begin() + 4));
    // Four events cut to 56 bytes: three whole ones take 48, and the 8 bytes left are half an
    // event and must not be loaded.
    fiftySix.resize(56);
    struct Case {
        const char* what;
        std::vector<u8> count;
        bool hasEvents;
        std::vector<u8> events;
        u32 loaded;
    };
    const Case cases[] = {
        {"3000 over 100 events", CountBytes(3000), true, hundredBytes, 100},
        {"no events record", CountBytes(5), false, {}, 0},
        {"no count record", {}, true, hundredBytes, 0},
        {"5 over 56 bytes", CountBytes(5), true, fiftySix, 3},
        {"a short count", {5, 0}, true, hundredBytes, 0},
        {"a count of 0", CountBytes(0), true, hundredBytes, 0},
    };
    for (const Case& c : cases) {
        // Both records go first, or a case that leaves one out would find the one stored by the
        // case before.
        world.player().Remove(kRecordCountKey);
        world.player().Remove(kRecordEventsKey);
        if (!c.count.empty()) world.player().Put(kRecordCountKey, c.count.data(), u32(c.count.size()));
        if (c.hasEvents) world.player().Put(kRecordEventsKey, c.events.data(), u32(c.events.size()));
        // A count no case expects, so a load that gives up early without setting it is noticed.
        recording->recordCount = 77;
        recording->Load(&world.player());
        EXPECT_EQ(recording->recordCount, c.loaded) << c.what;
        if (c.loaded > 0) {
            EXPECT_EQ(recording->EventAt(c.loaded - 1).value, (c.loaded - 1) % kNoteCount) << c.what;
        }
        // The slot after the last loaded event must be empty. The first case leaves 100 events in
        // the buffer, so the later ones also show that a smaller load clears the old events.
        EXPECT_EQ(recording->EventAt(c.loaded).kind, 0) << c.what << ": the rest of the buffer is zeroed";
    }
    EXPECT_EQ(UsableRecordedEvents(nullptr, 0, nullptr, 0), 0u);
}

}  // namespace
