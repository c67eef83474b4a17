/*
 * Runs the display from start-up to teardown. Init looks for another running copy, checks the
 * system, opens the display device and lists its modes; SetMode then builds a window device for
 * one mode and passes its colours to the palette manager. Later calls forward to that window
 * device and fall back to false, null or a default while there is none. Changed areas of the
 * screen image reach the window when FlushUpdates copies them. The window procedure calls back
 * through the hooks and the display link that the constructor sets.
 */
#include "engine/display/Display.h"

#include <cmath>
#include <limits>

#include "engine/core/SystemUtil.h"
#include "engine/core/WindowProc.h"
#include "engine/display/DirectDrawDisplay.h"
#include "engine/display/DirectXVersions.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/PaletteManager.h"

namespace {

using platform::WindowId;

// Class styles: redraw on vertical and horizontal size changes, double clicks, own
// device context.
constexpr u32 kClassStyle = 0x0001 | 0x0002 | 0x0008 | 0x0020;
constexpr int kProgramIcon = 101;

constexpr double kFadeStepsPerSecond = 30.0;

// What the window procedure asks of the display side.
void CopyPaintRect(DisplayWindow* device, const platform::IntRect& r) {
    // Until PrepareMode has made the screen image there is nothing to copy, so the paint is
    // ignored.
    if (device->GetScreen()) device->CopyToWindow(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom);
}

void RealizeDevicePalette(DisplayWindow* device) {
    // A null device, or one of another type, fails the cast and is skipped.
    if (auto* ours = dynamic_cast<DirectDrawDisplay*>(device)) ours->RealizePalette();
}

void ActivateDisplay(Display* display, bool active) { display->Activate(active); }

}  // namespace

Display::Display() {
    platform::Platform& system = platform::Current();
    system.RegisterClass({kDisplayWindowClass, DisplayWindowProc, kClassStyle, kProgramIcon});
    // Has to be registered before CheckSingleInstance creates a window of this class.
    system.RegisterClass({kMarkerWindowClass, nullptr, kClassStyle, 0});
    gDisplayWindowHooks = DisplayWindowHooks{CopyPaintRect, RealizeDevicePalette, ActivateDisplay};
    SetDisplayLink(this);
}

Display::~Display() {
    platform::Platform& system = platform::Current();
    // The desktop's mode is put back only if SetMode recorded one and the display window still
    // exists. This needs gDirectDraw, so it comes before the device is released.
    if (gDirectDraw && device && desktopMode.width && desktopMode.height && gDisplayWindow != platform::kNoWindow) {
        gDirectDraw->SetDisplayMode(desktopMode.width, desktopMode.height, desktopMode.depth);
    }
    // The window device goes before the display device, which made its surfaces and palette.
    delete device;
    device = nullptr;
    if (directDraw_) {
        if (gDirectDraw == directDraw_.get()) gDirectDraw = nullptr;
        directDraw_.reset();
    }
    // The first paint may have destroyed the marker already, so the handle is checked against
    // gMarkerWindow and with IsWindow before it is used.
    if (marker_ != platform::kNoWindow && gMarkerWindow == marker_) {
        if (system.IsWindow(marker_)) system.DestroyWindow(marker_);
        gMarkerWindow = platform::kNoWindow;
    }
    marker_ = platform::kNoWindow;
    delete paletteManager;
    paletteManager = nullptr;
    // A Display constructed later may have taken over the link, which then stays as it is.
    if (GetDisplayLink() == this) SetDisplayLink(nullptr);
}

// Returns 0 or the first error met. The instance check comes first, so a second copy leaves before
// it opens a display device. Kinds other than 2 and 3 open none and add no modes, so full-screen
// requests have nothing to match.
i16 Display::Init(const DisplayConfig* config) {
    const DisplayConfig defaults;  // a missing record means the program's own settings
    if (!config) config = &defaults;
    if (config->instancePolicy != kInstanceAllowMany) {
        if (const i16 result = CheckSingleInstance(config->instancePolicy)) return result;
    }
    if (config->kind == 2 || config->kind == 3) {
        if (platform::Current().DesktopBitsPerPixel() < 8) return kErrDisplayTooFewColors;
        if (const i16 result = CheckDirectXVersions()) return result;
        if (const i16 result = OpenDevice()) return result;
    }
    paletteManager = new PaletteManager();
    DebugPrintf("DirectDraw initialized\n");
    return 0;
}

