#pragma once
// The rhythm game's part of the tour: a child who answers every called pattern on the
// drum keys, each hit on the beat or half beat the pattern asks for.
#include <functional>

#include "engine/core/SystemUtil.h"
#include "game/framework/App.h"
#include "game/rhythm/TRScreen.h"
#include "tests/support/ProgramDriver.h"

class RhythmDrummer {
  public:
    RhythmDrummer(ProgramDriver& driver, TRScreen* screen) : driver_(driver), s_(screen) {}

    // Plays the round to its result; false when it did not end.
    bool PlayRound(const std::function<void()>& eachPass) {
        return Until(
            [&] {
                eachPass();
                if (s_->beat.drumsEnabled && s_->beat.hits == 0) Answer(eachPass);
                return !s_->roundRunning;
            },
            200000);
    }

  private:
    // The screen times the hits by the system clock. The timer queue's clock stands
    // still while a modal loop or a pushed screen pauses it, so after such a pause
    // it lags behind and its beats would fall between the screen's.
    double Now() const { return GetSeconds(); }
    bool Until(const std::function<bool()>& condition, int passes = 2000) {
        return driver_.RunUntil(condition, passes);
    }
    // The answered defence's pattern, hit by hit: an on-beat hit on the first pass after
    // a new beat, a half-beat one on the first pass past the half of the period.
    void Answer(const std::function<void()>& eachPass) {
        const DrumPattern& pattern = s_->AnsweredPattern();
        double usedBeat = -1.0;
        for (u32 i = 0; i < pattern.hitCount && s_->beat.drumsEnabled; ++i) {
            const bool half = pattern.beatKinds[i] == 2;
            Until([&] {
                eachPass();
                const double beat = s_->beat.lastBeat;
                if (half) return Now() - beat >= 0.5 * s_->beat.beatPeriod && beat != usedHalf_;
                return beat != usedBeat && Now() - beat < 0.05;
            });
            if (half) usedHalf_ = s_->beat.lastBeat;
            usedBeat = s_->beat.lastBeat;
            driver_.TypeKey(platform::kVk0 + 1 + pattern.drums[i]);
            driver_.Step();
        }
    }

    ProgramDriver& driver_;
    TRScreen* s_;
    double usedHalf_ = -1.0;
};
