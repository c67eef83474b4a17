// The keyboard on the engine's channels over the headless output: how soon and how long
// a note sounds, which keys it takes, what a note and a chord do to the staff, the band
// and the solved check, the free-play jam, and the instruments with their record.
#include <algorithm>

#include "engine/core/ByteOrder.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundFkt.h"
#include "tests/music/KeyboardFixture.h"
#include "tests/sound/SoundResourceFixture.h"

namespace {

using KeyboardTiming = KeyboardTest;
using KeyboardNotes = KeyboardTest;
using KeyboardChords = KeyboardTest;
using KeyboardInstruments = KeyboardTest;

TEST_F(KeyboardTiming, TheNextMixPassCarriesTheNotesFirstSamples) {
    world.Step();
    // Asking resets the answer, so whatever sounded before the press is not counted below.
    world.HeardSinceLastAsked();
    ASSERT_TRUE(PressNote(kNoteE));
    // No fill tick runs: the press itself filled the channel's buffer.
    world.system().Audio().Mix(110);
    const platform::HeadlessAudio& audio = world.system().Audio();
    // The expected bytes are the first 110 frames of the note's sample, as many as the single mix
    // asks for.
    const std::vector<u8> expected = PcmBytes(SquareTone(110, NoteAmplitude(kNoteE)).samples);
    int carrying = 0;
    // Which buffer the note got isn't known here, so all are searched. Buffers that played
    // something else, silence included, fail the byte comparison.
    for (size_t i = 0; i < audio.BufferCount(); ++i) {
        const std::vector<u8> played = audio.Buffer(i).played;
        if (played.size() == expected.size() && std::equal(expected.begin(), expected.end(), played.begin())) {
            ++carrying;
        }
    }
    // Exactly one: zero would mean that the note came late, two that it was started twice.
    EXPECT_EQ(carrying, 1);
    EXPECT_TRUE(world.HeardSinceLastAsked());
}

TEST_F(KeyboardTiming, ATapSoundsForItsInstrumentsMinimumTime) {
    struct Case {
        i16 instrument;
        double seconds;
    };
    for (Case c : {Case{kPianoInstrument, 0.1}, Case{kBird, 1.0}, Case{kPercussion, 1.0}, Case{kSteelDrum, 1.0}}) {
        keyboard->SetInstrument(c.instrument);
        // Lets the rest of the previous instrument's note run out before the listening starts.
        world.RunFor(0.05);
        world.HeardSinceLastAsked();
        ASSERT_TRUE(PressNote(kNoteC));
        ASSERT_TRUE(ReleaseNote(kNoteC));
        // Sound is counted in whole passes of 5 ms, so the result may be off by one pass; the
        // extra 0.0001 covers rounding.
        EXPECT_NEAR(SecondsHeard(), c.seconds, 0.0051) << "instrument " << c.instrument;
        // The delayed note-off has to clear the held key too, not just silence the channel.
        EXPECT_EQ(keyboard->heldKey, -1);
    }
}

TEST_F(KeyboardTiming, AHeldLoopingNoteSoundsUntilItsKeyIsReleased) {
    keyboard->SetInstrument(kViolin);
    ASSERT_TRUE(PressNote(kNoteG));
    double heard = 0;
    for (int pass = 0; pass < 400; ++pass) {  // 2 s, four times the sample
        world.Step();
        if (world.HeardSinceLastAsked()) heard += 0.005;
    }
    // 400 passes of 0.005 s make 2.0 s: a gap of more than one pass where the loop starts over
    // would fail here.
    EXPECT_NEAR(heard, 2.0, 0.0051);
    ASSERT_TRUE(ReleaseNote(kNoteG));
    world.Step();
    // The pass after the release may still carry a last bit of sound, so its answer is thrown away
    // and the next pass is the one that must be silent.
    world.HeardSinceLastAsked();
    world.Step();
    EXPECT_FALSE(world.HeardSinceLastAsked());
}

TEST_F(KeyboardTiming, ANewNoteEndsTheOldOneAtOnce) {
    keyboard->SetInstrument(kBird);
    ASSERT_TRUE(PressNote(kNoteA));
    ASSERT_TRUE(ReleaseNote(kNoteA));  // would ring on for a second
    world.RunFor(0.05);
    const platform::HeadlessAudio& audio = world.system().Audio();
    // Note A's buffer is the newest, so it has the last index. This must be taken before the press
    // of B adds another.
    const size_t first = audio.BufferCount() - 1;
    ASSERT_TRUE(PressNote(kNoteB));
    // The old buffer is gone as soon as the press returns, with no pass in between, even though
    // A's minimum time of one second has hardly begun.
    EXPECT_FALSE(audio.Buffer(first).alive);
    EXPECT_EQ(keyboard->heldKey, kNoteB);
    world.HeardSinceLastAsked();
    world.Step();
    const std::vector<std::int16_t> out = world.system().Audio().Output();
    const i16 loudest = *std::max_element(out.begin(), out.end());
    EXPECT_GT(loudest, 0);
    // Only the second, louder note is in the mix: as loud as note B alone.
    keyboard->NoteDown(-1);
    world.Step();
    keyboard->NoteDown(kNoteB);
    // The same steps as for the first measurement, reset and then one pass, so that both peaks
    // come from the first pass after B starts.
    world.HeardSinceLastAsked();
    world.Step();
    const std::vector<std::int16_t> alone = world.system().Audio().Output();
    EXPECT_EQ(loudest, *std::max_element(alone.begin(), alone.end()));
}

TEST_F(KeyboardTiming, ANoteOffTimerEndsOnlyTheNoteItWasSetFor) {
    keyboard->SetInstrument(kBird);
    ASSERT_TRUE(PressNote(kNoteA));
    ASSERT_TRUE(ReleaseNote(kNoteA));
    EXPECT_NE(keyboard->noteTimerId, 0);
    // A note-off carries the note it was set for. This one names B while A is held, as a late
    // timer would.
    Event stale = MakeEvent(&host, nullptr, kNoteOffEvent, kNoteB);
    EXPECT_TRUE(keyboard->HandleEvent(stale));
    // The event is taken and the timer's id cleared, but A goes on because the note doesn't match.
    EXPECT_EQ(keyboard->heldKey, kNoteA);
    EXPECT_EQ(keyboard->noteTimerId, 0);
    // A press in the meantime cancels the timer: the new note outlives the old one's second.
    world.RunFor(0.5);
    ASSERT_TRUE(PressNote(kNoteC));
    // A's second would be over 1.0 s after its release and this run lasts until 1.5 s, so a
    // note-off meant for A has had time to arrive.
    world.RunFor(1.0);
    EXPECT_EQ(keyboard->heldKey, kNoteC);
}

TEST_F(KeyboardNotes, ARepeatingKeyPlaysOnce) {
    ASSERT_TRUE(PressNote(kNoteD));
    world.RunFor(0.3);
    ASSERT_TRUE(PressNote(kNoteD));  // the key's auto-repeat
    ASSERT_TRUE(PressNote(kNoteD));
    // A press of the note already held is taken, hence the true above, but it must not reach the
    // played list or the solved check.
    EXPECT_EQ(keyboard->playedCount, 1);
    EXPECT_EQ(host.solvedChecks, 1);
    // The picture is hidden when its key goes down and shown again on release, so one entry means
    // one press.
    EXPECT_EQ(host.Values("key hidden"), (std::vector<i32>{kNoteD}));
    // Released and pressed again, it plays again.
    ASSERT_TRUE(ReleaseNote(kNoteD));
    ASSERT_TRUE(PressNote(kNoteD));
    EXPECT_EQ(keyboard->playedCount, 2);
}

TEST_F(KeyboardNotes, KeysAreRefusedWhileTheKeyboardIsClosed) {
    struct Case {
        const char* what;
        MusicMode mode;
        bool input, busy, playingBack;
    };
    // Each case closes the keyboard for one reason and leaves the other conditions open, so a
    // failure points at the condition that was not looked at.
    const Case cases[] = {
        {"input off", kMusicScale, false, false, false}, {"playing back", kMusicFreePlay, true, false, true},
        {"busy", kMusicSing, true, true, false},         {"Index", kMusicIndex, true, false, false},
        {"Solved", kMusicSolved, true, false, false},
    };
    for (const Case& c : cases) {
        host.mode = c.mode;
        host.inputEnabled = c.input;
        host.busy = c.busy;
        recording->playingBack = c.playingBack;
        EXPECT_FALSE(PressNote(kNoteA)) << c.what;
        EXPECT_FALSE(PressChord(kChordC)) << c.what;
        // A refused key must leave nothing behind; a held note or chord recorded here would spoil
        // the next press.
        EXPECT_EQ(keyboard->heldKey, -1) << c.what;
        EXPECT_EQ(keyboard->heldChord, -1) << c.what;
    }
    recording->playingBack = 0;
    host.busy = false;
    host.inputEnabled = true;
    for (MusicMode mode : {kMusicScale, kMusicFreePlay, kMusicSing}) {
        host.mode = mode;
        EXPECT_TRUE(PressNote(kNoteA)) << mode;
        // The note is let go before the next mode, where the same key would otherwise count as an
        // auto-repeat.
        keyboard->NoteUp(true);
    }
    EXPECT_FALSE(keyboard->KeyDown('z', 0)) << "a key the map does not know";
}

TEST_F(KeyboardNotes, KeyUpReleasesFromTheTopRowAndTheNumericPad) {
    struct Case {
        i16 note;
        u16 releasedAs;
    };
    // A note is pressed by its own key and may be released by its pad key. The codes 96 to 105 are
    // pad 0 to 9: 96 releases C2, 97 releases A and 105 releases B2.
    for (Case c : {Case{kNoteA, NoteKey(kNoteA)}, Case{kNoteC2, 96}, Case{kNoteA, 97}, Case{kNoteB2, 105}}) {
        ASSERT_TRUE(PressNote(c.note));
        // Longer than the piano's minimum of 0.1 s, so the release ends the note at once and the
        // checks need no further wait.
        world.RunFor(0.2);
        EXPECT_TRUE(keyboard->KeyUp(c.releasedAs, 0)) << c.releasedAs;
        EXPECT_EQ(keyboard->heldKey, -1) << c.releasedAs;
        EXPECT_EQ(keyboard->keyKeyboardHeld, 0) << c.releasedAs;
        EXPECT_FALSE(world.sounds().HasSound(keyboard->noteSounds[c.note])) << c.releasedAs;
    }
    // The key-up of a note not held is taken and releases nothing.
    ASSERT_TRUE(PressNote(kNoteF));
    world.RunFor(0.2);
    EXPECT_TRUE(ReleaseNote(kNoteG));
    EXPECT_TRUE(keyboard->KeyUp(100, 0));  // pad 4, note D
    // Both key-ups returned true, yet F must still be held: taking a key and releasing a note are
    // separate results.
    EXPECT_EQ(keyboard->heldKey, kNoteF);
    EXPECT_TRUE(world.sounds().IsSoundPlaying(kNoteF));
    EXPECT_FALSE(keyboard->KeyUp('z', 0));
}

TEST_F(KeyboardNotes, EachNoteGoesToTheChecksThePlayedListAndTheStaff) {
    // Set so that the check below can see that a note clears it.
    keyboard->feedbackGiven = 1;
    // NoteDown is called directly, past the check for a repeated key. The notes are 0 to 9 and
    // then 0 to 7.
    for (i16 i = 0; i < 18; ++i) keyboard->NoteDown(i16(i % kNoteCount));
    EXPECT_EQ(host.introCommits, 18);
    EXPECT_EQ(host.solvedChecks, 18);
    EXPECT_EQ(keyboard->feedbackGiven, 0);
    // The list keeps the newest 16, so the first two of the 18 have dropped out. Place 0 holds 17
    // % 10 = 7, place 8 holds 9 and place 15 holds 2.
    EXPECT_EQ(keyboard->playedCount, 16);
    // Newest first: 7, 6, 5, ... 0, 9, 8, ...
    for (i16 i = 0; i < 16; ++i) EXPECT_EQ(keyboard->playedNotes[i], (17 - i) % kNoteCount) << i;
    // The staff starts over on its tenth note: it ends with 9, then 0 to 7.
    EXPECT_EQ(host.staff.played.count, 9);
    // Notes 0 to 8 fill the nine places, note 9 clears them and takes the first, and 0 to 7 fill
    // the other eight.
    EXPECT_EQ(host.staff.played.notes[0], 9);
    EXPECT_EQ(host.staff.played.notes[8], 7);

    host.requestLoaded = true;
    host.staff.ClearPlayed();
    keyboard->NoteDown(kNoteA);
    EXPECT_EQ(host.staff.played.count, 0) << "the request's recording owns the staff";
    // Just the staff is left alone while a request is loaded; the played list still gets the note.
    EXPECT_EQ(keyboard->playedNotes[0], kNoteA);
}

TEST_F(KeyboardChords, TheSameChordKeyStopsItAndTheBandSettles) {
    host.mode = kMusicFreePlay;
    ASSERT_TRUE(PressChord(kChordG));
    EXPECT_EQ(keyboard->heldChord, kChordG);
    EXPECT_EQ(host.staff.chord, kChordG);
    // The first chord in free play asks each of the three for a new sequence: the band for 8, the
    // tip for 5 and the Skiv for 6.
    EXPECT_EQ(host.Values("band"), (std::vector<i32>{8}));
    EXPECT_EQ(host.Values("tip"), (std::vector<i32>{5}));
    EXPECT_EQ(host.Values("skiv"), (std::vector<i32>{6}));
    // The fake host keeps whatever it was last given, so the test itself moves each one on by one,
    // from 8, 5 and 6 to 9, 6 and 7.
    host.sequences[0] = 9;  // the band jams, the tip and the Skiv dance
    host.sequences[1] = 6;
    host.sequences[2] = 7;
    host.calls.clear();

    // Another chord replaces it without settling; the band keeps jamming.
    ASSERT_TRUE(PressChord(kChordAm));
    EXPECT_EQ(keyboard->heldChord, kChordAm);
    // The replaced chord's key picture comes back, and this is the one trace of its end: with the
    // three already moving, no sequence is asked for again.
    EXPECT_EQ(host.Values("chord shown"), (std::vector<i32>{kChordG}));
    EXPECT_TRUE(host.Values("band").empty());
    EXPECT_TRUE(host.Values("tip").empty());
    EXPECT_TRUE(host.Values("skiv").empty());

    // The same key again: stopped, and everyone goes back.
    ASSERT_TRUE(PressChord(kChordAm));
    EXPECT_EQ(keyboard->heldChord, -1);
    EXPECT_EQ(host.staff.chord, kNoChord);
    // Settling takes the band from 9 to 4, the Skiv from 7 to 1 and the tip from 6 to 2.
    EXPECT_EQ(host.Values("band"), (std::vector<i32>{4}));
    EXPECT_EQ(host.Values("skiv"), (std::vector<i32>{1}));
    EXPECT_EQ(host.Values("tip"), (std::vector<i32>{2}));

    // The stop command stops it too; a request's recording keeps the band as it is.
    ASSERT_TRUE(PressChord(kChordC));
    // Set after the press, so the chord starts as usual and just its stop sees the loaded request.
    host.requestLoaded = true;
    host.calls.clear();
    ASSERT_TRUE(keyboard->KeyDown(' ', 0));
    EXPECT_EQ(keyboard->heldChord, -1);
    EXPECT_TRUE(host.Values("band").empty());
    EXPECT_TRUE(keyboard->KeyDown(' ', 0)) << "nothing held: still taken";
}

TEST_F(KeyboardChords, OutsideFreePlayTheChordSamplePlaysAtHalfVolume) {
    ASSERT_TRUE(PressChord(kChordF));
    // The host starts in the scale mode, so this chord takes the sample and not the jam loop. Its
    // sound id is the base id plus the chord's number.
    EXPECT_TRUE(world.sounds().IsSoundPlaying(kChordSoundId + kChordF));
    EXPECT_EQ(world.sounds().GetSoundVolume(kChordSoundId + kChordF), 50);
    // The two kinds of sound exclude each other: with the sample playing, the jam loop has no
    // channel.
    EXPECT_FALSE(world.sounds().HasSound(keyboard->jamSounds[kChordF]));
    EXPECT_TRUE(host.Values("band").empty());
    world.RunFor(2.0);
    EXPECT_TRUE(world.sounds().IsSoundPlaying(kChordSoundId + kChordF)) << "it loops while held";
    ASSERT_TRUE(PressChord(kChordF));
    EXPECT_FALSE(world.sounds().HasSound(keyboard->chordSounds[kChordF]));
}

TEST_F(KeyboardChords, InFreePlayTheJamLoopFadesInInsteadOfTheSample) {
    host.mode = kMusicFreePlay;
    ASSERT_TRUE(PressChord(kChordDm));
    const u16 jam = kJamSoundId + kChordDm;
    EXPECT_FALSE(world.sounds().HasSound(keyboard->chordSounds[kChordDm]));
    ASSERT_TRUE(world.sounds().IsSoundPlaying(jam));
    // The first volume is read straight after the press, with no pass run, so it shows where the
    // fade begins: above 0 but below 100.
    std::vector<i16> volumes{world.sounds().GetSoundVolume(jam)};
    // Six steps of 0.05 s make 0.3 s, past the end of the 0.2 s fade, so the last readings must
    // stay at the full volume.
    for (int i = 0; i < 6; ++i) {
        world.RunFor(0.05);
        volumes.push_back(world.sounds().GetSoundVolume(jam));
    }
    EXPECT_GT(volumes.front(), 0);
    EXPECT_LT(volumes.front(), 100);
    // Equal neighbours count as sorted, which the readings after the end of the fade need.
    EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end()));
    EXPECT_EQ(volumes.back(), 100) << "full after 0.2 s";
    EXPECT_EQ(world.sounds().GetSoundPan(jam), 0);
}

