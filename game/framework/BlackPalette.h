#pragma once
// All 256 palette entries of the display set to black, from entry 0.
class Display;

void SetBlackPalette(Display* display);
// The screen image filled black with no changes left to copy, and the whole of it
// copied to the display at once.
void ClearScreenPort(Display* display);
