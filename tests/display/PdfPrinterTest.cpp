// The desktop printer: pages as PDF files in a test folder (never a user's folder, never
// a real print queue), read back through poppler's command-line tools when present.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/Blitter16.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/Printer.h"
#include "engine/drawables/DrawableImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/PdfPrinter.h"
#include "tests/display/DisplayTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Sets (or, with null, removes) an environment variable for the scope.
class ScopedEnv {
  public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. An empty optional means the variable was not set, which differs from being set to
    // an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Scopes for the same variable must end in reverse order, as locals and members do, or an
    // outer value would be restored too early.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

  private:
    std::string name_;
    std::optional<std::string> old_;
};

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp fills in the X characters in place, so it gets the string's own writable buffer.
        std::string pattern = (fs::temp_directory_path() / "vintrel-pdf-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The overload with an error code does not throw for file system errors, which matters in
        // a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }
    std::vector<fs::path> Files(const std::string& extension = ".pdf") const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(path_)) {
            if (e.path().extension() == extension) out.push_back(e.path());
        }
        // Directory iteration has no fixed order, so the list is sorted to make indexes
        // repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }
    void WriteScript(const std::string& name, const std::string& body) const {
        const fs::path p = path_ / name;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
    }

  private:
    fs::path path_;
};

// RunProgram gives -1 when a program cannot be started. Any other exit status means that the tool
// is there.
bool HavePoppler() { return platform::RunProgram({"pdftoppm", "-v"}, nullptr) != -1; }

struct Rgb {
    int r, g, b;
};

struct Ppm {
    int width = 0, height = 0;
    std::vector<unsigned char> data;
    Rgb At(int x, int y) const {
        // Rows are stored top to bottom with three bytes per pixel. In an image 255 wide, (64,
        // 117) starts at (117 * 255 + 64) * 3 = 89697. There is no bounds check, so callers check
        // the size first.
        const size_t i = (size_t(y) * width + x) * 3;
        return {data[i], data[i + 1], data[i + 2]};
    }
};

// Gives nothing for a missing file, another format or too little pixel data, so a bad conversion
// fails the test instead of yielding stray colours.
std::optional<Ppm> ReadPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Ppm ppm;
    in >> magic >> ppm.width >> ppm.height >> maxValue;
    // Only the binary form with one byte per sample fits the indexing in Ppm::At.
    if (magic != "P6" || maxValue != 255) return std::nullopt;
    // Exactly one whitespace byte separates the header from the pixels and the stream has not
    // consumed it; left there, it would shift every sample by one byte.
    in.get();
    ppm.data.resize(size_t(ppm.width) * ppm.height * 3);
    in.read(reinterpret_cast<char*>(ppm.data.data()), std::streamsize(ppm.data.size()));
    if (!in) return std::nullopt;
    return ppm;
}

// A headless system whose default printer is the desktop one.
class PdfSystem : public platform::HeadlessPlatform {
  public:
    std::unique_ptr<platform::PrinterDevice> CreatePrinter() override { return platform::CreatePdfPrinter(); }
};

class PdfPrinterTest : public DisplayTest {
  protected:
    PdfPrinterTest() {
        // Must be in place before a test creates a Printer, which gets its device from the current
        // platform.
        platform::SetCurrent(&system_);
        // A bitmap looks up its blitter when it is constructed, so this registration has to come
        // before the first 16-bit image.
        RegisterBlitter(kBlitter16, new Blitter16, 1);
    }
    ~PdfPrinterTest() override {
        ClearBlitters();
        // Cleared here because system_ is destroyed right after this body and the global pointer
        // would outlive it.
        platform::SetCurrent(nullptr);
    }