TEST_F(KeyboardChords, ChordUpFadesTheJamOutAndItsEndReleasesIt) {
    host.mode = kMusicFreePlay;
    ASSERT_TRUE(PressChord(kChordEm));
    SoundFkt* jam = keyboard->jamSounds[kChordEm];
    // Lets the fade-in finish, so that the fade-out starts from the full volume.
    world.RunFor(0.5);
    keyboard->ChordUp(true);
    EXPECT_TRUE(world.sounds().HasSound(jam)) << "still fading";
    world.RunFor(0.3);
    // ChordUp leaves the loop on its channel. The notice of its end comes to the host as a timed
    // event, is passed on to the keyboard, and takes the sound away.
    EXPECT_FALSE(world.sounds().HasSound(jam));
    EXPECT_EQ(std::count(host.received.begin(), host.received.end(), kJamNoticeEvent) > 0, true);

    // Pressed again before the fade ends, the chord keeps its loop.
    ASSERT_TRUE(PressChord(kChordEm));
    world.RunFor(0.5);
    keyboard->ChordUp(true);
    world.RunFor(0.05);
    ASSERT_TRUE(PressChord(kChordEm));
    // Long enough for the rest of the old fade-out and its notice; had the second press not called
    // them off, the loop would be gone by now.
    world.RunFor(0.5);
    EXPECT_TRUE(world.sounds().IsSoundPlaying(kJamSoundId + kChordEm));
    EXPECT_EQ(world.sounds().GetSoundVolume(kJamSoundId + kChordEm), 100);
}

