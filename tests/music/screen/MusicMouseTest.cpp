// The band room's mouse: notes slid over the keys, the held chord's place, the eraser,
// the cursors, the instrument selector, the refusals, and the transport buttons.
#include <gtest/gtest.h>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/music/MUTransportButton.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"
#include "tests/music/screen/MusicBandRoom.h"

namespace {

// The same PointOn helper finds places on keys and on chords; keys pass 1200 to 1299 with their
// sprite, chords 1100 to 1199.
Point KeyPoint(MUScreen* music, int note) { return PointOn(music, music->keySprites[note], 1200, 1299); }

// The point comes in by value, so MouseDown works on a copy and the caller can press or move to
// the same point again. No mouse up follows: a key pressed this way stays held until the test
// calls MouseUp.
bool Press(MUScreen* music, Point p) { return music->MouseDown(&p, 1, 0, 1); }

// Returns null when the room could not be entered, so each test asserts on the result before using
// it.
MUScreen* FreePlay(MusicRun& run) {
    MUScreen* music = EnterBandRoom(run);
    if (music) Send(music, kMusicFreePlayCommand);
    return music;
}

TEST(MusicMouseTest, SlidingOverThreeKeysPlaysThreeRecordedNotes) {
    MusicRun run(SlowMachine());
    MUScreen* music = FreePlay(run);
    ASSERT_NE(music, nullptr);
    // Recording has to run before the first press, or that note would be missing from recordCount
    // at the end.
    music->recording->StartRecording();
    Point p = KeyPoint(music, 0);
    ASSERT_TRUE(Press(music, p));
    EXPECT_EQ(music->keyboard->heldKey, 0);
    EXPECT_FALSE(music->keySprites[0]->IsShown());
    // Resting on the sounding key keeps its note.
    music->MouseMoved(&p);
    // The move stayed on key 0, so the count is still the 1 of the press.
    EXPECT_EQ(music->keyboard->playedCount, 1);
    // No mouse up comes between the keys: the move alone lets go of the old key and plays the new
    // one.
    for (int note : {1, 2}) {
        Point q = KeyPoint(music, note);
        music->MouseMoved(&q);
        EXPECT_EQ(music->keyboard->heldKey, note);
    }
    // The release comes at key 0's point while key 2 is held, and it must end the hold all the
    // same.
    music->MouseUp(&p);
    EXPECT_EQ(music->keyboard->keyMouseHeld, 0);
    EXPECT_EQ(music->keyboard->playedCount, 3);
    EXPECT_EQ(music->staff->played.count, 3);
    // The keyboard lists its notes newest first: after 0, 1, 2 the front entry is 2.
    EXPECT_EQ(music->keyboard->playedNotes[0], 2);
    EXPECT_GE(music->recording->recordCount, 3u);
}

TEST(MusicMouseTest, AClickOnTheHeldChordsHiddenPlaceStopsIt) {
    MusicRun run(SlowMachine());
    MUScreen* music = FreePlay(run);
    ASSERT_NE(music, nullptr);
    // Taken while the chord's sprite is still shown, because the first press hides it and the
    // second must land on the same place.
    const Point p = PointOn(music, music->chordSprites[1], 1100, 1199);
    ASSERT_TRUE(Press(music, p));
    EXPECT_EQ(music->keyboard->heldChord, 1);
    EXPECT_FALSE(music->chordSprites[1]->IsShown());
    // The second press arrives with no mouse up in between; heldChord goes from 1 to -1, the value
    // for no chord.
    ASSERT_TRUE(Press(music, p));
    EXPECT_EQ(music->keyboard->heldChord, -1);
    EXPECT_TRUE(music->chordSprites[1]->IsShown());
}

TEST(MusicMouseTest, TheEraserTakesTheNewestNoteAndTheCursorTurnsBackAtNone) {
    MusicRun run(SlowMachine());
    MUScreen* music = FreePlay(run);
    ASSERT_NE(music, nullptr);
    // The notes are played on the keyboard directly, so the staff receives the only mouse events.
    // Newest first they stand as 7, 4.
    for (i16 note : {4, 7}) {
        music->keyboard->NoteDown(note);
        music->keyboard->NoteUp(true);
    }
    const Rect staff = *music->staff->GetBounds();
    Point over{i16(staff.left + 40), i16(staff.top + 10)};
    music->MouseMoved(&over);
    EXPECT_EQ(GetAppCursor(), static_cast<Sprite*>(music->eraserCursor));
    // Just below the raised bottom is not the staff's any more.
    Point below{over.x, i16(staff.bottom - 24)};
    // This point lies 24 above the bottom of the staff's own bounds and still gets the normal
    // cursor, so the eraser's area is shorter than the bounds. Only the height differs from the
    // point before.
    music->MouseMoved(&below);
    EXPECT_EQ(GetAppCursor(), static_cast<Sprite*>(NormalCursor));
    music->MouseMoved(&over);
    ASSERT_TRUE(Press(music, over));
    EXPECT_TRUE(run.log.Asked("#3040"));
    // The 7 at the front goes, the 4 moves up to index 0 and the place it leaves is filled with
    // -1.
    EXPECT_EQ(music->keyboard->playedCount, 1);
    EXPECT_EQ(music->keyboard->playedNotes[0], 4);
    EXPECT_EQ(music->keyboard->playedNotes[1], -1);
    EXPECT_EQ(music->staff->played.count, 1);
    EXPECT_EQ(music->keyboard->feedbackGiven, 1);
    EXPECT_EQ(GetAppCursor(), static_cast<Sprite*>(music->eraserCursor));
    // This takes the last note. The cursor must change on the press itself, since no move follows.
    ASSERT_TRUE(Press(music, over));
    EXPECT_EQ(music->keyboard->playedCount, 0);
    EXPECT_EQ(GetAppCursor(), static_cast<Sprite*>(NormalCursor));
    // Nothing left to erase: still handled.
    EXPECT_TRUE(Press(music, over));
}

TEST(MusicMouseTest, TheTitleShowsTheTalkCursorAndTheSelectorTakesTheNextInstrument) {
    MusicRun run(SlowMachine());
    // Slot 0 is entered as solved already.
    MUScreen* music = EnterBandRoom(run, 0, {0});
    ASSERT_NE(music, nullptr);
    Send(music, kMusicFirstThumbCommand);
    Point title = Centre(*music->titleCaptionSprite->GetBounds());
    music->MouseMoved(&title);
    EXPECT_EQ(GetAppCursor(), static_cast<Sprite*>(TalkCursor));
    // The starting instrument is read, not assumed, so the expected step holds from whichever one
    // the room begins with.
    const i16 before = music->keyboard->instrument;
    const Point selector = Centre(*music->instrumentSelSprite->GetBounds());
    ASSERT_TRUE(Press(music, selector));
    EXPECT_TRUE(run.log.Asked("#3021"));
    // Instruments run from 0 to 16 and wrap: 3 leads to 4, 16 leads back to 0.
    EXPECT_EQ(music->keyboard->instrument, before >= 16 ? 0 : before + 1);
    EXPECT_EQ(music->instrumentSelSprite->GetFrame(), 0u);
}

TEST(MusicMouseTest, ClicksAreRefusedWhileBusyWithInputOffOrDuringPlayback) {
    struct Case {
        const char* name;
        int condition;  // 0 busy, 1 input off, 2 playing back
    };
    for (const Case& c : {Case{"busy", 0}, Case{"input off", 1}, Case{"playing back", 2}}) {
        SCOPED_TRACE(c.name);
        MusicRun run(SlowMachine());
        MUScreen* music = FreePlay(run);
        ASSERT_NE(music, nullptr);
        // Both points are found before the condition is set, so finding them cannot depend on it.
        const Point key = KeyPoint(music, 3);
        const Point chord = PointOn(music, music->chordSprites[0], 1100, 1199);
        // A nonzero timer id is enough to make the screen busy; no glide is started.
        if (c.condition == 0) music->glideTimerId = 1;
        if (c.condition == 1) music->inputEnabled = 0;
        if (c.condition == 2) music->recording->playingBack = 1;
        const bool keyAnswer = Press(music, key);
        Press(music, chord);
        EXPECT_EQ(music->keyboard->heldKey, -1);
        EXPECT_EQ(music->keyboard->heldChord, -1);
        // For the busy screen only the lack of effect is fixed, not what MouseDown answers.
        if (c.condition != 0) {
            EXPECT_FALSE(keyAnswer);
        }
        // The values set by hand are cleared before the run is destroyed at the end of the pass,
        // as no timer or playback stands behind them.
        music->glideTimerId = 0;
        music->recording->playingBack = 0;
    }
}

TEST(MusicMouseTest, RecLightsItsButtonStopUnlightsItAndPlayReplaysTheNotes) {
    MusicRun run(SlowMachine());
    MUScreen* music = FreePlay(run);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(Send(music, kMusicRecordCommand));
    EXPECT_EQ(music->recButton->lit, 1);
    for (i16 note : {0, 5, 9}) {
        music->keyboard->NoteDown(note);
        run.driver.RunFor(0.3);
        music->keyboard->NoteUp(true);
    }
    EXPECT_TRUE(Send(music, kMusicStopCommand));
    EXPECT_EQ(music->recButton->lit, 0);
    // With the staff emptied, the three notes found later can only come from the replay.
    music->staff->ClearPlayed();
    EXPECT_TRUE(Send(music, kMusicPlayCommand));
    EXPECT_EQ(music->playButton->lit, 1);
    ASSERT_TRUE(music->recording->playingBack);
    const Point key = KeyPoint(music, 2);
    // A key press during playback is refused, so it cannot add a fourth note to the staff.
    EXPECT_FALSE(Press(music, key));
    ASSERT_TRUE(run.driver.RunUntil([&] { return !music->recording->playingBack; }, 3000));
    ASSERT_EQ(music->staff->played.count, 3);
    // The staff keeps its notes oldest first, the reverse of the keyboard's playedNotes.
    EXPECT_EQ(music->staff->played.notes[0], 0);
    EXPECT_EQ(music->staff->played.notes[1], 5);
    EXPECT_EQ(music->staff->played.notes[2], 9);
    // The button goes dark at the end of the replay without a stop command.
    EXPECT_EQ(music->playButton->lit, 0);
}

}  // namespace
