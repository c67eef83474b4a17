// The certificate's printout on the headless printer: the page fitted and centred,
// the texts turned, the status box and the cursor, and every failure cleaned up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/RectTable.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Dialog.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/Sprite.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/shell/CertificateTable.h"
#include "tests/shell/CertificateTestSupport.h"
#include "tests/support/PrintedPage.h"

namespace {

using platform::PrinterCall;

// The entry of FontNames.str that the missing font case blanks.
constexpr u32 kMarginFont = 57;

std::string AppText(u32 index) { return AppString(index).CStr(); }

// The printer's page as the print tests set it, in device pixels.
constexpr platform::PrinterPageSize kPage{4800, 6600};

// Confirms the preview and answers the error's message dialog; the message it showed,
// or "none".
std::string PrintAnsweringTheMessage(CertificateRun& run) {
    // Two dialogs come one after the other, the preview and then the error's message, and each is
    // answered with Return from the modal hook. The text stays "none" if the second never comes or
    // has no caption as its item 4, and the caller's comparison then fails.
    std::string message = "none";
    run.app().onModal = [&] {
        run.app().onModal = [&] {
            Dialog* dialog = run.OpenDialog();
            auto* text = dialog ? dynamic_cast<Caption*>(dialog->GetItem(4)) : nullptr;
            if (text) message = text->Text().CStr();
            run.driver.TypeKey(platform::kVkReturn);
        };
        run.driver.TypeKey(platform::kVkReturn);
    };
    run.Send(kCertificateButtonPressed);
    // The hook refers to the local message, so it must not outlive this call.
    run.app().onModal = nullptr;
    return message;
}

// The common check after a print, finished or failed. Callers count the fonts once the screen is
// entered and before the print starts, so that a difference can only come from the print.
void ExpectNothingLeftBehind(CertificateRun& run, u32 fontsBefore) {
    EXPECT_EQ(run.driver.app()->fonts.Count(), fontsBefore);
    EXPECT_EQ(run.screen()->statusBackdrop, nullptr);
    EXPECT_EQ(run.screen()->statusItems, nullptr);
    ASSERT_NE(GetAppCursor(), nullptr);
    EXPECT_TRUE(GetAppCursor()->IsShown());
}

TEST(CertificatePrintTest, OnePageFitsTheWidthOrTheHeightAndIsCentred) {
    i16 m = 0;
    Rect layout;
    {
        // The layout is read while a run is alive, and this run ends with the block, before the
        // cases start their own.
        CertificateRun probe;
        layout = CertificatePage(kScreenPuzzle, &m);
    }
    const i32 w = layout.right - layout.left;
    const i32 h = layout.bottom - layout.top;
    ASSERT_GT(m, 0);
    ASSERT_GT(w, 0);
    struct Case {
        int width, height;
    };
    // The second paper is twice as wide as the page needs and the third twice as high, so each
    // axis is once the one that limits the scale.
    for (const Case& c : {Case{kPage.width, kPage.height}, Case{w * 8, h * 4}, Case{w * 4, h * 8}}) {
        SCOPED_TRACE(c.width);
        CertificateRun each;
        each.printer().Config().page = {c.width, c.height};
        each.Enter(kScreenPuzzle);
        each.PressCertificate(platform::kVkReturn);
        ASSERT_EQ(each.printer().Documents().size(), 1u);
        EXPECT_TRUE(each.printer().Documents()[0].ended);
        ASSERT_EQ(each.printer().Documents()[0].pages.size(), 1u);
        // For the paper of 8w by 4h this is min(8, 4) = 4. The paper is then 2w by h in page
        // units, which leaves w / 2 on the left and nothing above but the layout's own top.
        const float s = std::min(float(c.width) / float(w), float(c.height) / float(h));
        const i32 pw = i32(double(c.width) / s), ph = i32(double(c.height) / s);
        const i32 dx = (pw - w) / 2, dy = (ph - h) / 2 + layout.top;
        // One side fills the paper, the other is centred on it.
        const Rect printed = PrintedArea(each.printer());
        EXPECT_NEAR(printed.left, dx * s, 2.0);
        EXPECT_NEAR(printed.top, dy * s, 2.0);
        // Besides two pixels, one page unit is allowed, which is s device pixels, as the sizes are
        // cut to whole page units.
        EXPECT_NEAR(printed.right - printed.left, w * s, 2.0 + s);
        EXPECT_NEAR(printed.bottom - printed.top, h * s, 2.0 + s);
        EXPECT_TRUE(std::abs(printed.right - printed.left - c.width) <= s + 2 ||
                    std::abs(printed.bottom - printed.top - c.height) <= s + 2);
    }
}

// The page printed for a player, and where the page landed on it.
struct PrintedPage {
    // The empty raster is what a failed PrintFor hands back, so the test asks Valid() before it
    // compares pixels.
    platform::PageRaster page{0, 0};
    Rect printed;
};

PrintedPage PrintFor(const char* player, const std::function<void(CertificateRun&)>& check = {}) {
    CertificateRun run(true, player);
    run.printer().Config().page = kPage;
    CertificateScreen* screen = run.Enter(kScreenPuzzle);
    EXPECT_NE(screen, nullptr);
    if (!screen) return {};
    // Counted after the screen is entered, so fonts it loads on entering are not blamed on the
    // print.
    const u32 fontsBefore = run.driver.app()->fonts.Count();
    run.PressCertificate(platform::kVkReturn);
    EXPECT_EQ(run.printer().Documents().size(), 1u);
    if (run.printer().Documents().empty()) return {};
    ExpectNothingLeftBehind(run, fontsBefore);
    // Runs while the program is still alive; whatever a test needs from the screen has to be
    // copied out here.
    if (check) check(run);
    // The page is returned by value because the run and its printer end with this function.
    return {run.printer().Documents()[0].pages.at(0), PrintedArea(run.printer())};
}

Rect MovedRight(Rect r, i16 dx) {
    // Both edges move, so the width stays the same.
    r.left = i16(r.left + dx);
    r.right = i16(r.right + dx);
    return r;
}

TEST(CertificatePrintTest, ThePlayersNameLiesInItsRectangleAsStoredAndNothingIsLeftBehind) {
    Rect name, layout;
    i16 m = 0;
    const PrintedPage ana = PrintFor("Ana", [&](CertificateRun& run) {
        // A copy, as the rectangle table goes away with the run.
        name = *run.screen()->certificateRects->GetRect(3);
        layout = CertificatePage(kScreenPuzzle, &m);
        EXPECT_FALSE(run.screen()->certificateGlow->IsShown());
        EXPECT_TRUE(run.screen()->interfaceGlow->IsShown());
        EXPECT_TRUE(run.log.Asked("TN_Certificate.bmc"));
    });
    // The same letters with their case swapped: if the print changed the case of the name, both
    // pages would be alike and no pixel would differ.
    const PrintedPage other = PrintFor("aNa");
    ASSERT_TRUE(ana.page.Valid());
    ASSERT_EQ(ana.page.Width(), other.page.Width());
    ASSERT_EQ(ana.page.Height(), other.page.Height());
    // With equal printed areas the two pages can be compared pixel by pixel without any shift.
    EXPECT_EQ(ana.printed, other.printed);
    // Only the name differs between the two pages, and only inside rectangle 3 moved
    // right by the margin.
    const Rect device = OnDevice(MovedRight(name, m), layout, ana.printed);
    // Grows into the smallest box around all pixels that differ between the pages.
    PixelBounds changed;
    for (int y = 0; y < ana.page.Height(); ++y) {
        for (int x = 0; x < ana.page.Width(); ++x) {
            if (ana.page.Pixel(x, y) != other.page.Pixel(x, y)) changed.Mark(x, x, y);
        }
    }
    ASSERT_TRUE(changed.found);
    // One device pixel of slack on each side for rounding to the device.
    EXPECT_GE(changed.left, device.left - 1);
    EXPECT_GE(changed.top, device.top - 1);
    EXPECT_LE(changed.right, device.right + 1);
    EXPECT_LE(changed.bottom, device.bottom + 1);
    // The text runs down the page, turned a quarter.
    EXPECT_GT(changed.bottom - changed.top, changed.right - changed.left);
    // The fine print has ink in the strip left of the picture.
    const Rect strip{0, layout.top, m, layout.bottom};
    EXPECT_TRUE(HasInk(ana.page, OnDevice(strip, layout, ana.printed)));
}

// The headless printer's device, with a look at the program as each page ends.
class WatchedDevice : public platform::PrinterDevice {
  public:
    WatchedDevice(std::unique_ptr<platform::PrinterDevice> inner, std::function<void()> onEndPage)
        : inner_(std::move(inner)), onEndPage_(std::move(onEndPage)) {}
    std::string Name() const override { return inner_->Name(); }
    platform::PrinterPageSize PageSize() const override { return inner_->PageSize(); }
    bool CanStretchImages() const override { return inner_->CanStretchImages(); }
    bool StartDocument(const std::string& name) override { return inner_->StartDocument(name); }
    bool EndDocument() override { return inner_->EndDocument(); }
    bool StartPage() override { return inner_->StartPage(); }
    bool EndPage() override {
        // Called before the page is ended, while the print is still going on and the status box
        // should be up.
        onEndPage_();
        return inner_->EndPage();
    }
    bool MoveTo(int x, int y) override { return inner_->MoveTo(x, y); }
    bool LineTo(int x, int y) override { return inner_->LineTo(x, y); }
    bool StretchImage(int x, int y, int destWidth, int destHeight, const std::uint8_t* pixels, int width, int height,
                      int rowBytes) override {
        return inner_->StretchImage(x, y, destWidth, destHeight, pixels, width, height, rowBytes);
    }

