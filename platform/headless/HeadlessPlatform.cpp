/*
 * Answers the platform's calls from state the test sets, and records what the program asks for.
 * Scripted keys and buttons are turned into injected events, with Shift and Caps Lock tracked here
 * because the events have not been pumped yet. The display side shares one screen object with the
 * devices it makes, and file queries are answered from a table instead of the disk. Timers are
 * only records until FireTimers runs their callbacks on the caller's thread.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cctype>

#include "platform/KeyTranslation.h"

namespace platform {

namespace {

// The key the original platform uses for characters that come without a key of their own.
constexpr std::uint32_t kVkPacket = 0xE7;

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast matters because toupper is undefined for negative values, which a plain char above
    // 127 can be.
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform() : screen_(std::make_shared<HeadlessScreen>()) {
    SetLockFolder("");
    // Surfaces use this pointer to map screen coordinates into the clip window.
    screen_->platform = this;
    // A recognisable system palette: black and white at the ends, a distinct colour elsewhere.
    for (int i = 0; i < 256; ++i) {
        // Red equals the index, so no two entries are alike; blue wraps at 256. Entry 40 becomes
        // (40, 215, 24), as 280 - 256 = 24.
        systemPalette_[i] = PaletteColor{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7), 0};
    }
    systemPalette_[0] = PaletteColor{0, 0, 0, 0};
    systemPalette_[255] = PaletteColor{255, 255, 255, 0};
    SetSystemFile("DDRAW.DLL", MakeFileVersion(4, 6, 0, 318));
    SetSystemFile("DSOUND.DLL", MakeFileVersion(4, 5, 0, 165));
    SetSystemFile("DSOUND.VXD", MakeFileVersion(4, 5, 0, 165));
    SetSystemFile("DDHELP.EXE", MakeFileVersion(4, 6, 0, 318));
}

// Devices and surfaces may keep the screen alive longer than this object, so the plain pointer
// back to it has to be cleared.
HeadlessPlatform::~HeadlessPlatform() { screen_->platform = nullptr; }

// Reading and stepping are one atomic operation, so threads that read together each add their step
// and none is lost.
std::uint32_t HeadlessPlatform::TimeMs() { return now_.fetch_add(autoStep_.load()); }

// ---- Scripted input -------------------------------------------------------

void HeadlessPlatform::SetCapsLock(bool on) {
    // The script's copy must change as well, because LayoutCharacter reads it and not the toggled
    // key state.
    scriptedCaps_ = on;
    SetToggled(kVkCapital, on);
}

std::uint8_t HeadlessPlatform::LayoutCharacter(std::uint32_t virtualKey) const {
    return UsLayoutCharacter(virtualKey, scriptedShift_, scriptedCaps_);
}

void HeadlessPlatform::PressKey(std::uint32_t virtualKey) { PressKey(virtualKey, LayoutCharacter(virtualKey)); }

void HeadlessPlatform::PressKey(std::uint32_t virtualKey, std::uint8_t character) {
    if (virtualKey == kVkShift) scriptedShift_ = true;
    // Only a first press flips Caps Lock. RepeatKey and ReleaseKey leave it alone, so holding the
    // key down does not switch it back and forth.
    if (virtualKey == kVkCapital) scriptedCaps_ = !scriptedCaps_;
    InjectKey(virtualKey, true, false, character);
}

void HeadlessPlatform::RepeatKey(std::uint32_t virtualKey) {
    InjectKey(virtualKey, true, true, LayoutCharacter(virtualKey));
}

void HeadlessPlatform::ReleaseKey(std::uint32_t virtualKey) {
    if (virtualKey == kVkShift) scriptedShift_ = false;
    InjectKey(virtualKey, false, false, 0);
}

void HeadlessPlatform::TypeKey(std::uint32_t virtualKey) {
    PressKey(virtualKey);
    ReleaseKey(virtualKey);
}

void HeadlessPlatform::TypeKey(std::uint32_t virtualKey, std::uint8_t character) {
    PressKey(virtualKey, character);
    ReleaseKey(virtualKey);
}

void HeadlessPlatform::TypeText(std::string_view text) {
    for (char c : text) {
        std::uint32_t vk = 0;
        bool shift = false;
        if (c == '\n') {
            TypeKey(kVkReturn);
        } else if (c == '\t') {
            TypeKey(kVkTab);
        } else if (c == '\b') {
            TypeKey(kVkBack);
        } else if (UsLayoutKeyFor(c, &vk, &shift)) {
            // Shift is pressed only if the script is not already holding it, and only then
            // released, so a Shift held by the test stays held. From rest, 'A' gives four events:
            // Shift down, A down, A up, Shift up.
            const bool press = shift && !scriptedShift_;
            if (press) PressKey(kVkShift);
            // The character is worked out from the Shift this letter needs, with Caps Lock taken
            // as off. The text thus arrives as written even if the script has Caps Lock on or
            // holds Shift over a small letter.
            TypeKey(vk, UsLayoutCharacter(vk, shift, false));
            if (press) ReleaseKey(kVkShift);
        } else {
            TypeKey(kVkPacket, std::uint8_t(c));
        }
    }
}

void HeadlessPlatform::Click(int x, int y, int button) {
    PressButton(x, y, button);
    ReleaseButton(x, y, button);
}

void HeadlessPlatform::DoubleClick(int x, int y, int button) {
    Click(x, y, button);
    // The second press carries the double-click flag in place of an ordinary press, so the
    // sequence has four events, not five.
    InjectMouseButton(button, true, true, x, y);
    ReleaseButton(x, y, button);
}

// ---- Display --------------------------------------------------------------

void HeadlessPlatform::SetSystemPalette(const PaletteColor colors[256]) {
    std::copy(colors, colors + 256, systemPalette_);
}

std::unique_ptr<DisplayDevice> HeadlessPlatform::CreateDisplayDevice() { return CreateHeadlessDisplay(screen_); }

void HeadlessPlatform::GetSystemPaletteEntries(PaletteColor out[256]) const {
    std::copy(systemPalette_, systemPalette_ + 256, out);
}

void HeadlessPlatform::ScreenSize(int* width, int* height) const {
    // A width of zero means no mode is set. By default this answers 1024x768, and 640x480 once
    // that mode is chosen.
    const HeadlessMode& mode = screen_->mode.width ? screen_->mode : screen_->config.desktop;
    *width = mode.width;
    *height = mode.height;
}

int HeadlessPlatform::DesktopBitsPerPixel() const { return screen_->config.desktop.bitsPerPixel; }

// ---- Component versions ---------------------------------------------------

void HeadlessPlatform::SetSystemFile(const std::string& name, std::uint64_t version) {
    // Names are upper-cased here, on removal and on lookup, so the case a caller uses does not
    // matter.
    systemFiles_[Upper(name)] = version;
}

void HeadlessPlatform::RemoveSystemFile(const std::string& name) { systemFiles_.erase(Upper(name)); }

// A path names a system file when its folder is the system folder (either separator,
// any case, a trailing separator or not) and its name is in the table.
bool HeadlessPlatform::IsSystemFile(const std::string& path, std::string* key) const {
    // Both sides are brought to upper case and backslashes before comparing:
    // "c:/windows/system/ddraw.dll" splits into the folder C:\WINDOWS\SYSTEM and the key
    // DDRAW.DLL.
    std::string normal = Upper(path);
    std::replace(normal.begin(), normal.end(), '/', '\\');
    std::string folder = Upper(systemDirectory_);
    std::replace(folder.begin(), folder.end(), '/', '\\');
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const size_t cut = normal.find_last_of('\\');
    // A bare file name has no folder and never matches; nor does a file in a subfolder, since the
    // whole part before the last separator must be equal.
    if (cut == std::string::npos || normal.substr(0, cut) != folder) return false;
    *key = normal.substr(cut + 1);
    return systemFiles_.count(*key) > 0;
}

bool HeadlessPlatform::FileExists(const std::string& path) const {
    std::string key;
    return IsSystemFile(path, &key);
}

std::uint64_t HeadlessPlatform::GetFileVersion(const std::string& path) const {
    std::string key;
    // Zero means either an unknown file or one stored without a version; FileExists tells the two
    // apart.
    return IsSystemFile(path, &key) ? systemFiles_.at(key) : 0;
}

// ---- Message boxes and beeps ----------------------------------------------

int HeadlessPlatform::MessageBox(WindowId owner, const std::string& text, const std::string& caption,
                                 std::uint32_t flags) {
    // Returns at once with the prepared answer, so code that would wait for the user carries on.
    messageBoxes_.push_back({owner, text, caption, flags});
    return messageBoxAnswer_;
}

bool HeadlessPlatform::MessageBeep(std::uint32_t type) {
    beeps_.push_back(type);
    return true;
}

// ---- Periodic timers ------------------------------------------------------

std::uint32_t HeadlessPlatform::TimeSetEvent(std::uint32_t periodMs, std::uint32_t resolutionMs, TimerCallback callback,
                                             void* user) {
    if (timerCreationFails_ || !callback || periodMs == 0) return 0;
    // The id is the record's position plus one, which keeps 0 free to mean failure. Killed timers
    // stay in the list, so ids remain valid positions and are not given out twice.
    const std::uint32_t id = std::uint32_t(timers_.size()) + 1;
    timers_.push_back({id, periodMs, resolutionMs, callback, user, true});
    return id;
}

bool HeadlessPlatform::TimeKillEvent(std::uint32_t timerId) {
    // Killing the same timer twice answers false the second time.
    if (timerId == 0 || timerId > timers_.size() || !timers_[timerId - 1].alive) return false;
    timers_[timerId - 1].alive = false;
    return true;
}

int HeadlessPlatform::LiveTimers() const {
    return int(std::count_if(timers_.begin(), timers_.end(), [](const TimerRecord& t) { return t.alive; }));
}

int HeadlessPlatform::FireTimers() {
    int fired = 0;
    // By index: a callback may set or kill timers; new ones wait for the next round.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // Checked when its turn comes, so a timer killed by an earlier callback in this round does
        // not run. If the first of three live timers kills the third and sets a fourth, the round
        // answers 2.
        if (!timers_[i].alive) continue;
        // Works on a copy because the callback may set a timer, and growing the vector would leave
        // a reference into it dangling.
        const TimerRecord timer = timers_[i];
        timer.callback(timer.id, timer.user);
        ++fired;
    }
    return fired;
}

}  // namespace platform
