#pragma once
// The one message record of the engine: timers deliver it, items send it to their
// targets, sounds post it from the sound thread.
//
// param and data are pointer-sized so that senders can pass an object through them.
// Numbers are kept sign-extended from their 32-bit value, so a receiver may compare
// param with -1 or -2 whether the sender wrote it as a signed or an unsigned number.
#include <cstdint>

#include "engine/core/Types.h"

class EventHandler;

struct Event {
    EventHandler* target = nullptr;  // 0 in a timer entry means the application; 0 to SendEvent means everybody
    void* source = nullptr;          // the sender, so that everything it queued can be cancelled
    u32 type = 0;
    std::intptr_t param = 0;
    std::intptr_t data = 0;

    // The stored form of a 32-bit number.
    static constexpr std::intptr_t Number(i32 value) { return std::intptr_t(value); }
    static constexpr std::intptr_t Number(u32 value) { return std::intptr_t(i32(value)); }

    void SetParam(i32 value) { param = Number(value); }
    void SetParam(u32 value) { param = Number(value); }
    void SetParamPointer(const void* pointer) { param = reinterpret_cast<std::intptr_t>(pointer); }
    void SetData(i32 value) { data = Number(value); }
    void SetData(u32 value) { data = Number(value); }
    void SetDataPointer(const void* pointer) { data = reinterpret_cast<std::intptr_t>(pointer); }

    i32 ParamI32() const { return i32(u32(std::uintptr_t(param))); }
    u32 ParamU32() const { return u32(std::uintptr_t(param)); }
    void* ParamPointer() const { return reinterpret_cast<void*>(param); }
    i32 DataI32() const { return i32(u32(std::uintptr_t(data))); }
    u32 DataU32() const { return u32(std::uintptr_t(data)); }
    void* DataPointer() const { return reinterpret_cast<void*>(data); }
};

// Builds an event whose param and data are numbers.
inline Event MakeEvent(EventHandler* target, void* source, u32 type, i32 param = 0, i32 data = 0) {
    Event e;
    e.target = target;
    e.source = source;
    e.type = type;
    e.SetParam(param);
    e.SetData(data);
    return e;
}
