#pragma once
// The sentence activity's fixed tables: the order of the stories on the thumbnail
// view, where the thumbnails stand, and the sequence tables of the robot on the
// sentence screen and in the establishing scene (in the sequence sprite's word layout,
// machine order).
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

constexpr u32 kStorySlots = 20;
constexpr u32 kStoriesPerLevel = 5;
constexpr u32 kStoryLevels = 4;

// The story number (1..20) shown in each thumbnail slot.
extern const u8 StoryOrder[kStorySlots];

// Top-left corners of a level's five thumbnails, by position in the level.
extern const Point StoryThumbnailHomes[kStoriesPerLevel];
// How far the thumbnails of each level stand off screen while another level is shown.
extern const Point StoryLevelOffsets[kStoryLevels];
// Where the thumbnail of the slot stands while `level` is the current level.
Point ThumbnailPlace(u32 slot, u32 level);

// The robot of the sentence screen: 0 at rest, 1-4 head turns into the holds 5-8,
// 9-12 the turns back, 13-16 talking gestures.
extern const u16 RobotSequenceTable[];
// The robot of the establishing scene: three moves played once each.
extern const u16 EstablishSequenceTable[];
