/*
 * Builds and tears down the engine around each drawables test and implements the canvas and the
 * recording probes the tests draw with. The constructor sets the platform first, then the
 * application, the display and the resource manager, since later parts rely on earlier ones, and
 * the destructor undoes this from the other end. Resources go through a real file: the added
 * entries are packed, written to a temporary directory and opened as a library. Drawing goes
 * through the canvas's port into its locked image, from which the tests read pixels back.
 */
#include "tests/drawables/DrawablesFixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/core/EventDispatcher.h"
#include "engine/core/MemAllocator.h"
#include "engine/core/WindowProc.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DisplayWindow.h"
#include "engine/display/PaletteManager.h"
#include "engine/resources/BitmapConverters.h"
#include "engine/resources/TypeCode.h"
#include "engine/startup/StandardServices.h"
#include "tools/lib/PackedFileWriter.h"

namespace {
constexpr DisplayMode kScreenMode{640, 480, 16, 1};
}

DrawablesTest::DrawablesTest() : DrawablesTest(true) {}

DrawablesTest::DrawablesTest(bool green6) {
    platform::SetCurrent(&system);
    system.DisplayConfig().format16 = green6 ? platform::Format565() : platform::Format555();
    // Globals outlive a fixture, so window handles left by an earlier test are reset before the
    // application starts.
    gDisplayWindow = platform::kNoWindow;
    gMarkerWindow = platform::kNoWindow;
    app = std::make_unique<Application>();
    app->Init(nullptr);
    display = new Display();
    DisplayConfig config;
    EXPECT_EQ(display->Init(&config), 0);
    EXPECT_EQ(display->SetMode(&kScreenMode), 0);
    app->display = display;
    RegisterStandardBlitters();
    resources = new ResourceManager();
    RegisterBitmapConverters(*resources);
    char pattern[] = "/tmp/vintrel-drawables-XXXXXX";
    // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array and
    // not a literal.
    root_ = mkdtemp(pattern);
    // Drops copies made during setup, so the first TakeCopies reports only what the test caused.
    system.ClearCopyLog();
}

DrawablesTest::~DrawablesTest() {
    if (library_) resources->RemoveLibrary(library_.get());
    library_.reset();
    delete resources;
    std::filesystem::remove_all(root_);
    ClearBlitters();
    // Cleared before the display is deleted, so the application is not destroyed holding a
    // dangling pointer.
    app->display = nullptr;
    delete display;
    app.reset();
    gDefaultAllocator = nullptr;
    // The platform is a member and dies after this body, so the global pointer to it must be gone
    // by then.
    platform::SetCurrent(nullptr);
}

void DrawablesTest::AddResource(u32 type, const std::string& name, std::vector<u8> bytes) {
    entries_.push_back({{type, name}, std::move(bytes)});
    OpenLibrary();
}

void DrawablesTest::OpenLibrary() {
    // The manager holds a plain pointer, and the assignment below destroys the old library, so it
    // has to be taken out first.
    if (library_) resources->RemoveLibrary(library_.get());
    PackedFileWriter writer;
    std::string error;
    for (const auto& [key, bytes] : entries_) EXPECT_TRUE(writer.Add(key.first, key.second, bytes, error)) << error;
    const std::vector<u8> packed = writer.Build(0);
    // The entry count gives each rebuild a new name, Art1.dat and then Art2.dat, so the file of
    // the library still open is not overwritten.
    const std::string path = root_ + "/Art" + std::to_string(entries_.size()) + ".dat";
    // The stream is a temporary, flushed and closed at the end of this statement, before the
    // library opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    library_ = std::make_unique<PackedResFile>(path.c_str());
    EXPECT_EQ(resources->AddLibrary(library_.get()), 0);
}

std::vector<Rect> DrawablesTest::TakeCopies() {
    std::vector<Rect> out;
    for (const platform::PrimaryCopy& c : system.Screen().copies) {
        out.push_back(Rect{i16(c.dst.left), i16(c.dst.top), i16(c.dst.right), i16(c.dst.bottom)});
    }
    system.ClearCopyLog();
    return out;
}

u16 DrawablesTest::ScreenImagePixel(int x, int y) {
    u8* pixels = nullptr;
    i32 rowBytes = 0;
    EXPECT_TRUE(Screen()->Lock(&pixels, &rowBytes));
    const u16 v = reinterpret_cast<const u16*>(pixels + i64(rowBytes) * y)[x];
    Screen()->Unlock();
    return v;
}

Canvas::Canvas(u16 w, u16 h, u8 depth) : image(w, h, depth, 0) {
    image.Fill(0);
    // The port points into this object, so a canvas must stay where it was built; a copy's port
    // would still lead to the first image.
    port_.image = &image;
    image.Lock(&port_.pixels, &port_.rowBytes);
}

u32 Canvas::At(int x, int y) {
    const u8* row = port_.pixels + i64(port_.rowBytes) * y;
    return image.depth == 8 ? row[x] : reinterpret_cast<const u16*>(row)[x];
}

std::vector<u32> Canvas::Area(const Rect& r) {
    std::vector<u32> out;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) out.push_back(At(x, y));
    }
    return out;
}

BoxSprite::BoxSprite(const Rect& r, i16 spriteLayer, u16 c, int* d) : Sprite(spriteLayer), colour(c), deaths(d) {
    bounds = r;
}

BoxSprite::~BoxSprite() {
    if (deaths) ++*deaths;
}

bool BoxSprite::Draw(DrawPort* port, const Rect* area) {
    drawn.push_back(*area);
    // Writes 16-bit pixels without any check of its own, so the area must already be clipped to
    // the port.
    for (int y = area->top; y < area->bottom; ++y) {
        u16* row = reinterpret_cast<u16*>(port->pixels + i64(port->rowBytes) * y);
        for (int x = area->left; x < area->right; ++x) row[x] = colour;
    }
    return true;
}

void BoxSprite::Animate(Stage* stage) {
    Sprite::Animate(stage);
    if (onAnimate) onAnimate(stage);
}

ProbeDrawable::ProbeDrawable(const Rect& r, bool* a) : alive(a) {
    bounds = r;
    if (alive) *alive = true;
}

ProbeDrawable::~ProbeDrawable() {
    if (alive) *alive = false;
}

bool ProbeDrawable::Draw(DrawPort*, const Rect* area) {
    drawn.push_back(*area);
    // Notes the slot as it is at the time of the draw, which shows whether a sprite passed its own
    // on beforehand.
    slots.push_back(paletteSlot);
    return true;
}

IndexImage Numbered(u32 w, u32 h, u8 first) {
    IndexImage image(w, h);
    for (u32 y = 0; y < h; ++y) {
        // The sum is cut to 8 bits, so first + w * h - 1 should stay within 255 for the pixels to
        // differ: 4 x 4 from 1 gives 1 to 16.
        for (u32 x = 0; x < w; ++x) image.At(x, y) = u8(first + x + w * y);
    }
    return image;
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const Point& p) { return out << "(" << p.x << "," << p.y << ")"; }
