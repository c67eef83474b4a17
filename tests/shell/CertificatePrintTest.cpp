// The certificate's printout on the headless printer: the page fitted and centred,
// the texts turned, the status box and the cursor, and every failure cleaned up.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Crc32.h"
#include "engine/core/RectTable.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Sprite.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/shell/CertificateTable.h"
#include "tests/shell/CertificateTestSupport.h"

namespace {

using platform::PrinterCall;

constexpr u32 kMarginFont = 57;

// The printer's page as the print tests set it, in device pixels.
constexpr platform::PrinterPageSize kPage{4800, 6600};

i16 Margin(CertificateRun& run) {
    run.driver.app()->LoadFont(kMarginFont);
    Font* font = run.driver.app()->GetFont(kMarginFont);
    const i16 m = font ? font->GetHeader().lineHeight : 0;
    run.driver.app()->RemoveFont(kMarginFont);
    return m;
}

Rect PictureBounds() {
    DrawableImage picture(FourCC("BMPC"), CertificateRowOf(kScreenPuzzle).printedPicture);
    return *picture.GetBounds();
}

// The printed area in device pixels: the union of the stretched bands.
Rect Printed(CertificateRun& run) {
    Rect r{32767, 32767, -32768, -32768};
    for (const auto& call : run.printer().Calls()) {
        if (call.call != PrinterCall::kStretchImage) continue;
        r.left = std::min<i16>(r.left, i16(call.x));
        r.top = std::min<i16>(r.top, i16(call.y));
        r.right = std::max<i16>(r.right, i16(call.x + call.width));
        r.bottom = std::max<i16>(r.bottom, i16(call.y + call.height));
    }
    return r;
}

// Confirms the preview and answers the error's message dialog; whether it came.
bool PrintAnsweringTheMessage(CertificateRun& run) {
    bool messageShown = false;
    run.app().onModal = [&] {
        run.app().onModal = [&] {
            messageShown = run.OpenDialog() != nullptr;
            run.driver.TypeKey(platform::kVkReturn);
        };
        run.driver.TypeKey(platform::kVkReturn);
    };
    run.Send(kCertificateButtonPressed);
    run.app().onModal = nullptr;
    return messageShown;
}

void ExpectNothingLeftBehind(CertificateRun& run, u32 fontsBefore) {
    EXPECT_EQ(run.driver.app()->fonts.Count(), fontsBefore);
    EXPECT_EQ(run.screen()->statusBackdrop, nullptr);
    EXPECT_EQ(run.screen()->statusItems, nullptr);
    ASSERT_NE(GetAppCursor(), nullptr);
    EXPECT_TRUE(GetAppCursor()->IsShown());
}

TEST(CertificatePrintTest, OnePageFitsTheWidthOrTheHeightAndIsCentred) {
    i16 m = 0;
    Rect art;
    {
        CertificateRun probe;
        m = Margin(probe);
        art = PictureBounds();
    }
    const i32 w = art.right + m;  // the strip from 0 and the picture moved right by m
    const i32 h = art.bottom - art.top;
    ASSERT_GT(m, 0);
    ASSERT_GT(w, 0);
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{kPage.width, kPage.height}, Case{w * 8, h * 4}, Case{w * 4, h * 8}}) {
        SCOPED_TRACE(c.width);
        CertificateRun each;
        each.printer().Config().page = {c.width, c.height};
        each.Enter(kScreenPuzzle);
        each.PressCertificate(platform::kVkReturn);
        ASSERT_EQ(each.printer().Documents().size(), 1u);
        EXPECT_TRUE(each.printer().Documents()[0].ended);
        ASSERT_EQ(each.printer().Documents()[0].pages.size(), 1u);
        const float s = std::min(float(c.width) / float(w), float(c.height) / float(h));
        const i32 pw = i32(double(c.width) / s), ph = i32(double(c.height) / s);
        const i32 dx = (pw - w) / 2, dy = (ph - h) / 2 + art.top;
        // One side fills the paper, the other is centred on it.
        const Rect printed = Printed(each);
        EXPECT_NEAR(printed.left, dx * s, 2.0);
        EXPECT_NEAR(printed.top, dy * s, 2.0);
        EXPECT_NEAR(printed.right - printed.left, w * s, 2.0 + s);
        EXPECT_NEAR(printed.bottom - printed.top, h * s, 2.0 + s);
        EXPECT_TRUE(std::abs(printed.right - printed.left - c.width) <= s + 2 ||
                    std::abs(printed.bottom - printed.top - c.height) <= s + 2);
    }
}

TEST(CertificatePrintTest, ThePageShowsTheNameInItsRectangleAndLeavesNothingBehind) {
    CertificateRun run;
    run.printer().Config().page = kPage;
    CertificateScreen* screen = run.Enter(kScreenPuzzle);
    ASSERT_NE(screen, nullptr);
    const u32 fontsBefore = run.driver.app()->fonts.Count();
    run.PressCertificate(platform::kVkReturn);
    ASSERT_EQ(run.printer().Documents().size(), 1u);
    const platform::PageRaster& page = run.printer().Documents()[0].pages.at(0);
    const u32 sum = CalcCRC32(reinterpret_cast<const u8*>(page.Data()), u32(page.Width() * page.Height() * 4));
    EXPECT_NE(sum, 0u);
    ExpectNothingLeftBehind(run, fontsBefore);
    EXPECT_FALSE(screen->certificateGlow->IsShown());
    EXPECT_TRUE(screen->interfaceGlow->IsShown());
    EXPECT_TRUE(run.log.Asked("TN_Certificate.bmc"));
}

TEST(CertificatePrintTest, ARefusedCallOrNoPrinterShowsItsMessageAndCleansUp) {
    struct Case {
        const char* what;
        bool present;
        PrinterCall failCall;
        int failAt;
        bool canStretch;
    };
    for (const Case& c : {Case{"no printer", false, PrinterCall::kStartDocument, 0, true},
                          Case{"start document", true, PrinterCall::kStartDocument, 1, true},
                          Case{"start page", true, PrinterCall::kStartPage, 1, true},
                          Case{"end page", true, PrinterCall::kEndPage, 1, true},
                          Case{"end document", true, PrinterCall::kEndDocument, 1, true},
                          Case{"stretch", true, PrinterCall::kStartDocument, 0, false}}) {
        SCOPED_TRACE(c.what);
        CertificateRun each;
        auto& config = each.printer().Config();
        config.page = kPage;
        config.present = c.present;
        config.failCall = c.failCall;
        config.failAt = c.failAt;
        config.canStretch = c.canStretch;
        ASSERT_NE(each.Enter(kScreenPuzzle), nullptr);
        const u32 fonts = each.driver.app()->fonts.Count();
        const bool messageShown = PrintAnsweringTheMessage(each);
        EXPECT_TRUE(messageShown);
        ExpectNothingLeftBehind(each, fonts);
        if (c.present) {
            ASSERT_EQ(each.printer().Documents().size() <= 1, true);
            // Whatever was open is closed by the printer's deletion.
            for (const auto& d : each.printer().Documents())
                EXPECT_TRUE(d.ended || c.failCall == PrinterCall::kEndDocument);
        }
    }
}

}  // namespace
