// The solved check and the attempt check against the request C D E, as tables of what
// the child played (written oldest first here) and what the screen knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "game/music/model/NoteChecks.h"
#include "game/music/tables/SongTables.h"

namespace {

// Only the notes and their count are filled; the other fields keep the initial values of
// RandomRequest. The count is not checked against the array, so a longer list needs a look at its
// size first.
RandomRequest RequestOf(std::initializer_list<i16> notes) {
    RandomRequest r;
    for (i16 n : notes) r.notes[r.noteCount++] = n;
    return r;
}

// The played notes as the screen keeps them: newest first.
struct Played {
    // Unused places hold 0, which can also be a note number, so only count tells how many places
    // were played.
    i16 notes[kMaxPlayedNotes] = {};
    i16 count = 0;

    explicit Played(std::initializer_list<i16> oldestFirst) {
        for (i16 n : oldestFirst) Add(n);
    }
    // Each note moves the others one place on and takes place 0, so C D E is stored as E D C. When
    // the array is full the oldest note drops off and count stays at kMaxPlayedNotes.
    void Add(i16 note) {
        // The two ranges overlap, so the copy runs from the back; from the front it would spread
        // the newest note over the whole array.
        std::copy_backward(notes, notes + kMaxPlayedNotes - 1, notes + kMaxPlayedNotes);
        notes[0] = note;
        if (count < i16(kMaxPlayedNotes)) ++count;
    }
};

const RandomRequest kCDE = RequestOf({kNoteC, kNoteD, kNoteE});

TEST(NoteChecksTest, SolvedOnlyByExactlyTheRequest) {
    struct Case {
        const char* name;
        Played played;
        bool solved;
    };
    // The second row ends in the whole request but holds four notes, so matching the newest three
    // is not enough: the count must agree too.
    const Case cases[] = {
        {"C D E", Played{kNoteC, kNoteD, kNoteE}, true},
        {"a wrong note first, then C D E", Played{kNoteA, kNoteC, kNoteD, kNoteE}, false},
        {"C D", Played{kNoteC, kNoteD}, false},
        {"C D F", Played{kNoteC, kNoteD, kNoteF}, false},
        {"E D C", Played{kNoteE, kNoteD, kNoteC}, false},
        {"nothing", Played{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSolved(c.played.notes, c.played.count, kCDE), c.solved) << c.name;
    // A request without notes is never solved, not even by playing nothing.
    EXPECT_FALSE(IsSolved(Played{}.notes, 0, RandomRequest{}));
}

// A state in which neither the voice nor a hidden request holds feedback back. The default 0.2 s
// is too short for the wrong-attempt line, which leaves the hints to be tested alone.
AttemptState Ready(double seconds = 0.2) {
    AttemptState s;
    s.requestShown = true;
    s.voiceIdle = true;
    s.secondsSinceLastNote = seconds;
    return s;
}

TEST(NoteChecksTest, TheAttemptsFeedback) {
    struct Case {
        const char* name;
        Played played;
        AttemptState state;
        AttemptLine line;
        // Compared only in the rows that expect kTooHigh or kTooLow; the zeros elsewhere are
        // fillers.
        i16 p, e;
    };
    AttemptState talking = Ready();
    talking.voiceIdle = false;
    AttemptState hidden = Ready();
    hidden.requestShown = false;
    // At 2.0 s the wait is long over, so the two rows using this state differ by their notes: one
    // wrong note stays silent, two still give kWrongAttempt although feedback was given.
    AttemptState told = Ready(2.0);
    told.feedbackGiven = true;
    AttemptState over = Ready(2.0);
    over.attemptOver = true;
    // A hint compares the newest note with the request's note at the same place: E after C is
    // second, so D is expected. The C D F G rows put the wait for kWrongAttempt above 1.0 s and at
    // most 1.5 s.
    const Case cases[] = {
        {"C then E: one step too high", Played{kNoteC, kNoteE}, Ready(), AttemptLine::kTooHigh, kNoteE, kNoteD},
        {"C D F: too high", Played{kNoteC, kNoteD, kNoteF}, Ready(), AttemptLine::kTooHigh, kNoteF, kNoteE},
        {"C A: too low", Played{kNoteC, kNoteA}, Ready(), AttemptLine::kTooLow, kNoteA, kNoteD},
        {"right so far", Played{kNoteC, kNoteD}, Ready(5.0), AttemptLine::kNone, 0, 0},
        {"one wrong, not the newest", Played{kNoteB, kNoteD}, Ready(5.0), AttemptLine::kNone, 0, 0},
        {"C D F G after 1.5 s", Played{kNoteC, kNoteD, kNoteF, kNoteG}, Ready(1.5), AttemptLine::kWrongAttempt, 0, 0},
        {"C D F G after 1.0 s", Played{kNoteC, kNoteD, kNoteF, kNoteG}, Ready(1.0), AttemptLine::kNone, 0, 0},
        {"C D F G at once", Played{kNoteC, kNoteD, kNoteF, kNoteG}, Ready(0.1), AttemptLine::kNone, 0, 0},
        {"C D F told, late", Played{kNoteC, kNoteD, kNoteF}, told, AttemptLine::kNone, 0, 0},
        {"B D F told, late: two wrong", Played{kNoteB, kNoteD, kNoteF}, told, AttemptLine::kWrongAttempt, 0, 0},
        {"C D E and more, all right", Played{kNoteC, kNoteD, kNoteE, kNoteC, kNoteD, kNoteE}, Ready(5.0),
         AttemptLine::kNone, 0, 0},
        {"while a line is said", Played{kNoteC, kNoteE}, talking, AttemptLine::kNone, 0, 0},
        {"before the request is shown", Played{kNoteC, kNoteE}, hidden, AttemptLine::kNone, 0, 0},
        {"with no notes played", Played{}, Ready(5.0), AttemptLine::kNone, 0, 0},
        {"after the attempt is over", Played{kNoteB, kNoteD, kNoteF, kNoteG}, over, AttemptLine::kNone, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttemptJudgement j = JudgeAttempt(c.played.notes, c.played.count, kCDE, c.state);
        EXPECT_EQ(j.line, c.line);
        if (c.line == AttemptLine::kTooHigh || c.line == AttemptLine::kTooLow) {
            EXPECT_EQ(j.played, c.p);
            EXPECT_EQ(j.expected, c.e);
        }
        // The judgement only asks for flags to be set and the caller stores them. Any line sets
        // feedbackGiven, but only kWrongAttempt ends the attempt.
        EXPECT_EQ(j.setFeedbackGiven, c.line != AttemptLine::kNone);
        EXPECT_EQ(j.setAttemptOver, c.line == AttemptLine::kWrongAttempt);
    }
}

// The screen's side: the check every half second, each note clearing feedbackGiven.
class Attempt {
  public:
    // A new note restarts the wait and allows a new hint, but attemptOver stays set once it is.
    void Play(i16 note) {
        played_.Add(note);
        state_.feedbackGiven = false;
        state_.secondsSinceLastNote = 0;
    }
    // Time is added before judging, so the first check after a note sees 0.5 s. The flags are
    // joined with or, so a check can set them but never clear them.
    AttemptLine Check(double seconds = 0.5) {
        state_.secondsSinceLastNote += seconds;
        const AttemptJudgement j = JudgeAttempt(played_.notes, played_.count, kCDE, state_);
        state_.feedbackGiven = state_.feedbackGiven || j.setFeedbackGiven;
        state_.attemptOver = state_.attemptOver || j.setAttemptOver;
        return j.line;
    }

  private:
    Played played_{};
    AttemptState state_ = Ready(0);
};

TEST(NoteChecksTest, EachLineComesOnceUntilTheNextNote) {
    Attempt attempt;
    attempt.Play(kNoteC);
    attempt.Play(kNoteD);
    EXPECT_EQ(attempt.Check(), AttemptLine::kNone);
    attempt.Play(kNoteF);
    EXPECT_EQ(attempt.Check(), AttemptLine::kTooHigh);
    // These checks run from 1.0 to 3.5 s after F. The hint was given, and one wrong note is too
    // few for kWrongAttempt, however long the wait.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(attempt.Check(), AttemptLine::kNone) << "check " << i;
    attempt.Play(kNoteG);
    EXPECT_EQ(attempt.Check(), AttemptLine::kNone);  // 0.5 s
    EXPECT_EQ(attempt.Check(), AttemptLine::kNone);  // 1.0 s
    EXPECT_EQ(attempt.Check(), AttemptLine::kWrongAttempt);
    // The notes are still wrong and the wait has passed; the stored flags now keep the checks
    // silent.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(attempt.Check(), AttemptLine::kNone) << "check " << i;
}

}  // namespace