// A display window means a running copy; a marker alone, a copy that is still starting.
i16 Display::CheckSingleInstance(u8 policy) {
    using namespace platform;
    Platform& system = Current();
    if (const WindowId running = system.FindWindow(kDisplayWindowClass); running != kNoWindow) {
        if (policy == kInstanceRefuseAndRaise) {
            system.SetForegroundWindow(running);
            system.ShowWindow(running, kSwRestore);
        }
        return kErrDisplayAlreadyRunning;
    }
    if (system.FindWindow(kMarkerWindowClass) != kNoWindow) return kErrDisplayAlreadyRunning;
    // Off the screen; the display window's first paint destroys it.
    marker_ = system.CreateWindow(kMarkerWindowClass, "", kWsPopup, -100, -100, 1, 1);
    gMarkerWindow = marker_;
    system.ShowWindow(marker_, kSwShow);
    system.UpdateWindow(marker_);
    return 0;
}

// The display device and the full-screen modes it offers.
i16 Display::OpenDevice() {
    directDraw_ = platform::Current().CreateDisplayDevice();
    if (!directDraw_) {
        DebugPrintf("DirectDrawCreate failed!\n");
        return kErrDisplayNoDevice;
    }
    // Surfaces and palettes are created through this global, while directDraw_ keeps ownership;
    // the destructor clears both.
    gDirectDraw = directDraw_.get();
    for (const platform::ModeInfo& m : directDraw_->EnumModes()) {
        // Palette-indexed 8-bit modes count as RGB modes, as the device reports them.
        if (!m.format.rgb && m.format.bitCount != 8) continue;
        modes.Append(DisplayMode{u16(m.width), u16(m.height), u8(m.format.bitCount), kDisplayModeEnumerated});
    }
    return 0;
}

// Request flags of 0 ask for a window, which takes the requested size and depth as they are; other
// flags need a mode from the enumerated list. A request that resolves to nothing is refused before
// the old device is touched.
i16 Display::SetMode(const DisplayMode* request) {
    const bool windowed = request->flags == 0;
    DebugPrintf("Switching display to %lu x %lu x %u %s\n", (unsigned long)request->width,
                (unsigned long)request->height, unsigned(request->depth), windowed ? "window" : "full-screen");
    DisplayMode resolved{};
    if (windowed) {
        resolved = DisplayMode{request->width, request->height, request->depth, kDisplayModeWindowed};
    } else if (const DisplayMode* offered = modes.FindMode(request->width, request->height, request->depth)) {
        resolved = *offered;
    }
    if (resolved.IsEmpty()) {
        DebugPrintf("Error: Requested display mode not available\n");
        return kErrDisplayModeNotOffered;
    }
    // Only the first switch sees the desktop's own mode; later ones would see ours.
    if (desktopMode.IsEmpty()) {
        platform::Platform& system = platform::Current();
        int width = 0, height = 0;
        system.ScreenSize(&width, &height);
        desktopMode = DisplayMode{u16(width), u16(height), u8(system.DesktopBitsPerPixel()), 0};
    }
    // The old device deletes its screen image with it, so pointers taken from GetScreen are dead
    // after a switch.
    delete device;
    device = new DirectDrawDisplay();
    if (!device->SetUpWindow(&resolved)) {
        DebugPrintf("Error: Window creation failed!\n");
        return kErrDisplayNoWindow;
    }
    if (const i16 result = device->PrepareMode(&resolved)) {
        DebugPrintf("Error: Mode preparation failed!\n");
        return result;
    }
    if (!InstallDevicePalette()) {
        mode = DisplayMode{};
        return kErrDisplayModeSwitch;
    }
    mode = resolved;
    return 0;
}

// Reads all 256 entries back from the device and hands them to the palette manager, so that both
// hold the same colours after a mode switch or SetPalette. Without a device it fails.
bool Display::InstallDevicePalette() {
    PaletteEntry table[256];  // entries a device leaves out keep the default colour
    if (!GetPalette(0, 256, table)) return false;
    if (paletteManager) paletteManager->SetPalette(0, 0, 256, table);
    return true;
}

