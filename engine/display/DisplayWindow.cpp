/*
 * Creates, restyles, titles and destroys the window the display device shows its picture in.
 * SetUpWindow creates it on the first call and afterwards only restyles, resizes and recentres it,
 * so the window handle survives a mode change. The window's user pointer ties it to this object,
 * so it is set on every setup and cleared before the window goes.
 */
#include "engine/display/DisplayWindow.h"

#include "engine/core/SystemUtil.h"

platform::WindowId gDisplayWindow = platform::kNoWindow;

namespace {
// The window is always made at the program's size; SetUpWindow then fits it to the mode.
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;
}  // namespace

DisplayWindow::~DisplayWindow() {
    if (window == platform::kNoWindow) return;
    platform::Platform& system = platform::Current();
    // Destroying a window still sends it messages; with the pointer cleared first, the window
    // procedure cannot reach a half-destroyed device.
    system.SetWindowUserPointer(window, nullptr);
    system.DestroyWindow(window);
    window = platform::kNoWindow;
}

void DisplayWindow::Activate(bool) {}

bool DisplayWindow::SetUpWindow(const DisplayMode* newMode) {
    using namespace platform;
    Platform& system = Current();
    const u32 style = newMode->IsWindowed() ? (kWsCaption | kWsSysMenu) : (kWsPopup | kWsSysMenu);
    if (window != kNoWindow) {
        if (system.GetWindowStyle(window) != style) system.SetWindowStyle(window, style);
    } else {
        window = system.CreateWindow(kDisplayWindowClass, "", style, 0, 0, kInitialWidth, kInitialHeight);
        if (window == kNoWindow) {
            DebugPrintf("Window creation failed!\n");
            return false;
        }
        gDisplayWindow = window;
    }
    system.SetWindowUserPointer(window, this);
    // The mode gives the size of the drawing area, so the frame for this style is added around it.
    const IntRect outer = system.AdjustWindowRect(IntRect{0, 0, newMode->width, newMode->height}, style);
    const int w = outer.Width(), h = outer.Height();
    int screenWidth = 0, screenHeight = 0;
    system.ScreenSize(&screenWidth, &screenHeight);
    // An outer size of 640 by 480 on a 1024 by 768 screen lands at (192, 144).
    system.SetWindowPos(window, (screenWidth - w) / 2, (screenHeight - h) / 2, w, h);
    system.ShowWindow(window, kSwShowNormal);
    system.UpdateWindow(window);
    return true;
}

bool DisplayWindow::SetTitle(const char* text) {
    if (window == platform::kNoWindow) return false;
    platform::Current().SetWindowText(window, text ? text : "");
    return true;
}
