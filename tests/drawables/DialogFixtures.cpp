/*
 * Builds the test item kinds and runs scripted steps from the main loop. Each registered creator
 * goes through a wrapper that stores the rectangle it was given in a static list and then calls
 * the real creator. The fixture registers the kinds when a test starts and takes them out when it
 * ends. A script hooks itself into the timer queue as an idle callback, so its steps run only
 * while some loop is turning.
 */
#include "tests/drawables/DialogFixtures.h"

#include "engine/core/Application.h"
#include "engine/core/TextReader.h"
#include "engine/display/Primitives.h"
#include "engine/drawables/EngineItemKinds.h"

std::vector<Rect> ItemKindTest::handed;

bool PushItem::Draw(DrawPort* port, const Rect* area) {
    FillImageRect(port, &bounds, 200, area);
    return true;
}

namespace {

// Joins whichever dispatcher is current when the item is built.
Drawable* CreatePush(u32 number, const Rect* r, TextReader*) {
    auto* item = new PushItem(*r, number);
    gApplication->dispatcher->AddHandler(item);
    return item;
}

Drawable* CreateProbe(u32, const Rect* r, TextReader*) { return new ProbeDrawable(*r); }

// Reads its number although it builds nothing, so that the reader moves past it.
Drawable* CreateNull(u32, const Rect*, TextReader* reader) {
    u32 ignored = 0;
    reader->ReadUInt32(&ignored);
    return nullptr;
}

// Declared early because its body needs the access class below.
Drawable* Noting(Drawable* (*create)(u32, const Rect*, TextReader*), u32 n, const Rect* r, TextReader* t);

Drawable* NotedPush(u32 n, const Rect* r, TextReader* t) { return Noting(CreatePush, n, r, t); }
Drawable* NotedProbe(u32 n, const Rect* r, TextReader* t) { return Noting(CreateProbe, n, r, t); }
Drawable* NotedNull(u32 n, const Rect* r, TextReader* t) { return Noting(CreateNull, n, r, t); }

}  // namespace

// The list is protected in the fixture; deriving from it opens the list to the free functions
// here.
class ItemKindTestAccess : public ItemKindTest {
  public:
    static std::vector<Rect>& Handed() { return handed; }
};

namespace {
Drawable* Noting(Drawable* (*create)(u32, const Rect*, TextReader*), u32 n, const Rect* r, TextReader* t) {
    ItemKindTestAccess::Handed().push_back(*r);
    return create(n, r, t);
}
}  // namespace

ItemKindTest::ItemKindTest() {
    // The list is static and would carry over from the test before.
    handed.clear();
    RegisterItemCreator("Push", NotedPush, true);
    RegisterItemCreator("Probe", NotedProbe, false);
    RegisterItemCreator("Null", NotedNull, false);
    RegisterEngineItemKinds();
}

ItemKindTest::~ItemKindTest() {
    UnregisterEngineItemKinds();
    UnregisterItemCreator("Null", NotedNull);
    UnregisterItemCreator("Probe", NotedProbe);
    UnregisterItemCreator("Push", NotedPush);
}

FontItemTest::FontItemTest() {
    font = new Font(kTestFont, nullptr);
    const std::vector<u8> bytes = FontBytes(LayoutFontImage());
    EXPECT_EQ(font->LoadData(bytes.data(), u32(bytes.size())), 0);
    app->AddFont(font);
}

FontItemTest::~FontItemTest() { app->RemoveFont(kTestFont); }

Script::Script(Application* app) : app_(app) {
    app_->running = 1;
    id_ = app_->timerQueue->AddIdleCallback(Pass, this);
}

Script::~Script() { app_->timerQueue->CancelEvent(id_); }

void Script::Pass(void* self) {
    auto* script = static_cast<Script*>(self);
    if (!script->steps_.empty()) {
        // Taken off the queue before it runs, so a step may add steps or start a nested loop
        // without being run again.
        std::function<void()> step = std::move(script->steps_.front());
        script->steps_.pop_front();
        step();
    } else if (script->spare_-- == 0) {
        // With 20 spare passes the 21st empty one gets here. The counter then goes below zero, so
        // later passes do not stop the loop again.
        script->ranOut_ = true;
        script->app_->running = 0;
    }
}
