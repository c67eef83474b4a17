/*
 * Records what the keyboard plays as timed events in a fixed buffer, plays them back through the
 * same keyboard and keeps them in the player's file. While recordingOn is set, the keyboard's
 * RecordEvent calls append to the buffer. Playback performs events until the next lies in the
 * future, then posts a timer that returns through HandleEvent. Each start stops the other activity
 * first, so playback's own notes are not recorded.
 */
#include "game/music/model/MusicRecording.h"

#include <cstring>

#include "engine/core/Application.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/PrefsRecord.h"
#include "game/music/model/MusicHost.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicStaff.h"

namespace {

TimerQueue* Timers() { return gApplication ? gApplication->timerQueue : nullptr; }

// The bytes of a record that has data; null for a missing record or a flag.
const u8* RecordBytes(PlayerDataFile& file, u32 key, u32* size) {
    PrefsRecord* record = nullptr;
    // A result of 0 means the record was found.
    if (file.Store().FindRecord(key, &record) != 0 || !record) return nullptr;
    *size = record->GetSize();
    return static_cast<const u8*>(record->GetData());
}

}  // namespace

MusicRecording::MusicRecording(MusicHost& host, MusicKeyboard& keyboard)
    : host_(host), keyboard_(keyboard), recordBuffer_(new u8[kRecordBufferBytes]()) {
    keyboard_.AttachRecorder(this);
}

MusicRecording::~MusicRecording() {
    // The destructor still calls the keyboard, so the keyboard must outlive the recorder.
    keyboard_.AttachRecorder(nullptr);
    if (TimerQueue* timers = Timers()) timers->CancelEventsFrom(this);
}

void MusicRecording::Load(PlayerDataFile* file) {
    // The sizes start at 0 because RecordBytes leaves them untouched when it finds no record.
    u32 countBytes = 0, eventBytes = 0;
    const u8* count = file ? RecordBytes(*file, kRecordCountKey, &countBytes) : nullptr;
    const u8* events = file ? RecordBytes(*file, kRecordEventsKey, &eventBytes) : nullptr;
    LoadRecords(count, countBytes, events, eventBytes);
}

void MusicRecording::LoadRecords(const u8* count, u32 countBytes, const u8* events, u32 eventBytes) {
    std::memset(recordBuffer_.get(), 0, kRecordBufferBytes);
    // The copy below trusts this count to fit both the given event bytes and the buffer.
    recordCount = UsableRecordedEvents(count, countBytes, events, eventBytes);
    if (recordCount > 0) std::memcpy(recordBuffer_.get(), events, recordCount * kRecordedEventBytes);
}

void MusicRecording::Save(PlayerDataFile* file) {
    // Loading does not set recordChanged, so a recording that was only played is not written back.
    if (!file || !recordChanged) return;
    u8 count[4];
    StoreLE32(count, recordCount);
    file->Put(kRecordCountKey, count, sizeof count);
    // An empty recording stores a count of 0 and leaves no events record behind.
    file->Remove(kRecordEventsKey);
    if (recordCount > 0) file->Put(kRecordEventsKey, recordBuffer_.get(), recordCount * kRecordedEventBytes);
    recordChanged = 0;
}

RecordedEvent MusicRecording::EventAt(u32 index) const {
    return index < kMaxRecordedEvents ? LoadRecordedEvent(recordBuffer_.get() + index * kRecordedEventBytes)
                                      : RecordedEvent{};
}

void MusicRecording::RecordEvent(u8 kind, u8 value) {
    if (!recordingOn || recordCount >= kMaxRecordedEvents) return;
    const double now = GetSeconds();
    // Time counts from the first event, not from the record button, so silence before the first
    // note is left out.
    if (recordCount == 0 && recordStart == 0.0) {
        recordStart = now;
        // Every recording begins with its instrument.
        if (kind != kRecordedInstrument) RecordEvent(kRecordedInstrument, u8(keyboard_.instrument));
    }
    // The instrument's nested call reads the clock itself and may be stamped slightly later than
    // this event; playback accepts such a backward step.
    StoreRecordedEvent(recordBuffer_.get() + recordCount * kRecordedEventBytes, {kind, value, now - recordStart});
    ++recordCount;
    if (recordCount == kMaxRecordedEvents) RecordingFull();
}

void MusicRecording::RecordingFull() {
    // The press and the note end while the buffer is full, so their events are dropped; only then
    // is the transport stopped and the message shown.
    host_.CancelMouse();
    // The press that was ended sends no mouse-up, so a slide over the keys must not go on.
    keyboard_.keyMouseHeld = 0;
    keyboard_.NoteUp(true);
    StopTransport();
    host_.ShowMessage(kRecordingFullString);
}

