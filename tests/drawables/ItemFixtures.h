#pragma once
// What the interactive-item tests share: faces packed as animation resources, a play
// list and a receiver that write one journal of sounds and commands, a stand-in for a
// focused edit field, engine services that know font numbers, and input scripted
// straight into the current dispatcher.
#include <string>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Hilite.h"
#include "engine/sound/SoundPlayList.h"
#include "tests/drawables/DrawablesFixture.h"

// One line per sound ("s<id>") and per command ("cmd <param>", type 10 only; others
// "event <type>/<param>").
using Journal = std::vector<std::string>;

class JournalPlayList : public SoundPlayList {
  public:
    explicit JournalPlayList(Journal* j) : SoundPlayList(nullptr, "", 4), journal(j) {}
    i16 PlaySound(u16 id, i16 volume) override {
        journal->push_back("s" + std::to_string(id) + (volume == -1 ? "" : " at " + std::to_string(volume)));
        return 0;
    }
    Journal* journal;
};

class JournalReceiver : public EventHandler {
  public:
    explicit JournalReceiver(Journal* j, u32 priority = 0)
        : EventHandler(false, false, false, 0, priority), journal(j) {}
    bool HandleEvent(Event* e) override;
    Journal* journal;
    std::vector<Event> events;
    bool takes = true;
};

// Focusable (tab order 1) like an edit field; takes the keys it is told to.
class FocusStub : public EventHandler {
  public:
    explicit FocusStub(bool takesKeys) : EventHandler(true, false, true, 1, 1000), takes(takesKeys) {}
    bool KeyDown(u16 key, u32) override {
        keys.push_back(key);
        return takes;
    }
    bool takes;
    std::vector<u16> keys;
};

// A bare item that notes the areas it draws.
class ProbeHilite : public Hilite {
  public:
    ProbeHilite(const Rect& r, u32 itemNumber, EventHandler* receiver = nullptr, u16 tabOrder = 0)
        : Hilite(&r, itemNumber, receiver, tabOrder) {}
    bool Draw(DrawPort*, const Rect* area) override {
        drawn.push_back(*area);
        return true;
    }
    bool MouseDown(Point*, u16, u32, u16) override {
        ++presses;
        return false;
    }
    std::vector<Rect> drawn;
    int presses = 0;
};

// Engine services that only know fonts (the fixture starts everything else itself);
// installed before the fixture's application is made, so that it finds fonts by number.
class FontServices : public EngineServices {
  public:
    FontServices() { SetEngineServices(this); }
    ~FontServices() override { SetEngineServices(nullptr); }
    i16 StartServices(Application&, const AppConfig*) override { return 0; }
    void ClearBlitters() override {}
    void DeleteSoundChannels(SoundChannelManager*) override {}
    void DeleteResources(ResourceManager*) override {}
    void DeleteDisplay(Display*) override {}
    void PauseSounds(SoundChannelManager*) override {}
    void ResumeSounds(SoundChannelManager*) override {}
    u32 FontNumber(const Font* font) override { return font->GetNumber(); }
    void DeleteFont(Font* font) override { delete font; }
};

// Frame k of a face is 20 x 10 of colour kFaceColour + k, except its top-left pixel,
// which is transparent.
constexpr u8 kFaceColour = 10;
constexpr u32 kFaceType = FourCC("ANMC");

class ItemTest : public DrawablesTest {
  protected:
    ItemTest();
    ~ItemTest() override;

    // A face resource of that many frames placed at (x, y); the name ends in ".amc" for
    // the animation converter.
    void AddFace(const std::string& name, u32 frames, i16 x, i16 y);

    void Move(i16 x, i16 y);
    void Press(i16 x, i16 y, u16 button = 1);
    void Release(i16 x, i16 y, u16 button = 1);
    void Click(i16 x, i16 y) {
        Press(x, y);
        Release(x, y);
    }
    void Key(u16 key) { Dispatcher()->KeyDown(key, 0); }
    EventDispatcher* Dispatcher() { return app->dispatcher; }

    // The colour the drawable shows at (x, y) when drawn alone into an 8-bit canvas;
    // -1 for nothing drawn there.
    int ShownAt(Drawable& d, i16 x, i16 y);

    Journal journal;
};
