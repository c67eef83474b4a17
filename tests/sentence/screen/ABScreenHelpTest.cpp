// Help mode's answers on the sentence screen, view by view.
#include <gtest/gtest.h>

#include <set>

#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"
#include "tests/sentence/screen/SentenceScreenRun.h"

namespace {

using PointOf = Point (*)(SentenceRun&, ABScreen*);

// One row of the parameterised test: the view to open, a way to find a point in it, and the voice
// line whose text help must show there. The point is a function and not a stored value because it
// is read from the sprites of a screen that exists only once a run has opened it.
struct HelpCase {
    const char* name;
    u32 view;
    PointOf where;
    const char* key;  // null: no answer
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the case in its
// messages; without it the struct would be printed as raw bytes.
void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

// The visible bounds are dereferenced unchecked, so the sprite must have some when this is called.
Point Centre(SentenceRun& run, Sprite* sprite) { return run.CentreOf(*sprite->GetVisibleBounds()); }

// The lambdas capture nothing, which is what lets them convert to the plain function pointer
// PointOf. The first field also becomes part of a test name, so it must be unique and made of
// letters, digits or underscores.
const HelpCase kHelpCases[] = {
    {"Robot", kViewThumbnails, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->robot); }, "ABHK2VO"},
    {"SelectorCover", kViewThumbnails, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->selectorCover); },
     "ABHLevl"},
    {"Thumbnail", kViewThumbnails,
     [](SentenceRun& r, ABScreen* s) { return r.CentreOf(*s->thumbItems[0]->GetBounds()); }, "ABHThum"},
    {"NothingThere", kViewThumbnails,
     [](SentenceRun&, ABScreen*) {
         // This point must stay clear of everything that answers in the thumbnail view, or the
         // null key below no longer holds.
         return Point{5, 470};
     },
     nullptr},
    {"PuzzleBack", kViewPuzzle, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->puzzleBackSprite); },
     "ABIntro15"},
    {"Sentence", kViewPuzzle, [](SentenceRun& r, ABScreen* s) { return r.CentreOf(*s->sentence->GetBounds()); },
     "ABIntro12"},
    {"Bank", kViewPuzzle, [](SentenceRun& r, ABScreen* s) { return r.CentreOf(*s->wordBank->GetBounds()); },
     "ABIntro12"},
    {"Voice", kViewPuzzle, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->voiceSprite); }, "ABHVoice"},
    {"FirstLabel", kViewPuzzle, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->sentenceLabelSprite); },
     "ABHPage4"},
    {"Replay", kViewStory, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->replaySprite); }, "ABIntro22"},
    {"Print", kViewStory, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->printSprite); }, "ABIntro21"},
    {"StoryBack", kViewStory, [](SentenceRun& r, ABScreen* s) { return Centre(r, s->storyBackSprite); }, "ABIntro23"},
};

// Holds no state: every case builds its own run, so none depends on another.
class ABScreenHelp : public ::testing::TestWithParam<HelpCase> {};

// The story view for a finished story in slot 0, the puzzle for an open one in slot 1.
void OpenView(SentenceRun& run, u32 view) {
    run.Open(PlayerRecords().FirstTime(false).BeenHere(true).Progress(ProgressWithDone({0})).Level(0));
    run.Settle();
    // The screen opens on the thumbnails, so no slot is chosen for that view.
    if (view == kViewThumbnails) return;
    run.ChooseSlot(view == kViewStory ? 0 : 1);
    // The bank appears only at the end of the slots' reveal, so the puzzle is waited for before
    // the run settles.
    if (view == kViewPuzzle) run.WaitForBank();
    run.Settle();
}

// Gives an empty string when no caption is up, so a missing caption shows as a failed comparison
// and not as a null access.
std::string HelpText(ABScreen* screen) { return screen->helpCaption ? screen->helpCaption->GetText() : ""; }

TEST_P(ABScreenHelp, EachItemExplainsItself) {
    const HelpCase& c = GetParam();
    SentenceRun run;
    OpenView(run, c.view);
    ABScreen* screen = run.Screen();
    // Stops here if the wrong view is open, since the point would then be taken from sprites that
    // do not belong to the case.
    ASSERT_EQ(screen->view, c.view);
    Point where = c.where(run, screen);
    // The result tells whether anything answered. A case without a key checks just this false; the
    // caption's text is compared only where a key is given.
    EXPECT_EQ(screen->Help(&where), c.key != nullptr);
    if (c.key) {
        EXPECT_EQ(HelpText(screen), VoiceLines->GetText(c.key));
    }
}

// The generator puts the row's name at the end of the test's name, as in
// Items/ABScreenHelp.EachItemExplainsItself/Robot.
INSTANTIATE_TEST_SUITE_P(Items, ABScreenHelp, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ABScreenHelpMore, TheBaseAnswersFirst) {
    SentenceRun run;
    OpenView(run, kViewThumbnails);
    ABScreen* screen = run.Screen();
    Point back = Centre(run, screen->backButton);
    // The qualified call runs the base class's version whatever the screen overrides. The two
    // results are compared, not the captions.
    EXPECT_EQ(screen->Help(&back), screen->Screen::HelpForItemAt(&back));
}

