// The band room's keys and mouse: notes and chords played with the mouse, the level
// sprites, the eraser over the staff, the song title, the instrument selector and the
// cursor the pointer shows.
#include <algorithm>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"
#include "game/music/MUScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"

namespace {

// Turns presses, releases and pointer moves into notes, chords, level changes, erasing and cursor
// shapes. MouseDown tries its targets in a fixed order and stops at the first that takes the
// press. keyMouseHeld ties the mouse methods together: PressKeyboard sets it, SlideMouseNote moves
// the note while it is set, and MouseUp clears it. Key presses are handed to the keyboard object.
constexpr u16 kFirstLevelLayer = 192;
constexpr u16 kLastLevelLayer = 195;
constexpr i16 kEraserLift = 25;
constexpr u16 kEraserClick = 3040;
constexpr u16 kSelectorClick = 3021;
constexpr u32 kSelectorPressed = 1;

// Sing takes notes from the mouse but shows no staff, so it counts here and not in StaffMode.
bool PlayingMode(u32 mode) { return mode == kMusicScale || mode == kMusicFreePlay || mode == kMusicSing; }

bool StaffMode(u32 mode) { return mode == kMusicScale || mode == kMusicFreePlay; }

bool Inside(const Point& p, const Rect& r) { return PointInRect(&p, &r); }

// Which of the sprites the stage found; -1 for none of them.
template <size_t N>
i16 IndexOf(Sprite* const (&sprites)[N], const Sprite* found) {
    // Without this test a null result would match an empty place in the array.
    if (!found) return -1;
    for (size_t i = 0; i < N; ++i) {
        if (sprites[i] == found) return i16(i);
    }
    return -1;
}

}  // namespace

// The base class still sees the point, but its answer is dropped: the screen claims the whole
// area.
bool MUScreen::Contains(Point* where) {
    Screen::Contains(where);
    return true;
}

bool MUScreen::KeyDown(u16 key, u32 modifiers) {
    if (Screen::KeyDown(key, modifiers)) return true;
    return keyboard && keyboard->KeyDown(key, modifiers);
}

bool MUScreen::KeyUp(u16 key, u32 modifiers) { return keyboard && keyboard->KeyUp(key, modifiers); }

bool MUScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (Screen::MouseDown(where, button, modifiers, clickCount)) return true;
    // Playback blocks the mouse here, so a press cannot mix notes into the recording being played.
    if (!inputEnabled || !stage || !keyboard || (recording && recording->playingBack)) return false;
    const Point p = *where;
    if (PlayingMode(mode) && !Busy() && PressKeyboard(p)) return true;
    if (mode == kMusicIndex && !Busy()) {
        if (Sprite* level = stage->FindDrawableAt(&p, kFirstLevelLayer, kLastLevelLayer)) {
            // Layers 192 to 195 map to levels 0 to 3.
            ChangeLevel(u32(level->GetLayer() - kFirstLevelLayer));
            return true;
        }
    }
    if (StaffMode(mode) && staff && Inside(p, EraserArea())) {
        // The press counts as used even when EraseAt finds nothing to remove.
        EraseAt(p);
        return true;
    }
    if (mode == kMusicSolved && titleCaptionSprite && Inside(p, *titleCaptionSprite->GetBounds())) {
        SingSongTitle();
        return true;
    }
    if (OnSprite(instrumentSelSprite, p)) {
        NextInstrument();
        return true;
    }
    return false;
}

// Keys are tried before chords, and the place of the held chord comes last. The caller has already
// checked stage and keyboard.
bool MUScreen::PressKeyboard(const Point& where) {
    Point p = where;
    const i16 key = IndexOf(keySprites, stage->FindDrawableAt(&p, kFirstKeyLayer, kLastKeyLayer));
    if (key >= 0) {
        // Set for notes and not for chords: releasing the button ends a note, while a chord sounds
        // on until it is released in another way, such as a press on its place.
        keyboard->keyMouseHeld = 1;
        keyboard->NoteDown(key);
        RefreshStage();
        return true;
    }
    const i16 chord = IndexOf(chordSprites, stage->FindDrawableAt(&p, kFirstChordLayer, kLastChordLayer));
    if (chord >= 0) {
        keyboard->ChordDown(chord);
        RefreshStage();
        return true;
    }
    if (!HeldChordAt(where)) return false;
    keyboard->ChordUp(true);
    RefreshStage();
    return true;
}

