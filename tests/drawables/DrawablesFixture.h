#pragma once
// The world the drawables live in: a headless platform with its virtual clock, an
// application with its allocator, timer queue and dispatcher, a 640 x 480 16-bit
// display, the standard blitters, and a resource manager over a packed file of the
// entries a test adds. Probes record what the stage and the sprites do to them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EventHandler.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Sprite.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tools/lib/IndexImage.h"

class DrawablesTest : public ::testing::Test {
  protected:
    DrawablesTest();
    // A 16-bit display of the given layout: 5-6-5 with a 6-bit green, else 5-5-5.
    explicit DrawablesTest(bool green6);
    ~DrawablesTest() override;

    void SetMs(u32 ms) { system.SetTime(ms); }
    // Adds stored entries and (re)opens the packed file that holds all of them.
    void AddResource(u32 type, const std::string& name, std::vector<u8> bytes);

    // Rectangles copied from the screen image to the window since the last call.
    std::vector<Rect> TakeCopies();
    u16 ScreenImagePixel(int x, int y);
    DirtyBitmap* Screen() { return display->GetScreen(); }

    platform::HeadlessPlatform system;
    std::unique_ptr<Application> app;
    Display* display = nullptr;
    ResourceManager* resources = nullptr;

  private:
    void OpenLibrary();

    std::string root_;
    std::vector<std::pair<std::pair<u32, std::string>, std::vector<u8>>> entries_;
    std::unique_ptr<PackedResFile> library_;
};

// A destination of plain memory: 8-bit indices or 16-bit pixels, cleared to 0.
class Canvas {
  public:
    Canvas(u16 w, u16 h, u8 depth);
    DrawPort* Port() { return &port_; }
    u32 At(int x, int y);
    // The pixels of rectangle r, row by row.
    std::vector<u32> Area(const Rect& r);

    OffscreenBitmap image;

  private:
    DrawPort port_;
};

// A sprite that fills its visible area with one 16-bit value and notes the areas it
// was asked to draw; onAnimate runs after the glide step.
class BoxSprite : public Sprite {
  public:
    BoxSprite(const Rect& r, i16 layer, u16 colour, int* deaths = nullptr);
    ~BoxSprite() override;
    bool Draw(DrawPort* port, const Rect* area) override;
    void Animate(Stage* stage) override;

    u16 colour;
    std::vector<Rect> drawn;
    std::function<void(Stage*)> onAnimate;
    int* deaths;
};

// A plain drawable that notes each draw's area and palette slot.
class ProbeDrawable : public Drawable {
  public:
    explicit ProbeDrawable(const Rect& r, bool* alive = nullptr);
    ~ProbeDrawable() override;
    bool Draw(DrawPort* port, const Rect* area) override;

    std::vector<Rect> drawn;
    std::vector<u32> slots;
    bool* alive;
};

// Takes every event and keeps a copy.
class EventLog : public EventHandler {
  public:
    EventLog() : EventHandler(false, false, false, 0, 0) {}
    bool HandleEvent(Event* e) override {
        events.push_back(*e);
        return true;
    }
    std::vector<Event> events;
};

// An image of w x h whose pixel (x, y) is first + x + w * y (never 0 for first > 0).
IndexImage Numbered(u32 w, u32 h, u8 first);

std::ostream& operator<<(std::ostream& out, const Rect& r);
std::ostream& operator<<(std::ostream& out, const Point& p);
