// Song requests on the staff: the Skiv's note names or the spoken request revealing the
// notes, the checks of the child's notes, and the recording that follows a solved song.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SystemUtil.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundFkt.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicStaff.h"
#include "game/shell/CertificateScreen.h"
#include "tests/music/screen/MusicBandRoom.h"

namespace {

// At this level the request is one spoken line with markers, not a name said for each note.
constexpr u32 kSpokenLevel = 3;

// Reads the request from the data by itself, so the tests compare the screen with its source and
// not with its own copy. The slot is first turned into a song through kSongSlotOrder. A failed
// read marks the test as failed but still returns the request.
RandomRequest Expected(u32 slot, u32 level) {
    RandomRequest request;
    EXPECT_TRUE(ReadRequest(kSongSlotOrder[slot], level, request));
    return request;
}

// The note's digit key, 1 to 9 and 0 for the high C.
u32 KeyOf(i16 note) { return note == kNoteC2 ? '0' : u32('1' + note); }

// Types each note's digit, so note 0 becomes 1 and note 4 becomes 5. The two steps after each key
// let the screen handle it before the next one.
void PlayNotes(MusicRun& run, const std::vector<i16>& notes) {
    for (i16 note : notes) {
        run.driver.TypeKey(KeyOf(note));
        run.driver.Step(2);
    }
}

// A Scale page whose request is on the staff and no line runs.
MUScreen* RequestShown(MusicRun& run, u32 slot, u32 level = 0, const std::vector<u32>& solved = {}) {
    MUScreen* music = EnterBandRoom(run, level, solved);
    // The thumbs' commands follow one another, so slot n is the first command plus n. Null comes
    // back if the room, the command or the wait fails.
    if (!music || !Send(music, kMusicFirstThumbCommand + slot)) return nullptr;
    // Waiting for silence as well matters: later tests take a nonzero voiceState as the answer to
    // their notes, and a line still running would look like one.
    const bool shown = run.driver.RunUntil([&] { return music->requestShown && music->voiceState == 0; }, 20000);
    return shown ? music : nullptr;
}

// The first song's request at level 0 shown and played as it asks; null without it.
MUScreen* SolveFirstSong(MusicRun& run, const std::vector<u32>& solved = {}) {
    MUScreen* music = RequestShown(run, 0, 0, solved);
    if (!music) return nullptr;
    const RandomRequest expected = Expected(0, 0);
    // The notes go through the keyboard's digits, so the song is solved by the screen's own checks
    // and not by setting its state.
    PlayNotes(run, std::vector<i16>(expected.notes, expected.notes + expected.noteCount));
    return music;
}

// A request of three notes, C D E, shown whole, for the attempt checks.
void ShowCDE(MUScreen* music) {
    // The request is overwritten in place before StartRequest, which begins a new attempt with it.
    // Stopping the voice and zeroing voiceState then leave silence, so the next nonzero value must
    // come from the notes played afterwards.
    music->request.noteCount = 3;
    music->request.notes[0] = kNoteC;
    music->request.notes[1] = kNoteD;
    music->request.notes[2] = kNoteE;
    music->StartRequest();
    music->ShowRestOfRequest();
    music->StopVoice();
    music->voiceState = 0;
}

TEST(MusicRequestTest, AtLevelZeroEachNoteShowsAsTheSkivSaysItsName) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    const RandomRequest expected = Expected(0, 0);
    ASSERT_TRUE(Send(music, kMusicFirstThumbCommand));
    std::vector<std::string> said;
    std::vector<i16> shownWhenSaid;
    // Taken after the command, so names logged before this point are skipped.
    size_t seen = run.log.names.size();
    ASSERT_TRUE(run.driver.RunUntil(
        [&] {
            // Goes through the names logged since the last pass. Names with a dot are left out, so
            // a note's key is counted but not a file opened for it.
            for (; seen < run.log.names.size(); ++seen) {
                const std::string& name = run.log.names[seen];
                if (name.rfind("MUSpeak", 0) != 0 || name.find('.') != std::string::npos) continue;
                said.push_back(run.log.names[seen]);
                // Read in the same pass in which the name turns up, which ties the staff's count
                // to that moment: 1 at the first name, 2 at the second.
                shownWhenSaid.push_back(music->staff->request.count);
            }
            return music->requestShown && music->voiceState == 0;
        },
        20000));
    std::vector<std::string> keys;
    std::vector<i16> counts;
    for (u32 i = 0; i < expected.noteCount; ++i) {
        keys.push_back(NoteNameKey(expected.notes[i], 0));
        counts.push_back(i16(i + 1));
    }
    // Comparing whole lists checks the order of the names and that none was said twice or left
    // out.
    EXPECT_EQ(said, keys);
    EXPECT_EQ(shownWhenSaid, counts);
    EXPECT_EQ(music->staff->colouredRequest, 1);
    EXPECT_EQ(music->requestNotesShown, expected.noteCount);
    // The Scale's introductions are heard already: no "MUIntro11".
    EXPECT_FALSE(run.log.Asked("MUIntro11"));
}

