/*
 * Looks up one text by its index in the running application's string list.
 */
#include "game/framework/AppStrings.h"

#include "engine/core/Application.h"
#include "engine/core/StringList.h"

String AppString(u32 index) {
    String text;
    // The range test comes before the cast, which would turn 65536 into string 0.
    if (!gApplication || !gApplication->strings || index > 0xFFFF ||
        gApplication->strings->GetString(u16(index), &text) != 0) {
        return String();
    }
    return text;
}
