/*
 * Gives a streamed sound the marks of its file. ReadContainer copies the parsed format into the
 * sound and hands on markers and loop ids; the lookups then search markers_ in file order, mostly
 * after asking the base class. The sign of an id separates volume marks from the others, so it has
 * to be settled before the first lookup.
 */
#include "engine/sound/MarkedSoundFkt.h"

#include "engine/core/TextCompare.h"

const SoundMarker* MarkedSoundFkt::FindMarker(i16 id) const {
    for (const SoundMarker& m : markers_) {
        if (m.id == id) return &m;
    }
    return nullptr;
}

bool MarkedSoundFkt::GetMarkPosition(u16 id, u32* frame) const {
    if (SoundFkt::GetMarkPosition(id, frame)) return true;
    // Ids travel unsigned: a volume mark stored as -3 arrives as 65533 and becomes -3 again here.
    const SoundMarker* m = FindMarker(i16(id));
    if (!m) return false;
    *frame = m->position;
    return true;
}

bool MarkedSoundFkt::FindMarkByName(const char* name, u32* frame) const {
    *frame = 0;
    for (const SoundMarker& m : markers_) {
        if (StrEqualNoCase(m.name, name)) {
            *frame = m.position;
            return true;
        }
    }
    return false;
}

bool MarkedSoundFkt::GetVolumeMark(u16 id, i16* volumeOut) const {
    // The output is 100 even when the answer is false.
    if (volumeOut) *volumeOut = 100;
    if (i16(id) > 0) return false;
    const SoundMarker* m = FindMarker(i16(id));
    return m && ParseVolumeMark(*m, volumeOut);
}

void MarkedSoundFkt::CollectMarks(u32 fromFrame, u32 toFrame, i16* count, SoundMark* table) const {
    i16 room = *count;
    *count = 0;
    if (room <= 0) return;
    // count holds the table's capacity on entry and the number of marks found on return.
    i16 found = room;
    SoundFkt::CollectMarks(fromFrame, toFrame, &found, table);
    for (const SoundMarker& m : markers_) {
        if (found >= room) break;
        if (m.position >= fromFrame && m.position < toFrame) table[found++] = {m.id, m.position};
    }
    *count = found;
}

i16 MarkedSoundFkt::ReadContainer(SoundFileKind kind, SoundFileInfo* info) {
    if (i16 err = ReadSoundFile(ResourceInput(), kind, info)) return err;
    channels = u8(info->channels);
    bitsPerSample = u8(info->bitsPerSample);
    sampleRate = info->sampleRate;
    bytesPerFrame = u16(info->BytesPerFrame());
    lengthFrames = info->frames;
    lengthBytes = info->LengthBytes();
    SetDataStart(info->dataOffset);
    // The markers need the sample rate set above, and the loop ids are looked up among the
    // markers, so this order matters.
    TakeMarkers(std::move(info->markers));
    TakeLoop(info->loopStartId, info->loopEndId);
    return 0;
}

void MarkedSoundFkt::TakeMarkers(std::vector<SoundMarker> markers) {
    markers_ = std::move(markers);
    bool first = true;
    for (SoundMarker& m : markers_) {
        if (m.id <= 0 || !ParseVolumeMark(m, nullptr)) continue;
        m.id = i16(-m.id);
        i16 value = 0;
        // Only the first volume mark counts here, and only inside the first tenth of a second.
        if (first && u64(m.position) * 10 < sampleRate && ParseVolumeMark(m, &value)) SetVolumeKeepingRatio(value);
        first = false;
    }
}

void MarkedSoundFkt::TakeLoop(u16 startId, u16 endId) {
    if (startId > 0) loopStartMark = startId;
    if (endId > 0) loopEndMark = endId;
    u32 frame = 0;
    // An id without a marker falls back to the start or end of the sound.
    if (!GetMarkPosition(loopStartMark, &frame)) loopStartMark = kSoundStartMark;
    if (!GetMarkPosition(loopEndMark, &frame)) loopEndMark = kSoundEndMark;
}
