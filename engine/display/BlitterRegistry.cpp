/*
 * Keeps a linked list of numbered blitters behind a function-local static and finds entries by a
 * linear scan from the front. Registering, removing and looking up share that scan, so they agree
 * on which entry a number means. Each entry carries its own ownership flag, and removal, single or
 * complete, goes through one step that deletes an owned blitter before its node.
 */
#include "engine/display/BlitterRegistry.h"

#include "engine/core/PtrList.h"
#include "engine/display/Blitter.h"

namespace {

struct BlitterEntry {
    u32 number = 0;
    Blitter* blitter = nullptr;
    u8 owned = 0;
};

using BlitterList = ValueList<BlitterEntry>;

void DropEntry(BlitterList::Node* node) {
    if (node->item.owned) delete node->item.blitter;
    ListEraseNode(node);
}

void DropAll(BlitterList& list) {
    while (!list.IsEmpty()) DropEntry(list.First());
}

// Lives for the whole run: made on first use, so that it exists before anything
// registers, and emptied with the other statics at exit.
struct RegistryList {
    ~RegistryList() { DropAll(list); }
    BlitterList list;
};

BlitterList& Registry() {
    static RegistryList registry;
    return registry.list;
}

BlitterList::Node* FindEntry(u32 number) {
    BlitterList& list = Registry();
    for (BlitterList::Node* n = list.First(); n != list.Head(); n = n->next) {
        if (n->item.number == number) return n;
    }
    return nullptr;
}

}  // namespace

void RegisterBlitter(u32 number, Blitter* blitter, u8 owned) {
    if (BlitterList::Node* n = FindEntry(number)) {
        // Registering the same pointer again must not delete it, since the entry goes on using it;
        // then just the ownership flag changes.
        if (n->item.blitter != blitter && n->item.owned) delete n->item.blitter;
        n->item.blitter = blitter;
        n->item.owned = owned;
        return;
    }
    Registry().Append(BlitterEntry{number, blitter, owned});
}

void UnregisterBlitter(u32 number) {
    if (BlitterList::Node* n = FindEntry(number)) DropEntry(n);
}

Blitter* GetBlitter(u32 number) {
    BlitterList::Node* n = FindEntry(number);
    return n ? n->item.blitter : nullptr;
}

void ClearBlitters() { DropAll(Registry()); }
