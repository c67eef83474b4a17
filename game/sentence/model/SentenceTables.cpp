/*
 * Holds the fixed data of the sentence activity and works out thumbnail positions from it. A slot
 * number splits into a level and a position within that level; the position picks a home, and the
 * level picks the offset used while another level is current. The robot tables are plain word
 * lists whose rows vary in length, so they can only be read in order from the start.
 */
#include "game/sentence/model/SentenceTables.h"

#include "engine/drawables/SequenceTable.h"

namespace {

// The end mark and "no next sequence" share one value; only the place in a row tells them apart. A
// further kEnd after the last row closes the table.
constexpr u16 kNone = kNoSequence;
constexpr u16 kAny = kAnySequence;
constexpr u16 kEnd = kNoSequence;

}  // namespace

// Indexed by slot from 0, with stories counted from 1: slot 0 shows story 10. Each story occurs
// once.
const u8 StoryOrder[kStorySlots] = {10, 1, 4, 2, 6, 5, 15, 18, 8, 9, 11, 20, 17, 13, 3, 14, 19, 7, 12, 16};

const Point StoryThumbnailHomes[kStoriesPerLevel] = {{90, 39}, {245, 39}, {56, 242}, {169, 197}, {282, 242}};

// In level order the four groups wait above, to the right, below and to the left.
const Point StoryLevelOffsets[kStoryLevels] = {{0, -450}, {400, 0}, {0, 450}, {-400, 0}};

// Slot 7 belongs to level 1 at position 2, home (56, 242). While level 0 is current, it stands at
// (456, 242).
Point ThumbnailPlace(u32 slot, u32 level) {
    const u32 own = slot / kStoriesPerLevel % kStoryLevels;
    Point p = StoryThumbnailHomes[slot % kStoriesPerLevel];
    if (own != level) {
        p.x = i16(p.x + StoryLevelOffsets[own].x);
        p.y = i16(p.y + StoryLevelOffsets[own].y);
    }
    return p;
}

// id, first, last, delay, mode, next, exit, {target, at, via}..., end.
const u16 RobotSequenceTable[] = {
    0,    0,  0,   0, 1, kNone, 0,   kEnd,                //
    1,    1,  5,   0, 1, 5,     5,   kEnd,                //
    2,    12, 17,  0, 1, 6,     17,  kEnd,                //
    3,    24, 29,  0, 1, 7,     29,  kEnd,                //
    4,    36, 40,  0, 1, 8,     40,  kEnd,                //
    5,    5,  5,   0, 1, kNone, 5,   kAny, 5,  9,  kEnd,  //
    6,    17, 17,  0, 1, kNone, 17,  kAny, 17, 10, kEnd,  //
    7,    29, 29,  0, 1, kNone, 29,  kAny, 29, 11, kEnd,  //
    8,    40, 40,  0, 1, kNone, 40,  kAny, 40, 12, kEnd,  //
    9,    6,  10,  0, 1, 0,     10,  kEnd,                //
    10,   18, 22,  0, 1, 0,     22,  kEnd,                //
    11,   30, 34,  0, 1, 0,     34,  kEnd,                //
    12,   41, 46,  0, 1, 0,     46,  kEnd,                //
    13,   49, 70,  0, 1, 0,     70,  kEnd,                //
    14,   72, 94,  0, 1, 0,     94,  kEnd,                //
    15,   96, 118, 0, 1, 0,     118, kEnd,                //
    16,   96, 118, 0, 1, 0,     118, kEnd,                //
    kEnd,
};

const u16 EstablishSequenceTable[] = {
    0,    0,  47, 1, 1, kNone, 47, kEnd,  //
    1,    48, 71, 1, 1, kNone, 71, kEnd,  //
    2,    72, 84, 1, 1, kNone, 84, kEnd,  //
    kEnd,
};
