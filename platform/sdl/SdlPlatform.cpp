/*
 * Joins the program's window, input, timer and file calls to SDL, on top of BasicPlatform's own
 * window handling. One window at a time, the display window, is backed by a real SDL window in
 * screen_; the hooks at the end keep the two in step. PumpBackendEvents drains SDL's queue and
 * passes input on through the Inject calls. A key press that may type a character is held in
 * pending_ until its text arrives, another event comes or a short wait runs out, so key and
 * character travel together.
 */
#include "platform/sdl/SdlPlatform.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/PathMap.h"
#include "platform/sdl/CodePage1252.h"
#include "platform/sdl/CreateSdlPlatform.h"
#include "platform/sdl/PdfPrinter.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDisplayDevice.h"
#include "platform/sdl/SdlKeyMap.h"
#include "platform/sdl/SdlMessageBox.h"

namespace platform {

namespace {

// CreateWindow opens the SDL window only for this window class, compared without regard to case.
constexpr const char* kDisplayClass = "ORVDISPLAY";
constexpr const char* kSystemDirectory = "C:\\WINDOWS\\SYSTEM";

// How long a key press waits for the text SDL sends after it, should the text not
// come in the same batch of events (an input method may deliver it later).
constexpr std::uint32_t kTextWaitMs = 30;

struct SystemFile {
    const char* name;
    std::uint64_t version;
};

// The components the start-up check asks about, at the versions it wants.
constexpr SystemFile kSystemFiles[] = {
    {"DDRAW.DLL", MakeFileVersion(4, 6, 0, 318)},
    {"DSOUND.DLL", MakeFileVersion(4, 5, 0, 165)},
    {"DSOUND.VXD", MakeFileVersion(4, 5, 0, 165)},
    {"DDHELP.EXE", MakeFileVersion(4, 6, 0, 318)},
};

// The table fills entries 0 to 9 and 246 to 255, ten at each end of the palette.
struct StaticColor {
    int entry;
    std::uint8_t red, green, blue;
};

// The colours the system keeps in an 8-bit palette.
constexpr StaticColor kStaticColors[] = {
    {0, 0, 0, 0},         {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},   {4, 0, 0, 128},
    {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},   {8, 192, 220, 192}, {9, 166, 202, 240},
    {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},
    {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255}, {255, 255, 255, 255},
};

// The casts matter: std::tolower is undefined for negative values, which a plain char above 127
// can be.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Only the exact value "1" switches an option on; an unset variable, "true" or "yes" leaves it
// off.
bool EnvironmentSwitch(const char* name) {
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

// The entry of kSystemFiles a path names, or null.
const SystemFile* FindSystemFile(std::string_view path) {
    const std::string_view folder = kSystemDirectory;
    // Asking for more than folder plus one character guarantees a separator and a name to look at.
    // The folder has 17 characters, so in "c:\windows\system\ddraw.dll" the separator is at index
    // 17 and the name starts at 18.
    if (path.size() <= folder.size() + 1 || !EqualsIgnoringCase(path.substr(0, folder.size()), folder)) return nullptr;
    if (path[folder.size()] != '\\' && path[folder.size()] != '/') return nullptr;
    const std::string_view name = path.substr(folder.size() + 1);
    for (const SystemFile& file : kSystemFiles) {
        if (EqualsIgnoringCase(name, file.name)) return &file;
    }
    return nullptr;
}

}  // namespace

SdlOptions SdlOptions::FromEnvironment() {
    SdlOptions options;
    options.forceWindowed = EnvironmentSwitch("VINTREL_WINDOWED");
    options.rgb555 = EnvironmentSwitch("VINTREL_RGB555");
    return options;
}

std::unique_ptr<Platform> CreateSdlPlatform(std::string* error) {
    return SdlPlatform::Create(SdlOptions::FromEnvironment(), error);
}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlOptions& options, std::string* error) {
    // The window manager's close button must reach the program as a request, not end SDL.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The platform object is built only after this succeeds, so its destructor always has a
    // matching start to undo. On failure the reason is written through error, which must not be
    // null.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(options));
}

SdlPlatform::SdlPlatform(const SdlOptions& options) : options_(options) {
    // SDL counts double clicks itself; make it use the time the program is told.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, std::to_string(GetDoubleClickTime()).c_str());
    // Without text input SDL would send no SDL_TEXTINPUT, and held key presses would go out
    // without their characters.
    SDL_StartTextInput();
}

// The window must close while the video subsystem is still running.
SdlPlatform::~SdlPlatform() {
    screen_.Close();
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t SdlPlatform::TimeMs() { return SDL_GetTicks(); }

// The base class makes the window first; an SDL window is added only for the display class, and
// only while none is open. If SDL fails, the base window is destroyed again and the caller gets
// kNoWindow.
WindowId SdlPlatform::CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x,
                                   int y, int width, int height) {
    const WindowId window = BasicPlatform::CreateWindow(className, title, style, x, y, width, height);
    if (window == kNoWindow || !EqualsIgnoringCase(className, kDisplayClass) || screen_.IsOpen()) return window;
    // A window without a caption asks for full screen, unless the windowed option overrules it.
    const bool fullScreen = !options_.forceWindowed && !(style & kWsCaption);
    std::string error;
    if (!screen_.Open(title, fullScreen, &error)) {
        std::fprintf(stderr, "vintrel: cannot open the display window: %s\n", error.c_str());
        // displayWindow_ does not name this window yet, so OnWindowDestroyed would return early
        // for it.
        BasicPlatform::DestroyWindow(window);
        return kNoWindow;
    }
    displayWindow_ = window;
    return window;
}

void SdlPlatform::SetWindowStyle(WindowId window, std::uint32_t style) {
    BasicPlatform::SetWindowStyle(window, style);
    SetDisplayFullScreen(window, !(style & kWsCaption));
}

// Style changes and the display device's cooperative level both come through here, so the windowed
// option overrules either.
void SdlPlatform::SetDisplayFullScreen(WindowId window, bool fullScreen) {
    // With no display window, displayWindow_ is itself kNoWindow, and the second test stops
    // kNoWindow from matching it.
    if (window == displayWindow_ && window != kNoWindow) screen_.SetFullScreen(fullScreen && !options_.forceWindowed);
}

// Reports the desktop mode of SDL's first display, or the picture's own size when SDL cannot tell.
void SdlPlatform::ScreenSize(int* width, int* height) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = SdlScreen::kWidth;
        *height = SdlScreen::kHeight;
    }
}