  private:
    std::unique_ptr<platform::PrinterDevice> inner_;
    std::function<void()> onEndPage_;
};

TEST(CertificatePrintTest, WhileThePagePrintsTheStatusSaysSoAndTheCursorIsHidden) {
    // The options are handed over while the run is still being constructed, so the printer factory
    // reaches it through this pointer. It is set right after construction and must not be used
    // before that.
    CertificateRun* watched = nullptr;
    std::string status = "none";
    // Starts at the value the test rejects, as status does, so a hook that never runs fails the
    // test instead of passing it.
    bool cursorShown = true;
    const auto look = [&] {
        CertificateScreen* screen = watched->screen();
        auto* items = screen->statusItems ? dynamic_cast<DrawableSprite*>(screen->statusItems) : nullptr;
        // The status text sits in a sprite, whose content is an item list, whose item 4 is the
        // caption. If a link is missing, status stays "none".
        auto* list = items ? dynamic_cast<ItemList*>(items->GetContent()) : nullptr;
        auto* text = list ? dynamic_cast<Caption*>(list->GetItem(4)) : nullptr;
        if (text) status = text->Text().CStr();
        // No cursor at all counts as hidden too.
        cursorShown = GetAppCursor() && GetAppCursor()->IsShown();
    };
    CertificateRun run(true, "Ana", "", [&](ProgramDriverOptions& options) {
        options.makePrinter = [&]() -> std::unique_ptr<platform::PrinterDevice> {
            return std::make_unique<WatchedDevice>(watched->printer().CreateDevice(), look);
        };
    });
    watched = &run;
    run.printer().Config().page = kPage;
    ASSERT_NE(run.Enter(kScreenPuzzle), nullptr);
    run.PressCertificate(platform::kVkReturn);
    EXPECT_EQ(status, AppText(kCertificatePrinting));
    EXPECT_FALSE(cursorShown);
    EXPECT_EQ(run.printer().Documents().size(), 1u);
    // The status box seen during the page must be gone once the print has returned.
    EXPECT_EQ(run.screen()->statusItems, nullptr);
}

TEST(CertificatePrintTest, ARefusedCallOrNoPrinterShowsItsMessageAndCleansUp) {
    for (const PrinterFailure& c : kPrinterFailures) {
        SCOPED_TRACE(c.what);
        CertificateRun each;
        each.printer().Config().page = kPage;
        // Set before the print starts, so the failure is in place when the printer is first used.
        SetPrinterFailure(each.printer(), c);
        ASSERT_NE(each.Enter(kScreenPuzzle), nullptr);
        const u32 fonts = each.driver.app()->fonts.Count();
        // A printer that refuses a call gives text 148, and no printer at all gives 167.
        EXPECT_EQ(PrintAnsweringTheMessage(each), AppText(c.present ? 148 : 167));
        ExpectNothingLeftBehind(each, fonts);
        if (c.present) {
            // There may be no document at all, but more than one would mean that the print had
            // been started again after the failure.
            ASSERT_EQ(each.printer().Documents().size() <= 1, true);
            // Whatever was open is closed by the printer's deletion.
            for (const auto& d : each.printer().Documents())
                EXPECT_TRUE(d.ended || c.failCall == PrinterCall::kEndDocument);
        }
    }
}

}  // namespace

