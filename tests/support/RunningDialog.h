#pragma once
// What a test running inside a modal dialog's loop reads of it: the dialog at the top
// of the stage that takes the input now, and the text its items show.
#include <string>

#include "engine/core/Types.h"

class Dialog;
class EventDispatcher;
class Stage;

// The topmost dialog on the stage whose dispatcher is the one given; null without one.
Dialog* RunningDialog(Stage* stage, EventDispatcher* dispatcher);

// A caption's text or a button's caption; "<no item>" for anything else or no dialog.
std::string DialogItemText(Dialog* dialog, u32 number);