    // Prints the picture fitted and centred on the page, as the program's printouts
    // do: top-left red, top-right green, bottom-left blue, bottom-right yellow.
    i16 PrintQuadrants() {
        auto image = std::make_unique<OffscreenBitmap>(640, 480, 16, 0);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The values are 5-5-5 pixels: 0x7C00 is red, 0x03E0 green, 0x001F blue, and
                // 0x7FE0 red plus green, which makes yellow.
                const u16 colour = y < 240 ? (x < 320 ? 0x7C00 : 0x03E0) : (x < 320 ? 0x001F : 0x7FE0);
                SetStoredPixel(*image, x, y, colour);
            }
        }
        // The bitmap is released to the drawable here, so this function no longer frees it.
        DrawableImage picture(image.release(), 1);
        // The list has no length argument; the null marks its end.
        Drawable* list[] = {&picture, nullptr};
        std::unique_ptr<Printer> printer(NewPrinter());
        if (!printer->IsValid()) return kErrPrintNoPrinter;
        // Any non-zero code ends the print at once. The unique_ptr then deletes the printer with
        // whatever is still open.
        if (const i16 code = printer->StartDocument(nullptr)) return code;
        if (const i16 code = printer->StartPage()) return code;
        const platform::PrinterPageSize page = printer->dc->PageSize();
        // The smaller ratio lets the whole picture fit. On a page of 2550 x 3300 device pixels
        // these are 3.98 and 6.88, so the width decides. The scale must be set before GetPageRect,
        // whose result is used below in picture units.
        printer->scaleX = printer->scaleY = std::min(page.width / 640.0f, page.height / 480.0f);
        Rect area;
        printer->GetPageRect(&area);
        // The same page is 828 units high at that scale, so top is (828 - 480) / 2 = 174, which is
        // device row 693.
        const i16 left = i16((area.right - 640) / 2), top = i16((area.bottom - 480) / 2);
        const Rect source{0, 0, 640, 480}, dest{left, top, i16(left + 640), i16(top + 480)};
        if (const i16 code = printer->RenderPrintBitmap(list, &source, &dest, 150)) return code;
        if (const i16 code = printer->EndPage()) return code;
        return printer->EndDocument();
    }

    // Must stay ahead of dir_, which reads the folder's path while it is being constructed.
    TempFolder folder_;
    ScopedEnv dir_{"VINTREL_PRINT_DIR", folder_.Path().c_str()};
    // Keeps the tests away from the machine's own print queues, whatever its default printer is.
    ScopedEnv submit_{"VINTREL_PRINT_SUBMIT", "0"};
    ScopedEnv locale_{"LC_ALL", "C"};  // Letter paper
    PdfSystem system_;
};

TEST_F(PdfPrinterTest, PictureBecomesAOnePagePdfThatShowsIt) {
    if (!HavePoppler()) GTEST_SKIP() << "pdftoppm is not installed";
    {
        Printer probe;
        EXPECT_EQ(probe.printerName, platform::kSaveAsPdfName);
    }
    ASSERT_EQ(PrintQuadrants(), 0);
    const std::vector<fs::path> files = folder_.Files();
    ASSERT_EQ(files.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(files[0].filename().string().rfind("Vintrel ", 0), 0u);

    std::string info;
    ASSERT_EQ(platform::RunProgram({"pdfinfo", files[0].string()}, &info), 0);
    // Clamping to the size keeps substr from throwing when the label is missing. Nothing is parsed
    // then, and the page count stays 0 and fails below with the full text.
    std::istringstream fields(info.substr(std::min(info.find("Pages:"), info.size())));
    std::string label;
    int pages = 0;
    fields >> label >> pages;
    EXPECT_EQ(pages, 1) << info;
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;  // Letter

    const std::string out = (folder_.Path() / "page").string();
    // At 30 dots per inch the 612 x 792 point page becomes 255 x 330 pixels. The single-file
    // option leaves the page number out of the name, so the output is page.ppm.
    ASSERT_EQ(platform::RunProgram({"pdftoppm", "-r", "30", "-singlefile", files[0].string(), out}, nullptr), 0);
    const std::optional<Ppm> page = ReadPpm(out + ".ppm");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->width, 255);
    ASSERT_EQ(page->height, 330);
    // The picture fills the width and sits in the middle of the height: 2550 x 1912
    // device pixels from row 693, a tenth of that at 30 dots per inch.
    struct Probe {
        int x, y;
        Rgb want;
    } probes[] = {
        {64, 117, {255, 0, 0}},    {191, 117, {0, 255, 0}},    {64, 212, {0, 0, 255}},
        {191, 212, {255, 255, 0}}, {128, 30, {255, 255, 255}}, {128, 300, {255, 255, 255}},
    };
    for (const Probe& p : probes) {
        const Rgb got = page->At(p.x, p.y);
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << ": " << got.r << " " << got.g << " " << got.b);
        EXPECT_NEAR(got.r, p.want.r, 40);
        EXPECT_NEAR(got.g, p.want.g, 40);
        EXPECT_NEAR(got.b, p.want.b, 40);
    }
    // The picture's top and bottom edges lie where the placement puts them.
    EXPECT_NEAR(page->At(64, 67).g, 255, 40);
    // Green separates white paper from the red quadrant, so the top edge at row 69.3 must lie
    // between rows 67 and 71. The bottom edge is near 260.5: row 258 is still blue, and row 263
    // has full red as well, which blue ink lacks.
    EXPECT_NEAR(page->At(64, 71).g, 0, 40);
    EXPECT_NEAR(page->At(64, 258).b, 255, 40);
    EXPECT_NEAR(page->At(64, 263).r, 255, 40);
    EXPECT_NEAR(page->At(64, 263).b, 255, 40);
}

