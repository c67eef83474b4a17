#pragma once
// What the stand-in screens show until their real screens exist: a black background
// and lines of text naming the screen and its keys.
class Screen;

// Black behind everything, so what moves leaves no trace.
void SetBlackBackground(Screen& screen);
// One line centred across the screen, the given line number below the first.
void AddStandInLine(Screen& screen, const char* text, int line);
