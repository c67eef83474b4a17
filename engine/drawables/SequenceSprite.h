#pragma once
// An animated sprite driven by a sequence table: named frame ranges of one animation,
// each with its mode and timing, a follow-on sequence, and the frames at which it may
// be left and through which intermediate sequence. The owner asks for a sequence by
// id; the sprite leaves the one playing only at an allowed frame and goes through the
// sequences the table names, so that a character's movements join up without jumps.
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/SequenceTable.h"

struct SequenceEvent {
    u16 sequence = 0;
    u32 startFrame = 0;  // the frame a play of the sequence shows first
    SoundPlayList* target = nullptr;
    u16 soundId = 0;
    // startFrame follows from the sequence, so it takes no part in equality.
    bool operator==(const SequenceEvent& o) const {
        return sequence == o.sequence && target == o.target && soundId == o.soundId;
    }
};

class SequenceSprite : public AnimSprite {
  public:
    // The table is the resource (tableType, tableName), converted to the machine's
    // order once and released with the sprite; without it the sprite has no sequences.
    SequenceSprite(u32 tableType, const char* tableName, AnimationBase* image, bool owned, const Point* position,
                   i16 layer);
    SequenceSprite(u32 tableType, const char* tableName, u32 animType, const char* animName, const Point* position,
                   i16 layer);
    // The caller's table, already in the machine's order; it stays the caller's.
    SequenceSprite(const u16* table, AnimationBase* image, bool owned, const Point* position, i16 layer);
    SequenceSprite(const u16* table, u32 animType, const char* animName, const Point* position, i16 layer);
    ~SequenceSprite() override;

    // The sequence step, then the frame and glide steps.
    void Animate(Stage* stage) override;
    // The cues of the sequence playing, then the frame cues.
    void FireFrameEvents(u32 frame) override;

    // first, last, delay, mode, next, exit; six zeros for an id the table lacks.
    virtual void GetSequenceInfo(u16 id, u16 out[6]);
    virtual u16 GetPlayingSequence();
    virtual u16 GetWantedSequence();
    // Takes effect at the playing sequence's next allowed exit (at once when nothing
    // plays yet).
    virtual void RequestSequence(u16 id);
    // Switches at once; an id the table lacks only changes the two ids.
    virtual void PlaySequence(u16 id);
    // A cue played each time the sequence shows its start frame. A null target or a
    // cue already present adds nothing.
    virtual void AddSequenceEvent(u16 id, SoundPlayList* target, u16 soundId);
    virtual void RemoveSequenceEvent(u16 id, SoundPlayList* target, u16 soundId);
    // The larger of first and last for the backward modes, else the smaller; 0 for
    // an id the table lacks.
    virtual u32 GetStartFrame(u16 id);
    virtual const u16* FindSequence(u16 id);
    // Leaves the playing sequence when the frame shown is its exit for the wanted one.
    virtual void StepTransition(bool force);

    const u16* table = nullptr;
    u32 tableWords = SequenceTable::kUnbounded;  // the resource's size; unknown for a caller's table
    u16 wantedSequence = kNoSequence;
    u16 playingSequence = kNoSequence;
    u8 ownsTable = 0;
    ValueList<SequenceEvent> sequenceEvents;
    u32 sequenceEventCount = 0;

  private:
    void LoadTable(u32 type, const char* name);
    SequenceTable Table() const { return SequenceTable(table, tableWords); }
    // Plays the record's range with its delay and mode (words sign-extended).
    void PlayRecord(const u16* record);
};
