// The solved view's print chooser and the printed page on the headless printer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Sprite.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "platform/headless/HeadlessPrinter.h"
#include "tests/music/screen/EditedSet.h"
#include "tests/puzzle/screen/PuzzleScreenRun.h"
#include "tests/support/PrintedPage.h"

namespace {

using platform::PrinterCall;

constexpr platform::PrinterPageSize kPage{4800, 6600};
constexpr u32 kPagePaletteSlot = 10;

// A returning player on the solved view of puzzle 0, its lines already said.
struct SolvedRun {
    // Setup runs first, as the run is built from its result. The wait at the end leaves voiceState
    // at 0 with no voice playing, so the states the tests see later come from the chooser.
    explicit SolvedRun(u32 puzzle = 0, const std::string& dataFolder = {}) : run(Setup(puzzle, dataFolder)) {
        // An entry without data is enough. It must be stored before the thumbnail command opens
        // the puzzle.
        run.Player()->Put(FourCC("TGBS"), nullptr, 0);
        run.driver.system().Printer().Config().page = kPage;
        run.Command(kTNFirstThumbnail + puzzle);
        run.SettleView();
        run.driver.RunUntil([&] { return screen()->voiceState == 0 && !screen()->IsVoicePlaying(); }, 20000);
    }
    // Static because it is called in the constructor's initialiser, before run exists.
    static PuzzleSetup Setup(u32 puzzle, const std::string& dataFolder) {
        PuzzleSetup setup;
        setup.dataFolder = dataFolder;
        setup.fastBlending = false;
        // Ten puzzles to a level: puzzle 7 gives level 0 and puzzle 23 gives level 2.
        setup.level = int(puzzle / 10);
        setup.solved = {puzzle};
        return setup;
    }
    TNScreen* screen() const { return run.Screen(); }
    PuzzleScreenRun run;
};

std::string StringText(u32 index) { return AppString(index).CStr(); }

// What any print leaves: no print fonts, no page palette, no status, the cursor back and
// the solved view as it was.
void ExpectCleanedUp(SolvedRun& s, const Rect& picture) {
    TNScreen* screen = s.screen();
    App* app = s.run.driver.app();
    EXPECT_FALSE(screen->printChooser->IsShown());
    EXPECT_EQ(app->GetFont(37), nullptr);
    EXPECT_EQ(app->GetFont(57), nullptr);
    EXPECT_EQ(DisplayPaletteManager()->GetPalette(kPagePaletteSlot), nullptr);
    EXPECT_EQ(screen->statusBackdrop, nullptr);
    // Stops this helper before the pointer is used if no cursor is set; the calling test goes on.
    ASSERT_NE(GetAppCursor(), nullptr);
    EXPECT_TRUE(GetAppCursor()->IsShown());
    EXPECT_EQ(*screen->solvedPicture->GetBounds(), picture);
    EXPECT_EQ(screen->view, kTNSolvedView);
}

i32 W(const Rect& r) { return r.right - r.left; }
i32 H(const Rect& r) { return r.bottom - r.top; }

TEST(PuzzlePrint, ThePrintButtonOpensTheChooserWithFittedPreviewsAndClosesIt) {
    SolvedRun s;
    TNScreen* screen = s.screen();
    s.run.Command(kTNPrint);
    ASSERT_TRUE(screen->printChooser->IsShown());
    for (Sprite* b : {screen->colourPrintButton, screen->blackWhitePrintButton, screen->cancelButton})
        EXPECT_TRUE(b->IsShown());
    ASSERT_NE(screen->colourPreview, nullptr);
    ASSERT_NE(screen->blackWhitePreview, nullptr);
    // Each preview fills its box along the picture's longer side, scaled.
    struct Fit {
        DrawableSprite* preview;
        Rect rect;
    };
    for (const Fit& f : {Fit{screen->colourPreview, screen->colourRect},
                         Fit{screen->blackWhitePreview, screen->blackWhiteThumbRect}}) {
        const Rect r = *f.preview->GetBounds();
        // The rect's longer side decides which measure is checked: about 61 across for a wide one,
        // otherwise about 59 down. The tolerance of 1 allows for rounding in the scaling.
        if (W(f.rect) > H(f.rect)) {
            EXPECT_NEAR(W(r), 61, 1);
        } else {
            EXPECT_NEAR(H(r), 59, 1);
        }
    }
    EXPECT_EQ(screen->blackWhitePreview->paletteSlot, 99u);
    // The chooser's first line has voice state 34 and glow frame 4; the second one has 35 and
    // frame 5.
    EXPECT_EQ(screen->voiceState, 34u);
    EXPECT_EQ(screen->glow->GetFrame(), 4u);
    EXPECT_TRUE(screen->glow->IsShown());
    // The solved picture keeps its place while its preview draws it small.
    const Rect picture = *screen->solvedPicture->GetBounds();
    // Lets a few frames be drawn, since it is drawing the small preview that could disturb the
    // large picture's bounds.
    s.run.driver.Step(3);
    EXPECT_EQ(*screen->solvedPicture->GetBounds(), picture);

    // The same command closes an open chooser, and the previews, the voice and the glow must go
    // with it.
    s.run.Command(kTNPrint);
    EXPECT_FALSE(screen->printChooser->IsShown());
    EXPECT_EQ(screen->colourPreview, nullptr);
    EXPECT_EQ(screen->voiceState, 0u);
    EXPECT_FALSE(screen->IsVoicePlaying());
    EXPECT_FALSE(screen->glow->IsShown());
}

TEST(PuzzlePrint, TheChooserSaysBothLinesAtItsButtonsAndCancelStopsThem) {
    SolvedRun s;
    TNScreen* screen = s.screen();
    s.run.Command(kTNPrint);
    // Nothing is pressed here: the second line has to follow the first by itself within the time
    // limit.
    ASSERT_TRUE(s.run.driver.RunUntil([&] { return screen->voiceState == 35; }, 5000));
    EXPECT_EQ(screen->glow->GetFrame(), 5u);
    EXPECT_TRUE(s.run.lookups.Asked("TNPrnt2"));
    Event cancel;
    cancel.type = kTNPrintCancel;
    // Sent directly to the handler to see its return value, which is false even though the chooser
    // closes.
    EXPECT_FALSE(screen->HandleEvent(&cancel));
    EXPECT_FALSE(screen->printChooser->IsShown());
    EXPECT_EQ(screen->voiceState, 0u);
    EXPECT_FALSE(screen->glow->IsShown());
    // Outside a chooser line, cancel leaves the other line alone.
    s.run.Command(kTNPrint);
    screen->PlayVoice("TNMove1", 245, 3, 0);
    // Set by hand to a state other than the chooser's 34 and 35. Reopening the chooser has just
    // started its own line, so both the voice and the state are replaced before the second cancel.
    screen->voiceState = 33;
    EXPECT_FALSE(screen->HandleEvent(&cancel));
    EXPECT_EQ(screen->voiceState, 33u);
    EXPECT_TRUE(screen->IsVoicePlaying());
}

TEST(PuzzlePrint, EachChoicePrintsOnePageAndCleansUp) {
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "black and white");
        // A new run for each choice, so the printer's list starts empty and exactly one document
        // can be expected.
        SolvedRun s;
        TNScreen* screen = s.screen();
        s.run.Command(kTNPrint);
        const Rect picture = *screen->solvedPicture->GetBounds();
        s.run.Command(colour ? kTNColourPrint : kTNBlackWhitePrint);
        const auto& docs = s.run.driver.system().Printer().Documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_TRUE(docs[0].ended);
        ASSERT_EQ(docs[0].pages.size(), 1u);
        const platform::PageRaster& page = docs[0].pages[0];
        EXPECT_TRUE(HasInk(page, Rect{0, 0, i16(page.Width()), i16(page.Height() / 2)}));
        ExpectCleanedUp(s, picture);
    }
}