void MusicRecording::ClearPlayed() {
    if (MusicStaff* staff = host_.Staff()) staff->ClearPlayed();
    // Only the count is reset; the old notes stay in playedNotes, so readers must go by
    // playedCount.
    keyboard_.playedCount = 0;
}

void MusicRecording::StartRecording() {
    if (playingBack) StopTransport();
    host_.PlayButtonClick();
    host_.LightTransport(TransportButton::kRecord, true);
    recordCount = 0;
    recordStart = 0.0;
    recordingOn = 1;
    recordChanged = 1;
    ClearPlayed();
    // A chord already sounding would otherwise be missing. It starts the clock, and the instrument
    // goes in ahead of it.
    if (keyboard_.heldChord != -1) RecordEvent(kRecordedChordOn, u8(keyboard_.heldChord));
}

void MusicRecording::StopTransport() {
    if (recordingOn) {
        host_.PlayButtonClick();
        host_.LightTransport(TransportButton::kRecord, false);
        // Recording is switched off before the chord and note are released, so these closing
        // events are not recorded.
        recordingOn = 0;
        recordChanged = 1;
        keyboard_.ChordUp(true);
        keyboard_.NoteUp(false);
    } else if (playingBack) {
        keyboard_.ChordUp(true);
        // Unforced, so a short last note still rings for its minimum time.
        keyboard_.NoteUp(false);
        host_.PlayButtonClick();
        host_.LightTransport(TransportButton::kPlay, false);
        CancelNext();
        playingBack = 0;
    }
}

void MusicRecording::StartPlayback() {
    if (recordingOn) StopTransport();
    host_.PlayButtonClick();
    if (recordCount == 0) return;
    // A second start while playing back starts over instead of running two timers.
    CancelNext();
    // Set before the cue is waited for, which keeps the player's keys closed during the wait.
    playingBack = 1;
    keyboard_.ChordUp(true);
    keyboard_.NoteUp(false);
    ClearPlayed();
    host_.LightTransport(TransportButton::kPlay, true);
    host_.WaitForPlaybackCue();
    nextIndex = 0;
    PlayNextRecorded();
}

void MusicRecording::PlayNextRecorded() {
    playbackTimerId = 0;
    while (playingBack && nextIndex < recordCount) {
        const RecordedEvent event = EventAt(nextIndex);
        PerformEvent(event);
        ++nextIndex;
        // Stopping right after the last event also ends a chord or note whose release was never
        // recorded.
        if (nextIndex == recordCount) {
            StopTransport();
            return;
        }
        // Events of one instant (or out of order) follow at once, not a main-loop pass
        // later; a later one gets its timer.
        const double gap = EventAt(nextIndex).seconds - event.seconds;
        // With events at 1.0, 1.0 and 1.5 s the first two play in one pass and the third gets a
        // 0.5 s timer.
        if (gap > 0) {
            PostNext(gap);
            return;
        }
    }
}

void MusicRecording::PerformEvent(const RecordedEvent& event) {
    switch (event.kind) {
        case kRecordedNoteOn:
            // Values may come from the player's file, so a number that is no note or chord is
            // passed over.
            if (IsMusicNote(event.value)) keyboard_.NoteDown(event.value);
            break;
        case kRecordedNoteOff:
            // Forced, because the recorded time already includes any ringing after the key was let
            // go.
            keyboard_.NoteUp(true);
            break;
        case kRecordedChordOn:
            if (IsMusicChord(event.value)) keyboard_.ChordDown(event.value);
            break;
        case kRecordedChordOff:
            keyboard_.ChordUp(true);
            break;
        case kRecordedInstrument:
            keyboard_.SetInstrument(event.value);
            break;
        default:
            break;
    }
}

void MusicRecording::PostNext(double delay) {
    TimerQueue* timers = Timers();
    if (!timers) return;
    const Event next = MakeEvent(nullptr, this, kPlayNextRecordedEvent);
    playbackTimerId = timers->PostEvent(delay, 1, &next, host_.Handler());
}

void MusicRecording::CancelNext() {
    if (playbackTimerId != 0) {
        if (TimerQueue* timers = Timers()) timers->CancelEvent(playbackTimerId);
    }
    playbackTimerId = 0;
}

bool MusicRecording::HandleEvent(const Event& event) {
    if (event.type != kPlayNextRecordedEvent) return false;
    PlayNextRecorded();
    return true;
}
