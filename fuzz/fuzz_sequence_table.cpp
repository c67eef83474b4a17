// Sequence tables ("ASEQ", big-endian words) with arbitrary bytes: a sequence sprite
// loads the table, and asking for, playing and stepping through every sequence the
// words could name stays inside the table and the animation.
#include <cstdint>
#include <set>

#include "engine/core/ByteOrder.h"
#include "engine/display/ImageSet.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/SequenceSprite.h"
#include "fuzz/FuzzResourceInput.h"

namespace {
constexpr u32 kFrames = 40;

AnimatedImage* Frames() {
    auto* set = new ImageSet(kFrames);
    for (u32 i = 0; i < kFrames; ++i) set->SetImage(i, new OffscreenBitmap(1, 1, 8, 0), 1);
    return new AnimatedImage(set, 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    FuzzInputSource source(data, u32(size));
    const Point at{0, 0};
    SequenceSprite sprite(FourCC("ASEQ"), "Fuzz.seq", Frames(), true, &at, 0);
    // Every word of the table may be an id; a few that none of them is, too.
    std::set<u16> ids{0, kNoSequence, kAnySequence};
    for (size_t i = 0; i + 1 < size && ids.size() < 64; i += 2) ids.insert(LoadBE16(data + i));
    for (u16 id : ids) {
        u16 info[6];
        sprite.GetSequenceInfo(id, info);
        sprite.GetStartFrame(id);
        sprite.RequestSequence(id);
        for (int step = 0; step < 12; ++step) sprite.Animate(nullptr);
        sprite.StepTransition(true);
        sprite.PlaySequence(id);
        for (int step = 0; step < 6; ++step) sprite.Animate(nullptr);
    }
    return 0;
}