// The caller must make sure keyboard exists. The picture is shown just for the hit test and hidden
// again before returning.
bool MUScreen::HeldChordAt(const Point& where) {
    const i16 held = keyboard->heldChord;
    if (!IsMusicChord(held) || !chordSprites[held]) return false;
    // The held chord's picture is hidden while it sounds; its place still answers.
    Sprite* picture = chordSprites[held];
    Point p = where;
    picture->Show(true);
    const bool on = picture->HitTest(&p);
    picture->Hide(true);
    return on;
}

Rect MUScreen::EraserArea() {
    Rect area = *staff->GetBounds();
    area.bottom = i16(area.bottom - kEraserLift);
    return area;
}

// playedNotes keeps the newest note first, so removing the last played one shifts the list
// forward: {7, 5, 4, -1} becomes {5, 4, -1, -1}. The staff and the list must change together to
// stay in step.
bool MUScreen::EraseAt(const Point& where) {
    if (keyboard->playedCount <= 0 || requestSound) return false;
    if (soundList) soundList->PlaySound(kEraserClick, kCueVolume);
    staff->RemoveLastPlayed();
    i16* notes = keyboard->playedNotes;
    std::copy(notes + 1, notes + kMaxPlayedNotes, notes);
    notes[kMaxPlayedNotes - 1] = -1;
    --keyboard->playedCount;
    if (keyboard->playedCount == 0) {
        // With no notes left the eraser no longer applies, so a move is simulated to renew the
        // cursor while the pointer rests.
        Point p = where;
        MouseMoved(&p);
    }
    keyboard->feedbackGiven = 1;
    return true;
}

void MUScreen::NextInstrument() {
    if (soundList) soundList->PlaySound(kSelectorClick, kCueVolume);
    instrumentSelSprite->SetFrame(kSelectorPressed);
    // Refreshed while the pressed frame is set, before the instrument changes and the frame goes
    // back to 0.
    RefreshStage();
    keyboard->SelectNextInstrument();
    instrumentSelSprite->SetFrame(0);
}

bool MUScreen::OnSprite(Sprite* sprite, const Point& where) {
    Point p = where;
    return sprite && sprite->IsShown() && sprite->HitTest(&p);
}

// Does nothing unless a key is held by the mouse. SlideMouseNote also calls it when input is
// switched off during a press.
void MUScreen::MouseUp(Point*) {
    if (!keyboard || !keyboard->keyMouseHeld) return;
    keyboard->keyMouseHeld = 0;
    keyboard->NoteUp(false);
    RefreshStage();
}

void MUScreen::MouseMoved(Point* where) {
    Screen::MouseMoved(where);
    if (!loaded_ || !keyboard) return;
    if (inputEnabled) {
        Sprite* wanted = NormalCursor;
        if (OverEraser(*where)) wanted = eraserCursor;
        if (mode == kMusicSolved && titleCaptionSprite && Inside(*where, *titleCaptionSprite->GetBounds())) {
            wanted = TalkCursor;
        }
        if (wanted && GetAppCursor() != wanted) SetAppCursor(wanted);
    }
    // Runs even with input off, because that is where a note still held gets released.
    SlideMouseNote(where);
}

// Repeats the conditions of EraseAt so that the eraser shows where it would work, and leaves out
// the two buttons so they keep the normal cursor.
bool MUScreen::OverEraser(const Point& where) {
    if (!StaffMode(mode) || !staff || keyboard->playedCount <= 0 || requestSound) return false;
    if (!Inside(where, EraserArea())) return false;
    return !OnSprite(backButtonSprites[1], where) && !OnSprite(hintButtonSprite, where);
}

void MUScreen::SlideMouseNote(Point* where) {
    if (!keyboard->keyMouseHeld) return;
    if (!inputEnabled) {
        MouseUp(where);
        return;
    }
    const i16 held = keyboard->heldKey;
    // The sounding key's picture is hidden; it is shown for the test so that the
    // pointer resting on it keeps the note.
    if (IsMusicNote(held)) ShowKeyPicture(held, true);
    Point p = *where;
    const i16 key = IndexOf(keySprites, stage->FindDrawableAt(&p, kFirstKeyLayer, kLastKeyLayer));
    if (IsMusicNote(held)) ShowKeyPicture(held, false);
    // Staying on the same key must not strike it again. The second test keeps a held key of -1
    // from matching a miss.
    if (key == held && key >= 0) return;
    if (key >= 0) {
        keyboard->NoteDown(key);
        return;
    }
    // The note ends but keyMouseHeld stays set, so sliding back onto a key with the button down
    // sounds a note again.
    keyboard->NoteUp(false);
    RefreshStage();
}
