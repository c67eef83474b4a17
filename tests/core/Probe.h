/*
 * Turns the calls made on an event handler into lines of text, so a test can compare one vector
 * with the sequence it expects. Several probes may share a log, since each entry starts with the
 * probe's name. The log is only pointed to and must outlive the probe. Of the options, the area
 * stays here for Contains and the rest go to the base class.
 */
#pragma once
// A handler that writes every call it gets into a shared log as "name:call", covers a
// rectangle for hit tests, and answers its boolean operations as configured.
#include <string>
#include <vector>

#include "engine/core/EventHandler.h"
#include "engine/core/Geometry.h"

class Probe : public EventHandler {
  public:
    struct Options {
        Rect area{};
        bool clicks = true, hover = true, keys = true;
        u16 tabOrder = 0;
        u32 priority = 0;
    };
    Probe(std::string name, std::vector<std::string>* log, const Options& options)
        : EventHandler(options.clicks, options.hover, options.keys, options.tabOrder, options.priority),
          name_(std::move(name)),
          log_(log),
          area_(options.area) {}

    // Public so that a test can change the answers between calls; at first only presses are taken.
    bool takesEvents = false, takesKeys = false, takesPress = true;

    bool HandleEvent(Event* e) override {
        Log("event" + std::to_string(e->type));
        return takesEvents;
    }
    void GainFocus() override { Log("gain"); }
    void LoseFocus() override { Log("lose"); }
    bool KeyDown(u16 key, u32) override {
        Log("key" + std::to_string(key));
        return takesKeys;
    }
    bool KeyUp(u16 key, u32) override {
        Log("up" + std::to_string(key));
        return takesKeys;
    }
    // Hit tests are not logged, so the log doesn't depend on how often they are made.
    bool Contains(Point* where) override { return PointInRect(where, &area_); }
    bool MouseDown(Point*, u16 button, u32, u16 clickCount) override {
        // Button 1 with a click count of 2 is logged as "press1x2" after the name.
        Log("press" + std::to_string(button) + "x" + std::to_string(clickCount));
        lastClickCount = clickCount;
        return takesPress;
    }
    void MouseUp(Point*) override { Log("release"); }
    void MouseDrag(Point*) override { Log("drag"); }
    void MouseMove(Point*) override { Log("move"); }
    void MouseEnter() override { Log("enter"); }
    void MouseLeave() override { Log("leave"); }

    u16 lastClickCount = 0;

  private:
    void Log(const std::string& call) { log_->push_back(name_ + ":" + call); }

    std::string name_;
    std::vector<std::string>* log_;
    Rect area_;
};
