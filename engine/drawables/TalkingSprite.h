#pragma once
// A sequence sprite whose mouth moves while a voice line plays. The mouth frames are
// laid out in a table of columns by rows; while the sprite talks, every stage tick
// picks one cell, from the two 4-bit values the playing sound supplies for the
// moment or at random when it has none, and shows the frame named there. The
// sequence keeps running underneath and shows again when the talking stops.
#include "engine/drawables/SequenceSprite.h"

class SoundFkt;

class TalkingSprite : public SequenceSprite {
  public:
    // frameTable holds rows x columns frames, row-major; it stays the caller's.
    TalkingSprite(const u16* table, AnimationBase* image, bool owned, const Point* position, i16 layer, u32 columns,
                  u32 rows, const i32* frameTable);
    TalkingSprite(const u16* table, u32 animType, const char* animName, const Point* position, i16 layer, u32 columns,
                  u32 rows, const i32* frameTable);

    // The sequence step, then the mouth frame while talking.
    void Animate(Stage* stage) override;

    // A null source moves the mouth at random.
    virtual void StartTalking(SoundFkt* source);
    // Closes the mouth on the table's first cell; nothing when not talking.
    virtual void StopTalking();

    u32 columns;
    u32 rows;
    const i32* frameTable;
    SoundFkt* talkSource = nullptr;
    u8 talking = 0;

  private:
    // A table without cells has no mouth frame to show.
    bool HasCells() const { return columns != 0 && rows != 0 && frameTable; }
    // The table entry for this moment.
    u32 MouthCell();
};
