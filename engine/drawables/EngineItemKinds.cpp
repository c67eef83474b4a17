#include "engine/drawables/EngineItemKinds.h"

#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/EditText.h"
#include "engine/drawables/ImageHilite.h"
#include "engine/drawables/ItemCreator.h"
#include "engine/drawables/ItemList.h"

namespace {

// The image kind's creator leaves the rectangle alone but takes it writable.
Drawable* CreateDrawableImageKind(u32 itemNumber, const Rect* itemRect, TextReader* reader) {
    Rect r = *itemRect;
    return CreateDrawableImageItem(itemNumber, &r, reader);
}

struct Kind {
    const char* name;
    ItemCreator creator;
    bool interactive;
};

constexpr Kind kKinds[] = {
    {"ImageHilite", CreateImageHilite, true},
    {"EditText", EditText::Create, true},
    {"EditNumber", EditNumber::Create, true},
    {"ItemList", CreateItemListItem, false},
    {"DrawableImage", CreateDrawableImageKind, false},
};

}  // namespace

void RegisterEngineItemKinds() {
    for (const Kind& kind : kKinds) RegisterItemCreator(kind.name, kind.creator, kind.interactive);
}

void UnregisterEngineItemKinds() {
    for (const Kind& kind : kKinds) UnregisterItemCreator(kind.name, kind.creator);
}
