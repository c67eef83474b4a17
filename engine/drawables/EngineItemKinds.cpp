/*
 * Keeps the engine's item kinds in one constant table, which registration and removal both walk,
 * so that a kind added there takes part in both.
 */
#include "engine/drawables/EngineItemKinds.h"

#include "engine/drawables/DrawableFrameRect.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/ImageHilite.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/drawables/ItemList.h"
#include "engine/drawables/TextHilite.h"

namespace {

struct Kind {
    const char* name;
    ItemCreator creator;
    // Needed only when registering; removal hands over just the name and the creator, so both must
    // be the same as at registration.
    bool interactive;
};

constexpr Kind kKinds[] = {
    {"DrawableFrameRect", CreateDrawableFrameRectItem, false},
    {"ImageHilite", CreateImageHilite, true},
    {"TextHilite", TextHilite::Create, true},
    {"EditText", EditText::Create, true},
    {"EditNumber", EditNumber::Create, true},
    {"ItemList", CreateItemListItem, false},
    {"DrawableImage", CreateDrawableImageItem, false},
};

}  // namespace

void RegisterEngineItemKinds() {
    for (const Kind& kind : kKinds) RegisterItemCreator(kind.name, kind.creator, kind.interactive);
}

void UnregisterEngineItemKinds() {
    for (const Kind& kind : kKinds) UnregisterItemCreator(kind.name, kind.creator);
}
