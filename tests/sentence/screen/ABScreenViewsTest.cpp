// The sentence screen's views: the change between them on both kinds of machine, which
// thumbnails can be chosen, where a chosen story opens, the way back, replaying a
// story, the story view's page and the clicks that speak.
#include <gtest/gtest.h>

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ImageButton.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/sentence/model/SentenceText.h"
#include "game/sentence/model/ShapeSentence.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

// The parameter is the machine: true runs at blend frame rate 30, false at 5.
class ABScreenViewChange : public ::testing::TestWithParam<bool> {};

TEST_P(ABScreenViewChange, AFastMachineFadesASnapshotAndASlowOneChangesAtOnce) {
    const bool fast = GetParam();
    SentenceRun run(fast ? 30 : 5);
    run.Open(PlayerRecords().Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    // Taken before the click, so only sounds asked for from the click onwards count.
    const size_t mark = run.Mark();
    run.ClickAt(run.CentreOf(*screen->thumbItems[0]->GetBounds()));
    // Compared with fast rather than just expected, so the slow machine fails if it asks for sound
    // 518 at all.
    EXPECT_EQ(run.AskedSince(mark, "#518"), fast);
    if (fast) {
        ASSERT_NE(screen->viewSnapshot, nullptr);
        EXPECT_EQ(screen->viewSnapshot->GetLayer(), 31980);
        EXPECT_EQ(screen->view, kViewThumbnails) << "until the snapshot has faded";
        EXPECT_EQ(screen->targetView, kViewPuzzle);
        run.SecondsUntil([&] { return screen->viewSnapshot == nullptr; });
    } else {
        EXPECT_EQ(screen->viewSnapshot, nullptr);
    }
    // On the slow machine nothing has been waited for beyond the click and its one step, so this
    // also proves that the change was immediate there.
    EXPECT_EQ(screen->view, kViewPuzzle);
    // The change's end sets the sentence and the bank up.
    EXPECT_NE(screen->sentence, nullptr);
    EXPECT_NE(screen->wordBank, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Machines, ABScreenViewChange, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Fast" : "Slow"; });

struct AvailabilityCase {
    std::vector<u32> done;
    std::vector<u32> open;
};

TEST(ABScreenViews, ThumbnailsOpenOneAfterAnotherWithinEachLevel) {
    // A slot is expected open when it is done, directly follows a done one or is the first of its
    // five. With 3 done, 0 is open as a first slot, 3 as done and 4 as its follower, while 1 and 2
    // stay closed. In the last case 4 and 9 end their levels, and the slots after them, 5 and 10,
    // are open as first slots anyway.
    const AvailabilityCase cases[] = {
        {{}, {0, 5, 10, 15}},        {{0}, {0, 1, 5, 10, 15}},       {{0, 1, 2}, {0, 1, 2, 3, 5, 10, 15}},
        {{3}, {0, 3, 4, 5, 10, 15}}, {{4, 9}, {0, 4, 5, 9, 10, 15}},
    };
    for (const AvailabilityCase& c : cases) {
        // Each case needs its own run, because the progress is written to the player's file before
        // the screen opens and reads it.
        SentenceRun run;
        run.Open(PlayerRecords().Progress(ProgressWithDone(c.done)));
        for (u32 s = 0; s < kStorySlots; ++s) {
            const bool open = std::find(c.open.begin(), c.open.end(), s) != c.open.end();
            EXPECT_EQ(run.Screen()->thumbButtons[s]->IsEnabled(), open) << "slot " << s;
            const bool done = std::find(c.done.begin(), c.done.end(), s) != c.done.end();
            // The question mark depends on done alone: an open story that is not done still shows
            // it.
            EXPECT_EQ(run.Screen()->thumbButtons[s]->questionMarkShown, done ? 0 : 1) << "slot " << s;
        }
    }
}

TEST(ABScreenViews, OnlyTheCurrentLevelsOpenStoriesCanBeChosen) {
    // At rate 5 a view change is over within the click's step, so an unchanged view right after a
    // click means the click was refused.
    SentenceRun run(5);
    run.Open(PlayerRecords().Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    // A closed one of this level, and one of the next level whose button is off screen.
    run.ClickAt(run.CentreOf(*screen->thumbItems[1]->GetBounds()));
    EXPECT_EQ(screen->view, kViewThumbnails);
    // Slot 5 is the first of the next level and so open even with no progress. Only the level can
    // be the reason for refusing it.
    Event other = MakeEvent(screen, nullptr, kABFirstThumbnail + 5);
    screen->HandleEvent(&other);
    EXPECT_EQ(screen->view, kViewThumbnails);
    // Choosing an open slot in the same way does change the view, which shows that the refusals
    // above were not clicks gone astray.
    run.ChooseSlot(0);
    EXPECT_EQ(screen->view, kViewPuzzle);
}

TEST(ABScreenViews, AnUnfinishedStoryOpensAtItsFirstUnfinishedSentence) {
    SentenceRun run(5);
    std::vector<u8> progress(StoryProgress::kSize, 0);
    // Byte 0, the story's own flag, stays 0, so the story counts as unfinished although two of its
    // sentences are done.
    progress[1] = progress[2] = 1;  // slot 0's sentences A and B
    run.Open(PlayerRecords().Progress(progress).Level(0));
    run.ChooseSlot(0);
    ABScreen* screen = run.Screen();
    EXPECT_EQ(screen->view, kViewPuzzle);
    // Sentences count from 0: with 0 and 1 done, the first unfinished one is 2.
    EXPECT_EQ(screen->currentSentence, 2u);
    EXPECT_STREQ(screen->sentenceLabel->Text().CStr(), AppString(9).CStr());
    EXPECT_STREQ(screen->sentenceText.CStr(), screen->storyTexts[0].sentences[2]);
}

TEST(ABScreenViews, AFinishedStoryIsReadWholeAndThenCommented) {
    SentenceRun run(5);
    run.Open(PlayerRecords().Progress(ProgressWithDone({0})).Level(0));
    run.Settle();
    // The mark comes before the choice because the reading starts with the view change, inside
    // ChooseSlot.
    const size_t mark = run.Mark();
    run.ChooseSlot(0);
    ABScreen* screen = run.Screen();
    EXPECT_EQ(screen->view, kViewStory);
    EXPECT_EQ(screen->voiceState, kVoiceWholeStory);
    EXPECT_TRUE(run.HearsSoon(mark, "ABTotal10"));
    // The comment follows the reading by itself; the test does nothing but let the program run.
    run.SecondsUntil([&] { return screen->voiceState == kVoiceComment; });
    EXPECT_TRUE(run.AskedSince(mark, "ABComm10"));
}

TEST(ABScreenViews, BackToTheThumbnailsClicksAndIsIgnoredWhileBusy) {
    // Rate 30 gives a fade, and with it a stretch of time in which the screen is busy. At rate 5
    // there would be nothing to interrupt.
    SentenceRun run(30);
    run.Open(PlayerRecords().Progress(ProgressWithDone({0})).Level(0));
    run.Settle();
    ABScreen* screen = run.Screen();
    run.ClickAt(run.CentreOf(*screen->thumbItems[0]->GetBounds()));
    ASSERT_TRUE(screen->IsBusy());
    Event back = MakeEvent(screen, nullptr, kABBackToThumbnails);
    // Sent in the middle of the change. If it were obeyed or kept for later, the screen would not
    // come to rest in the story view.
    screen->HandleEvent(&back);
    run.SecondsUntil([&] { return !screen->IsBusy(); });
    EXPECT_EQ(screen->view, kViewStory);
    const size_t mark = run.Mark();
    run.ClickAt(run.CentreOf(*screen->storyBackSprite->GetBounds()));
    EXPECT_TRUE(run.AskedSince(mark, "#517"));
    run.SecondsUntil([&] { return !screen->IsBusy(); });
    EXPECT_EQ(screen->view, kViewThumbnails);
    EXPECT_TRUE(screen->backButton->IsShown());
}

TEST(ABScreenViews, ReplayClearsTheSentencesInTheScreenOnly) {
    SentenceRun run(5);
    run.Open(PlayerRecords().Progress(ProgressWithDone({0})).Level(0));
    run.ChooseSlot(0);
    ABScreen* screen = run.Screen();
    // Read before the replay, to compare with the file afterwards.
    const std::vector<u8> before = run.StoredProgress();
    run.ClickAt(run.CentreOf(*screen->replaySprite->GetBounds()));
    EXPECT_EQ(screen->view, kViewPuzzle);
    EXPECT_EQ(screen->replaying, 1);
    EXPECT_EQ(screen->currentSentence, 0u);
    // The story's flag survives the replay while its four sentence flags are cleared, so slot 0
    // goes from 1 1 1 1 1 to 1 0 0 0 0 in memory. Solving the first sentence then makes it 1 1 0 0
    // 0, which is what the file must hold at the end.
    EXPECT_TRUE(screen->progress.IsStoryDone(0));
    for (u32 k = 0; k < 4; ++k) EXPECT_FALSE(screen->progress.IsSentenceDone(0, k));
    EXPECT_EQ(run.StoredProgress(), before) << "the file keeps the old bytes";
    // The first sentence solved again writes the record as the screen holds it.
    run.WaitForBank();
    run.Settle();
    run.SolveSentence();
    run.SecondsUntil([&] { return screen->currentSentence == 1; });
    const std::vector<u8> after = run.StoredProgress();
    EXPECT_EQ(std::vector<u8>(after.begin(), after.begin() + 5), (std::vector<u8>{1, 1, 0, 0, 0}));
}

// The stories of level 0 with the fewest and the most lines of whole text.
std::pair<u32, u32> ShortestAndLongest(ABScreen* screen) {
    Font* font = TheApp()->GetFont(22);
    std::pair<u32, u32> slots{0, 0};
    // The extreme starting values let slot 0 set both records, unless it has no lines at all. The
    // strict comparisons below keep the lower slot on a tie, so if all stories are equally long
    // both results are slot 0.
    u32 fewest = ~0u, most = 0;
    for (u32 s = 0; s < kStoriesPerLevel; ++s) {
        const u32 lines = font->WrapText(screen->storyTexts[s].whole, 384 - 58, kUnlimitedTextSteps);
        if (lines < fewest) fewest = lines, slots.first = s;
        if (lines > most) most = lines, slots.second = s;
    }
    return slots;
}

TEST(ABScreenViews, TheStoryPictureFillsTheLargestSquareAboveTheText) {
    SentenceRun run(5);
    // All five stories are done because only a finished story opens in the story view; an
    // unfinished one would open the puzzle.
    run.Open(PlayerRecords().Progress(ProgressWithDone({0, 1, 2, 3, 4})).Level(0));
    ABScreen* screen = run.Screen();
    const auto [shortest, longest] = ShortestAndLongest(screen);
    const i16 lineHeight = TheApp()->GetFont(22)->GetHeader().lineHeight;
    i16 sides[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const u32 slot = i == 0 ? shortest : longest;
        run.ChooseSlot(slot);
        ASSERT_EQ(screen->view, kViewStory);
        const Rect text = *screen->storyTextSprite->GetBounds();
        const Rect square = *screen->pictureSprite->GetBounds();
        // 326 is the same 384 - 58 that ShortestAndLongest wraps to. The two must agree, or the
        // lines counted there would not be the lines shown here.
        const u32 lines = TheApp()->GetFont(22)->WrapText(screen->storyTexts[slot].whole, 326, kUnlimitedTextSteps);
        EXPECT_EQ(text.bottom, 377);
        EXPECT_EQ(text.top, 377 - i16(lines) * lineHeight - 2);
        sides[i] = i16(square.right - square.left);
        EXPECT_EQ(square.bottom - square.top, sides[i]) << "a square";
        // The picture runs from 62 down to 2 above the text. Four lines of height 15, for example,
        // put the text's top at 377 - 60 - 2 = 315, so the side is 251 and the left edge 58 + 75 /
        // 2 = 95.
        EXPECT_EQ(sides[i], std::min<i16>(326, i16(text.top - 2 - 62)));
        EXPECT_EQ(square.left, 58 + (326 - sides[i]) / 2) << "centred across";
        EXPECT_EQ(screen->pictureSprite->GetContent(), static_cast<Drawable*>(screen->previews[0]))
            << "the colour picture, scaled";
        // Checked on both rounds: a showing that added a reference without giving one back would
        // make it 2 on the second.
        EXPECT_EQ(DisplayPaletteManager()->GetRefCount(20), 1u) << "one reference however often shown";
        // The next round picks its story from the thumbnails, so the story view has to be left
        // first. At rate 5 that needs no further wait.
        run.ClickAt(run.CentreOf(*screen->storyBackSprite->GetBounds()));
    }
    // One slot for both means equal line counts, and then the two sides are equal as well.
    if (shortest != longest) {
        EXPECT_GT(sides[0], sides[1]);
    }
}

TEST(ABScreenViews, TheTitleAndTheStoryTextSpeakWithTheTalkCursor) {
    SentenceRun run(5);
    run.Open(PlayerRecords().Progress(ProgressWithDone({0})).Level(0));
    run.ChooseSlot(0);
    ABScreen* screen = run.Screen();
    const Point title{200, 44};
    // While the story is read the title keeps quiet.
    ASSERT_EQ(screen->voiceState, kVoiceWholeStory);
    const size_t reading = run.Mark();
    run.ClickAt(title);
    EXPECT_EQ(screen->voiceState, kVoiceWholeStory);
    EXPECT_FALSE(run.AskedSince(reading, "ABTitle10"));
    // Lets the reading and the comment after it run out, since the title answers only once the
    // voice is idle.
    run.Settle();
    run.driver.MoveMouse(title.x, title.y);
    // The cursor is looked at only after a step, in which the program takes in the mouse's new
    // place.
    run.driver.Step();
    EXPECT_EQ(GetAppCursor(), TalkCursor);
    size_t mark = run.Mark();
    run.ClickAt(title);
    EXPECT_EQ(screen->voiceState, kVoiceTitle);
    EXPECT_TRUE(run.HearsSoon(mark, "ABTitle10"));
    run.Settle();
    const Point text = run.CentreOf(*screen->storyTextSprite->GetBounds());
    run.driver.MoveMouse(text.x, text.y);
    run.driver.Step();
    EXPECT_EQ(GetAppCursor(), TalkCursor);
    mark = run.Mark();
    run.ClickAt(text);
    EXPECT_EQ(screen->voiceState, kVoiceWholeStory);
    EXPECT_TRUE(run.AskedSince(mark, "ABTotal10"));
    // Away from both texts the cursor must go back to normal, so the talk cursor is not simply
    // left on.
    run.driver.MoveMouse(500, 300);
    run.driver.Step();
    EXPECT_EQ(GetAppCursor(), NormalCursor);
}

}  // namespace
