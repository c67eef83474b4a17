// Song printouts on the headless printer: the sheets, the second page, the fit on the
// page, the status box, the failures and what is left afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Stage.h"
#include "game/framework/AppStrings.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/music/screen/EditedSet.h"
#include "tests/music/screen/MusicRun.h"

namespace {

using platform::PrinterCall;

constexpr u32 kSong8 = 3;  // the entry of song 8, which has a second sheet
constexpr u32 kSong9 = 4;  // songs 9 and 10 have none
constexpr u32 kSong10 = 5;
// The page in device pixels. A 400 by 100 sheet fits by its width at 12 pixels each, giving 4800
// by 1200; a 100 by 400 sheet fits by its height at 16.5, giving 1650 by 6600.
constexpr int kPageWidth = 4800;
constexpr int kPageHeight = 6600;

// Copies the text into a std::string, so the result does not depend on how long the string from
// AppString lives.
std::string StringText(u32 index) { return AppString(index).CStr(); }

// Notes the status box's message each time the stage draws while one shows.
class StatusWatch : public Sprite {
  public:
    // The bounds span 640 by 480, so that a redraw of the status box, wherever it stands, falls
    // inside them.
    explicit StatusWatch(Screen* screen) : Sprite(31999), screen_(screen) { bounds = Rect{0, 0, 640, 480}; }
    // Paints nothing and only takes a sample, so the watch does not change the picture it looks
    // at.
    bool Draw(DrawPort*, const Rect*) override {
        // The box exists only during a printout, so statusItems may be null here. The path goes
        // from the sprite to its content list and to item 4, the caption with the message; a null
        // or another type on the way means no sample.
        auto* items = screen_->statusItems
                          ? dynamic_cast<ItemList*>(static_cast<DrawableSprite*>(screen_->statusItems)->content)
                          : nullptr;
        auto* caption = items ? dynamic_cast<Caption*>(items->GetItem(4)) : nullptr;
        if (caption) {
            String text;
            caption->GetText(text);
            messages.emplace_back(text.CStr());
        }
        return true;
    }
    // One entry for each draw with the box up, so the same message usually stands here several
    // times.
    std::vector<std::string> messages;

  private:
    Screen* screen_;
};

// A music run with a page of known size and a hook that answers message boxes. A test sets up the
// printer, calls Print, and then reads dialogs, status and the printer's documents.
class PrintRun : public MusicRun {
  public:
    explicit PrintRun(const std::string& folder = {}) : MusicRun(MusicSetOptions(folder)) {
        // An edited folder lacks or changes files on purpose, so lookups that miss are tolerated
        // there and checked only with the plain set.
        checkMisses = folder.empty();
        Printer().Config().page = {kPageWidth, kPageHeight};
        BeenHere();
        EXPECT_TRUE(Enter());
        // Each printout shows one message at most: it is read and closed.
        app->onModalPass = [this] {
            // The hook can run on many passes of one modal loop. Without this flag the same
            // message would be noted again on each pass and more Return keys typed; Print clears
            // it for the next printout.
            if (answered_) return;
            answered_ = true;
            // The text has to be read before Return closes the box.
            dialogs.push_back(DialogMessage());
            driver.TypeKey(platform::kVkReturn);
        };
    }
    platform::HeadlessPrinter& Printer() { return driver.system().Printer(); }

    // Prints the entry's song with the status box watched.
    void Print(u32 entry) {
        // The song is chosen by entry index, not by song number: entry 3 is song 8.
        Music()->songEntry = entry;
        answered_ = false;
        auto* watch = new StatusWatch(Music());
        Music()->stage->AddDrawable(watch, 1);
        Music()->PrintSong();
        // Copied out while the watch is still on the stage, since it may not be used after its
        // removal.
        status = watch->messages;
        Music()->stage->RemoveDrawable(watch, 1);
    }
    // The stretched images of page n (from 0) of the last document, in device pixels.
    std::vector<platform::PrinterCallRecord> PageImages(size_t page) {
        std::vector<platform::PrinterCallRecord> images;
        size_t pagesSeen = 0;
        bool inPage = false;
        for (const auto& call : driver.system().Printer().Calls()) {
            if (call.call == PrinterCall::kStartDocument) pagesSeen = 0;
            if (call.call == PrinterCall::kStartPage) inPage = true;
            if (call.call == PrinterCall::kEndPage) {
                inPage = false;
                ++pagesSeen;
            }
            if (call.call == PrinterCall::kStretchImage && inPage && pagesSeen == page) images.push_back(call);
        }
        return images;
    }
    // What the program leaves behind after any printout.
    void CheckCleanedUp() {
        EXPECT_EQ(FontCount(57), 0);
        EXPECT_EQ(FontCount(40), 0);
        EXPECT_EQ(DisplayPaletteManager()->GetPalette(20), nullptr);
        EXPECT_EQ(Music()->statusItems, nullptr);
        EXPECT_EQ(Music()->statusBackdrop, nullptr);
        ASSERT_NE(GetAppCursor(), nullptr);
        EXPECT_TRUE(GetAppCursor()->IsShown());
    }