TEST(MusicRequestTest, AtLevelThreeEachMarkerOfTheSpokenRequestRevealsANoteAndItsEndTheRest) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run, kSpokenLevel);
    ASSERT_NE(music, nullptr);
    // Slots are grouped by level, so this is the first one of level 3.
    const u32 slot = 3 * kSongsPerLevel;
    const RandomRequest expected = Expected(slot, kSpokenLevel);
    // Two markers are sent below, so at least three notes are needed for the end to have something
    // left to reveal.
    ASSERT_GE(expected.noteCount, 3u);
    ASSERT_TRUE(Send(music, kMusicFirstThumbCommand + slot));
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->voiceState == kVoiceSpokenRequest; }, 200));
    const std::string file = SpokenRequestBase(kSongSlotOrder[slot], expected.id, true) + ".afc";
    ASSERT_TRUE(run.driver.RunUntil([&] { return run.log.Asked(file); }, 2000)) << file;
    EXPECT_EQ(music->requestNotesShown, 0u);
    // The markers are handed to VoiceDone directly, so the test need not wait for the recording to
    // reach them. Marker 0 shows one note, marker 1 two.
    for (i32 marker : {0, 1}) {
        Event event = MakeEvent(music, nullptr, kScreenVoiceEnded, marker);
        music->VoiceDone(event);
        EXPECT_EQ(music->requestNotesShown, u32(marker + 1));
    }
    // A skipped line is no marker.
    Event skipped = MakeEvent(music, nullptr, kScreenVoiceEnded, -1);
    music->VoiceDone(skipped);
    EXPECT_EQ(music->requestNotesShown, 2u);
    EXPECT_FALSE(music->requestShown);
    // The real line is stopped first, so that its own end does not arrive beside the one sent by
    // hand. The value -2 stands for the natural end, -1 for a skipped line.
    music->StopVoice();
    Event ended = MakeEvent(music, nullptr, kScreenVoiceEnded, -2);
    music->VoiceDone(ended);
    EXPECT_EQ(music->requestNotesShown, expected.noteCount);
    EXPECT_TRUE(music->requestShown);
}

