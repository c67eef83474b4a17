/*
 * Compares played notes with a request and decides whether it is solved or which feedback is due.
 * Both entry points cap the request's length and count mismatches through CompareLatest. Nothing
 * is stored here: the caller passes the attempt's state in and gets back the flags to set.
 */
#include "game/music/model/NoteChecks.h"

#include <algorithm>

namespace {

u32 RequestLength(const RandomRequest& request) { return std::min(request.noteCount, kMaxRequestNotes); }

// The last m notes played, oldest first, against the first m notes of the request.
struct Comparison {
    u32 wrong = 0;
    i16 played = 0;  // of the last mismatch found
    i16 expected = 0;
    bool newest = false;  // that mismatch is the newest note
};

// The two arrays run in opposite directions: with m = 3, playedNotes[0] is compared with notes[2]
// and playedNotes[2] with notes[0]. m must not exceed 16, the size of both.
Comparison CompareLatest(const i16 (&playedNotes)[kMaxPlayedNotes], u32 m, const RandomRequest& request) {
    Comparison c;
    for (u32 i = 0; i < m; ++i) {
        const i16 played = playedNotes[i];
        const i16 expected = request.notes[m - 1 - i];
        if (played == expected) continue;
        ++c.wrong;
        c.played = played;
        c.expected = expected;
        // The loop moves towards older notes and overwrites the details, so they end up describing
        // the oldest mismatch.
        c.newest = i == 0;
    }
    return c;
}

}  // namespace

bool IsSolved(const i16 (&playedNotes)[kMaxPlayedNotes], i16 playedCount, const RandomRequest& request) {
    const u32 n = RequestLength(request);
    if (n == 0 || playedCount != i16(n)) return false;
    return CompareLatest(playedNotes, n, request).wrong == 0;
}

AttemptJudgement JudgeAttempt(const i16 (&playedNotes)[kMaxPlayedNotes], i16 playedCount, const RandomRequest& request,
                              const AttemptState& state) {
    AttemptJudgement judgement;
    if ((state.feedbackGiven && state.attemptOver) || !state.requestShown || playedCount <= 0 || !state.voiceIdle) {
        return judgement;
    }
    const u32 h = u32(playedCount);
    const u32 n = RequestLength(request);
    const Comparison c = CompareLatest(playedNotes, std::min(h, n), request);
    u32 wrong = c.wrong;
    // More notes than asked for: if the latest n match, there is nothing to criticise. Otherwise
    // the surplus counts as wrong too, so n = 3, h = 5 and one mismatch give 1 + 2 = 3.
    if (h > n) {
        if (wrong == 0) return judgement;
        wrong += h - n;
    }
    if (!state.feedbackGiven && h <= n) {
        if (wrong == 1 && c.newest) {
            judgement.line = c.played > c.expected ? AttemptLine::kTooHigh : AttemptLine::kTooLow;
            judgement.played = c.played;
            judgement.expected = c.expected;
            judgement.setFeedbackGiven = true;
        }
        return judgement;
    }
    // The limit of 2 matters only at h == n: a single wrong note that already had feedback does
    // not also end the attempt.
    if (state.attemptOver || h < n || (wrong < 2 && state.feedbackGiven)) return judgement;
    // Exactly 1.0 second still waits; the verdict comes from a later call.
    if (state.secondsSinceLastNote <= kWrongAttemptDelay) return judgement;
    judgement.line = AttemptLine::kWrongAttempt;
    judgement.setFeedbackGiven = true;
    judgement.setAttemptOver = true;
    return judgement;
}
