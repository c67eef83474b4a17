#pragma once
// A rhythm round ready to be played: the screen entered for a player, its current
// round shaped by the test (kind, robots, one pattern for every defence) and started.
#include <functional>
#include <optional>

#include "engine/drawables/Stage.h"
#include "game/rhythm/model/RhythmLevels.h"
#include "tests/rhythm/RhythmScreenWorld.h"

inline void ShapeRound(TRScreen* s, u32 kind, u32 robots, u32 toStop, const DrumPattern& pattern) {
    RoundRecord& r = s->levels[s->Level()][s->roundIndex];
    r.robotKind = kind;
    r.robotCount = robots;
    r.robotsToStop = toStop;
    for (DrumPattern& p : r.patterns) p = pattern;
    s->round = r;
}

inline const DrumPattern kTwoOnTheBeat{2, {0, 1}, {1, 1}};
inline const DrumPattern kBeatThenHalf{2, {2, 0}, {1, 2}};

class RoundWorld : public RhythmScreenWorld {
  public:
    using RhythmScreenWorld::RhythmScreenWorld;
    TRScreen* s = nullptr;
    // Entered (for `player`) and settled, without a round.
    bool Settled(const RhythmPlayer& player = {}) {
        if (!Started() || !Enter(player)) return false;
        s = screen();
        RunFor(1.2);
        return true;
    }
    bool Ready(u32 kind = 0, u32 robots = 1, u32 toStop = 1, const DrumPattern& pattern = kTwoOnTheBeat,
               const RhythmPlayer& player = {}) {
        if (!Settled(player)) return false;
        ShapeRound(s, kind, robots, toStop, pattern);
        return StartRound();
    }
    bool RunUntil(const std::function<bool()>& condition, int passes = 2000) {
        return driver().RunUntil(condition, passes);
    }
    double Now() { return app()->timerQueue->GetTime(); }
    // The child's turn awaited, then the hits of an on-the-beat `pattern` played on the drum keys,
    // each on the first pass after a beat.
    bool PlayOnTheBeats(const DrumPattern& pattern) {
        if (!RunUntil([&] { return s->beat.drumsEnabled != 0; })) return false;
        for (u32 i = 0; i < pattern.hitCount; ++i) {
            const double beat = s->beat.lastBeat;
            if (!RunUntil([&] { return s->beat.lastBeat != beat; })) return false;
            driver().TypeKey(platform::kVk0 + 1 + pattern.drums[i]);
            driver().Step();
        }
        return true;
    }
    // A point where a click finds `sprite` as the topmost of its layer range.
    std::optional<Point> PointOn(Sprite* sprite, u16 minLayer, u16 maxLayer) {
        const Rect r = *sprite->GetBounds();
        for (i16 y = r.top; y < r.bottom; ++y) {
            for (i16 x = r.left; x < r.right; ++x) {
                const Point p{x, y};
                if (s->stage->FindDrawableAt(&p, minLayer, maxLayer) == sprite) return p;
            }
        }
        return std::nullopt;
    }
};