TEST_F(KeyboardChords, LeavingStopsTheChordAndTheNoteAndTakesEverySoundAway) {
    host.mode = kMusicFreePlay;
    // In free play, so that a jam loop with its own notices is running beside the note when
    // everything is released.
    ASSERT_TRUE(PressChord(kChordC));
    ASSERT_TRUE(PressNote(kNoteA));
    world.RunFor(0.1);
    host.calls.clear();
    keyboard->ReleaseSounds();
    EXPECT_EQ(keyboard->heldKey, -1);
    EXPECT_EQ(keyboard->heldChord, -1);
    // The pictures of both held keys come back, as with an ordinary release.
    EXPECT_EQ(host.Values("chord shown"), (std::vector<i32>{kChordC}));
    EXPECT_EQ(host.Values("key shown"), (std::vector<i32>{kNoteA}));
    EXPECT_TRUE(host.Values("band").empty()) << "no settling on the way out";
    for (u8 i = 0; i < world.sounds().ChannelCount(); ++i) EXPECT_EQ(world.sounds().Channel(i)->sound, nullptr);
    // The keyboard's own pointers must be cleared along with the channels, or a later press would
    // use a sound that is gone.
    EXPECT_TRUE(std::all_of(std::begin(keyboard->noteSounds), std::end(keyboard->noteSounds),
                            [](SoundFkt* s) { return s == nullptr; }));
    EXPECT_TRUE(std::all_of(std::begin(keyboard->jamSounds), std::end(keyboard->jamSounds),
                            [](SoundFkt* s) { return s == nullptr; }));
    world.RunFor(0.5);  // nothing of the sounds that went arrives
    EXPECT_EQ(keyboard->heldChord, -1);

    // Loaded again, the same instrument gets its notes back.
    keyboard->SetInstrument(kPianoInstrument);
    ASSERT_NE(keyboard->noteSounds[kNoteA], nullptr);
    ASSERT_TRUE(PressNote(kNoteA));
    world.Step();
    EXPECT_TRUE(world.HeardSinceLastAsked());
}

