#pragma once
// What the program sets up before its application object exists: the settings, the
// engine's services and the makers of every screen by id.
#include "game/framework/AppSettings.h"

void PrepareProgram(const AppSettings& settings);

// The program's main function: the application started, run and shut down.
void AppMain();