TEST(MusicRequestTest, SolvingPlaysTheRecordingAndItsEndBringsThePraiseAndTheSolvedPage) {
    MusicRun run(SlowMachine());
    MUScreen* music = SolveFirstSong(run);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(run.Record("MUUI")[0], 1);
    ASSERT_NE(music->requestSound, nullptr);
    EXPECT_EQ(music->requestSound->soundId, 300);
    EXPECT_FALSE(music->hintButtonSprite->IsShown());
    EXPECT_FALSE(music->requestShown);
    // The count-in first: the recording waits for it.
    EXPECT_FALSE(music->soundManager->IsSoundPlaying(300));
    // The sound object exists from the moment of solving, but sound 300 is heard only after the
    // count-in.
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->soundManager->IsSoundPlaying(300); }, 2000));
    EXPECT_TRUE(run.log.Asked(SolvedRecordingName(kSongSlotOrder[0])));
    // The ambience is silent while the recording plays.
    EXPECT_FALSE(music->soundManager->IsSoundPlaying(kAmbienceSoundId));
    // Reaching the solved page is not enough; the wait also lasts until the screen is no longer
    // busy, as the checks below read its settled state.
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->mode == kMusicSolved && !music->Busy(); }, 20000));
    EXPECT_EQ(music->requestSound, nullptr);
    EXPECT_EQ(music->sungSound, nullptr);
    EXPECT_EQ(music->voiceState, 30u);
    EXPECT_FALSE(run.log.Starting("MURight").empty());
}

TEST(MusicRequestTest, TheRecordingFadedOutIsLetGoWithoutThePraiseOrTheSolvedPage) {
    MusicRun run(SlowMachine());
    MUScreen* music = SolveFirstSong(run);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->soundManager->IsSoundPlaying(300); }, 2000));
    // What the natural end would change is noted before the fade, so equal values afterwards show
    // that this path did not run.
    const u16 skiv = music->skivSprite->GetWantedSequence();
    const u16 band = music->bandSprites[0]->GetWantedSequence();
    const u32 voiceState = music->voiceState;
    // The channel's own fade, so that its end arrives as the sound's notification.
    music->soundManager->FadeSound(300, 0, 0, 0.3);
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->requestSound == nullptr; }, 200));
    EXPECT_EQ(music->sungSound, nullptr);
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), skiv);
    EXPECT_EQ(music->bandSprites[0]->GetWantedSequence(), band);
    // Another second gives late praise or a late page change time to show itself, and the ambience
    // time to return.
    run.driver.RunFor(1.0);
    EXPECT_FALSE(music->soundManager->IsSoundPlaying(300));
    EXPECT_TRUE(music->soundManager->IsSoundPlaying(kAmbienceSoundId));
    EXPECT_EQ(music->mode, u32(kMusicScale));
    EXPECT_EQ(music->voiceState, voiceState);
    EXPECT_TRUE(run.log.Starting("MURight").empty());
}

TEST(MusicRequestTest, ExactlyTheRequestsNotesSinceTheAttemptBeganSolveIt) {
    enum Played { kTheRequest, kAWrongNoteFirst, kOneNoteShort };
    for (Played played : {kTheRequest, kAWrongNoteFirst, kOneNoteShort}) {
        SCOPED_TRACE(played);
        MusicRun run(SlowMachine());
        MUScreen* music = RequestShown(run, 0);
        ASSERT_NE(music, nullptr);
        const RandomRequest expected = Expected(0, 0);
        std::vector<i16> notes(expected.notes, expected.notes + expected.noteCount);
        // The extra note must differ from the request's first, so it is A, or B where the request
        // begins with A. The right notes follow in full, yet the attempt must not count as solved.
        if (played == kAWrongNoteFirst) notes.insert(notes.begin(), i16(notes[0] == kNoteA ? kNoteB : kNoteA));
        // A correct beginning alone must not solve the song either.
        if (played == kOneNoteShort) notes.pop_back();
        PlayNotes(run, notes);
        EXPECT_EQ(run.Record("MUUI")[0] != 0, played == kTheRequest);
        EXPECT_EQ(music->requestSound != nullptr, played == kTheRequest);
    }
}

