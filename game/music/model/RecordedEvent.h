#pragma once
// One event of the free-play recorder as it is kept in the recording's buffer and in the
// player's 'MURC' record: 16 bytes, little-endian. Byte 0 the kind, byte 1 the value,
// bytes 2 to 7 reserved (written as zeros, never read), bytes 8 to 15 the seconds since
// the recording's first event as an IEEE 754 double. 'MURS' holds the count as a u32.
#include "engine/core/Types.h"

enum RecordedKind : u8 {
    kRecordedNoteOn = 1,      // value: the note 0 to 9
    kRecordedNoteOff = 2,     // value 0
    kRecordedChordOn = 3,     // value: the chord 0 to 5
    kRecordedChordOff = 4,    // value 0
    kRecordedInstrument = 5,  // value: the instrument number
};

struct RecordedEvent {
    u8 kind = 0;
    u8 value = 0;
    double seconds = 0;
};

constexpr u32 kRecordedEventBytes = 16;
constexpr u32 kMaxRecordedEvents = 2000;
constexpr u32 kRecordBufferBytes = kMaxRecordedEvents * kRecordedEventBytes;
constexpr u32 kRecordCountKey = FourCC("MURS");
constexpr u32 kRecordEventsKey = FourCC("MURC");

void StoreRecordedEvent(u8* at, const RecordedEvent& event);
RecordedEvent LoadRecordedEvent(const u8* at);

// How many events of a stored recording can be used: the smallest of the stored count,
// the buffer's 2000 and the whole events the events record holds. 0 when either record
// is missing (null) or the count record is shorter than 4 bytes.
u32 UsableRecordedEvents(const u8* count, u32 countBytes, const u8* events, u32 eventBytes);
