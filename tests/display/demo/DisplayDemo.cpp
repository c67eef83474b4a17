// Opens the display at 640x480x16 on the SDL backend and shows a test pattern: colour
// bars, grey and colour ramps and a one-pixel grid, with a square that moves so the
// copy of changed rectangles can be watched. Ends when the window is closed or on
// Escape. Run it windowed: VINTREL_WINDOWED=1 build/tests/display/demo/display_demo
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/MemAllocator.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "platform/sdl/CreateSdlPlatform.h"

namespace {

bool gGreen6 = true;  // the screen image's layout: 5-6-5, else 5-5-5

u16 Rgb(int r, int g, int b) {
    if (!gGreen6) return u16(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return u16(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void Put(u8* row, int x, u16 v) {
    row[2 * x] = u8(v);
    row[2 * x + 1] = u8(v >> 8);
}

u16 PatternPixel(int x, int y) {
    static const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                   {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    if (x % 80 == 0 || y % 80 == 0) return Rgb(128, 128, 128);
    if (y < 160) {
        const int* c = bars[x / 80];
        return Rgb(c[0], c[1], c[2]);
    }
    const int level = x * 255 / 639;
    if (y < 240) return Rgb(level, level, level);
    if (y < 300) return Rgb(level, 0, 0);
    if (y < 360) return Rgb(0, level, 0);
    if (y < 420) return Rgb(0, 0, level);
    return ((x ^ y) & 1) ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
}

// Draws the pattern inside r, with the square at square's place on top.
void Draw(DirtyBitmap& screen, const Rect& r, const Rect& square) {
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    if (!screen.Lock(&pixels, &rowBytes)) return;
    for (int y = r.top; y < r.bottom; ++y) {
        u8* row = pixels + std::ptrdiff_t(y) * rowBytes;
        for (int x = r.left; x < r.right; ++x) {
            const Point p{i16(x), i16(y)};
            Put(row, x, PointInRect(&p, &square) ? Rgb(255, 128, 0) : PatternPixel(x, y));
        }
    }
    screen.Unlock();
    screen.InvalidateRect(&r);
}

// Empties the message queue; false once the program should end.
bool Pump(platform::Platform& system) {
    platform::Message msg;
    while (system.PeekMessage(&msg)) {
        if (msg.message == platform::kMsgQuit) return false;
        if (msg.message == platform::kMsgKeyDown && msg.wParam == platform::kVkEscape) return false;
        system.TranslateMessage(msg);
        system.DispatchMessage(msg);
    }
    return true;
}

}  // namespace

int main() {
    std::string error;
    std::unique_ptr<platform::Platform> system = platform::CreateSdlPlatform(&error);
    if (!system) {
        std::fprintf(stderr, "display_demo: %s\n", error.c_str());
        return 1;
    }
    platform::SetCurrent(system.get());
    MemAllocator allocator("Application Default");
    gDefaultAllocator = &allocator;
    int status = 0;
    {
        Display display;
        DisplayConfig config;
        const DisplayMode request{640, 480, 16, 1};
        i16 result = display.Init(&config);
        if (result == 0) result = display.SetMode(&request);
        if (result != 0) {
            std::fprintf(stderr, "display_demo: the display did not start (%d)\n", int(result));
            status = 1;
        } else {
            display.SetTitle("Vintrel display check");
            DirtyBitmap& screen = *display.GetScreen();
            gGreen6 = screen.channelBits[kGreen] == 6;
            Rect square{0, 440, 40, 480};
            Draw(screen, Rect{0, 0, 640, 480}, square);
            display.FlushUpdates();
            while (Pump(*system)) {
                const Rect old = square;
                const i16 x = i16((square.left + 4) % 600);
                square = Rect{x, 440, i16(x + 40), 480};
                Draw(screen, old, square);
                Draw(screen, square, square);
                display.FlushUpdates();
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
    }
    gDefaultAllocator = nullptr;
    platform::SetCurrent(nullptr);
    return status;
}
