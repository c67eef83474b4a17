#include "game/framework/ProgramItemKinds.h"

#include "engine/drawables/ItemCreator.h"
#include "game/framework/CheckBoxHilite.h"
#include "game/framework/DifficultyButton.h"
#include "game/framework/FileEditText.h"
#include "game/framework/RadioButtonHilite.h"
#include "game/framework/SliderHilite.h"

namespace {

struct Kind {
    const char* name;
    ItemCreator creator;
};

constexpr Kind kKinds[] = {
    {"CheckBoxHilite", CheckBoxHilite::Create}, {"DifficultyButton", DifficultyButton::Create},
    {"FileEditText", FileEditText::Create},     {"RadioButtonHilite", RadioButtonHilite::Create},
    {"SliderHilite", SliderHilite::Create},
};

}  // namespace

void RegisterProgramItemKinds() {
    for (const Kind& kind : kKinds) RegisterItemCreator(kind.name, kind.creator, true);
}

void UnregisterProgramItemKinds() {
    for (const Kind& kind : kKinds) UnregisterItemCreator(kind.name, kind.creator);
}
