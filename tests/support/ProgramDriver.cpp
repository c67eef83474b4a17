/*
 * Owns the App a test runs and turns the test's calls into passes over a simulated clock. The
 * constructor installs the driver's platform as the process-wide current one, and Start must
 * succeed before calls that reach into the App, such as CutMusic or ReplaceScreenWith. Step,
 * RunFor and RunUntil advance through Pass and stop once the App no longer runs. Shutdown deletes
 * the App, and the destructor then clears the global state before it removes the user folder.
 */
#include "tests/support/ProgramDriver.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/EngineServices.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DisplayWindow.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/Program.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/Screen.h"
#include "game/framework/ScreenMakers.h"
#include "game/shell/TitleScreen.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/support/FailedFrames.h"

namespace {

constexpr u32 kFillEveryMs = 30;
constexpr u32 kMixRate = 22050;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

std::string MakeTempFolder() {
    char pattern[] = "/tmp/vintrel-user-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern must be an array of its own and
    // not a literal. On failure the result is an empty string, which the destructor takes as no
    // folder to remove.
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

}  // namespace

ProgramDriver::ProgramDriver(ProgramDriverOptions options)
    : options_(std::move(options)), userFolder_(MakeTempFolder()) {
    platform::SetCurrent(&system_);
    // These handles are globals and outlive a driver, so one left by an earlier run in the same
    // process is forgotten here.
    gDisplayWindow = platform::kNoWindow;
    gMarkerWindow = platform::kNoWindow;
    system_.DisplayConfig().format16 = options_.is565 ? platform::Format565() : platform::Format555();
    system_.SetAutoAdvance(options_.autoAdvanceMs);
    system_.Audio().SetCapture(options_.captureSound);
    system_.makePrinter = options_.makePrinter;
}

ProgramDriver::~ProgramDriver() {
    Shutdown();
    ClearScreenMakers();
    SetEngineServices(nullptr);
    // Another driver may have put its own platform in place since, and that one must stay.
    if (platform::HasCurrent() && &platform::Current() == &system_) platform::SetCurrent(nullptr);
    // With an error code remove_all does not throw on a file system error, which would end the
    // process inside a destructor.
    std::error_code ignored;
    if (!userFolder_.empty()) std::filesystem::remove_all(userFolder_, ignored);
}

std::string ProgramDriver::FixtureFolder() { return VINTREL_FIXTURE_DATA; }

i16 ProgramDriver::Start() {
    AppSettings settings;
    settings.userFolder = userFolder_;
    settings.dataFolder = options_.dataFolder.empty() ? FixtureFolder() : options_.dataFolder;
    settings.fixedFrameRates = options_.fixedFrameRates;
    settings.renderFrameRate = options_.renderFrameRate;
    settings.blendFrameRate = options_.blendFrameRate;
    PrepareProgram(settings);
    app_ = options_.makeApp ? options_.makeApp() : new App;
    const i16 result = app_->Init(nullptr);
    if (result != 0) Shutdown();
    return result;
}

i16 ProgramDriver::StartAndSettle() {
    const i16 result = Start();
    if (result != 0) return result;
    // The logo waits for a key where the data lack its animation.
    Step();
    // The title opens as it does back from the hub, on its menu with input on: its
    // once-a-run introduction never ends where the data lack its art.
    TitleScreen::firstEntry = 0;
    TypeKey(platform::kVkSpace);
    Step(2);
    // The screen a test brings in starts from silence, with every channel free.
    CutMusic();
    return result;
}

void ProgramDriver::Pass() {
    system_.Advance(options_.stepMs);
    // 10 ms at 22050 samples a second is 220 whole samples; the half is dropped.
    system_.Audio().Mix(kMixRate * options_.stepMs / 1000);
    elapsedMs_ += options_.stepMs;
    ++passes_;
    // The remainder is below stepMs just when this pass reached or crossed a multiple of 30. With
    // 10 ms steps the passes at 30, 60 and 90 ms fire; a step longer than 30 ms fires once a pass.
    if (elapsedMs_ % kFillEveryMs < options_.stepMs) system_.FireTimers();
    app_->Idle();
}

void ProgramDriver::Step(int passes) {
    for (int i = 0; i < passes && Running(); ++i) Pass();
}

void ProgramDriver::RunFor(double seconds) {
    // The loop takes the difference as signed, so the wait survives a wrap of the 32-bit clock: at
    // 0xFFFFFFFB with target 5 it is -10, still before the end.
    const u32 target = system_.Now() + u32(seconds * 1000);
    while (Running() && i32(system_.Now() - target) < 0) Pass();
}

bool ProgramDriver::RunUntil(const std::function<bool()>& condition, int maxPasses) {
    // The condition is asked before the App's state, so one met by the very pass that ended the
    // App still counts.
    for (int i = 0; i < maxPasses; ++i) {
        if (condition()) return true;
        if (!Running()) return false;
        Pass();
    }
    return condition();
}

void ProgramDriver::Shutdown() {
    if (!app_) return;
    // The App must be torn down on the platform it ran on, even if another driver has become
    // current.
    platform::SetCurrent(&system_);
    delete app_;
    app_ = nullptr;
    // The allocator went with the application.
    gDefaultAllocator = nullptr;
}

bool ProgramDriver::Running() const { return app_ && app_->running; }

Screen* ProgramDriver::CurrentScreen() const { return app_ ? app_->currentScreen : nullptr; }

u16 ProgramDriver::ScreenId() const {
    Screen* screen = CurrentScreen();
    return screen ? screen->GetScreenId() : 0xFFFF;
}

RunPlace ProgramDriver::Place() const { return RunPlace{passes_, system_.Now() / 1000.0, ScreenId(), FramePicture()}; }

void ProgramDriver::TypeControlKey(char letter) {
    system_.PressKey(platform::kVkControl);
    system_.TypeKey(std::uint32_t(letter));
    system_.ReleaseKey(platform::kVkControl);
}

std::vector<u16> ProgramDriver::Frame() const {
    std::vector<u16> pixels;
    pixels.reserve(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) pixels.push_back(u16(system_.ScreenPixel(x, y)));
    }
    return pixels;
}

