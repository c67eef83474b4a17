#pragma once
// The music screen's keyboard: ten note keys (A to C2, notes 0 to 9) and six chord
// buttons (C, F, G, Am, Dm, Em, chords 0 to 5), played from the computer keyboard
// through the activity's key map, with the mouse through the screen, or by the
// recorder's playback; and the instrument the notes sound with.
//
// At most one note and one chord sound at a time. Note n of the current instrument is
// sound n, chord sample c sound 100 + c, and the free-play jam loop of chord c sound
// 200 + c, all on the application's channel manager. A note outlives its key by up to
// its instrument's minimum sounding time; a new note ends it at once. Every note and
// chord goes to the staff, the recorder and the solved check.
#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/music/model/NoteChecks.h"
#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"

class KeyMap;
class MusicHost;
class MusicRecording;
class SoundChannelManager;
class SoundFkt;

// Key-map commands: 10 + note plays the note, 20 + chord plays the chord, 32 stops it.
constexpr u16 kNoteKeyCommand = 10;
constexpr u16 kChordKeyCommand = 20;
constexpr u16 kStopChordCommand = 32;

constexpr u16 kChordSoundId = 100;
constexpr u16 kJamSoundId = 200;
constexpr u32 kInstrumentKey = FourCC("MUIN");

class MusicKeyboard {
  public:
    // The key map stays the screen's; without one no key plays.
    MusicKeyboard(MusicHost& host, const KeyMap* keys);
    // The sounds leave their channels and go; the host is not called.
    ~MusicKeyboard();
    MusicKeyboard(const MusicKeyboard&) = delete;
    MusicKeyboard& operator=(const MusicKeyboard&) = delete;

    // The chord samples and the jam loops, opened and looping for ever.
    void LoadChordSounds();
    // The instrument of the player's 'MUIN', the piano without one.
    void LoadInstrument();
    // Leaving: the held chord stops and the note is released; every sound is taken off
    // its channel and deleted.
    void ReleaseSounds();

    // -1 only ends the sounding note.
    void NoteDown(i16 note);
    // Unless forced, a note younger than its minimum sounding time ends by a timer.
    void NoteUp(bool forced);
    // -1 only stops the held chord, letting the band settle.
    void ChordDown(i16 chord);
    // With settle, the band, the tip and the Skiv go back to their places (unless a
    // request's recording is loaded).
    void ChordUp(bool settle);
    void SetInstrument(i16 number);
    // The instrument selector's click.
    void SelectNextInstrument();

    // The note and chord keys; false for a key the keyboard does not take or while the
    // keyboard is closed (input off, playing back, busy, or a sub-screen without it).
    bool KeyDown(u16 key, u32 modifiers);
    bool KeyUp(u16 key, u32 modifiers);
    // The jam loops' notices and the note-off timer; true when the event was one of them.
    bool HandleEvent(const Event& event);

    // The recorder is told of every note, chord and instrument; it tells the keyboard
    // whether it plays back.
    void AttachRecorder(MusicRecording* recorder) { recorder_ = recorder; }

    i16 heldKey = -1;
    i16 heldChord = -1;
    i16 instrument = -1;
    u8 keyMouseHeld = 0;
    u8 keyKeyboardHeld = 0;
    SoundFkt* noteSounds[kNoteCount] = {};
    SoundFkt* chordSounds[kChordCount] = {};
    SoundFkt* jamSounds[kChordCount] = {};
    u16 noteTimerId = 0;
    i16 playedCount = 0;
    i16 playedNotes[kMaxPlayedNotes] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    double lastNoteTime = 0;
    u8 feedbackGiven = 0;

  private:
    bool KeysOpen();
    void ReleaseHeldKey();
    void RecordEvent(u8 kind, u8 value);
    void RememberPlayed(i16 note);
    void StartJam(i16 chord);
    void SettleBand();
    void PostNoteOff(double delay);
    void CancelNoteOff();
    void MakeNoteSounds();
    void DeleteNoteSounds();
    void DeleteAllSounds();
    void JamNotice(const Event& event);
    static void DeleteSounds(SoundFkt** sounds, i16 count);

    MusicHost& host_;
    const KeyMap* keys_;
    MusicRecording* recorder_ = nullptr;
};

// The application's channel manager; null without sound.
SoundChannelManager* MusicSounds();
