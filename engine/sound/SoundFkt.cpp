/*
 * Gives a sound its default behaviour: whole-sound marks at frame 0 and at the length, no named,
 * volume or talk marks, and no stream. Derived sounds override the queries they can answer. Mark
 * collection asks the virtual position lookup, so an override there also changes what is
 * collected.
 */
#include "engine/sound/SoundFkt.h"

#include "engine/core/Application.h"
#include "engine/core/TimerQueue.h"

SoundFkt::SoundFkt(u16 id) : soundId(id) {}

SoundFkt::~SoundFkt() {
    if (gApplication && gApplication->timerQueue) gApplication->timerQueue->CancelEventsFrom(this);
}

u16 SoundFkt::GetMarkCount() const { return 0; }

bool SoundFkt::GetMarkPosition(u16 id, u32* frame) const {
    *frame = 0;
    if (id == kSoundStartMark) return true;
    if (id == kSoundEndMark) {
        *frame = lengthFrames;
        return true;
    }
    return false;
}

bool SoundFkt::FindMarkByName(const char*, u32* frame) const {
    *frame = 0;
    return false;
}

bool SoundFkt::GetVolumeMark(u16, i16* volumeOut) const {
    if (volumeOut) *volumeOut = 100;
    return false;
}

bool SoundFkt::GetTalkValue(u8* high, u8* low) const {
    *high = 0;
    *low = 0;
    return false;
}

bool SoundFkt::IsExhausted() const { return exhausted != 0; }

void SoundFkt::SetNotifyTarget(EventHandler* target) {
    notifyTarget = target;
    notify = target != nullptr;
}

u32 SoundFkt::GetStreamBytes() const { return 0; }

void SoundFkt::Open() {}

void SoundFkt::CollectMarks(u32 fromFrame, u32 toFrame, i16* count, SoundMark* table) const {
    // The room is saved first, because the same variable then carries the number of marks found.
    i16 room = *count;
    *count = 0;
    u32 at = 0;
    if (*count < room && GetMarkPosition(startMark, &at) && at >= fromFrame) table[(*count)++] = {i16(startMark), at};
    // With a length of 1000, the range 500..1000 yields only the end mark, at 1000, not made
    // relative to fromFrame.
    if (*count < room && GetMarkPosition(endMark, &at) && at >= fromFrame && at <= toFrame) {
        table[(*count)++] = {i16(endMark), at};
    }
}

void SoundFkt::GetLoopMarks(u16* start, u16* end) const {
    *start = loopStartMark;
    *end = loopEndMark;
}

bool SoundFkt::ParseVolumeMark(const SoundMarker& marker, i16* volumeOut) {
    return ParseVolumeMarkName(marker.name, marker.nameLength, volumeOut);
}

void SoundFkt::SetVolumeKeepingRatio(i16 newVolume) {
    // Worked out before volume is overwritten: base 80, current 40 and a new base of 50 give 50 *
    // 40 / 80 = 25.
    i32 current = volume > 0 ? i32(newVolume) * currentVolume / volume : 0;
    volume = newVolume;
    currentVolume = i16(current);
}
