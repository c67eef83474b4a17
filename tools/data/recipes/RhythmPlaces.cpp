#include "tools/data/recipes/RhythmPlaces.h"

namespace {
constexpr i16 kGround = 374;  // where the robots' feet are

i16 Centre(u32 defence) { return i16((kDefencePlaces[defence].left + kDefencePlaces[defence].right) / 2); }
}  // namespace

// Each leg ends at its defence: battle robots at 193, 323, 459 and 580, the destroyer
// at 131, 261, 393 and 539; the escape leaves the field on the right.
const RobotPath kRobotPaths[2] = {
    {661,
     {90, 70},
     {{0, -100},
      {58, 100},
      {193, Centre(0)},
      {323, Centre(1)},
      {344, 600},
      {399, 520},
      {459, Centre(2)},
      {580, Centre(3)},
      {615, 1200}},
     {{616, 623, 0}, {624, 628, 1}, {629, 660, 3}}},
    {619,
     {110, 90},
     {{0, -120},
      {58, 100},
      {131, Centre(0)},
      {261, Centre(1)},
      {292, 600},
      {324, 520},
      {393, Centre(2)},
      {539, Centre(3)},
      {561, 1200}},
     {{562, 583, 0}, {584, 600, 1}, {601, 618, 3}}},
};

Point RobotPlace(u32 kind, u32 frame) {
    const RobotPath& path = kRobotPaths[kind];
    const i16 top = i16(kGround - path.size.y);
    for (const RobotStop& stop : path.stops) {
        // A stopped group sinks (the bridge, the trap) or flies up (the slingshot).
        if (frame < stop.first || frame > stop.last) continue;
        const i16 step = i16(frame - stop.first);
        return {i16(Centre(stop.defence) - path.size.x / 2), i16(stop.defence == 3 ? top - 6 * step : top + step)};
    }
    const auto& m = path.march;
    for (size_t i = 1; i < m.size(); ++i) {
        if (frame > m[i].frame) continue;
        const i32 span = i32(m[i].frame - m[i - 1].frame);
        const i32 x = m[i - 1].x + (m[i].x - m[i - 1].x) * i32(frame - m[i - 1].frame) / span;
        return {i16(x - path.size.x / 2), top};
    }
    return {i16(m.back().x - path.size.x / 2), top};
}