TEST(MusicRequestTest, AWrongNewestNoteIsTooHighAndAWrongAttemptIsCalledASecondAfterItsLastNote) {
    MusicRun run(SlowMachine());
    MUScreen* music = RequestShown(run, 0);
    ASSERT_NE(music, nullptr);
    ShowCDE(music);
    // The second note should be D, and E lies above it, so the too-high line comes at once, before
    // a third note.
    PlayNotes(run, {kNoteC, kNoteE});
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->voiceState != 0; }, 200));
    EXPECT_EQ(music->voiceState, 27u);
    ASSERT_EQ(run.log.Starting("MUHigh").size(), 1u);

    // Starts a fresh attempt; the notes C and E from before must not count towards it.
    ShowCDE(music);
    PlayNotes(run, {kNoteC, kNoteD, kNoteF});
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->voiceState == 27; }, 200));
    // The line about the F is cut off, so the next nonzero voiceState belongs to the G.
    music->StopVoice();
    music->voiceState = 0;
    // The fourth note goes beyond the three asked for, which makes the whole attempt wrong and not
    // just its newest note.
    PlayNotes(run, {kNoteG});
    const double lastNote = GetSeconds();
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->voiceState != 0; }, 2000));
    EXPECT_EQ(music->voiceState, 29u);
    // The clock was read after the key had been handled, so the verdict waits for more than a full
    // second of silence.
    EXPECT_GT(GetSeconds() - lastNote, 1.0);
    EXPECT_FALSE(run.log.Starting("MUWrong").empty());
    EXPECT_EQ(music->skivSprite->GetWantedSequence(), 14u);
    EXPECT_TRUE(music->attemptOver);
}

TEST(MusicRequestTest, InSingTheWaveTalksFromTheSungTrackOnceTheCountInEnds) {
    MusicRun run(SlowMachine());
    // With slot 0 solved beforehand, its thumb leads straight to the solved page, from which Sing
    // is reached.
    MUScreen* music = EnterBandRoom(run, 0, {0});
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(Send(music, kMusicFirstThumbCommand));
    ASSERT_EQ(music->mode, u32(kMusicSolved));
    ASSERT_TRUE(Send(music, kMusicSingCommand));
    ASSERT_EQ(music->mode, u32(kMusicSing));
    ASSERT_NE(music->sungSound, nullptr);
    // The sung track is there already, but the wave stays still during the count-in.
    EXPECT_FALSE(music->waveSprite->talking);
    ASSERT_TRUE(run.driver.RunUntil([&] { return music->waveSprite->talking != 0; }, 2000));
    EXPECT_TRUE(run.log.Asked(RequestRecordingName(kSongSlotOrder[0])));
    EXPECT_TRUE(run.log.Asked(SungTrackName(kSongSlotOrder[0])));
    EXPECT_EQ(music->waveSprite->talkSource, music->sungSound);
    // The start time must be that of the count-in's end, which is now, and not the moment when
    // Sing was chosen.
    EXPECT_NEAR(music->sungSound->startTime, GetSeconds(), 0.1);
    // A switch while it plays stops it and brings the ambience back.
    ASSERT_TRUE(Send(music, kMusicBackCommand));
    EXPECT_EQ(music->requestSound, nullptr);
    EXPECT_EQ(music->sungSound, nullptr);
    EXPECT_FALSE(music->waveSprite->talking);
    EXPECT_FALSE(music->soundManager->IsSoundPlaying(300));
    // The ambience is checked only after a short run, while the stop itself had to be immediate.
    run.driver.RunFor(0.2);
    EXPECT_TRUE(music->soundManager->IsSoundPlaying(kAmbienceSoundId));
}

TEST(MusicRequestTest, SolvingTheLastUnsolvedSongOpensTheCertificateAtTheRecordingsEnd) {
    std::vector<u32> others;
    // Marks all slots but 0 as solved, so the first song is the last one open.
    for (u32 s = 1; s < kThumbSlots; ++s) others.push_back(s);
    MusicRun run(SlowMachine());
    MUScreen* music = SolveFirstSong(run, others);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->requestSound, nullptr);
    // Solving alone does not open the certificate; the recording still has to play.
    EXPECT_EQ(dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen()), nullptr);
    ASSERT_TRUE(
        run.driver.RunUntil([&] { return dynamic_cast<CertificateScreen*>(run.driver.CurrentScreen()); }, 20000));
}

}  // namespace
