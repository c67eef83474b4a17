// The tour's certificate printed on the desktop printer: one PDF page of the device's
// size whose render, reduced to an eighth, shows what the headless printer's page of
// that size shows. Renderers differ, so the two are compared by their mean difference.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/App.h"
#include "game/shell/CertificateScreen.h"
#include "platform/sdl/PdfPrinter.h"
#include "tests/data/DataSetFixture.h"
#include "tests/support/ProgramDriver.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReduction = 8;

// Documents saved in a folder of the test's on Letter paper, never sent to a queue;
// the folder and the settings go with the object.
struct PrintFolder {
    PrintFolder() {
        std::string pattern = (fs::temp_directory_path() / "vintrel-tour-pdf-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        setenv("VINTREL_PRINT_DIR", folder.c_str(), 1);
        setenv("VINTREL_PRINT_SUBMIT", "0", 1);
        setenv("LC_ALL", "C", 1);
    }
    ~PrintFolder() {
        unsetenv("VINTREL_PRINT_DIR");
        unsetenv("VINTREL_PRINT_SUBMIT");
        unsetenv("LC_ALL");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    PrintFolder(const PrintFolder&) = delete;
    PrintFolder& operator=(const PrintFolder&) = delete;
    fs::path folder;
};

// Prints the shape puzzle's certificate for "Ana" on the options' printer; the
// headless printer's page when it is the one.
std::vector<platform::PageRaster> PrintCertificate(ProgramDriverOptions options) {
    options.dataFolder = TestSetFolder();
    ProgramDriver driver(options);
    driver.system().Printer().Config().page = platform::kPageLetter;
    EXPECT_EQ(driver.StartAndSettle(), 0);
    driver.MakePlayerCurrent("Ana");
    auto* screen = new CertificateScreen(kScreenPuzzle);
    driver.app()->ReplaceScreen(screen, 1);
    driver.Step(2);
    // The preview's first pass takes the Return waiting for it.
    driver.TypeKey(platform::kVkReturn);
    Event press;
    press.target = screen;
    press.type = kCertificateButtonPressed;
    screen->HandleEvent(&press);
    std::vector<platform::PageRaster> pages;
    for (const auto& document : driver.system().Printer().Documents()) {
        for (const auto& page : document.pages) pages.push_back(page);
    }
    return pages;
}

std::vector<unsigned char> ReadPpm(const std::string& path, int* width, int* height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> *width >> *height >> maxValue;
    in.get();
    std::vector<unsigned char> data(std::size_t(*width) * std::size_t(*height) * 3);
    in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()));
    if (magic != "P6" || maxValue != 255 || !in) data.clear();
    return data;
}

// The mean difference per channel between the render and the page reduced to it.
double MeanDifference(const platform::PageRaster& page, const std::vector<unsigned char>& render, int width,
                      int height) {
    double total = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum[3] = {0, 0, 0};
            int count = 0;
            for (int v = y * kReduction; v < std::min((y + 1) * kReduction, page.Height()); ++v) {
                for (int u = x * kReduction; u < std::min((x + 1) * kReduction, page.Width()); ++u) {
                    const std::uint32_t p = page.Pixel(u, v);
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                    ++count;
                }
            }
            for (int c = 0; c < 3; ++c) {
                const double reduced = count ? sum[c] / count : 255.0;
                total += std::abs(reduced - render[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + c]);
            }
        }
    }
    return total / (double(width) * height * 3);
}

TEST(CertificatePdfTest, TheDesktopPrinterMakesOnePdfPageThatShowsTheHeadlessPage) {
    if (platform::RunProgram({"pdftoppm", "-v"}, nullptr) == -1) GTEST_SKIP() << "pdftoppm is not installed";
    const PrintFolder print;
    const fs::path& folder = print.folder;

    const std::vector<platform::PageRaster> headless = PrintCertificate({});
    ProgramDriverOptions desktop;
    desktop.makePrinter = [] { return platform::CreatePdfPrinter(); };
    EXPECT_TRUE(PrintCertificate(desktop).empty());

    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    }
    ASSERT_EQ(headless.size(), 1u);
    ASSERT_EQ(files.size(), 1u);
    std::string info;
    ASSERT_EQ(platform::RunProgram({"pdfinfo", files[0].string()}, &info), 0);
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;

    const int width = platform::kPageLetter.width / kReduction, height = platform::kPageLetter.height / kReduction;
    const std::string out = (folder / "page").string();
    ASSERT_EQ(platform::RunProgram({"pdftoppm", "-scale-to-x", std::to_string(width), "-scale-to-y",
                                    std::to_string(height), "-singlefile", files[0].string(), out},
                                   nullptr),
              0);
    int w = 0, h = 0;
    const std::vector<unsigned char> render = ReadPpm(out + ".ppm", &w, &h);
    ASSERT_FALSE(render.empty());
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    const double difference = MeanDifference(headless[0], render, width, height);
    // A blank page would be much further off: the comparison sees the certificate.
    const double blank = MeanDifference(headless[0], std::vector<unsigned char>(render.size(), 255), width, height);
    EXPECT_LT(difference, 8.0);
    EXPECT_GT(blank, 4 * difference);
}

}  // namespace
