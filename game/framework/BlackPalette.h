#pragma once
// All 256 palette entries of the display set to black, from entry 0.
class Display;

void SetBlackPalette(Display* display);
