#pragma once
// Screens by id. The framework builds no screen of the shell or the activities
// itself: the program registers a maker for each id at start, and whoever needs a
// screen by its id (start-up, the hub, the tests) asks for one.
#include "engine/core/Types.h"

class Screen;

using ScreenMaker = Screen* (*)();

// A second maker for an id replaces the first; a null maker removes it.
void RegisterScreenMaker(u16 id, ScreenMaker maker);
// A new screen of that id, or null when no maker has it.
Screen* MakeScreen(u16 id);
// Forgets every maker.
void ClearScreenMakers();
