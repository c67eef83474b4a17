/*
 * Merges rectangles of a list in place, pass after pass, each merge removing one node.
 */
#include "engine/core/RectList.h"

namespace {
// One pass; true when anything was merged.
bool MergePass(RectList* list) {
    bool changed = false;
    for (RectList::Node* a = list->First(); a != list->Head(); a = a->next) {
        RectList::Node* b = a->next;
        while (b != list->Head()) {
            // Taken first, because b may be erased below.
            RectList::Node* next = b->next;
            if (RectsOverlap(&a->item, &b->item)) {
                UnionRect(&a->item, &b->item, &a->item);
                ListEraseNode(b);
                changed = true;
            }
            b = next;
        }
    }
    return changed;
}
}  // namespace

void MergeOverlappingRects(RectList* list) {
    // A grown union can reach a rectangle it was already tested against, so a merge always calls
    // for another pass.
    while (MergePass(list)) {
    }
}
