// The rhythm levels file with arbitrary text: every value read must end in its range
// (a hit count of 1 to 6, drums 0 to 2, beat kinds 1 or 2, robot kinds 0 or 1, at
// least one robot and no more to stop than robots), and every pattern must call and
// answer without leaving its record.
#include <vector>

#include "engine/core/MemAllocator.h"
#include "engine/core/TextReader.h"
#include "fuzz/FuzzTextInput.h"
#include "game/rhythm/model/BeatTiming.h"
#include "game/rhythm/model/RhythmLevels.h"

namespace {

bool InRange(const RoundRecord& r) {
    if (r.robotKind > kDestroyer || r.robotCount == 0 || r.robotsToStop > r.robotCount) return false;
    for (const DrumPattern& p : r.patterns) {
        if (p.hitCount < 1 || p.hitCount > kMaxPatternHits) return false;
        for (u32 i = 0; i < p.hitCount; ++i) {
            if (p.drums[i] >= kDrumCount) return false;
            if (p.beatKinds[i] != kOnBeat && p.beatKinds[i] != kHalfBeat) return false;
        }
    }
    return true;
}

// Calls the pattern and answers it with its own drums.
void CallAndAnswer(const LevelTable& levels, u32 level, u32 round, u32 defence) {
    double now = 100.0;
    BeatTiming timing(&levels, [&now] { return now; });
    timing.StartBeat();
    timing.callArmed = 1;
    timing.BeatTick();
    timing.StartPatternCall(defence, level, round, 0);
    for (u32 beat = 0; beat < 8 && timing.callInProgress; ++beat) {
        now += 0.6;
        if (timing.BeatTick().halfBeatNext) timing.PatternCallStep(kHalfBeat);
    }
    if (timing.callInProgress) __builtin_trap();
    timing.StartTurn();
    const DrumPattern& p = levels[level][round].patterns[defence];
    for (u32 i = 0; i < p.hitCount + 2; ++i) {
        now += 0.3;
        timing.DrumHit(p.drums[i % p.hitCount], p);
    }
    if (timing.hits != p.hitCount) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 14) return 0;
    const FuzzText text(data, size);
    TextReader reader = text.Reader();
    static LevelTable levels;
    LoadLevels(reader, levels);
    for (u32 l = 0; l < kRhythmLevelCount; ++l) {
        for (u32 r = 0; r < kRoundsPerLevel; ++r) {
            if (!InRange(levels[l][r])) __builtin_trap();
        }
    }
    CallAndAnswer(levels, size % kRhythmLevelCount, (size / 4) % kRoundsPerLevel, (size / 20) % kDefenceCount);
    return 0;
}