TEST_F(PdfPrinterTest, DocumentsNeverOverwriteEachOther) {
    ASSERT_EQ(PrintQuadrants(), 0);
    // File names are precise only to the second, so prints in quick succession can ask for the
    // same name and need a number to stay apart.
    ASSERT_EQ(PrintQuadrants(), 0);
    ASSERT_EQ(PrintQuadrants(), 0);
    EXPECT_EQ(folder_.Files().size(), 3u);
}

TEST_F(PdfPrinterTest, SpoiledDocumentIsThrownAway) {
    {
        Printer printer;
        ASSERT_EQ(printer.StartDocument(nullptr), 0);
        Canvas picture(4, 4, 16);
        const Rect dest{0, 0, 4, 4};
        // The failed call spoils the whole document: the page after it starts and ends normally,
        // yet EndDocument reports the error and leaves the document open.
        EXPECT_EQ(printer.PrintImage(picture.Port(), &dest), kErrPrintDevice);  // no page to print on
        ASSERT_EQ(printer.StartPage(), 0);
        ASSERT_EQ(printer.EndPage(), 0);
        EXPECT_EQ(printer.EndDocument(), kErrPrintDevice);
        EXPECT_EQ(printer.documentOpen, 1);
    }  // and closing it again on delete writes nothing either
    {
        Printer printer;
        ASSERT_EQ(printer.StartDocument(nullptr), 0);
        // Ending a page that was never started has its own error code, while starting a second
        // page inside the first reports a device error. The document is left open on purpose, so
        // the destructor has to deal with it.
        ASSERT_EQ(printer.EndPage(), kErrPrintNoPage);
        ASSERT_EQ(printer.StartPage(), 0);
        EXPECT_EQ(printer.StartPage(), kErrPrintDevice);  // a page inside a page
    }
    EXPECT_TRUE(folder_.Files().empty());

    // A document left open with good pages is written when the printer goes.
    {
        Printer printer;
        ASSERT_EQ(printer.StartDocument(nullptr), 0);
        ASSERT_EQ(printer.StartPage(), 0);
        ASSERT_EQ(printer.MoveTo(10, 10), 0);
        // Neither the page nor the document is ended here. Unlike the spoiled ones above, this
        // document had no failed call, so the destructor finishes it and one file appears.
        ASSERT_EQ(printer.LineTo(100, 10), 0);
    }
    EXPECT_EQ(folder_.Files().size(), 1u);
}

TEST_F(PdfPrinterTest, DefaultQueueGetsTheDocumentThroughLp) {
    // Stand-ins for the print system's tools record what they were asked.
    TempFolder tools;
    const std::string log = (tools.Path() / "lp.log").string();
    tools.WriteScript("lpstat", "echo 'system default destination: office_laser'\n");
    // Logs one argument per line, then the first five bytes of the fifth argument, which is the
    // file. Reading it inside the script proves that the document was complete while lp ran, since
    // the copy is deleted later.
    tools.WriteScript("lp",
                      "for a in \"$@\"; do echo \"$a\" >> '" + log + "'; done\nhead -c 5 \"$5\" >> '" + log + "'\n");
    // The folder comes first so that the scripts hide any real lpstat and lp. The rest of the path
    // stays, because the scripts themselves need tools such as head.
    const std::string path = tools.Path().string() + ":" + std::getenv("PATH");
    ScopedEnv searchPath("PATH", path.c_str());
    {
        // Removes the fixture's "0" for this block only. It is declared before the printer, so
        // submitting stays allowed until the printer has been destroyed.
        ScopedEnv allowed("VINTREL_PRINT_SUBMIT", nullptr);
        Printer printer;
        EXPECT_EQ(printer.printerName, "office_laser");
        ASSERT_EQ(printer.StartDocument(nullptr), 0);
        ASSERT_EQ(printer.StartPage(), 0);
        ASSERT_EQ(printer.EndPage(), 0);
        ASSERT_EQ(printer.EndDocument(), 0);
    }
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Five arguments and the file's first bytes, which end the log without a newline; getline
    // still returns them as a line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "-d");
    EXPECT_EQ(lines[1], "office_laser");
    EXPECT_EQ(lines[2], "-t");
    EXPECT_EQ(lines[3], "Vintrel");
    EXPECT_FALSE(fs::exists(lines[4]));  // the spooled copy is gone again
    EXPECT_EQ(lines[5], "%PDF-");
    // A submitted document is not also saved to the print folder.
    EXPECT_TRUE(folder_.Files().empty());

    // Forbidden to submit: saved, whatever the print system says.
    Printer printer;
    EXPECT_EQ(printer.printerName, platform::kSaveAsPdfName);
}

