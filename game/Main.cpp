// Until the program's own start-up exists, `vintrel` shows that the platform layer
// works end to end: a window with colour bars drawn into a memory surface and copied
// to the screen, repainted on request, and a clean exit when the window is closed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/Platform.h"

namespace {

using namespace platform;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Picture {
    std::unique_ptr<DisplayDevice> device;
    std::unique_ptr<Surface> primary;
    std::unique_ptr<Surface> image;
};

Picture gPicture;

// Scales an 8-bit component into the bits of a channel mask.
std::uint32_t Channel(std::uint32_t mask, std::uint8_t value) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask & (1u << shift))) ++shift;
    const std::uint32_t top = mask >> shift;
    return ((value * top + 127) / 255) << shift;
}

std::uint16_t Pack(const PixelFormat& format, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint16_t(Channel(format.redMask, r) | Channel(format.greenMask, g) | Channel(format.blueMask, b));
}

// Colour bars over the top two thirds, a grey ramp below them.
bool DrawTestPattern(Surface& surface) {
    static constexpr std::uint8_t kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                                 {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    const PixelFormat format = surface.Format();
    void* pixels;
    std::int32_t pitch;
    if (format.bitCount != 16 || surface.Lock(&pixels, &pitch) != SurfaceResult::kOk) return false;
    const int barsBottom = surface.Height() * 2 / 3;
    for (int y = 0; y < surface.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch);
        for (int x = 0; x < surface.Width(); ++x) {
            if (y < barsBottom) {
                const std::uint8_t* c = kBars[x * 8 / surface.Width()];
                row[x] = Pack(format, c[0], c[1], c[2]);
            } else {
                const auto grey = std::uint8_t((x * 32 / surface.Width()) * 255 / 31);
                row[x] = Pack(format, grey, grey, grey);
            }
        }
    }
    surface.Unlock();
    return true;
}

// Copies part of the picture to the same place in the window's client area.
void ShowPicture(WindowId window, const IntRect& rect) {
    if (!gPicture.primary || !gPicture.image) return;
    int x = rect.left, y = rect.top;
    Current().ClientToScreen(window, &x, &y);
    gPicture.primary->Blit(IntRect{x, y, x + rect.Width(), y + rect.Height()}, *gPicture.image, rect);
}

std::intptr_t WindowProcedure(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    Platform& p = Current();
    switch (message) {
        case kMsgPaint:
            ShowPicture(window, p.BeginPaint(window));
            p.EndPaint(window);
            return 0;
        case kMsgClose:
            p.PostQuitMessage(0);
            return 0;
        case kMsgSysCommand:
            // The window is a plain window here, so its close button ends the run.
            if ((wParam & 0xFFF0) == kScClose) {
                p.PostQuitMessage(0);
                return 0;
            }
            break;
        default:
            break;
    }
    return p.DefWindowProc(window, message, wParam, lParam);
}

bool OpenPicture(Platform& p, WindowId window) {
    gPicture.device = p.CreateDisplayDevice();
    if (!gPicture.device || !gPicture.device->SetCooperativeLevel(window, false) ||
        !gPicture.device->SetDisplayMode(kWidth, kHeight, 16)) {
        return false;
    }
    gPicture.primary = gPicture.device->CreatePrimarySurface();
    gPicture.image = gPicture.device->CreateSurface(kWidth, kHeight, SurfaceMemory::kSystem);
    return gPicture.primary && gPicture.image && gPicture.primary->SetClipWindow(window) &&
           DrawTestPattern(*gPicture.image);
}

WindowId OpenWindow(Platform& p) {
    constexpr std::uint32_t kStyle = kWsCaption | kWsSysMenu;
    if (!p.RegisterClass(WindowClass{"ORVDISPLAY", WindowProcedure, 0, 101})) return kNoWindow;
    const WindowId window = p.CreateWindow("ORVDISPLAY", "Vintrel", kStyle, 0, 0, kWidth, kHeight);
    if (window == kNoWindow) return kNoWindow;
    const IntRect frame = p.AdjustWindowRect(IntRect{0, 0, kWidth, kHeight}, kStyle);
    int screenWidth, screenHeight;
    p.ScreenSize(&screenWidth, &screenHeight);
    p.SetWindowPos(window, (screenWidth - frame.Width()) / 2, (screenHeight - frame.Height()) / 2, frame.Width(),
                   frame.Height());
    p.ShowWindow(window, kSwShowNormal);
    return window;
}

// Runs until the quit message; answers its exit code.
int RunMessageLoop(Platform& p) {
    const bool headless = std::strcmp(p.Name(), "headless") == 0;
    for (;;) {
        Message msg;
        while (p.PeekMessage(&msg)) {
            if (msg.message == kMsgQuit) return int(msg.wParam);
            p.TranslateMessage(msg);
            p.DispatchMessage(msg);
        }
        // Nobody can close a window nobody sees: one pass shows that it all works.
        if (headless) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

int main() {
    std::unique_ptr<Platform> p = CreateFromEnvironment();
    if (!p) return 1;
    SetCurrent(p.get());
    int result = 1;
    const WindowId window = OpenWindow(*p);
    if (window == kNoWindow) {
        std::fprintf(stderr, "vintrel: the window could not be opened\n");
    } else if (!OpenPicture(*p, window)) {
        std::fprintf(stderr, "vintrel: the display could not be prepared\n");
    } else {
        p->InvalidateRect(window, nullptr);
        p->UpdateWindow(window);
        result = RunMessageLoop(*p);
    }
    gPicture = Picture{};
    SetCurrent(nullptr);
    return result;
}
