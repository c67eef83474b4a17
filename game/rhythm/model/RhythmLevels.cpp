/*
 * Fills the level table in two passes: LevelValues feeds the numbers to ReadRound in file order,
 * then ClampRound repairs each round. The passes stay apart because reading needs the raw hit
 * counts to find where the next pattern begins. The overload without a reader opens the game's own
 * resource and hands it to the other.
 */
#include "game/rhythm/model/RhythmLevels.h"

#include <algorithm>

#include "engine/core/TextReader.h"
#include "game/rhythm/model/RhythmTrace.h"

namespace {

// Reads values in file order; once the text has ended nothing more is read.
class LevelValues {
  public:
    explicit LevelValues(TextReader& reader) : reader_(reader) {}

    // Any failure other than the text's end leaves `out` as it was, and reading goes on with the
    // next value.
    void Next(u32* out) {
        if (ended_) return;
        u32 value = 0;
        const i16 result = reader_.ReadUInt32(&value);
        if (result == kErrTextEnd) {
            ended_ = true;
            return;
        }
        if (result == 0) *out = value;
    }
    // `count` values, of which the first kMaxPatternHits are kept.
    void Series(u32 count, u32* out) {
        // Testing ended_ stops an absurd count from looping on after the text is finished.
        for (u32 i = 0; i < count && !ended_; ++i) {
            u32 value = 0;
            Next(&value);
            if (i < kMaxPatternHits) out[i] = value;
        }
    }

  private:
    TextReader& reader_;
    bool ended_ = false;
};

// The text gives robotsToStop before robotCount, the reverse of the struct.
void ReadRound(LevelValues& values, RoundRecord& round) {
    values.Next(&round.robotsToStop);
    values.Next(&round.robotCount);
    values.Next(&round.robotKind);
    for (DrumPattern& p : round.patterns) {
        values.Next(&p.hitCount);
        values.Series(p.hitCount, p.drums);
        values.Series(p.hitCount, p.beatKinds);
    }
}

struct Where {
    u32 level;
    u32 round;
};

// Traces the old value before overwriting it; levels and rounds are counted from 1 in the trace.
void Change(const Where& at, const char* what, u32& value, u32 now) {
    RhythmTrace("TR_Levels.txt level %u round %u: %s %u becomes %u\n", at.level + 1, at.round + 1, what, value, now);
    value = now;
}

void ClampPattern(const Where& at, DrumPattern& p) {
    // The hit count is settled first, because the loop below uses it to index arrays of
    // kMaxPatternHits.
    if (p.hitCount == 0) Change(at, "hit count", p.hitCount, 1);
    if (p.hitCount > kMaxPatternHits) Change(at, "hit count", p.hitCount, kMaxPatternHits);
    for (u32 i = 0; i < p.hitCount; ++i) {
        if (p.drums[i] >= kDrumCount) Change(at, "drum", p.drums[i], 0);
        if (p.beatKinds[i] != kOnBeat && p.beatKinds[i] != kHalfBeat) Change(at, "beat kind", p.beatKinds[i], kOnBeat);
    }
}

void ClampRound(const Where& at, RoundRecord& round) {
    if (round.robotKind > kDestroyer) Change(at, "robot kind", round.robotKind, kBattleRobots);
    // Must precede the next test: a count of 0 with 3 to stop becomes 1 and then 1.
    if (round.robotCount == 0) Change(at, "robot count", round.robotCount, 1);
    if (round.robotsToStop > round.robotCount) Change(at, "robots to stop", round.robotsToStop, round.robotCount);
    for (DrumPattern& p : round.patterns) ClampPattern(at, p);
}

}  // namespace

void LoadLevels(TextReader& reader, LevelTable& levels) {
    // Treats the two-dimensional table as one run of 20 records.
    std::fill(&levels[0][0], &levels[0][0] + kRhythmLevelCount * kRoundsPerLevel, RoundRecord{});
    LevelValues values(reader);
    for (auto& level : levels) {
        for (RoundRecord& round : level) ReadRound(values, round);
    }
    for (u32 l = 0; l < kRhythmLevelCount; ++l) {
        for (u32 r = 0; r < kRoundsPerLevel; ++r) ClampRound(Where{l, r}, levels[l][r]);
    }
}

void LoadLevels(LevelTable& levels) {
    TextReader reader(kLevelsFileType, kLevelsFileName);
    LoadLevels(reader, levels);
}
