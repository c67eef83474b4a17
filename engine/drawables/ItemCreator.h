#pragma once
// The process-wide registry of item kinds: item lists build each record through the
// creator registered for its kind name. The engine's own kinds and the program's
// register at start-up, before the first list is read, and unregister at shut-down.
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class Drawable;
class String;
class TextReader;

// Builds the item of one record: the item number, its rectangle already moved by the
// list's origin, and the reader just past that rectangle, from which the kind reads
// its own fields. Null when the item cannot be built (the record is then skipped).
// Creators of interactive kinds register the item with the current dispatcher.
using ItemCreator = Drawable* (*)(u32 itemNumber, const Rect* itemRect, TextReader* reader);

struct ItemCreatorEntry {
    String* kind = nullptr;  // owned copy
    ItemCreator creator = nullptr;
    u8 interactive = 0;
};

// Nothing for a null kind or creator. Duplicates are kept; the first of a name wins.
void RegisterItemCreator(const char* kind, ItemCreator creator, bool interactive);
// Removes the first entry with that creator whose name matches without regard to case;
// a pair that is not registered only leaves a line in the trace.
void UnregisterItemCreator(const char* kind, ItemCreator creator);
// The first entry whose name matches without regard to case, or null.
const ItemCreatorEntry* FindItemCreator(const char* kind);
