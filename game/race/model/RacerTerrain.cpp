// What lies under a racer: the obstacle sprite under a segment's midpoint, whether the
// obstacle's art is really there, and whether a racer in a lake swims.
#include <iterator>

#include "engine/display/ImageSet.h"
#include "engine/display/ResourceImage.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/race/model/Racer.h"

namespace {
constexpr Rect kScreen{0, 0, 640, 480};
// Pixels of an obstacle's picture up to this value are its soft edge, not the obstacle.
constexpr u8 kLastEdgePixel = 3;
// Of the swimming frame's four corners and centre, this many must lie in the lake.
constexpr u32 kSwimPoints = 3;

AnimatedImage* AnimationOf(Sprite* sprite) {
    if (auto* anim = dynamic_cast<AnimSprite*>(sprite)) return dynamic_cast<AnimatedImage*>(anim->GetImage());
    if (auto* wrapper = dynamic_cast<DrawableSprite*>(sprite))
        return dynamic_cast<AnimatedImage*>(wrapper->GetContent());
    return nullptr;
}

// The pixel of the sprite's current frame under a screen point; false when the frame
// has no run-length picture to read.
bool ReadFramePixel(Sprite* sprite, Point at, u8* value) {
    AnimatedImage* anim = AnimationOf(sprite);
    if (!anim || !anim->animation) return false;
    auto* picture = dynamic_cast<ResourceImage*>(anim->animation->GetImage(-1));
    if (!picture) return false;
    Point offset;
    anim->GetFrameOffset(&offset, -1);
    const Rect* bounds = sprite->GetBounds();
    const Point inFrame{i16(at.x - bounds->left - offset.x), i16(at.y - bounds->top - offset.y)};
    return picture->GetPixel(&inFrame, value) == 0;
}
}  // namespace

void Racer::CheckTerrain(Stage* stage) {
    terrain = kTerrainNone;
    obstacle = nullptr;
    const RacePath& run = Path();
    if ((run.placeA == kNoPlace && run.placeB == kNoPlace) || !stage) return;
    const Point mid{i16((i32(segmentStart.x) + i32(target.x)) / 2), i16((i32(segmentStart.y) + i32(target.y)) / 2)};
    obstacle = stage->FindDrawableAt(&mid, kObstacleFirstLayer, kObstacleLastLayer);
    if (!obstacle) return;
    u8 value = 0;
    if (!ReadFramePixel(obstacle, mid, &value) || value <= kLastEdgePixel) return;
    terrain = obstacle->GetUserValue();
    frames *= u32(RaceSlowDown(kind, terrain));
    if (terrain < std::size(terrainMet)) terrainMet[terrain] = 1;
}

bool Racer::SwimsAt(u32 d) {
    const u16* swim = FindSequence(u16(kRacerSwimming + d));
    if (!swim || !obstacle) return false;
    // The swimming frame is measured without being shown.
    const u32 shown = GetFrame();
    SetFrame(swim[kSeqFirst]);
    Rect box;
    const bool onScreen = IntersectRect(GetVisibleBounds(), &kScreen, &box);
    SetFrame(shown);
    if (!onScreen) box = Rect{0, 0, 0, 0};
    const Point tests[] = {{box.left, box.top},
                           {box.right, box.top},
                           {box.left, box.bottom},
                           {box.right, box.bottom},
                           {i16((box.left + box.right) / 2), i16((box.top + box.bottom) / 2)}};
    u32 inside = 0;
    for (const Point& p : tests) inside += obstacle->HitTest(&p) ? 1 : 0;
    return inside >= kSwimPoints;
}
