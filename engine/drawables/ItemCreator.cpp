/*
 * Holds the item kinds in one vector that is searched from the front, so the order of registration
 * decides between equal names.
 */
#include "engine/drawables/ItemCreator.h"

#include <vector>

#include "engine/core/String.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TextCompare.h"

namespace {

// Built on first use and never destroyed, so kinds may be unregistered from any
// teardown, however late.
std::vector<ItemCreatorEntry>& Registry() {
    static auto* entries = new std::vector<ItemCreatorEntry>();
    return *entries;
}

}  // namespace

void RegisterItemCreator(const char* kind, ItemCreator creator, bool interactive) {
    if (!kind || !creator) return;
    Registry().push_back(ItemCreatorEntry{new String(kind), creator, u8(interactive ? 1 : 0)});
}

void UnregisterItemCreator(const char* kind, ItemCreator creator) {
    std::vector<ItemCreatorEntry>& entries = Registry();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Both must match, so two creators under one name can be removed independently.
        if (it->creator == creator && kind && StrEqualNoCase(it->kind->CStr(), kind)) {
            delete it->kind;
            entries.erase(it);
            return;
        }
    }
    DebugPrintf("Tried to unregister an item creator that doesn't exist.\n");
}

// The result points into the vector: registering or unregistering a kind can invalidate it, so use
// it at once and don't store it.
const ItemCreatorEntry* FindItemCreator(const char* kind) {
    if (!kind) return nullptr;
    for (const ItemCreatorEntry& entry : Registry()) {
        if (entry.creator && StrEqualNoCase(entry.kind->CStr(), kind)) return &entry;
    }
    return nullptr;
}
