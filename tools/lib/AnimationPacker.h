#pragma once
// Packs index images into a stored animation entry: a header, the frame table and
// the frames' bitmap blocks.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "tools/lib/IndexImage.h"

struct AnimationFrameSpec {
    IndexImage image;
    i16 x = 0;  // the frame's placement inside the animation
    i16 y = 0;
    // 0 plain or 1 row-coded (decoded when the animation loads); 4, 7 with alpha
    // codes, or 5 for 4-bit values, for run-length rows in the animation's shared pool
    // (then every frame with an image takes one of these, the same for all).
    u8 format = 0;
    std::vector<u8> alpha;  // pooled formats: per pixel 0..255; empty: index 0 hidden
    i32 repeatOf = -1;      // an earlier frame whose image this frame shows
    bool noImage = false;   // a frame that shows nothing
    bool bottomUp = false;  // rows laid out bottom-up (negative row bytes)
    u32 paletteId = 0;
    u16 drawFlags = 0;
};

struct AnimationSpec {
    std::vector<AnimationFrameSpec> frames;
    i16 x = 0;  // the animation's placement
    i16 y = 0;
};

struct PackedAnimation {
    u32 type;  // 'ANMC', or 'ANIM' when a frame is row-coded and needs room to decode
    std::vector<u8> bytes;
    std::string error;  // empty when packed; else why not (bytes then empty)
};

PackedAnimation PackAnimation(const AnimationSpec& spec);

// Turns each frame that equals an earlier frame (image and placement) into a repeat of it.
void ShareRepeatedFrames(AnimationSpec& spec);