namespace {

// Blanks one string of a string list in place: an empty entry names nothing.
bool BlankString(std::vector<u8>& data, u32 index) {
    // The list begins with four bytes, followed by a four-byte offset for each string. Entry 57
    // has its offset at 4 + 4 * 57 = 232.
    const u32 at = 4 + 4 * index;
    if (data.size() < at + 4) return false;
    // The offset is stored lowest byte first and counts from the start of the data.
    const u32 offset = u32(data[at]) | u32(data[at + 1]) << 8 | u32(data[at + 2]) << 16 | u32(data[at + 3]) << 24;
    if (offset >= data.size()) return false;
    // A zero as the first byte ends the string at once. Nothing moves, so the other offsets still
    // hold.
    data[offset] = 0;
    return true;
}

TEST(CertificatePrintTest, MissingPiecesStopThePrintBeforeAPrinterOpens) {
    struct Case {
        const char* what;
        const char* file;
        // Called with each resource's type, name and bytes. The first two cases return false for
        // the piece to be left out; the last keeps everything and changes the bytes.
        EditedTestSet::Edit edit;
    };
    const Case cases[] = {
        {"rectangles", "Demo.dat",
         [](const std::string& type, const std::string&, std::vector<u8>&) { return type != "RECT"; }},
        {"picture", "Demo.dat",
         [](const std::string&, const std::string& name, std::vector<u8>&) { return name != "TN_Certificate.bmc"; }},
        {"font name", "DemoLang.dat",
         [](const std::string&, const std::string& name, std::vector<u8>& data) {
             if (name == "FontNames.str") {
                 // Checked here because a list too short to be blanked would leave the font in
                 // place, and the case would no longer test a missing one.
                 EXPECT_TRUE(BlankString(data, kMarginFont));
             }
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the run, which reads from its folder, so it is also destroyed after the
        // run.
        EditedTestSet set(c.file, c.edit);
        CertificateRun run(true, "Ana", set.folder);
        run.printer().Config().page = kPage;
        ASSERT_NE(run.Enter(kScreenPuzzle), nullptr);
        const u32 fonts = run.driver.app()->fonts.Count();
        EXPECT_EQ(PrintAnsweringTheMessage(run), AppText(148));
        // The message is the same 148 that a refused call gives, so only this count shows that the
        // print stopped before it opened a printer.
        EXPECT_EQ(run.printer().DevicesCreated(), 0);
        ExpectNothingLeftBehind(run, fonts);
    }
}

}  // namespace
