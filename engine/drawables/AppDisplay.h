#pragma once
// The application's display as the drawables reach it: any of them may be drawn
// before an application or its display exists, and then draws nothing.
class Display;
class DirtyBitmap;

// The application's display, or none.
Display* AppDisplay();
// The display's screen image, or none.
DirtyBitmap* AppScreen();
// Copies the screen image's changed rectangles to the window, when there is a display.
void FlushAppDisplay();
