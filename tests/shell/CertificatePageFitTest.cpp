// The certificate's page on the paper: the smaller of the two scales, the printable
// area it leaves, and the page centred along the axis it does not fill.
#include <gtest/gtest.h>

#include "game/shell/CertificatePageFit.h"

namespace {

TEST(CertificatePageFitTest, TheSmallerScaleFillsOneAxisAndCentresTheOther) {
    struct Case {
        const char* what;
        Rect page;
        Point device;
        float scale;
        Point printable, offset;
    };
    const Case cases[] = {
        // sx 8.0, sy 16.5: 212.5 down, truncated.
        {"600 x 400", {0, 0, 600, 400}, {4800, 6600}, 8.0f, {600, 825}, {0, 212}},
        {"wider than the paper", {0, 0, 800, 300}, {4800, 6600}, 6.0f, {800, 1100}, {0, 400}},
        {"taller than the paper", {0, 0, 300, 1100}, {4800, 6600}, 6.0f, {800, 1100}, {250, 0}},
        {"exactly the paper", {0, 0, 400, 550}, {4800, 6600}, 12.0f, {400, 550}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CertificatePageFit fit = FitCertificatePage(c.page, c.device);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.printable, c.printable);
        EXPECT_EQ(fit.offset, c.offset);
    }
}

}  // namespace
