/*
 * Moves a rider along the points of a path, one step per Animate call. StartPath puts the racer on
 * its first point with the target equal to its position, so the next StepPath finds that point
 * reached and has BeginSegment aim at the following one. StepPath then places the sprite between
 * segmentStart and target by frame / frames. When the points run out, ArriveAtPathEnd stops the
 * racer or, on a followed route, sets the wait that Animate counts down before starting the next
 * path.
 */
#include "game/race/model/Racer.h"

#include <algorithm>
#include <cmath>

#include "engine/display/ImageSet.h"
#include "engine/display/PixelFormat.h"
#include "engine/drawables/AnimatedImage.h"

namespace {
// The Ny rider's frames facing left sit further right in their pictures.
Point DirectionOffset(u32 d) {
    switch (d) {
        case 5:
        case 7:
            return Point{8, 0};
        case 6:
            return Point{15, 0};
        default:
            return Point{0, 0};
    }
}

Point PointOf(const RacePoint& p) { return Point{p.x, p.y}; }

// Rounds toward the starting value: from 10 to 15 at frame 1 of 3 gives 11, and from 10 to 5 gives
// 9. At frame == frames the result is exactly the end value, which StepPath's test for a reached
// target relies on.
i16 Interpolate(i16 from, i16 to, u32 frame, u32 frames) {
    return i16(from + i32(std::trunc(double(i32(to) - i32(from)) * double(frame) / double(frames))));
}
}  // namespace

Racer::Racer(u32 riderKind, RaceMap* raceMap, const u16* table, AnimationBase* anim, bool owned, const Point* position,
             i16 spriteLayer)
    : SequenceSprite(table, anim, owned, position, spriteLayer),
      kind(riderKind),
      map(raceMap),
      directionOffsets(riderKind == kNyRider) {}

void Racer::StopRacing() {
    moving = 0;
    following = 0;
    AnimSprite::Stop();
}

void Racer::ResetToStart() {
    StopRacing();
    node = 0;
    std::fill(std::begin(terrainMet), std::end(terrainMet), u8(0));
}

// Map 1 waits as long as level 0 whatever its level: 36 frames at the start and 18 at an
// intersection. From level 3 up it is 6 and 3.
u32 Racer::WaitFrames(bool atStart) const {
    const u32 base = map->level == 0 || map->mapNumber == 1 ? 36 : map->level == 1 ? 24 : map->level == 2 ? 12 : 6;
    return atStart ? base : base / 2;
}

void Racer::StartRoute() {
    // An empty route leaves both flags at 0, so Animate reads no path from it.
    following = waiting = route.pathCount != 0;
    node = 0;
    step = 0;
    wait = WaitFrames(true);
}

void Racer::StartPath(u32 p) {
    if (p >= map->pathCount) return;
    SaveAnchor();
    const RacePath& run = map->paths[p];
    moving = 1;
    path = i32(p);
    reversed = node == run.nodeB;
    const i32 last = i32(run.pointCount) - 1;
    i32 facing;
    if (reversed) {
        point = last;
        facing = std::max(last - 1, 0);
        // The node becomes the far end as soon as the path starts; ArriveAtPathEnd later compares
        // it with the finish.
        node = run.nodeA;
    } else {
        point = 0;
        facing = std::min(1, last);
        node = run.nodeB;
    }
    const Point start = PointOf(run.points[point]);
    MoveTo(start);
    segmentStart = start;
    // The target is the neighbouring point only while Direction works out the first facing. It
    // then goes back to the start, or StepPath would run toward it without BeginSegment having set
    // the frame counts.
    target = PointOf(run.points[facing]);
    direction = Direction();
    PlaySequence(u16(kRacerWalking + direction));
    target = segmentStart = start;
    ApplyDirectionOffset(direction);
}

bool Racer::IsPathAtNode(u32 p) const {
    if (following || node >= map->nodeCount) return false;
    const RaceNode& here = map->nodes[node];
    return std::find(here.paths, here.paths + here.pathCount, p) != here.paths + here.pathCount;
}

void Racer::Animate(Stage* stage) {
    SequenceSprite::Animate(stage);
    SaveAnchor();
    if (following && waiting) {
        if (wait > 0) --wait;
        if (wait == 0) {
            waiting = 0;
            StartPath(route.paths[step]);
            Notify();
        }
        return;
    }
    if (moving) StepPath(stage);
}

