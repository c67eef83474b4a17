/*
 * Turns volumes and pans into attenuations by table lookup, with no logarithm at run time. Both
 * functions clamp their input first, so the index stays within 0..100.
 */
#include "engine/sound/VolumeTable.h"

#include <algorithm>

// Ten entries a row.
// clang-format off
const i16 kVolumeAttenuation[101] = {
    -10000, -4000, -3397, -3045, -2795, -2602, -2443, -2309, -2193, -2091,
    -2000, -1917, -1841, -1772, -1707, -1647, -1591, -1539, -1489, -1442,
    -1397, -1355, -1315, -1276, -1239, -1204, -1170, -1137, -1105, -1075,
    -1045, -1017, -989, -962, -937, -911, -887, -863, -840, -817,
    -795, -774, -753, -733, -713, -693, -674, -655, -637, -619,
    -602, -584, -567, -551, -535, -519, -503, -488, -473, -458,
    -443, -429, -415, -401, -387, -374, -360, -347, -334, -322,
    -309, -297, -285, -273, -261, -249, -238, -227, -215, -204,
    -193, -183, -172, -161, -151, -141, -131, -120, -111, -101,
    -91, -81, -72, -63, -53, -44, -35, -26, -17, -8,
    0,
};
// clang-format on

namespace {
i16 Clamp(i32 value, i32 low, i32 high) { return i16(std::clamp(value, low, high)); }
}  // namespace

i16 BufferVolume(i16 currentVolume, i16 masterVolume) {
    // Integer division drops the fraction. Volumes 50 and 50 give 2500 / 100 = 25, and entry 25 is
    // -1204.
    const i32 product = i32(Clamp(currentVolume, 0, 100)) * Clamp(masterVolume, 0, 100) / 100;
    return kVolumeAttenuation[Clamp(product, 0, 100)];
}

i16 BufferPan(i16 pan) {
    const i16 p = Clamp(pan, -100, 100);
    // The table is mirrored around the centre: pan -50 reads entry 50 and gives -602, pan 50 reads
    // the same entry and gives 602, and pan 0 gives 0.
    return p <= 0 ? kVolumeAttenuation[p + 100] : i16(-kVolumeAttenuation[100 - p]);
}
