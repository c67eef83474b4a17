#pragma once
// Where the rhythm game's art stands, shared by its recipe and its checks: the
// landscape's views, the defences and Bolbo beside each, the drums and the level
// panel, and the robots' march, which lies in their frames' offsets.
#include <vector>

#include "engine/core/Geometry.h"
#include "game/rhythm/model/RhythmLevels.h"

inline constexpr u32 kFieldWidth = 1056;
// The landscape's left edge in each view.
inline constexpr i16 kViewLeft[3] = {0, 208, 416};
// The bridge and the net show in view 0, the water trap and the slingshot in view 2.
inline constexpr u16 kDefenceView[kDefenceCount] = {0, 2, 0, 2};

// Where each defence stands, in landscape pixels (the slingshot after the screen's
// move), and the frame it rests on when ready.
inline constexpr Rect kDefencePlaces[kDefenceCount] = {
    {220, 310, 340, 370}, {600, 298, 700, 376}, {420, 270, 520, 370}, {860, 298, 940, 376}};
inline constexpr u32 kDefenceReadyFrames[kDefenceCount] = {0, 0, 6, 0};
inline constexpr i16 kSlingshotMove = 48;
// Bolbo stands left of his defence.
inline constexpr Rect kBoPlaces[kDefenceCount] = {
    {150, 274, 210, 374}, {530, 274, 590, 374}, {350, 274, 410, 374}, {790, 274, 850, 374}};

// The drums where the screen shows them, after it moves them left.
inline constexpr Rect kDrumPlaces[kDrumCount] = {{240, 392, 300, 440}, {310, 392, 370, 440}, {380, 392, 440, 440}};
inline constexpr i16 kDrumMove = 190;

inline constexpr Rect kLevelPanel{0, 380, 230, 480};
inline constexpr Rect kLevelSelector{10, 386, 220, 410};
inline constexpr Rect kStartButton{160, 418, 216, 470};
inline constexpr Point kPreviousButton{12, 436};
inline constexpr Point kNextButton{70, 436};

// A robot group's strip: its frame count, the size of a frame, and the march's way
// points (frame, centre x) with the stopped frames standing at their defences.
struct RobotWaypoint {
    u32 frame;
    i16 x;
};
struct RobotStop {
    u32 first;
    u32 last;
    u32 defence;
};
struct RobotPath {
    u32 frames;
    Point size;
    std::vector<RobotWaypoint> march;
    std::vector<RobotStop> stops;
};
extern const RobotPath kRobotPaths[2];
// The top left of frame `frame` of the kind's strip, in landscape pixels.
Point RobotPlace(u32 kind, u32 frame);