    std::vector<std::string> dialogs;
    std::vector<std::string> status;

  private:
    bool answered_ = false;
};

// Starts from an inside-out rectangle, so the first image sets all four sides. One image at 0,
// 2700 of 4800 by 1200 gives 0, 2700, 4800, 3900. With no images the inside-out rectangle itself
// comes back.
Rect Union(const std::vector<platform::PrinterCallRecord>& images) {
    Rect r{32767, 32767, -32768, -32768};
    for (const auto& i : images) {
        r.left = std::min<i16>(r.left, i16(i.x));
        r.top = std::min<i16>(r.top, i16(i.y));
        r.right = std::max<i16>(r.right, i16(i.x + i.width));
        r.bottom = std::max<i16>(r.bottom, i16(i.y + i.height));
    }
    return r;
}

TEST(MusicPrintTest, ASongWithASecondSheetPrintsBothPagesAlike) {
    PrintRun run;
    run.Print(kSong8);
    EXPECT_TRUE(run.dialogs.empty());
    ASSERT_EQ(run.Printer().Documents().size(), 1u);
    const auto& document = run.Printer().Documents()[0];
    EXPECT_TRUE(document.ended);
    EXPECT_EQ(document.pages.size(), 2u);
    std::vector<std::string> sheets;
    // A sheet may be asked for more than once, so repeats are dropped and the order of first
    // requests is kept: the song's own sheet, then the one with the b.
    for (const std::string& n : run.log.names) {
        if (n.rfind("MU_Song", 0) == 0 && std::find(sheets.begin(), sheets.end(), n) == sheets.end())
            sheets.push_back(n);
    }
    EXPECT_EQ(sheets, (std::vector<std::string>{"MU_Song08.bmc", "MU_Song08b.bmc"}));
    const auto first = run.PageImages(0), second = run.PageImages(1);
    ASSERT_FALSE(first.empty());
    // Both sheets must be cut into the same number of pieces, or the loop below would read past
    // the end of the shorter list.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
        EXPECT_EQ(first[i].width, second[i].width);
        EXPECT_EQ(first[i].height, second[i].height);
    }
    // How often the stage draws is not fixed, so the expected list is made as long as the actual
    // one. An empty list would pass this too, which the next check rules out.
    EXPECT_EQ(run.status, std::vector<std::string>(run.status.size(), StringText(147)));
    EXPECT_FALSE(run.status.empty());
    run.CheckCleanedUp();
}

TEST(MusicPrintTest, ASongWithoutItsSheetPrintsTheFirstSongsAndStillItsOwnSecondSheet) {
    // Declared before the run and therefore destroyed after it, so the folder outlasts the run
    // that reads from it.
    EditedSet set(Without({"MU_Song08.bmc"}));
    ASSERT_TRUE(set.Made());
    PrintRun run(set.Folder());
    run.Print(kSong8);
    EXPECT_TRUE(run.dialogs.empty());
    ASSERT_EQ(run.Printer().Documents().size(), 1u);
    EXPECT_EQ(run.Printer().Documents()[0].pages.size(), 2u);
    // Only the first sheet falls back to song 1; the second is still looked up under the song's
    // own name.
    EXPECT_TRUE(run.log.Asked("MU_Song01.bmc"));
    EXPECT_TRUE(run.log.Asked("MU_Song08b.bmc"));
    run.CheckCleanedUp();
}

TEST(MusicPrintTest, WideAndTallSheetsAreFittedToThePageAndCentred) {
    // Only the two sheets are swapped for plain pictures of known shape; other files pass through
    // unchanged.
    const auto replace = [](u32, const std::string& name, std::vector<u8> data) -> std::optional<std::vector<u8>> {
        if (name == "MU_Song09.bmc") return PlainPicture(400, 100, 5);
        if (name == "MU_Song10.bmc") return PlainPicture(100, 400, 5);
        return data;
    };
    EditedSet set(replace);
    ASSERT_TRUE(set.Made());
    PrintRun run(set.Folder());
    struct Case {
        u32 entry;
        bool wide;
    };
    for (const Case& c : {Case{kSong9, true}, Case{kSong10, false}}) {
        SCOPED_TRACE(c.entry);
        // One run prints both cases, so the documents are counted from here and not from zero.
        const size_t documents = run.Printer().Documents().size();
        run.Print(c.entry);
        ASSERT_EQ(run.Printer().Documents().size(), documents + 1);
        EXPECT_EQ(run.Printer().Documents().back().pages.size(), 1u);
        const Rect printed = Union(run.PageImages(0));
        // One page unit is at most 48 device pixels here.
        const int unit = c.wide ? kPageWidth / 400 : kPageHeight / 400 + 1;
        // The tolerance is 12 for the wide sheet. For the tall one 6600 / 400 truncates to 16, and
        // the added 1 makes 17 to cover the true 16.5.
        if (c.wide) {
            EXPECT_NEAR(printed.left, 0, unit);
            EXPECT_NEAR(printed.right, kPageWidth, unit);
            // Centred means equal margins: a height of 1200 on 6600 leaves 2700 above and 2700
            // below.
            EXPECT_NEAR(printed.top, kPageHeight - printed.bottom, unit);
        } else {
            EXPECT_NEAR(printed.top, 0, unit);
            EXPECT_NEAR(printed.bottom, kPageHeight, unit);
            EXPECT_NEAR(printed.left, kPageWidth - printed.right, unit);
        }
    }
    EXPECT_TRUE(run.dialogs.empty());
    run.CheckCleanedUp();
}

