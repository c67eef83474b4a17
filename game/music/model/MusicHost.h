#pragma once
// What the keyboard and the recorder need of the music screen: its pictures, staff and
// stage, its sub-screen and input state, the band room's characters, the transport
// buttons, the click and cue sounds and its dialogs. The screen implements it; the
// timed events the keyboard and the recorder post go to its handler, which hands them
// back (MusicKeyboard::HandleEvent, MusicRecording::HandleEvent).
#include "engine/core/Types.h"

class EventHandler;
class MusicStaff;

// The screen's sub-screens.
enum MusicMode : u32 {
    kMusicIndex = 0,
    kMusicScale = 1,
    kMusicSolved = 2,
    kMusicFreePlay = 3,
    kMusicSing = 4,
};

// The band-room characters whose sequences the keyboard asks for.
enum class BandRoomActor : u8 {
    kBand,  // the three band members together; asked about, the first of them
    kTip,
    kSkiv,
};

enum class TransportButton : u8 {
    kPlay,
    kRecord,
};

// The screen's timed events that the keyboard and the recorder post to it.
constexpr u32 kPlayNextRecordedEvent = 103;
constexpr u32 kJamNoticeEvent = 114;
constexpr u32 kNoteOffEvent = 118;

class MusicHost {
  public:
    virtual ~MusicHost() = default;

    // The target of the timed events above.
    virtual EventHandler* Handler() = 0;

    // The key and chord pictures; each is hidden while its note or chord sounds.
    virtual void ShowKeyPicture(i16 note, bool shown) = 0;
    virtual void ShowChordPicture(i16 chord, bool shown) = 0;
    // Null while the screen has none.
    virtual MusicStaff* Staff() = 0;
    virtual void RefreshStage() = 0;

    // A first-visit intro being spoken is cut short and its flag recorded.
    virtual void CommitIntroFlags() = 0;
    // The played notes against the current request.
    virtual void CheckSolved() = 0;
    // A song request's recording is loaded (it owns the staff's rows then).
    virtual bool RequestLoaded() = 0;

    virtual MusicMode Mode() = 0;
    virtual bool InputEnabled() = 0;
    // A mode change or a thumbnail glide is running.
    virtual bool Busy() = 0;

    // The sequence last asked of the character, and a new request.
    virtual i16 RequestedSequence(BandRoomActor actor) = 0;
    virtual void SetSequence(BandRoomActor actor, i16 sequence) = 0;

    // The instruments picture shows frame `number`.
    virtual void ShowInstrument(i16 number) = 0;

    // The recorder's buttons: the click, the lit faces, and the wait while the
    // playback cue sounds (with the stage animating) and a tenth of a second after.
    virtual void PlayButtonClick() = 0;
    virtual void LightTransport(TransportButton button, bool lit) = 0;
    virtual void WaitForPlaybackCue() = 0;

    // Ends the mouse press in progress.
    virtual void CancelMouse() = 0;
    // A message dialog with that string of the application's string list.
    virtual void ShowMessage(u16 stringIndex) = 0;
};