TEST(PuzzlePrint, NoPrinterOrARefusedCallShowsItsMessageAndCleansUp) {
    struct Case {
        const char* what;
        bool present;
        PrinterCall failCall;
        // Counts calls of the chosen kind: 1 refuses the first one. It is 0 for the missing
        // printer, where no call has to be refused.
        int failAt;
        u32 message;
    };
    for (const Case& c :
         {Case{"no printer", false, PrinterCall::kStartDocument, 0, 167},
          Case{"document", true, PrinterCall::kStartDocument, 1, 148},
          Case{"page", true, PrinterCall::kStartPage, 1, 148}, Case{"image", true, PrinterCall::kStretchImage, 1, 148},
          Case{"page end", true, PrinterCall::kEndPage, 1, 148},
          Case{"document end", true, PrinterCall::kEndDocument, 1, 148}}) {
        SCOPED_TRACE(c.what);
        SolvedRun s;
        auto& config = s.run.driver.system().Printer().Config();
        // Changed after the run has reached the solved view and before the print command, which is
        // when the printer is needed.
        config.present = c.present;
        config.failCall = c.failCall;
        config.failAt = c.failAt;
        s.run.AnswerMessages();
        s.run.Command(kTNPrint);
        const Rect picture = *s.screen()->solvedPicture->GetBounds();
        s.run.Command(kTNColourPrint);
        // Comparing the whole list also shows that one failure brings up one message and not a
        // second one during the clean-up.
        EXPECT_EQ(s.run.messages, std::vector<std::string>{StringText(c.message)});
        ExpectCleanedUp(s, picture);
        // Whatever was opened is closed by the printer's deletion.
        for (const auto& d : s.run.driver.system().Printer().Documents())
            EXPECT_TRUE(d.ended || c.failCall == PrinterCall::kEndDocument);
    }
}

TEST(PuzzlePrint, WithoutAPrintFontOrThePageArtNoPrinterIsMade) {
    // Builds an edit that blanks one entry of FontNames.str and passes the other files through
    // unchanged. The inner function captures the font number by value, because it is called long
    // after the outer one has returned.
    const auto withoutFont = [](u32 font) {
        return [font](u32, const std::string& name, std::vector<u8> data) -> std::optional<std::vector<u8>> {
            return name == "FontNames.str" ? WithEmptyString(data, font) : data;
        };
    };
    struct Case {
        const char* what;
        EditedSet::Edit edit;
    };
    const Case cases[] = {{"no font 37", withoutFont(37)},
                          {"no font 57", withoutFont(57)},
                          {"no page art", Without({"TN_Printout.bmc"})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the run that reads its folder, so it is destroyed after it and the
        // edited data lasts as long as the run.
        EditedSet set(c.edit);
        ASSERT_TRUE(set.Made());
        SolvedRun s(0, set.Folder());
        s.run.AnswerMessages();
        s.run.Command(kTNPrint);
        const Rect picture = *s.screen()->solvedPicture->GetBounds();
        s.run.Command(kTNColourPrint);
        EXPECT_EQ(s.run.messages, std::vector<std::string>{StringText(148)});
        // The fonts and the page art are needed before a printer is made, so a missing one ends
        // the print with message 148 and no device to close.
        EXPECT_EQ(s.run.driver.system().Printer().DevicesCreated(), 0);
        ExpectCleanedUp(s, picture);
    }
}

}  // namespace
