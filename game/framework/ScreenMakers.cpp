/*
 * Keeps a map from screen id to the function that builds that screen; MakeScreen looks the id up
 * and calls it afresh on each request.
 */
#include "game/framework/ScreenMakers.h"

#include <map>

namespace {

// Built on first use, so registration also works from another file's static initialiser.
std::map<u16, ScreenMaker>& Makers() {
    static std::map<u16, ScreenMaker> makers;
    return makers;
}

}  // namespace

void RegisterScreenMaker(u16 id, ScreenMaker maker) {
    if (maker) {
        Makers()[id] = maker;
    } else {
        Makers().erase(id);
    }
}

Screen* MakeScreen(u16 id) {
    const auto found = Makers().find(id);
    return found == Makers().end() ? nullptr : found->second();
}

void ClearScreenMakers() { Makers().clear(); }