TEST_F(KeyboardInstruments, SampleNamesAndLoopsFollowTheTable) {
    const char* names[kInstrumentCount] = {"Bass",      "Violin", "Bird",    "Clarinet", "Percussion", "Flute",
                                           "Guitar",    "Harp",   "Marimba", "Organ",    "Piano",      "Sax",
                                           "SteelDrum", "Toot",   "Trumpet", "Vibe",     "Voice"};
    // The violin, clarinet, flute, organ, sax and trumpet; the rest ring once and end.
    const i16 looping[] = {1, 3, 5, 9, 11, 14};
    for (i16 i = 0; i < kInstrumentCount; ++i) {
        // The fixture stores samples for five instruments only. The others get their sound objects
        // all the same, since name, id and loop come from the number: instrument 1 with note 3
        // gives "MU_Violin3.aif".
        keyboard->SetInstrument(i);
        const bool loops = std::find(std::begin(looping), std::end(looping), i) != std::end(looping);
        for (i16 n = 0; n < kNoteCount; ++n) {
            const std::string expected = std::string("MU_") + names[i] + std::to_string(n) + ".aif";
            EXPECT_EQ(InstrumentSampleName(i, n).CStr(), expected);
            SoundFkt* sound = keyboard->noteSounds[n];
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->soundId, n);
            EXPECT_EQ(sound->looping, loops ? 1 : 0) << expected;
            // A loop count of -1 goes with looping until the key is released, 0 with playing once.
            EXPECT_EQ(sound->loopCount, loops ? -1 : 0) << expected;
        }
    }
}

