#pragma once
// The two judgements of the child's notes against the request. The played notes are
// the screen's 16 most recent notes, newest first; the played count is how many notes
// were played since the attempt began. The request's notes are compared in the order
// the child plays them.
#include "engine/core/Types.h"
#include "game/music/tables/RandomRequest.h"

constexpr u32 kMaxPlayedNotes = 16;
// Seconds after the last note before a wrong attempt is called wrong.
constexpr double kWrongAttemptDelay = 1.0;

// Exactly the request's notes were played since the attempt began, and no more. A
// request without notes is never solved.
bool IsSolved(const i16 (&playedNotes)[kMaxPlayedNotes], i16 playedCount, const RandomRequest& request);

// What the screen knows about the attempt when it checks it.
struct AttemptState {
    bool feedbackGiven = false;  // the newest note has had its feedback
    bool attemptOver = false;
    bool requestShown = false;  // every note of the request is on the staff
    bool voiceIdle = false;     // no voice line is being said
    double secondsSinceLastNote = 0;
};

enum class AttemptLine : u8 {
    kNone,
    kTooHigh,  // the one wrong note, the newest, is above the expected one
    kTooLow,
    kWrongAttempt,
};

struct AttemptJudgement {
    AttemptLine line = AttemptLine::kNone;
    i16 played = 0;    // the wrong note (too high or too low)
    i16 expected = 0;  // the note that was asked for there
    bool setFeedbackGiven = false;
    bool setAttemptOver = false;
};

// The feedback the attempt earns now, if any, and the flags the screen then sets.
AttemptJudgement JudgeAttempt(const i16 (&playedNotes)[kMaxPlayedNotes], i16 playedCount, const RandomRequest& request,
                              const AttemptState& state);
