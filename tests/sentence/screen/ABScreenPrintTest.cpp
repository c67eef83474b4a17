// Printing a finished story from the story view: one page fitted to the paper in
// colour or in black and white, the status panel while it prints, and every failure
// reported and cleaned up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Crc32.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "platform/Codes.h"
#include "platform/headless/HeadlessPrinter.h"
#include "tests/data/EditedTestSet.h"
#include "tests/sentence/screen/SentenceScreenRun.h"
#include "tests/support/PrintedPage.h"

namespace {

using platform::PrinterCall;

constexpr platform::PrinterPageSize kPage{4800, 6600};
constexpr Rect kPageArt{0, 0, 1224, 1584};
constexpr Rect kPrintedPicture{72, 122, 1152, 1164};
constexpr u16 kModalLayer = 31999;

std::string AppText(u32 index) { return AppString(index).CStr(); }

// The line height of font 57, loaded for the question only.
i16 FooterLineHeight(App* app) {
    app->LoadFont(57);
    const i16 h = app->GetFont(57) ? app->GetFont(57)->GetHeader().lineHeight : 0;
    app->RemoveFont(57);
    return h;
}

// Within what 16-bit channels of five and six bits keep of a grey.
bool Grey(std::uint32_t pixel) {
    const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) <= 8;
}

// A returning player in the story view of the finished story 0, its lines said.
struct StoryRun {
    explicit StoryRun(const std::function<void(ProgramDriverOptions&)>& adjust = {}) : run(30, true, 30, adjust) {
        Start();
    }
    // On an edited copy of the test set.
    explicit StoryRun(const std::string& dataFolder)
        : run(30, true, 30, [dataFolder](ProgramDriverOptions& options) { options.dataFolder = dataFolder; }) {
        Start();
    }
    void Start() {
        run.Open(PlayerRecords().FirstTime(false).BeenHere(true).Progress(ProgressWithDone({0})).Level(0));
        run.driver.app()->playerFile->Put(FourCC("ABBS"), nullptr, 0);
        run.Settle();
        run.driver.system().Printer().Config().page = kPage;
        run.ChooseSlot(0);
        run.Settle();
        screen = run.Screen();
        picture = *screen->pictureSprite->GetBounds();
        colourBounds = *screen->previews[0]->GetBounds();
        blackWhiteBounds = *screen->previews[1]->GetBounds();
    }
    // Opens the chooser and presses one of its buttons; the message dialog a failure
    // shows is answered, and its text is the result ("none" without one).
    std::string Print(bool colour) {
        run.ClickOn(screen->printSprite);
        EXPECT_TRUE(screen->chooserBackground->IsShown());
        std::string message = "none";
        run.ModalApp().onModalPass = [&] {
            if (message == "none") message = DialogText();
            run.driver.TypeKey(platform::kVkReturn);
        };
        run.ClickOn(colour ? screen->colourSprite : screen->blackWhiteSprite);
        run.ModalApp().onModalPass = nullptr;
        return message;
    }
    std::string DialogText() const {
        Stage* stage = run.driver.CurrentScreen()->stage;
        for (auto* n = stage->members.First(); n != stage->members.Head(); n = n->next) {
            auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
            auto* dialog =
                sprite && sprite->layer == kModalLayer ? dynamic_cast<Dialog*>(sprite->GetContent()) : nullptr;
            auto* text = dialog ? dynamic_cast<Caption*>(dialog->GetItem(4)) : nullptr;
            if (text) return text->Text().CStr();
        }
        return "no dialog";
    }
    // What a print leaves as it found it, whatever its outcome.
    void ExpectCleanedUp() const {
        App* app = run.driver.app();
        for (u32 font : {30u, 31u, 57u}) EXPECT_EQ(app->GetFont(font), nullptr) << "font " << font;
        EXPECT_EQ(DisplayPaletteManager()->GetPalette(11), nullptr);
        EXPECT_EQ(screen->statusBackdrop, nullptr);
        EXPECT_EQ(screen->statusItems, nullptr);
        ASSERT_NE(GetAppCursor(), nullptr);
        EXPECT_TRUE(GetAppCursor()->IsShown());
        // Printing ended the chooser's lines.
        EXPECT_EQ(screen->voiceState, kVoiceNone);
        EXPECT_FALSE(screen->glow->IsShown());
        EXPECT_EQ(*screen->pictureSprite->GetBounds(), picture);
        EXPECT_EQ(*screen->previews[0]->GetBounds(), colourBounds);
        EXPECT_EQ(*screen->previews[1]->GetBounds(), blackWhiteBounds);
        EXPECT_EQ(screen->view, kViewStory);
        EXPECT_FALSE(screen->chooserBackground->IsShown());
        EXPECT_EQ(screen->colourPreviewSprite, nullptr);
        EXPECT_EQ(screen->blackWhitePreviewSprite, nullptr);
    }
    platform::HeadlessPrinter& Printer() { return run.driver.system().Printer(); }

    SentenceRun run;
    ABScreen* screen = nullptr;
    Rect picture{};
    Rect colourBounds{};
    Rect blackWhiteBounds{};
};