TEST(PdfPrinterPieces, FolderFromTheEnvironment) {
    // The print folder wins, then the documents folder, then Documents below the home folder. An
    // empty value counts as not set, as the third case shows; a null removes the variable.
    struct Case {
        const char *printDir, *documents, *home;
        std::string folder;
    } cases[] = {
        {"/tmp/a", "/tmp/b", "/tmp/c", "/tmp/a"},
        {nullptr, "/tmp/b", "/tmp/c", "/tmp/b"},
        {"", "", "/tmp/c", "/tmp/c/Documents"},
    };
    // With submitting forbidden the destination must come out empty, even on a machine that has a
    // default printer.
    ScopedEnv submit("VINTREL_PRINT_SUBMIT", "0");
    for (const Case& k : cases) {
        ScopedEnv a("VINTREL_PRINT_DIR", k.printDir), b("XDG_DOCUMENTS_DIR", k.documents), c("HOME", k.home);
        const platform::PdfPrinterOptions options = platform::PdfPrinterOptions::FromEnvironment();
        EXPECT_EQ(options.folder, k.folder);
        EXPECT_TRUE(options.destination.empty());
    }
}

TEST(PdfPrinterPieces, DefaultDestinationFromLpstat) {
    // The name is what follows the colon, without trailing spaces; dashes and underscores inside
    // it are fine. An empty result means no usable queue: none is reported, or the text has a
    // space within it or looks like an option or a path.
    struct Case {
        const char* output;
        std::string destination;
    } cases[] = {
        {"system default destination: office\n", "office"},
        {"system default destination: Brother_HL-L2350DW_series  \n", "Brother_HL-L2350DW_series"},
        {"no system default destination\n", ""},
        {"", ""},
        {"system default destination: -o evil\n", ""},
        {"system default destination: two words\n", ""},
        {"system default destination: ../x\n", ""},
    };
    for (const Case& k : cases) EXPECT_EQ(platform::ParseDefaultDestination(k.output), k.destination) << k.output;
}

TEST(PdfPrinterPieces, FileNames) {
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 21;
    when.tm_hour = 8;
    when.tm_min = 5;
    when.tm_sec = 9;
    // Fields are padded to two digits, and the time uses dots between them. The attempt number
    // shows up only from 2 on.
    EXPECT_EQ(platform::PdfFileName(when, 1), "Vintrel 2026-12-21 08.05.09.pdf");
    EXPECT_EQ(platform::PdfFileName(when, 2), "Vintrel 2026-12-21 08.05.09 (2).pdf");
}

TEST(PdfPrinterPieces, ProgramsRunWithoutAShell) {
    std::string out;
    // printf repeats its format for each remaining argument, so the bars show where one argument
    // ends. The semicolon, the dollar form and the backquotes arrive as plain text, and "two
    // words" stays a single argument.
    EXPECT_EQ(platform::RunProgram({"printf", "%s|", "a;b $(echo x) `y`", "two words"}, &out), 0);
    EXPECT_EQ(out, "a;b $(echo x) `y`|two words|");
    // A program that ran and failed returns its own status, here 1. The -1 below is kept for
    // programs that could not be started, which includes an empty command.
    EXPECT_EQ(platform::RunProgram({"false"}, nullptr), 1);
    EXPECT_EQ(platform::RunProgram({"vintrel-no-such-program"}, &out), -1);
    EXPECT_EQ(platform::RunProgram({}, nullptr), -1);
}

TEST(PdfPrinterPieces, PaperSizes) {
    // Sizes are whole millimetres, so Letter's 215.9 x 279.4 arrives as 216 x 279. Sizes that
    // match neither paper, zero included, fall back to Letter.
    EXPECT_EQ(platform::PageSizeForPaper(210, 297), platform::kPageA4);
    EXPECT_EQ(platform::PageSizeForPaper(216, 279), platform::kPageLetter);
    EXPECT_EQ(platform::PageSizeForPaper(0, 0), platform::kPageLetter);
    EXPECT_EQ(platform::PageSizeForPaper(297, 420), platform::kPageLetter);  // A3 is not offered
    {
        ScopedEnv all("LC_ALL", "C");
        EXPECT_EQ(platform::LocalePageSize(), platform::kPageLetter);
    }
    {
        // LC_ALL overrides LC_PAPER, so it has to be removed before the paper setting can have an
        // effect.
        ScopedEnv all("LC_ALL", nullptr), paper("LC_PAPER", "xx_NOWHERE.UTF-8");
        EXPECT_EQ(platform::LocalePageSize(), platform::kPageLetter);  // unknown locale
    }
    ScopedEnv all("LC_ALL", "en_GB.UTF-8");
    // newlocale returns null where this locale is not installed. The A4 check is then left out,
    // because the lookup would fall back to Letter as for an unknown locale.
    if (locale_t gb = newlocale(LC_PAPER_MASK, "en_GB.UTF-8", locale_t(nullptr))) {
        freelocale(gb);
        EXPECT_EQ(platform::LocalePageSize(), platform::kPageA4);
    }
}

}  // namespace