// Moves the entries toward the target in steps of a thirtieth of a second and blocks the caller
// until done. Half a second makes 15 steps: 14 mixed tables, then the target itself. Entries 0 and
// 255 are never changed.
bool Display::FadePalette(u8 start, u32 count, const PaletteEntry* target, double seconds) {
    if (!device) return false;
    if (start == 0) {
        start = 1;
        count = count > 0 ? count - 1 : 0;
        // The target moves along with start, so that target[0] still belongs to the first entry
        // faded.
        ++target;
    }
    // The sum is widened so that a huge count cannot wrap. Start 250 with count 10 is cut to 5,
    // ending at entry 254.
    if (u64(start) + count > 255) count = 255u - start;
    if (count == 0) return true;
    PaletteEntry current[256];
    if (!device->GetEntries(start, count, current)) return false;

    const double wanted = std::trunc(kFadeStepsPerSecond * seconds);
    // The cap keeps the conversion to i32 defined for very long fades. Zero, negative and NaN
    // times give 0 steps, which skips the loop and goes straight to the target.
    const i32 steps = wanted > 1.0 ? i32(std::min(wanted, double(std::numeric_limits<i32>::max()))) : 0;
    PaletteEntry between[256];
    for (i32 i = 1; i < steps; ++i) {
        // Taken before the mixing, so that the work counts toward the step's time instead of
        // lengthening it.
        const double deadline = GetSeconds() + 1.0 / kFadeStepsPerSecond;
        for (u32 k = 0; k < count; ++k) {
            // Signed 64-bit arithmetic lets a channel fall as well as rise and keeps the product
            // from overflowing: from 200 to 100 at step 3 of 15 gives 200 - 20 = 180.
            auto step = [&](u8 from, u8 to) { return u8(from + i64(to - from) * i / steps); };
            between[k] = PaletteEntry{step(current[k].red, target[k].red), step(current[k].green, target[k].green),
                                      step(current[k].blue, target[k].blue), 0};
        }
        device->SetEntries(start, i32(count), between);
        // Polls the clock for the rest of the step; this thread does nothing else meanwhile.
        while (GetSeconds() < deadline) {
        }
    }
    device->SetEntries(start, i32(count), target);
    return true;
}

bool Display::SetTitle(const char* text) { return device ? device->SetTitle(text) : false; }

bool Display::GetPalette(u8 start, u32 count, PaletteEntry* out) {
    return device ? device->GetEntries(start, count, out) : false;
}

bool Display::SetPalette(u8 start, u32 count, const PaletteEntry* entries) {
    if (!device) return false;
    // Capped before the cast, since a large unsigned count would turn negative as i32.
    const bool result = device->SetEntries(start, i32(std::min<u32>(count, 256u)), entries);
    if (result) InstallDevicePalette();
    return result;
}

void Display::GetFadeLevel(double* out) {
    if (device) {
        device->GetFadeLevel(out);
    } else {
        *out = 1.0;
    }
}

bool Display::SetFadeLevel(double level) {
    const bool result = device ? device->SetFadeLevel(level) : false;
    // Follows the device call, so that the rebuild runs with the new level already stored; in
    // 16-bit modes the colour tables carry the brightness.
    if (paletteManager) paletteManager->RebuildAll();
    return result;
}

void Display::Activate(bool active) {
    if (device) device->Activate(active);
}

DirtyBitmap* Display::GetScreen() { return device ? device->GetScreen() : nullptr; }

bool Display::UpdateRect(i32 left, i32 top, i32 right, i32 bottom) {
    return device ? device->CopyToWindow(left, top, right, bottom, left, top, right, bottom) : false;
}

void Display::FlushUpdates() {
    DirtyBitmap* screen = GetScreen();
    if (!screen) return;
    // Coalescing first avoids copying overlapping areas more than once. The list belongs to the
    // screen image and is walked in place, so it may be emptied only after the loop.
    RectList* rects = screen->CoalesceDirtyRects();
    for (RectList::Node* n = rects->First(); n != rects->Head(); n = n->next) {
        const Rect& r = n->item;
        device->CopyToWindow(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom);
    }
    screen->ClearDirtyRects();
}

platform::WindowId Display::GetWindow() { return device ? device->window : platform::kNoWindow; }