TEST(ABScreenHelpMore, TheChooserButtonsAnswerOnlyWhileShownAndNothingWhileBusy) {
    SentenceRun run;
    OpenView(run, kViewStory);
    ABScreen* screen = run.Screen();
    Point colour = Centre(run, screen->colourSprite);
    // The chooser has not been opened yet, so its colour button must not answer even at its own
    // place.
    EXPECT_FALSE(screen->Help(&colour));
    run.ClickOn(screen->printSprite);
    // Taken again now that the chooser is open, so that the point comes from the button as it is
    // shown.
    colour = Centre(run, screen->colourSprite);
    ASSERT_TRUE(screen->Help(&colour));
    EXPECT_EQ(HelpText(screen), VoiceLines->GetText("ABHPrnC"));
    Point blackWhite = Centre(run, screen->blackWhiteSprite);
    ASSERT_TRUE(screen->Help(&blackWhite));
    EXPECT_EQ(HelpText(screen), VoiceLines->GetText("ABHPrnB"));
    run.ClickOn(screen->cancelSprite);
    run.Settle();
    run.ClickOn(screen->storyBackSprite);
    // No settling between the click and this check: the screen must still be busy leaving the
    // story view, or the last expectation would test nothing.
    ASSERT_TRUE(screen->IsBusy());
    Point replay = Centre(run, screen->replaySprite);
    // The same button answers with ABIntro22 in the table above, so the refusal here comes from
    // the busy screen and not from the place.
    EXPECT_FALSE(screen->Help(&replay));
}

// Both previews show their picture: a thumbnail drawn in the wrong colours comes out
// as one flat block.
TEST(ABScreenHelpMore, TheChoosersPreviewsShowTheirPictures) {
    SentenceRun run;
    OpenView(run, kViewStory);
    ABScreen* screen = run.Screen();
    run.ClickOn(screen->printSprite);
    run.Settle();
    // The list copies the two pointers at this moment, so the chooser must already be open.
    for (DrawableSprite* preview : {screen->colourPreviewSprite, screen->blackWhitePreviewSprite}) {
        ASSERT_NE(preview, nullptr);
        Rect inside = *preview->GetBounds();
        // Leaves out four pixels on each side, so that nothing drawn along the edge adds to the
        // colours: a preview 100 wide is sampled over 92. The casts are needed because braces do
        // not allow narrowing from int.
        inside = {i16(inside.left + 4), i16(inside.top + 4), i16(inside.right - 4), i16(inside.bottom - 4)};
        const RgbPicture picture = run.driver.FramePicture(&inside);
        std::set<u32> colours;
        // Three bytes make a pixel, packed into one number: 0x12, 0x34, 0x56 become 0x123456. The
        // bound keeps an incomplete last pixel from being read.
        for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
            colours.insert(u32(picture.rgb[i]) << 16 | u32(picture.rgb[i + 1]) << 8 | picture.rgb[i + 2]);
        // A flat block gives one colour; at least three are asked for.
        EXPECT_GT(colours.size(), 2u) << "the preview at " << inside.left << "," << inside.top << " is one block";
    }
}

TEST(ABScreenHelpMore, TheRobotsCaptionStandsByItsRightHalf) {
    SentenceRun run;
    OpenView(run, kViewThumbnails);
    ABScreen* screen = run.Screen();
    Point robot = Centre(run, screen->robot);
    ASSERT_TRUE(screen->Help(&robot));
    ASSERT_NE(screen->helpCaption, nullptr);
    // Copied by value, because placedBy takes this caption down.
    const Rect asked = *screen->helpCaption->GetBounds();
    // The same caption placed by the right half and by the whole robot.
    const char* text = VoiceLines->GetText("ABHK2VO");
    // Removes the caption on show and puts up the same text beside the given rectangle, so only
    // the rectangle can make the results differ. The bounds are returned as a copy.
    const auto placedBy = [&](const Rect& r) {
        screen->StopHelp();
        screen->ShowHelpCaption(text, "ABHK2VO", &r);
        return *screen->helpCaption->GetBounds();
    };
    Rect half = *screen->robot->GetBounds();
    const Rect whole = half;
    // Moves only the left edge to the middle: a robot from 100 to 200 gives a half from 150 to
    // 200, with the top and bottom unchanged.
    half.left = i16((half.left + half.right) / 2);
    EXPECT_EQ(asked, placedBy(half));
    EXPECT_NE(asked, placedBy(whole)) << "the half must matter for the test to tell";
}

TEST(ABScreenHelpMore, TheFiveThumbnailsAnswerBetweenThumbnailsToo) {
    SentenceRun run;
    OpenView(run, kViewThumbnails);
    ABScreen* screen = run.Screen();
    // The thumbnails of one level lie next to each other in the array, so level 1 starts at index
    // kStoriesPerLevel.
    const u32 first = screen->Level() * kStoriesPerLevel;
    Rect area = *screen->thumbItems[first]->GetBounds();
    // Starts from the first thumbnail's bounds and widens them by each of the others, so the
    // result also covers the gaps.
    for (u32 k = 1; k < kStoriesPerLevel; ++k) UnionRect(&area, screen->thumbItems[first + k]->GetBounds(), &area);
    // A point of the five's area that lies in no thumbnail.
    const auto inAThumbnail = [&](const Point& p) {
        for (u32 k = 0; k < kStoriesPerLevel; ++k)
            if (PointInRect(&p, screen->thumbItems[first + k]->GetBounds())) return true;
        return false;
    };
    Point between{0, 0};
    bool found = false;
    // Tries every third pixel across and down. Both loops test found, so between keeps the first
    // point that lies in no thumbnail.
    for (i16 y = area.top; y < area.bottom && !found; y = i16(y + 3))
        for (i16 x = area.left; x < area.right && !found; x = i16(x + 3)) {
            between = Point{x, y};
            found = !inAThumbnail(between);
        }
    // If the thumbnails filled the whole area there would be no gap to ask about, and the check
    // below would prove nothing.
    ASSERT_TRUE(found);
    ASSERT_TRUE(screen->Help(&between));
    EXPECT_EQ(HelpText(screen), VoiceLines->GetText("ABHThum"));
}

}  // namespace