void Racer::StepPath(Stage* stage) {
    if (GetPosition() == target) {
        point += reversed ? -1 : 1;
        if (point < 0 || point >= i32(Path().pointCount)) {
            ArriveAtPathEnd();
        } else {
            BeginSegment(stage);
        }
    }
    if (!moving) return;
    UpdateFacing();
    ++frame;
    MoveTo(Interpolate(segmentStart.x, target.x, frame, frames), Interpolate(segmentStart.y, target.y, frame, frames));
}

void Racer::ArriveAtPathEnd() {
    moving = 0;
    if (!following) {
        Notify();
        AnimSprite::Stop();
        PlaySequence(node == map->FinishNode() ? kRacerFinishing : kRacerStanding);
        return;
    }
    if (++step >= route.pathCount) {
        following = 0;
        Notify();
        AnimSprite::Stop();
        PlaySequence(kRacerFinishing);
        return;
    }
    waiting = 1;
    wait = WaitFrames(false);
    AnimSprite::Stop();
    PlaySequence(kRacerStanding);
}

void Racer::BeginSegment(Stage* stage) {
    const RacePath& run = Path();
    target = PointOf(run.points[point]);
    segmentStart = GetPosition();
    frame = 0;
    // A point's length is that of the segment ending at it.
    const u32 length = run.points[reversed ? point + 1 : point].segmentLength;
    // A 50-pixel segment takes 12 frames, and a tiny one still takes 1, so that Interpolate never
    // divides by zero. CheckTerrain multiplies this count and so has to come after it.
    frames = std::max(length / 4, u32(1));
    if (following && IsFinalSegment()) Notify();
    CheckTerrain(stage);
}

bool Racer::IsFinalSegment() const {
    return step + 1 == route.pathCount && point == (reversed ? 0 : i32(Path().pointCount) - 1);
}

// Sorts by the cosine of the angle to the horizontal, with borders at 60 and 30 degrees; y grows
// downwards. A step of (3, -3) has cosine 0.707, giving 1, and as it goes up 4 - 1 = 3. A step of
// (-4, 3) has -0.8 and gives 7. A zero-length segment faces left.
u32 Racer::Direction() const {
    const double dx = double(target.x) - double(segmentStart.x);
    const double dy = double(target.y) - double(segmentStart.y);
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return 6;
    const double c = dx / length;
    if (dx > 0) {
        const u32 d = c < 0.5 ? 0 : c < 0.866 ? 1 : 2;
        return dy < 0 ? 4 - d : d;
    }
    if (c > -0.5) return dy >= 0 ? 0 : 4;
    if (c > -0.866) return dy >= 0 ? 7 : 5;
    return 6;
}

void Racer::UpdateFacing() {
    const u32 d = Direction();
    ApplyDirectionOffset(d);
    direction = d;
    const bool swims = terrain == kTerrainLake && SwimsAt(d);
    RequestSequence(u16((swims ? kRacerSwimming : kRacerWalking) + d));
    // Set after the sequence is requested, because PlaySequence puts all frames back to
    // unmirrored.
    SetFrameFlags(d >= 5 ? kImageTransparent | kImageMirrored : kImageTransparent);
}

void Racer::PlaySequence(u16 id) {
    SetFrameFlags(kImageTransparent);
    SequenceSprite::PlaySequence(id);
}

void Racer::SendDoneEvent(EventHandler*) {}

// The qualified call goes past the empty override above, which would swallow the notification.
void Racer::Notify() { Sprite::SendDoneEvent(nullptr); }

void Racer::SaveAnchor() {
    // Taken once, before the first offset. Offsets are added to this saved anchor and not to the
    // current one, so turning from direction 6 to 5 gives 8 pixels, not 15 + 8.
    if (anchorSaved) return;
    GetAnchor(&savedAnchor);
    anchorSaved = 1;
}

void Racer::ApplyDirectionOffset(u32 d) {
    if (!directionOffsets) return;
    const Point offset = DirectionOffset(d);
    SetAnchor(Point{i16(savedAnchor.x + offset.x), i16(savedAnchor.y + offset.y)});
}

void Racer::SetFrameFlags(u16 flags) {
    auto* anim = dynamic_cast<AnimatedImage*>(image);
    if (!anim || !anim->animation) return;
    for (u32 i = 0; i < anim->animation->GetCount(); ++i) {
        if (Image* member = anim->animation->GetImage(i32(i))) member->flags = flags;
    }
}
