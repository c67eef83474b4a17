#pragma once
// A returning player's band room, every first-visit line already heard, and the small
// acts the sub-screen tests repeat: a command sent to the screen, a click, the clock.
#include <vector>

#include "engine/core/Geometry.h"
#include "tests/music/screen/MusicRun.h"

// The options of a machine too slow to cross-fade; stepMs moves the clock per pass.
ProgramDriverOptions SlowMachine(u32 stepMs = 10);
// Level and solved slots as given, the return line over; null when the room never came.
MUScreen* EnterBandRoom(MusicRun& run, u32 level = 0, const std::vector<u32>& solved = {});
// The event of that type handled by the screen; whether it was.
bool Send(MUScreen* music, u32 type, i32 data = 0);
void ClickAt(MusicRun& run, const Point& p);
Point Centre(const Rect& r);
double Now(MusicRun& run);
// A point at which the stage finds the sprite first among the layers; (-1, -1) for none.
Point PointOn(MUScreen* music, Sprite* sprite, u16 low, u16 high);
// The mode's own picture is shown.
bool PictureShown(MUScreen* music, u32 mode);