RgbPicture ProgramDriver::FramePicture(const Rect* area) const {
    const Rect whole{0, 0, kWidth, kHeight};
    const Rect r = area ? *area : whole;
    const u32 greenBits = options_.is565 ? 6 : 5;
    RgbPicture picture{u32(r.right - r.left), u32(r.bottom - r.top), {}};
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const u32 p = system_.ScreenPixel(x, y);
            // In 565 red starts at bit 11, in 555 at bit 10. Each value's top bits are repeated
            // below it to fill eight bits, so 31 becomes 248 | 7 = 255 and 0 stays 0.
            const u32 red = p >> (5 + greenBits) & 31, green = p >> 5 & ((1u << greenBits) - 1), blue = p & 31;
            picture.rgb.push_back(u8(red << 3 | red >> 2));
            picture.rgb.push_back(u8(greenBits == 6 ? (green << 2 | green >> 4) : (green << 3 | green >> 2)));
            picture.rgb.push_back(u8(blue << 3 | blue >> 2));
        }
    }
    return picture;
}

bool ProgramDriver::MatchGoldenFrame(const std::string& path, const Rect* area) const {
    const RgbPicture drawn = FramePicture(area);
    const bool compared = MatchGoldenPicture(drawn, path);
    if (compared && DiffersFromGolden(drawn, path)) KeepFailedComparison(path, drawn);
    return compared;
}

void ProgramDriver::CutMusic() {
    // Read before the stop, which may clear it; 0 stands for no music.
    const u16 playing = app_->musicId;
    app_->StopMusic();
    if (playing != 0 && app_->soundChannels) app_->soundChannels->ReleaseSound(playing);
}

void ProgramDriver::MakePlayerCurrent(const char* name) {
    delete app_->playerFile;
    app_->playerFile = new PlayerDataFile(name);
}

void ProgramDriver::ReplaceScreenWith(u16 id) {
    app_->ReplaceScreen(MakeScreen(id), 1);
    Step();
}

std::vector<u8> ProgramDriver::ReadUserFile(const std::string& relativePath) const {
    std::ifstream in(userFolder_ + "/" + relativePath, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProgramDriver::PlayerFilePath(const char* name) const {
    String path;
    return PlayerDataFile::MakePath(name, path) == 0 ? std::string(path.CStr()) : std::string();
}