TEST_F(KeyboardInstruments, NotesPlayAtHalfVolumeKeepingTheirRatio) {
    // A harp whose samples are silenced by their first volume mark: the ratio of 0 stays.
    for (i16 n = 0; n < kNoteCount; ++n) {
        // The new samples must be stored and served before the instrument is chosen, because
        // choosing it loads them.
        world.Store("SOUN", InstrumentSampleName(7, n).CStr(), SampleFile(kNoteFrames, 2000, false, {{"VOL:0", 0}}));
    }
    world.Serve();
    keyboard->SetInstrument(7);
    EXPECT_EQ(keyboard->noteSounds[kNoteA]->volume, 50);
    // The set volume becomes 50, but the current one keeps its share of it: a share of 0 stays 0.
    // The piano, without a mark, has the full share and gets 50 for both.
    EXPECT_EQ(keyboard->noteSounds[kNoteA]->currentVolume, 0);
    keyboard->SetInstrument(kPianoInstrument);
    for (i16 n = 0; n < kNoteCount; ++n) {
        EXPECT_EQ(keyboard->noteSounds[n]->volume, 50);
        EXPECT_EQ(keyboard->noteSounds[n]->currentVolume, 50);
    }
    ASSERT_TRUE(PressNote(kNoteA));
    EXPECT_EQ(world.sounds().GetSoundVolume(kNoteA), 50);
}

