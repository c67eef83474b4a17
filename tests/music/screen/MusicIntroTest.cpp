// The first-visit introductions of each sub-screen, the glow frames that go with their
// lines, the flags they leave, and the Index page's repeated hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/GlowAnimSprite.h"
#include "tests/music/screen/MusicBandRoom.h"

namespace {

// The data value EndLine puts into the voice-ended event it hands to VoiceDone.
constexpr i32 kLineEnded = -2;

// A first visit to the Index without the establishing scene.
MUScreen* EnterFirstVisit(MusicRun& run, u32 solvedCount) {
    run.Remove("MUFT");
    std::vector<u32> slots;
    // Slots fill from 0 up, so a count of 8 solves slots 0 to 7, the whole of level 0, while 7
    // leaves slot 7 open.
    for (u32 s = 0; s < solvedCount; ++s) slots.push_back(s);
    run.Solve(slots);
    // Null means that entering failed, so callers assert on the result before they use it.
    return run.Enter() ? run.Music() : nullptr;
}

// The line keys asked for, from that entry of the name log on, until the voice state is
// back at 0, each with the intro glow's frame at that moment (-1 while it is hidden).
std::vector<std::pair<std::string, int>> FollowChain(MusicRun& run, size_t names = 0) {
    // The lambda below captures names by reference and moves it on as a cursor, so a log entry is
    // examined once, however many polls the chain takes.
    std::vector<std::pair<std::string, int>> heard;
    // The chain counts as over when the voice state falls from non-zero to 0. Without the previous
    // value, a call made before the first line starts would end at its first poll.
    u32 last = 0;
    run.driver.RunUntil([&] {
        MUScreen* music = run.Music();
        for (; names < run.log.names.size(); ++names) {
            const std::string& n = run.log.names[names];
            // The log also holds names that are not line keys. A dot marks a file name, so such an
            // entry is dropped even when it begins with MUIntro.
            if (n.rfind("MUIntro", 0) != 0 || n.find('.') != std::string::npos) continue;
            // A line's key is looked up twice, for sound and caption, so a key equal to the one
            // just kept is dropped. A line said twice in a row would therefore appear once.
            if (!heard.empty() && heard.back().first == n) continue;
            // The glow is read in the same poll that finds the key, which ties the frame to the
            // start of that line. A screen without a glow sprite counts as hidden.
            const bool glowing = music->introGlow && music->introGlow->IsShown();
            heard.emplace_back(n, glowing ? int(music->introGlow->GetFrame()) : -1);
        }
        const bool over = music->voiceState == 0 && last != 0;
        last = music->voiceState;
        return over;
    });
    return heard;
}

// How often the line was said: its key is looked up for its sound and again for its
// caption.
int Count(const std::vector<std::string>& names, const std::string& key) {
    // Six lookups give 3. The division drops a remainder, so a lone lookup counts as 0.
    return int(std::count(names.begin(), names.end(), key)) / 2;
}

// Ends the running line by hand: the sound stops, then VoiceDone gets the event directly, so a
// chain moves on one line per call without waiting for playback.
void EndLine(MUScreen* music) {
    music->StopVoice();
    Event ended = MakeEvent(music, nullptr, kScreenVoiceEnded, kLineEnded);
    music->VoiceDone(ended);
}

TEST(MusicIntroTest, TheIndexIntroductionDependsOnHowManySongsAreSolved) {
    using Heard = std::vector<std::pair<std::string, int>>;
    struct Case {
        u32 solved;
        Heard heard;
    };
    // The scene's own line, cut short by the click, is asked for first.
    const Case cases[] = {
        {7, {{"MUIntro1", -1}, {"MUIntro2", -1}, {"MUIntro3", 0}, {"MUIntro4", 0}, {"MUIntro5", 0}, {"MUIntro6", -1}}},
        {8, {{"MUIntro1", -1}, {"MUIntro2", -1}, {"MUIntro6", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.solved);
        MusicRun run;
        MUScreen* music = EnterFirstVisit(run, c.solved);
        ASSERT_NE(music, nullptr);
        // Checked before the chain runs, so that finding the flag afterwards proves the chain put
        // it there.
        EXPECT_TRUE(run.Has("MUBT") == false);
        EXPECT_EQ(FollowChain(run), c.heard);
        EXPECT_TRUE(run.Has("MUBT"));
        EXPECT_FALSE(run.Has("MUFT"));
        // The end of the introduction also arms the timer for the repeated hints, which the next
        // test follows.
        EXPECT_NE(music->hintTimerId, 0);
    }
}

TEST(MusicIntroTest, TheIndexHintRepeatsUntilFreePlayIsChosen) {
    MusicRun run;
    MUScreen* music = EnterFirstVisit(run, 0);
    ASSERT_NE(music, nullptr);
    FollowChain(run);
    ASSERT_EQ(Count(run.log.names, "MUIntro6"), 1);
    // Taken before the wait, so that FollowChain starts with the names the hint itself adds and
    // not with those of the introduction.
    const size_t before = run.log.names.size();
    // The hint must have begun by now and still be speaking, because FollowChain waits for a
    // non-zero voice state to fall back to 0.
    run.driver.RunFor(21);
    const auto firstHint = FollowChain(run, before);
    ASSERT_FALSE(firstHint.empty());
    EXPECT_EQ(firstHint.front().first, "MUIntro6");
    EXPECT_EQ(Count(run.log.names, "MUIntro7"), 1);
    EXPECT_EQ(Count(run.log.names, "MUIntro8"), 1);
    EXPECT_EQ(music->hintPending, 0);
    // The next hint waits 40 s.
    run.driver.RunFor(30);
    // One was said by the introduction and one by the first hint; 30 s later no third has come.
    EXPECT_EQ(Count(run.log.names, "MUIntro6"), 2);
    // This brings the wait to 41 s, just past the 40 s.
    run.driver.RunFor(11);
    EXPECT_EQ(Count(run.log.names, "MUIntro6"), 3);
    ASSERT_TRUE(run.WaitForVoiceStateZero());
    ASSERT_TRUE(Send(music, kMusicFreePlayCommand));
    // Longer than the 40 s between hints, so a hint that was still armed would raise the count to
    // 4.
    run.driver.RunFor(45);
    EXPECT_EQ(music->mode, u32(kMusicFreePlay));
    EXPECT_EQ(Count(run.log.names, "MUIntro6"), 3);
}

TEST(MusicIntroTest, EachSubScreenIntroductionRunsInOrderAndLeavesItsFlag) {
    using Heard = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* flag;
        bool solved;
        u32 command;
        Heard heard;
    };
    // The lines stand in the order they are spoken, which is not the order of their numbers: 23
    // comes before 21 and 22. The glow frames follow the lines in the same way, 6, 7, 8 and then
    // 5.
    const Case cases[] = {
        {"MUBS",
         true,
         kMusicFirstThumbCommand,
         {{"MUIntro20", -1}, {"MUIntro23", 6}, {"MUIntro21", 7}, {"MUIntro22", 8}, {"MUIntro24", 5}}},
        {"MUBF", false, kMusicFreePlayCommand, {{"MUIntro30", -1}, {"MUIntro31", 2}, {"MUIntro32", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        MusicRun run(SlowMachine());
        // The thumbnail of slot 0 leads to the Solved page only when that slot is solved; the free
        // play case needs no solved slot.
        MUScreen* music = EnterBandRoom(run, 0, c.solved ? std::vector<u32>{0} : std::vector<u32>{});
        ASSERT_NE(music, nullptr);
        // Taken away just before the command, so that the sub-screen counts as not yet visited.
        run.Remove(c.flag);
        ASSERT_TRUE(Send(music, c.command));
        EXPECT_EQ(FollowChain(run), c.heard);
        EXPECT_TRUE(run.Has(c.flag));
    }
}

TEST(MusicIntroTest, TheScaleIntroductionHoldsInputUntilItsEnd) {
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    run.Remove("MUBP");
    ASSERT_TRUE(Send(music, kMusicFirstThumbCommand));
    EXPECT_EQ(music->voiceState, kVoiceScaleIntro);
    EXPECT_EQ(music->inputEnabled, 0);
    // The full list is compared, so a second introduction line starting at the same time would
    // fail here.
    EXPECT_EQ(run.log.Starting("MUIntro"), std::vector<std::string>{"MUIntro10"});
    ASSERT_TRUE(run.WaitForVoiceStateZero());
    EXPECT_EQ(music->inputEnabled, 1);
}

TEST(MusicIntroTest, TheRequestIntroductionRunsItsGlowFramesAndANoteCutsItShort) {
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort);
        MusicRun run(SlowMachine());
        MUScreen* music = EnterBandRoom(run);
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(Send(music, kMusicFirstThumbCommand));
        // Removed after the Scale page is open. Removed earlier, as in the test above, it would
        // start the scale introduction instead.
        run.Remove("MUBP");
        // The state is set by hand, so the first EndLine acts as the end of the request
        // introduction's opening line and leads to state 14.
        music->voiceState = kVoiceRequestIntro;
        EndLine(music);
        EXPECT_EQ(music->voiceState, 14u);
        EXPECT_EQ(music->introGlow->GetFrame(), 1u);
        if (cutShort) {
            // A note typed during the glow frames must end the chain, hide the glow and still
            // leave the flag, as if the introduction had been heard out.
            run.driver.TypeKey('1');
            run.driver.Step(2);
            EXPECT_EQ(music->voiceState, 0u);
            EXPECT_FALSE(music->introGlow->IsShown());
            EXPECT_TRUE(run.Has("MUBP"));
            continue;
        }
        EndLine(music);
        EXPECT_EQ(music->introGlow->GetFrame(), 3u);
        EndLine(music);
        EXPECT_EQ(music->introGlow->GetFrame(), 4u);
        // The flag must wait for the last line; after three ended lines it is still missing.
        EXPECT_FALSE(run.Has("MUBP"));
        EndLine(music);
        EXPECT_FALSE(music->introGlow->IsShown());
        EXPECT_TRUE(run.Has("MUBP"));
        // Four ended lines start three new ones, since the last only closes the chain. The prefix
        // would also match MUIntro10, so the list shows that the scale introduction stayed out.
        EXPECT_EQ(run.log.Starting("MUIntro1"), (std::vector<std::string>{"MUIntro12", "MUIntro13", "MUIntro14"}));
    }
}

TEST(MusicIntroTest, ACutShortIntroductionPutsItsFlagAndNothingForOtherStates) {
    struct Case {
        u32 state;
        const char* flag;  // null: nothing put
    };
    // The cases are the ends of each flag's range: 4 to 11 for MUBT, 12 to 16 for MUBP, 17 to 21
    // for MUBS and 22 to 24 for MUBF. States 3 and 25 lie just outside.
    const Case cases[] = {{3, nullptr}, {4, "MUBT"},  {11, "MUBT"}, {12, "MUBP"}, {16, "MUBP"},
                          {17, "MUBS"}, {21, "MUBS"}, {22, "MUBF"}, {24, "MUBF"}, {25, nullptr}};
    MusicRun run(SlowMachine());
    MUScreen* music = EnterBandRoom(run);
    ASSERT_NE(music, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // One screen serves all the cases, so the flag of the case before has to go first.
        for (const char* f : {"MUBT", "MUBP", "MUBS", "MUBF"}) run.Remove(f);
        music->voiceState = c.state;
        music->CommitIntroFlags();
        EXPECT_EQ(music->voiceState, 0u);
        for (const char* f : {"MUBT", "MUBP", "MUBS", "MUBF"}) {
            // All four flags are checked, so a state that put its own flag and another would fail.
            // The null test comes first because a std::string cannot be built from null.
            EXPECT_EQ(run.Has(f), c.flag && std::string(c.flag) == f) << f;
        }
    }
}

}  // namespace
