/*
 * Collects a print job as page images in memory and turns it into a PDF only when the job ends.
 * StartDocument clears the state, the page and drawing calls fill pages_, and EndDocument either
 * writes the PDF under a new name in a folder or writes a temporary one and hands it to lp. Both
 * ways share WritePdf, which draws through cairo into an already open file. The print queue is
 * found by running lpstat and reading its answer, and RunProgram starts both lpstat and lp.
 */
#include "platform/sdl/PdfPrinter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/PageRaster.h"

extern char** environ;

namespace platform {

namespace {

// Unset and empty variables look the same to callers; the null from getenv must not reach the
// string constructor.
std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string DefaultFolder() {
    if (std::string dir = Environment("VINTREL_PRINT_DIR"); !dir.empty()) return dir;
    if (std::string dir = Environment("XDG_DOCUMENTS_DIR"); !dir.empty()) return dir;
    return Environment("HOME") + "/Documents";
}

// The environment of the programs we run, with messages in the C locale so that their
// output can be read.
std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        // LC_ALL overrides LANG and the other LC_ variables, so those can stay. An inherited
        // LC_ALL is left out so that the list holds just the one added below.
        if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.emplace_back(*e);
    }
    env.emplace_back("LC_ALL=C");
    return env;
}

// Builds the null-terminated array that argv and envp need. The pointers lead into the given
// strings, which must outlive the result and stay unchanged while it is in use.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A short write is reported to cairo, which keeps the error in the surface's status for WritePdf
// to read at the end.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// Writes the pages as a PDF into an open file; false on any failure.
bool WritePdf(const std::vector<PageRaster>& pages, std::FILE* file) {
    // PDF lengths are in points, 72 to the inch. At 100 dots per inch, for example, a pixel would
    // be 0.72 point and a page 850 pixels wide would measure 612 points.
    const double pointsPerPixel = 72.0 / kPrinterDotsPerInch;
    // Needs at least one page; EndDocument returns before this for an empty document.
    const PageRaster& first = pages.front();
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(WriteToFile, file, first.Width() * pointsPerPixel,
                                                               first.Height() * pointsPerPixel);
    for (const PageRaster& page : pages) {
        // The size must be set before anything is drawn on the page, and it applies from this page
        // on.
        cairo_pdf_surface_set_size(pdf, page.Width() * pointsPerPixel, page.Height() * pointsPerPixel);
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(page.Data())), CAIRO_FORMAT_RGB24, page.Width(),
            page.Height(), page.Width() * 4);
        cairo_t* cr = cairo_create(pdf);
        cairo_scale(cr, pointsPerPixel, pointsPerPixel);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(image);
    }
    // Finishing writes out what is left of the PDF, so a full disk may show only here; the status
    // is read afterwards.
    cairo_surface_finish(pdf);
    const bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return ok;
}

// A new file in the folder under the first free name; the file is created here, so an
// existing one is never overwritten.
std::optional<std::string> CreateUniqueFile(const std::string& folder, std::FILE** file) {
    std::error_code ignored;
    // A failure here is not checked, as opening a file in a missing folder then fails by itself.
    std::filesystem::create_directories(folder, ignored);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const std::string path = (std::filesystem::path(folder) / PdfFileName(local, attempt)).string();
        // The x mode makes fopen fail if the file exists, so testing and creating are one step.
        // Only that failure leads to the next name; any other, such as a folder without write
        // permission, ends the search.
        if ((*file = std::fopen(path.c_str(), "wbx"))) return path;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool SavePdf(const std::vector<PageRaster>& pages, const std::string& folder) {
    std::FILE* file = nullptr;
    const std::optional<std::string> path = CreateUniqueFile(folder, &file);
    if (!path) return false;
    const bool written = WritePdf(pages, file);
    // fclose stands first so that the file is closed even when writing failed; it can also report
    // an error in the last buffered bytes. On either failure the partial file is deleted.
    if (std::fclose(file) == 0 && written) return true;
    std::remove(path->c_str());
    return false;
}

bool SubmitPdf(const std::vector<PageRaster>& pages, const std::string& destination) {
    std::string path = (std::filesystem::temp_directory_path() / "vintrel-print-XXXXXX.pdf").string();
    // The 4 is the length of ".pdf"; mkstemps replaces the six X's before it in place, so path
    // then holds the real name.
    const int fd = mkstemps(path.data(), 4);
    if (fd < 0) return false;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        std::remove(path.c_str());
        return false;
    }
    const bool written = WritePdf(pages, file);
    const bool closed = std::fclose(file) == 0;
    const bool submitted =
        written && closed && RunProgram({"lp", "-d", destination, "-t", "Vintrel", path}, nullptr) == 0;
    std::remove(path.c_str());
    return submitted;
}