TEST_F(KeyboardInstruments, TheChoiceIsStoredAsTwoLittleEndianBytes) {
    keyboard->SetInstrument(kSteelDrum);
    // Filled with 0xAA so that a byte the read does not write shows up; the steel drum's 12 must
    // arrive as 12 and 0.
    u8 stored[3] = {0xAA, 0xAA, 0xAA};
    ASSERT_EQ(world.player().Get(kInstrumentKey, stored, 2), 0);
    EXPECT_EQ(stored[0], kSteelDrum);
    EXPECT_EQ(stored[1], 0);
    // A read of three bytes fails, which proves that the record is no longer than two.
    EXPECT_NE(world.player().Get(kInstrumentKey, stored, 3), 0) << "exactly two bytes";
    EXPECT_EQ(host.Values("instrument"), (std::vector<i32>{kSteelDrum}));

    // Choosing it again does nothing, not even the record.
    world.player().Remove(kInstrumentKey);
    // With the record removed and the old pointer kept, a second choice that wrote the record or
    // loaded the notes anew would show.
    SoundFkt* before = keyboard->noteSounds[0];
    keyboard->SetInstrument(kSteelDrum);
    EXPECT_EQ(keyboard->noteSounds[0], before);
    EXPECT_FALSE(world.player().Has(kInstrumentKey));
    EXPECT_EQ(host.Values("instrument").size(), 1u);
}

