#pragma once
// Driving a title dialog from a test: the dialog runs inside one pass of the main loop,
// so its keys must be waiting when it starts, and not earlier, when the title would
// take them.
#include <functional>

class ProgramDriver;
class TitleScreen;

// A title dialog once its sweep and panel have played: the keys `type` queues reach
// the dialog, which runs at once. False when no dialog was waiting or its panel never
// opened.
bool RunTitleDialog(ProgramDriver& driver, TitleScreen& title, const std::function<void()>& type);