// An RGB888 desktop has 24 colour bits in 4 bytes and gives 32, while RGB565 takes 2 bytes and
// gives 16. An unknown format also counts as 32.
int SdlPlatform::DesktopBitsPerPixel() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.format == SDL_PIXELFORMAT_UNKNOWN) return 32;
    // Padded 24-bit formats count as 32, as the original platform reports them.
    return SDL_BYTESPERPIXEL(mode.format) == 4 ? 32 : int(SDL_BITSPERPIXEL(mode.format));
}

// Only the display window has an SDL window to serve as parent; for any other owner the box has
// none.
int SdlPlatform::MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t flags) {
    SDL_Window* parent = owner != kNoWindow && owner == displayWindow_ ? screen_.Window() : nullptr;
    return ShowMessageBox(parent, text, caption, flags);
}

// The bell character goes out only when standard error is a terminal, so redirected output stays
// free of it. The call reports success either way.
bool SdlPlatform::MessageBeep(std::uint32_t) {
    if (isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
    return true;
}

std::uint32_t SdlPlatform::TimeSetEvent(std::uint32_t periodMs, std::uint32_t, TimerCallback callback, void* user) {
    return timers_.Start(periodMs, callback, user);
}

bool SdlPlatform::TimeKillEvent(std::uint32_t timerId) { return timers_.Kill(timerId); }

// The device keeps a reference to this platform, so it must not outlive it.
std::unique_ptr<DisplayDevice> SdlPlatform::CreateDisplayDevice() { return std::make_unique<SdlDisplayDevice>(*this); }

std::unique_ptr<AudioDevice> SdlPlatform::CreateAudioDevice() { return CreateSdlAudioDevice(); }

std::unique_ptr<PrinterDevice> SdlPlatform::CreatePrinter() { return CreatePdfPrinter(); }

// Entries outside the static table get a default PaletteColor.
void SdlPlatform::GetSystemPaletteEntries(PaletteColor out[256]) const {
    for (int i = 0; i < 256; ++i) out[i] = PaletteColor{};
    for (const StaticColor& c : kStaticColors) out[c.entry] = PaletteColor{c.red, c.green, c.blue, 0};
}

std::string SdlPlatform::GetSystemDirectory() const { return kSystemDirectory; }

// The listed system files count as present without a look at the disk. For other paths the
// error_code overload turns a failed lookup into false instead of an exception.
bool SdlPlatform::FileExists(const std::string& path) const {
    if (FindSystemFile(path)) return true;
    std::error_code error;
    return std::filesystem::exists(MapPath(path), error);
}

// Files outside the table report 0, even when they exist on disk.
std::uint64_t SdlPlatform::GetFileVersion(const std::string& path) const {
    const SystemFile* file = FindSystemFile(path);
    return file ? file->version : 0;
}

// ---- Events ---------------------------------------------------------------

void SdlPlatform::PumpBackendEvents() {
    // Events come first, so text already queued can meet its key press before the wait is judged.
    // The lock states and the picture follow once the queue is empty.
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    // A press held at 1000 ms goes out without text at the first pump from 1030 ms on.
    if (hasPending_ && TimeMs() - pending_.time >= kTextWaitMs) FlushPendingKey();
    // The lock states are read from SDL on each pump instead of being counted from key presses, so
    // a missed press cannot leave them wrong.
    const SDL_Keymod mods = SDL_GetModState();
    SetToggled(kVkCapital, (mods & KMOD_CAPS) != 0);
    SetToggled(kVkNumLock, (mods & KMOD_NUM) != 0);
    screen_.PresentChanges();
}

// An event with window id 0 names no window and is accepted as ours, but only while a display
// window exists.
bool SdlPlatform::ForOurWindow(std::uint32_t sdlWindowId) const {
    return displayWindow_ != kNoWindow && (sdlWindowId == 0 || sdlWindowId == screen_.SdlWindowId());
}

void SdlPlatform::MouseToClient(int windowX, int windowY, int* x, int* y) const {
    screen_.WindowToClient(windowX, windowY, x, y);
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_TEXTINPUT) {
        // Text for another window is dropped, and the held press goes on waiting.
        if (ForOurWindow(event.text.windowID)) HandleText(event.text.text);
        return;
    }
    // Text belongs to the press just before it; anything else ends the wait for it.
    FlushPendingKey();
    switch (event.type) {
        case SDL_QUIT:
            InjectSessionQuit();
            break;
        case SDL_KEYDOWN:
            if (ForOurWindow(event.key.windowID)) HandleKeyDown(event.key);
            break;
        case SDL_KEYUP:
            if (ForOurWindow(event.key.windowID)) HandleKeyUp(event.key);
            break;
        case SDL_MOUSEMOTION:
            if (ForOurWindow(event.motion.windowID)) {
                int x, y;
                MouseToClient(event.motion.x, event.motion.y, &x, &y);
                InjectMouseMove(x, y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // Buttons other than left and right are ignored.
            if (!ForOurWindow(b.windowID) || (b.button != SDL_BUTTON_LEFT && b.button != SDL_BUTTON_RIGHT)) break;
            int x, y;
            MouseToClient(b.x, b.y, &x, &y);
            const bool down = b.state == SDL_PRESSED;
            // Every second click of a series is a double click, as on the original platform.
            const bool doubleClick = down && b.clicks >= 2 && b.clicks % 2 == 0;
            // In a run of four quick presses, the second and fourth are marked as double clicks;
            // releases never are.
            InjectMouseButton(b.button == SDL_BUTTON_LEFT ? 1 : 2, down, doubleClick, x, y);
            break;
        }
        case SDL_WINDOWEVENT:
            if (ForOurWindow(event.window.windowID)) HandleWindowEvent(event.window);
            break;
        default:
            break;
    }
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            InjectActivate(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            InjectActivate(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // An exposed window needs both: the screen marked for presenting again and the program
            // told to repaint. A size change only marks the screen.
            screen_.Invalidate();
            InjectExpose(nullptr);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            screen_.Invalidate();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            InjectCloseRequest(!screen_.FullScreen());
            break;
        default:
            break;
    }
}

// A press takes one of three ways: keys with a known control character go out at once, keys that
// may type wait in pending_, and the rest go out with character 0. Any earlier held press was
// already flushed by HandleEvent, so pending_ is free.
void SdlPlatform::HandleKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& sym = key.keysym;
    const bool numLock = (sym.mod & KMOD_NUM) != 0;
    // A repeat keeps the code of its press, whatever Num Lock did meanwhile.
    auto held = pressed_.find(sym.scancode);
    const std::uint32_t virtualKey =
        key.repeat && held != pressed_.end() ? held->second : VirtualKeyFor(sym.scancode, sym.sym, numLock);
    // An unknown key is not recorded either, so nothing is sent for it.
    if (virtualKey == 0) return;
    // HandleKeyUp looks the code up here, so that a release matches its press.
    pressed_[sym.scancode] = virtualKey;
    const bool repeat = key.repeat != 0;
    if (const std::uint8_t control = ControlCharacterFor(virtualKey)) {
        InjectKey(virtualKey, true, repeat, control);
    } else if (MayProduceText(sym.scancode, sym.sym, numLock)) {
        // SDL sends no text while Ctrl is held; translation still needs the character.
        const bool chorded = (sym.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
        // The last character is only a fallback: text that does arrive replaces it. Ctrl+A keeps
        // 'a' here, while a plain A keeps 0.
        pending_ =
            PendingKey{virtualKey, repeat,
                       chorded ? CharacterWithoutText(sym.sym, (sym.mod & KMOD_SHIFT) != 0, (sym.mod & KMOD_CAPS) != 0)
                               : std::uint8_t(0),
                       TimeMs()};
        hasPending_ = true;
    } else {
        InjectKey(virtualKey, true, repeat, 0);
    }
}

// If Num Lock changes while keypad 7 is down, the recorded code still releases kVkNumpad0 + 7 and
// not kVkHome. The code is worked out afresh only when no press was recorded. HandleEvent has
// flushed a held press by now, so down goes out before up.
void SdlPlatform::HandleKeyUp(const SDL_KeyboardEvent& key) {
    const SDL_Keysym& sym = key.keysym;
    std::uint32_t virtualKey;
    auto held = pressed_.find(sym.scancode);
    if (held != pressed_.end()) {
        virtualKey = held->second;
        pressed_.erase(held);
    } else {
        virtualKey = VirtualKeyFor(sym.scancode, sym.sym, (sym.mod & KMOD_NUM) != 0);
    }
    if (virtualKey != 0) InjectKey(virtualKey, false, false, 0);
}

void SdlPlatform::HandleText(const char* text) {
    // Text without a press before it (an input method's) has no key to travel with.
    if (!hasPending_) return;
    // One press takes one text event; further text before the next press finds nothing pending and
    // is dropped.
    hasPending_ = false;
    InjectKey(pending_.virtualKey, true, pending_.repeat, FirstCharacterAsCp1252(text));
}

// Sends the held press with its fallback character. Clearing the flag before the call means the
// same press cannot go out twice.
void SdlPlatform::FlushPendingKey() {
    if (!hasPending_) return;
    hasPending_ = false;
    InjectKey(pending_.virtualKey, true, pending_.repeat, pending_.fallback);
}

// ---- The display window ---------------------------------------------------

void SdlPlatform::OnWindowDestroyed(WindowId window) {
    // Only the display window has SDL state to undo; the hook does nothing for other windows.
    if (window != displayWindow_ || window == kNoWindow) return;
    SDL_CaptureMouse(SDL_FALSE);
    screen_.Close();
    displayWindow_ = kNoWindow;
    // Input for the closed window is forgotten. A press still held would otherwise go out on a
    // later pump, and recorded keys would wait for releases that ForOurWindow no longer lets
    // through.
    hasPending_ = false;
    pressed_.clear();
}

// Showing or hiding reaches SDL only for the display window.
void SdlPlatform::OnWindowShown(WindowId window, bool shown) {
    if (window == displayWindow_ && window != kNoWindow) screen_.Show(shown);
}

void SdlPlatform::OnWindowTextChanged(WindowId window, const std::string& text) {
    if (window == displayWindow_ && window != kNoWindow) screen_.SetTitle(text);
}

// A capture by any window other than the display window, or the end of a capture, releases SDL's.
void SdlPlatform::OnCaptureChanged(WindowId window) {
    // Outside the window the mouse is only seen while SDL captures it too.
    SDL_CaptureMouse(window != kNoWindow && window == displayWindow_ ? SDL_TRUE : SDL_FALSE);
}

void SdlPlatform::OnCursorVisibilityChanged(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace platform
