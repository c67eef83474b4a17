#pragma once
// Small system calls the engine makes directly: the clock, beeps, the fatal-error
// box, the cursor counter and the double-click time.

// Real time in seconds from the platform's millisecond clock (it wraps after about
// 49.7 days).
double GetSeconds();
// The system's double-click time in seconds.
double GetDoubleClickSeconds();

void Beep();
// A system-modal stop box with the text, or a standard text when null; returns the
// box's answer.
int FatalError(const char* text);

// The system's cursor display counter; calls must pair.
void HideMouseCursor();
void ShowMouseCursor();

// The trace output; it prints nothing.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
