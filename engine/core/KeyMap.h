#pragma once
// Turns a key code and modifier state into a screen command, from a "KEYS" text
// resource. Each entry is a command byte followed by up to ten triples {key, value,
// mask}; a triple matches when its key equals the key pressed and the modifier state
// ANDed with its mask equals its value.
#include <vector>

#include "engine/core/Types.h"

class TextReader;

struct KeyMapEntry {
    static constexpr u32 kMaxKeys = 10;
    u16 command = 0;
    u16 count = 0;
    u16 keys[kMaxKeys] = {};
    u32 values[kMaxKeys] = {};
    u32 masks[kMaxKeys] = {};
};

class KeyMap {
  public:
    // Reads the text resource of that type and name (the program passes "KEYS"). A
    // malformed text ends the map at its first error; the entries before it stay.
    KeyMap(u32 type, const char* name);
    virtual ~KeyMap() = default;

    // The command of the first matching triple, entries and triples in file order;
    // 0 when none matches.
    u16 Lookup(u16 key, u32 modifiers) const;

    const std::vector<KeyMapEntry>& Entries() const { return entries_; }

  private:
    void Build(TextReader& reader);

    std::vector<KeyMapEntry> entries_;
};
