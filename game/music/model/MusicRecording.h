#pragma once
// The free-play recorder: Rec records the notes, chords and instrument changes the child
// plays with their times, Play plays them back through the keyboard's own operations,
// Stop ends either. Idle, recording and playing back exclude each other: starting one
// stops the other first. A recording holds at most 2000 events; it belongs to the
// player ('MURS' and 'MURC', see RecordedEvent.h) and is saved only when it changed.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/music/model/RecordedEvent.h"

class MusicHost;
class MusicKeyboard;
class PlayerDataFile;

// String of the application's string list shown when the recording is full.
constexpr u16 kRecordingFullString = 165;

class MusicRecording {
  public:
    // Attaches itself to the keyboard for as long as it lives; the keyboard outlives it.
    MusicRecording(MusicHost& host, MusicKeyboard& keyboard);
    ~MusicRecording();
    MusicRecording(const MusicRecording&) = delete;
    MusicRecording& operator=(const MusicRecording&) = delete;

    // The stored recording; the buffer is zeroed first, and only the events the records
    // really hold are taken (UsableRecordedEvents). Nothing stored, nothing recorded.
    void Load(PlayerDataFile* file);
    // The same from the two records' bytes (null for a missing record).
    void LoadRecords(const u8* count, u32 countBytes, const u8* events, u32 eventBytes);
    // When the recording changed: 'MURS', and 'MURC' for a recording that is not empty.
    void Save(PlayerDataFile* file);

    // What the keyboard played, while recording and below the limit. The first event of
    // a recording starts its clock and is preceded by the instrument.
    void RecordEvent(u8 kind, u8 value);
    void StartRecording();
    void StopTransport();
    void StartPlayback();
    // The next event of the playback (event 103).
    void PlayNextRecorded();
    // Event 103; true when the event was it.
    bool HandleEvent(const Event& event);

    RecordedEvent EventAt(u32 index) const;
    const u8* Buffer() const { return recordBuffer_.get(); }

    u32 recordCount = 0;
    double recordStart = 0;  // 0 until the recording's first event
    u8 recordingOn = 0;
    u8 recordChanged = 0;
    u8 playingBack = 0;
    u32 nextIndex = 0;
    u16 playbackTimerId = 0;

  private:
    void PerformEvent(const RecordedEvent& event);
    void PostNext(double delay);
    void CancelNext();
    void ClearPlayed();
    void RecordingFull();

    MusicHost& host_;
    MusicKeyboard& keyboard_;
    std::unique_ptr<u8[]> recordBuffer_;
};
