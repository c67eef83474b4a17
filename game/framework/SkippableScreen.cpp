/*
 * Offers each key or click to the Screen base first, so help and quit keys keep working; what the
 * base leaves pops the scene, and either way the input counts as taken.
 */
#include "game/framework/SkippableScreen.h"

#include "game/framework/App.h"

bool SkippableScreen::KeyDown(u16 key, u32 modifiers) {
    if (Screen::KeyDown(key, modifiers)) return true;
    TheApp()->PopScreen(0);
    return true;
}

bool SkippableScreen::Contains(Point*) { return true; }

bool SkippableScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (Screen::MouseDown(where, button, modifiers, clickCount)) return true;
    TheApp()->PopScreen(0);
    return true;
}
