/*
 * Thin calls to the current platform, looked up anew each time, with milliseconds turned into
 * seconds.
 */
#include "engine/core/SystemUtil.h"

#include "platform/Platform.h"

namespace {
constexpr const char* kFatalErrorText = "A fatal error has occurred.  The application is unable to continue.";
}

// A reading of 1500 ms gives 1.5; once the clock has wrapped, a later reading can be smaller than
// an earlier one.
double GetSeconds() { return double(platform::Current().TimeMs()) * 0.001; }

double GetDoubleClickSeconds() { return double(platform::Current().GetDoubleClickTime()) * 0.001; }

void Beep() { platform::Current().MessageBeep(0); }

int FatalError(const char* text) {
    // No caption: the system shows its default one.
    return platform::Current().MessageBox(platform::kNoWindow, text ? text : kFatalErrorText, "",
                                          platform::kMbSystemModal | platform::kMbIconHand);
}

void HideMouseCursor() { platform::Current().ShowCursor(false); }

void ShowMouseCursor() { platform::Current().ShowCursor(true); }

// Callers still evaluate the arguments, even though nothing is printed.
void DebugPrintf(const char*, ...) {}