TEST_F(KeyboardInstruments, TheStoredInstrumentIsChosenAtLoadingAndThePianoWithoutOne) {
    struct Case {
        bool stored;
        u16 value;
        i16 instrument;
    };
    // A stored 0xFFFF is read as a signed number and gives -1. It is taken as it is and not
    // replaced by the piano, which stands in just for a missing record.
    for (Case c : {Case{false, 0, kPianoInstrument}, Case{true, 3, 3}, Case{true, 0xFFFF, -1}}) {
        // A keyboard of its own for each case, so that no instrument chosen earlier affects the
        // result.
        MusicKeyboard fresh(host, keys.get());
        // The fixture chose the piano and so left a record; without this, the first case would
        // find the piano there and not test the default.
        world.player().Remove(kInstrumentKey);
        if (c.stored) {
            u8 bytes[2];
            StoreLE16(bytes, c.value);
            world.player().Put(kInstrumentKey, bytes, 2);
        }
        fresh.LoadInstrument();
        EXPECT_EQ(fresh.instrument, c.instrument) << c.value;
    }
}

TEST_F(KeyboardInstruments, NumbersOutsideTheTableGiveSilentNotes) {
    for (i16 number : {i16(40), i16(-1), i16(-300)}) {
        keyboard->SetInstrument(number);
        // The host is told the number even when no instrument has it.
        EXPECT_EQ(host.Values("instrument").back(), number);
        EXPECT_EQ(InstrumentSampleName(number, 0).Length(), 0u);
        world.RunFor(0.05);
        world.HeardSinceLastAsked();
        ASSERT_TRUE(PressNote(kNoteC));
        world.RunFor(0.2);
        // The press was accepted and the note runs, but with an empty sample name there is nothing
        // to hear.
        EXPECT_FALSE(world.HeardSinceLastAsked()) << number;
        EXPECT_EQ(host.solvedChecks > 0, true) << "every other step goes on";
        ASSERT_TRUE(ReleaseNote(kNoteC));
    }
}

TEST_F(KeyboardInstruments, TheSelectorCountsOnAndStartsOverAtZero) {
    struct Case {
        i16 from, to;
    };
    // 16 is the last instrument, so 16 + 1 starts over at 0. Numbers outside the table also lead
    // to 0 and not to their successor: 40 does not give 41, nor -300 give -299.
    for (Case c : {Case{0, 1}, Case{9, 10}, Case{15, 16}, Case{16, 0}, Case{40, 0}, Case{-1, 0}, Case{-300, 0}}) {
        keyboard->SetInstrument(c.from);
        keyboard->SelectNextInstrument();
        EXPECT_EQ(keyboard->instrument, c.to) << c.from;
    }
}

}  // namespace
