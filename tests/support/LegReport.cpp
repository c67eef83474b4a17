/*
 * Turns failures counted during a leg into one extra failure that says where the run stopped.
 * Begin closes the leg before and notes the failure count; End compares the count with that note
 * and, if it changed, asks where_ for the place and keeps its picture.
 */
#include "tests/support/LegReport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iomanip>

#include "game/framework/Screen.h"

std::string ActivityLegName(u16 screenId) {
    switch (screenId) {
        case kScreenSentence:
            return "sentence";
        case kScreenMusic:
            return "music";
        case kScreenPuzzle:
            return "shape puzzle";
        case kScreenCave:
            return "cave";
        case kScreenRace:
            return "race";
        case kScreenRhythm:
            return "rhythm";
        case kScreenHub:
            return "hub";
        case kScreenTitle:
            return "title";
        default:
            return "screen " + std::to_string(screenId);
    }
}

void LegReport::Begin(const std::string& leg) {
    End();
    leg_ = leg;
    failuresBefore_ = failures_();
}

void LegReport::End() {
    if (leg_.empty()) return;
    const std::string leg = leg_;
    // Cleared before anything is reported, so a second End, from a Scope or the destructor, does
    // nothing.
    leg_.clear();
    if (failures_() == failuresBefore_) return;
    const RunPlace place = where_();
    std::string file = "stopped-" + std::to_string(++stops_) + "-";
    // The first stop in a "shape puzzle" leg gives "stopped-1-shape-puzzle".
    for (char c : leg) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    const std::string kept = KeepFailedFrame(file, place.picture);
    ADD_FAILURE() << "the " << leg << " leg failed; it stopped at frame " << place.frame << " (" << std::fixed
                  << std::setprecision(2) << place.seconds << " s on the program's clock, on screen " << place.screenId
                  << "); the frame is kept as " << (kept.empty() ? "nothing" : kept);
}
