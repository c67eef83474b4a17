#pragma once
// Named positions of a sound file and the mark entries a read reports.
#include "engine/core/Types.h"

// Mark ids of the whole sound; file markers have ids of their own, volume marks
// are kept under their ids negated.
constexpr u16 kSoundStartMark = 0xFFFF;
constexpr u16 kSoundEndMark = 0xFFFE;

// A mark met by a read: its id and its frame counted from the first frame of the read.
struct SoundMark {
    i16 id;
    u32 position;
};

// A marker as stored in a sound file: id, frame, and a name of up to 255 characters.
struct SoundMarker {
    i16 id = 0;
    u32 position = 0;
    u8 nameLength = 0;
    char name[256] = {};  // zero-terminated
};

// A marker named "VOL" (any case) with at least 5 characters is a volume mark. With
// a result pointer, the value after the ':' (blanks skipped) is read too; false when
// there is no ':' or no digit follows.
bool ParseVolumeMarkName(const char* name, u32 length, i16* volume);
