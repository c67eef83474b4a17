#pragma once
// The source of PCM samples that a sound channel plays: its format and length, its
// marks (named positions), its volume and pan, whom to notify, and the samples on
// request. Every playable sound derives from it.
//
// Read, IsExhausted, the mark queries and GetVolumeMark run on the sound fill thread
// while the channel holds its busy flag; everything else runs on the main thread. The
// fields both threads write while the sound plays (volume, current volume, pan) are
// written only under that flag.
#include "engine/core/Types.h"
#include "engine/sound/SoundMarker.h"

class EventHandler;

// Event type of a sound's mark and fade events unless its owner sets another.
constexpr u32 kSoundDoneEvent = 70;

class SoundFkt {
  public:
    explicit SoundFkt(u16 soundId);
    // Cancels every timer event this sound queued, so none arrives after it is gone.
    virtual ~SoundFkt();

    SoundFkt(const SoundFkt&) = delete;
    SoundFkt& operator=(const SoundFkt&) = delete;

    virtual u16 GetMarkCount() const;
    // The start mark is frame 0 and the end mark the length; false (frame 0) for others.
    virtual bool GetMarkPosition(u16 id, u32* frame) const;
    virtual bool FindMarkByName(const char* name, u32* frame) const;
    // Sets *volume (when given) to 100 first; true for a volume mark with that id.
    virtual bool GetVolumeMark(u16 id, i16* volume) const;
    // The mouth position of the moment, two values 0..15; false when the sound has none.
    virtual bool GetTalkValue(u8* high, u8* low) const;
    virtual bool IsExhausted() const;
    virtual void SetNotifyTarget(EventHandler* target);
    virtual u32 GetStreamBytes() const;
    // Copies up to *bytes of PCM and sets *bytes to what was copied. *markCount is the
    // room in marks on entry and the number of marks inside the copied range on return,
    // each counted from the first frame copied. True when everything asked was copied.
    virtual bool Read(void* dest, u32* bytes, i16* markCount, SoundMark* marks) = 0;
    // The next read starts at frame; clears exhausted.
    virtual bool Rewind(u32 frame) = 0;
    virtual void Open();
    // *count is the room on entry. The start mark is entered when its position is at
    // least fromFrame (so only a range from frame 0 has it), the end mark when it lies
    // in fromFrame..toFrame, both ends included.
    virtual void CollectMarks(u32 fromFrame, u32 toFrame, i16* count, SoundMark* table) const;
    virtual void FreeBuffers() = 0;

    bool IsVolumeMark(u16 id) const { return GetVolumeMark(id, nullptr); }
    void GetLoopMarks(u16* start, u16* end) const;
    // A marker of a sound file read as a volume mark ("VOL:50", "vol: 80", ...).
    static bool ParseVolumeMark(const SoundMarker& marker, i16* volume);

    // The base volume becomes `newVolume`; the current volume keeps its ratio to it
    // (0 when the old volume was not above 0), so a fade in progress keeps its proportion.
    void SetVolumeKeepingRatio(i16 newVolume);

    u16 soundId;
    u32 lengthBytes = 0;  // PCM bytes of the whole sound as delivered
    u32 lengthFrames = 0;
    u8 bitsPerSample = 16;  // 8 (unsigned) or 16 (signed, little-endian)
    u8 channels = 1;
    u32 sampleRate = 22050;
    u16 bytesPerFrame = 2;
    double startTime = 0.0;   // GetSeconds() when the channel started it
    i16 priority = 0;         // 0 effects, 128 music, 129 voice lines
    i16 volume = 100;         // 0..100
    i16 currentVolume = 100;  // what the buffer gets, with the channel's master volume
    i16 pitchOffset = 0;
    i16 pan = 0;  // -100 left .. 100 right
    u16 startMark = kSoundStartMark;
    u16 endMark = kSoundEndMark;
    u16 loopStartMark = kSoundStartMark;
    u16 loopEndMark = kSoundEndMark;
    i32 loopCount = 0;  // -1: the loop repeats for ever; 0: the sound plays to its end
    u8 looping = 0;     // the loop marks are used
    u8 exhausted = 0;   // every sample has been delivered
    u8 ownsBuffers = 1;
    EventHandler* notifyTarget = nullptr;
    u32 doneType = kSoundDoneEvent;
    u8 notify = 0;
};