class PdfPrinter : public PrinterDevice {
  public:
    explicit PdfPrinter(PdfPrinterOptions options) : options_(std::move(options)) {}

    std::string Name() const override { return options_.destination.empty() ? kSaveAsPdfName : options_.destination; }
    PrinterPageSize PageSize() const override { return options_.page; }
    bool CanStretchImages() const override { return true; }

    bool StartDocument(const std::string&) override {
        if (documentOpen_) return false;
        documentOpen_ = true;
        failed_ = false;
        pageOpen_ = false;
        pages_.clear();
        return true;
    }
    bool EndDocument() override {
        if (!documentOpen_) return false;
        documentOpen_ = false;
        pageOpen_ = false;
        // The pages leave pages_ before any output, so their memory is released on every return
        // from here.
        std::vector<PageRaster> pages = std::move(pages_);
        pages_.clear();
        if (failed_) return false;
        if (pages.empty()) return true;
        return options_.destination.empty() ? SavePdf(pages, options_.folder) : SubmitPdf(pages, options_.destination);
    }
    bool StartPage() override {
        // Opening a page while another is open, or outside a document, is refused; inside a
        // document it also makes EndDocument return false.
        if (!documentOpen_ || pageOpen_) return Fail();
        pages_.emplace_back(options_.page.width, options_.page.height);
        if (!pages_.back().Valid()) return Fail();
        pageOpen_ = true;
        return true;
    }
    bool EndPage() override {
        if (!pageOpen_) return Fail();
        pageOpen_ = false;
        return true;
    }
    bool MoveTo(int x, int y) override {
        if (!documentOpen_) return false;
        penX_ = x;
        penY_ = y;
        return true;
    }
    bool LineTo(int x, int y) override {
        if (!documentOpen_) return false;
        if (pageOpen_) pages_.back().DrawLine(penX_, penY_, x, y);
        penX_ = x;
        penY_ = y;
        return true;
    }
    bool StretchImage(int x, int y, int destWidth, int destHeight, const std::uint8_t* pixels, int width, int height,
                      int rowBytes) override {
        if (!documentOpen_) return false;
        if (!pageOpen_ || !pixels || width <= 0 || height <= 0 || rowBytes < width * 3) return Fail();
        pages_.back().StretchImage(x, y, destWidth, destHeight, pixels, width, height, rowBytes);
        return true;
    }

  private:
    // A refused call inside a document spoils the whole document.
    bool Fail() {
        if (documentOpen_) failed_ = true;
        return false;
    }

    PdfPrinterOptions options_;
    bool documentOpen_ = false, pageOpen_ = false, failed_ = false;
    std::vector<PageRaster> pages_;
    int penX_ = 0, penY_ = 0;
};

}  // namespace

PdfPrinterOptions PdfPrinterOptions::FromEnvironment() {
    PdfPrinterOptions options;
    options.folder = DefaultFolder();
    options.page = LocalePageSize();
    if (Environment("VINTREL_PRINT_SUBMIT") != "0") {
        std::string output;
        // When lpstat fails or names no queue, the destination stays empty and documents are saved
        // to the folder.
        if (RunProgram({"lpstat", "-d"}, &output) == 0) options.destination = ParseDefaultDestination(output);
    }
    return options;
}

std::unique_ptr<PrinterDevice> CreatePdfPrinter() { return CreatePdfPrinter(PdfPrinterOptions::FromEnvironment()); }

std::unique_ptr<PrinterDevice> CreatePdfPrinter(const PdfPrinterOptions& options) {
    return std::make_unique<PdfPrinter>(options);
}

std::string ParseDefaultDestination(const std::string& lpstatOutput) {
    const std::string marker = "system default destination: ";
    // The colon and space in the marker matter: the answer "no system default destination" lacks
    // them, so it yields no queue.
    const std::size_t at = lpstatOutput.find(marker);
    if (at == std::string::npos) return {};
    std::string name = lpstatOutput.substr(at + marker.size());
    name = name.substr(0, name.find_first_of("\r\n"));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    // A queue name never holds spaces or slashes, nor starts like an option.
    if (name.empty() || name.front() == '-' || name.find_first_of(" \t/") != std::string::npos) return {};
    return name;
}

std::string PdfFileName(const std::tm& when, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &when);
    std::string name = std::string("Vintrel ") + stamp;
    if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
    return name + ".pdf";
}

int RunProgram(const std::vector<std::string>& argv, std::string* output) {
    if (argv.empty()) return -1;
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own descriptors out of the program; the copy that adddup2
    // puts on descriptor 1 stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = argv;
    std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> argp = Pointers(args), envp = Pointers(env);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read would never see the end of the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[512];
    // The pipe is emptied before waiting: a child that filled it would block, and waitpid with it.
    // When no output is wanted the child writes to /dev/null, and the loop ends without data.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (output) output->append(buffer, std::size_t(n));
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform
