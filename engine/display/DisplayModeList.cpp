/*
 * Finds a mode by walking the circular list until it is back at the head; flags are not compared.
 */
#include "engine/display/DisplayModeList.h"

const DisplayMode* DisplayModeList::FindMode(u16 width, u16 height, u8 depth) const {
    for (Node* n = First(); n != Head(); n = n->next) {
        if (n->item.width == width && n->item.height == height && n->item.depth == depth) return &n->item;
    }
    return nullptr;
}