TEST(MusicPrintTest, FailuresShowTheirMessageAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        bool present;
        PrinterCall failCall;
        // Which call of that kind fails, counting from 1: the refused second page is kStartPage
        // with 2.
        int failAt;
        u32 message;
    };
    const Case cases[] = {
        {"no printer", false, PrinterCall::kStartDocument, 0, 167},
        {"refused document", true, PrinterCall::kStartDocument, 1, 148},
        {"refused page", true, PrinterCall::kStartPage, 1, 148},
        {"refused second page", true, PrinterCall::kStartPage, 2, 148},
        {"refused page end", true, PrinterCall::kEndPage, 1, 148},
        {"refused document end", true, PrinterCall::kEndDocument, 1, 148},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case starts the printer's call counts over, so failAt means the same
        // in all of them.
        PrintRun run;
        run.Printer().Config().present = c.present;
        run.Printer().Config().failCall = c.failCall;
        run.Printer().Config().failAt = c.failAt;
        run.Print(kSong8);
        // Comparing the whole list also proves that the message came exactly once. A missing
        // printer has its own text, 167; the refusals share 148.
        EXPECT_EQ(run.dialogs, std::vector<std::string>{StringText(c.message)});
        run.CheckCleanedUp();
    }
}

TEST(MusicPrintTest, ASecondPageThatDoesNotRenderIsAFailure) {
    PrintRun run;
    run.Print(kSong8);
    ASSERT_TRUE(run.dialogs.empty());
    // The next printout's stretches are counted on from this one's.
    const int pageImages = int(run.PageImages(0).size());
    // Two equal pages were printed, so with 3 images a page this is 6. The next document's first
    // page then takes calls 7 to 9, and failAt becomes 6 + 3 + 1 = 10, the first stretch of its
    // second page.
    const int done = int(std::count_if(run.Printer().Calls().begin(), run.Printer().Calls().end(),
                                       [](const auto& call) { return call.call == PrinterCall::kStretchImage; }));
    run.Printer().Config().failCall = PrinterCall::kStretchImage;
    run.Printer().Config().failAt = done + pageImages + 1;
    run.Print(kSong8);
    EXPECT_EQ(run.dialogs, std::vector<std::string>{StringText(148)});
    run.CheckCleanedUp();
}

TEST(MusicPrintTest, WithoutTheFontOrAnySheetNothingIsOpened) {
    const auto noFont = [](u32, const std::string& name, std::vector<u8> data) -> std::optional<std::vector<u8>> {
        return name == "FontNames.str" ? WithEmptyString(data, 57) : data;
    };
    struct Case {
        const char* name;
        EditedSet::Edit edit;
    };
    // Song 9's sheet and song 1's must both be missing, because song 1's sheet alone would be
    // printed in its place.
    const Case cases[] = {{"no font 57", noFont}, {"no sheet", Without({"MU_Song09.bmc", "MU_Song01.bmc"})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedSet set(c.edit);
        ASSERT_TRUE(set.Made());
        PrintRun run(set.Folder());
        // Counted before printing, so devices created while the run started up do not matter.
        const int devices = run.Printer().DevicesCreated();
        run.Print(kSong9);
        EXPECT_EQ(run.dialogs, std::vector<std::string>{StringText(148)});
        EXPECT_EQ(run.Printer().DevicesCreated(), devices);
        EXPECT_TRUE(run.Printer().Documents().empty());
        run.CheckCleanedUp();
    }
}

TEST(MusicPrintTest, TheFirstPrintedPageMatchesItsPicture) {
    PrintRun run;
    run.Print(kSong8);
    ASSERT_EQ(run.Printer().Documents().size(), 1u);
    const platform::PageRaster& page = run.Printer().Documents()[0].pages[0];
    // Every eighth pixel of the page.
    constexpr int kStep = 8;
    // 4800 by 6600 at a step of 8 gives a picture of 600 by 825.
    RgbPicture picture{u32(page.Width() / kStep), u32(page.Height() / kStep), {}};
    for (u32 y = 0; y < picture.height; ++y) {
        for (u32 x = 0; x < picture.width; ++x) {
            // A page pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the
            // picture wants them as three bytes in that order.
            const u32 p = page.Pixel(int(x) * kStep, int(y) * kStep);
            picture.rgb.insert(picture.rgb.end(), {u8(p >> 16), u8(p >> 8), u8(p)});
        }
    }
    const std::string path = std::string(VINTREL_MUSIC_GOLDEN) + "/SongPage.png";
    // False means that the stored picture was written anew instead of compared, so the path is
    // printed to make that visible.
    if (!MatchGoldenPicture(picture, path)) std::printf("rewrote %s\n", path.c_str());
}

}  // namespace