void CheckGoldenSum(const platform::PageRaster& page, const std::string& name) {
    const u32 sum = CalcCRC32(reinterpret_cast<const u8*>(page.Data()), u32(page.Width() * page.Height() * 4));
    const std::string path = std::string(VINTREL_SENTENCE_GOLDEN) + "/" + name + ".crc";
    char text[16];
    std::snprintf(text, sizeof text, "%08x\n", sum);
    if (std::getenv("VINTREL_UPDATE_GOLDEN")) {
        std::ofstream(path) << text;
        std::printf("rewrote %s\n", path.c_str());
        return;
    }
    std::ifstream in(path);
    std::string golden;
    std::getline(in, golden);
    EXPECT_EQ(golden + "\n", text) << path;
}

TEST(ABScreenPrint, EachChoicePrintsOnePageFittedToThePaperInItsOwnColours) {
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "black and white");
        StoryRun s;
        const i16 footer = FooterLineHeight(s.run.driver.app());
        ASSERT_GT(footer, 0);
        EXPECT_EQ(s.Print(colour), "none");
        const auto& docs = s.Printer().Documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_TRUE(docs[0].ended);
        ASSERT_EQ(docs[0].pages.size(), 1u);
        const platform::PageRaster& page = docs[0].pages[0];
        // One scale across and down: the smaller of the paper's over the area's, the
        // area being the page art and a line of font 57 under it.
        const Rect area{0, 0, kPageArt.right, i16(kPageArt.bottom + footer)};
        const float scale = std::min(float(kPage.width) / float(area.right), float(kPage.height) / float(area.bottom));
        const Rect printed = PrintedArea(s.Printer());
        EXPECT_NEAR(printed.left, 0, 1);
        EXPECT_NEAR(printed.top, 0, 1);
        EXPECT_NEAR(printed.right, area.right * scale, 2 + scale);
        EXPECT_NEAR(printed.bottom, area.bottom * scale, 2 + scale);
        // The picture shows in its place through the page art; the art's own frame,
        // and the picture, are grey only in black and white.
        const Rect inPicture = OnDevice(kPrintedPicture, area, printed);
        EXPECT_TRUE(HasInk(page, inPicture));
        bool pictureGrey = true;
        for (int y = inPicture.top + 4; y < inPicture.bottom; y += 97)
            for (int x = inPicture.left + 4; x < inPicture.right; x += 89) pictureGrey &= Grey(page.Pixel(x, y));
        EXPECT_EQ(pictureGrey, !colour);
        const Rect frame = OnDevice(Rect{4, 4, 12, 12}, area, printed);
        EXPECT_EQ(Grey(page.Pixel(frame.left + 1, frame.top + 1)), !colour);
        CheckGoldenSum(page, colour ? "StoryPageColour" : "StoryPageBlackWhite");
        s.ExpectCleanedUp();
    }
}

TEST(ABScreenPrint, WhileThePagePrintsTheStatusSaysSoAndTheCursorIsHidden) {
    StoryRun* watched = nullptr;
    std::string status = "none";
    bool cursorShown = true;
    StoryRun s([&](ProgramDriverOptions& options) {
        options.makePrinter = [&]() -> std::unique_ptr<platform::PrinterDevice> {
            ABScreen* screen = watched->screen;
            auto* items = screen->statusItems ? dynamic_cast<DrawableSprite*>(screen->statusItems) : nullptr;
            auto* list = items ? dynamic_cast<ItemList*>(items->GetContent()) : nullptr;
            auto* text = list ? dynamic_cast<Caption*>(list->GetItem(4)) : nullptr;
            if (text) status = text->Text().CStr();
            cursorShown = GetAppCursor() && GetAppCursor()->IsShown();
            return watched->Printer().CreateDevice();
        };
    });
    watched = &s;
    EXPECT_EQ(s.Print(true), "none");
    EXPECT_EQ(status, AppText(147));
    EXPECT_FALSE(cursorShown);
    EXPECT_EQ(s.Printer().Documents().size(), 1u);
    s.ExpectCleanedUp();
}

TEST(ABScreenPrint, NoPrinterOrARefusedCallShowsItsMessageAndCleansUp) {
    for (const PrinterFailure& c : kPrinterFailures) {
        SCOPED_TRACE(c.what);
        StoryRun s;
        SetPrinterFailure(s.Printer(), c);
        EXPECT_EQ(s.Print(true), AppText(c.present ? 148 : 167));
        s.ExpectCleanedUp();
        if (!c.present) {
            EXPECT_TRUE(s.Printer().Calls().empty()) << "nothing reaches a printer";
            continue;
        }
        // Whatever was open is closed when the printer goes.
        EXPECT_LE(s.Printer().Documents().size(), 1u);
        for (const auto& d : s.Printer().Documents()) EXPECT_TRUE(d.ended || c.failCall == PrinterCall::kEndDocument);
    }
}

TEST(ABScreenPrint, APageArtWithoutASizeFailsBeforeAPrinterIsMade) {
    // An empty bitmap in place of the colour page art.
    EditedTestSet set("Demo.dat", [](const std::string& type, const std::string& name, std::vector<u8>& data) {
        if (type == "BMPC" && name == "AB_Printout.bmc") data.clear();
        return true;
    });
    StoryRun s(set.folder);
    EXPECT_EQ(s.Print(true), AppText(148));
    EXPECT_EQ(s.Printer().DevicesCreated(), 0);
    s.ExpectCleanedUp();
    // The one miss is the emptied page art's.
    EXPECT_EQ(s.run.log.misses, std::vector<std::string>{"BMPC AB_Printout.bmc"});
    s.run.log.misses.clear();
}

}  // namespace
