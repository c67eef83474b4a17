#include "engine/core/KeyMap.h"

#include "engine/core/TextReader.h"

namespace {

// A byte written as a character ('x') or, when that fails, as a number 0 to 255.
i16 ReadByteField(TextReader& reader, u8* out) {
    char c;
    if (reader.ReadChar(&c) == 0) {
        *out = u8(c);
        return 0;
    }
    return reader.ReadUInt8(out);
}

// Reads the triples of one entry; false on an error, which drops the entry.
bool ReadTriples(TextReader& reader, KeyMapEntry& entry) {
    while (entry.count < KeyMapEntry::kMaxKeys) {
        u8 key;
        if (ReadByteField(reader, &key) != 0) return false;
        if (key == 0) return true;
        u32 value, mask;
        if (reader.ReadUInt32(&value) != 0 || reader.ReadUInt32(&mask) != 0) return false;
        entry.keys[entry.count] = key;
        entry.values[entry.count] = value;
        entry.masks[entry.count] = mask;
        ++entry.count;
    }
    return true;
}

}  // namespace

KeyMap::KeyMap(u32 type, const char* name) {
    TextReader reader(type, name);
    Build(reader);
}

void KeyMap::Build(TextReader& reader) {
    for (;;) {
        u8 command;
        if (ReadByteField(reader, &command) != 0 || command == 0) return;
        KeyMapEntry entry;
        entry.command = command;
        if (!ReadTriples(reader, entry)) return;
        entries_.push_back(entry);
    }
}

u16 KeyMap::Lookup(u16 key, u32 modifiers) const {
    for (const KeyMapEntry& e : entries_) {
        for (u32 i = 0; i < e.count; ++i) {
            if (e.keys[i] == key && (e.masks[i] & modifiers) == e.values[i]) return e.command;
        }
    }
    return 0;
}
