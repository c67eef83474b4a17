/*
 * Each Animate lets the sequence choose its frame first, then replaces it with a mouth frame while
 * talking is set and the table has cells.
 */
#include "engine/drawables/TalkingSprite.h"

#include "engine/core/Random.h"
#include "engine/sound/SoundFkt.h"

TalkingSprite::TalkingSprite(const u16* table, AnimationBase* anim, bool owned, const Point* position, i16 spriteLayer,
                             u32 tableColumns, u32 tableRows, const i32* frames)
    : SequenceSprite(table, anim, owned, position, spriteLayer),
      columns(tableColumns),
      rows(tableRows),
      frameTable(frames) {}

TalkingSprite::TalkingSprite(const u16* table, u32 animType, const char* animName, const Point* position,
                             i16 spriteLayer, u32 tableColumns, u32 tableRows, const i32* frames)
    : SequenceSprite(table, animType, animName, position, spriteLayer),
      columns(tableColumns),
      rows(tableRows),
      frameTable(frames) {}

// Only records the source, so the mouth first moves at the next Animate.
void TalkingSprite::StartTalking(SoundFkt* source) {
    talkSource = source;
    talking = 1;
}

void TalkingSprite::StopTalking() {
    if (!talking) return;
    talking = 0;
    if (HasCells()) SetFrame(u32(frameTable[0]));
}

u32 TalkingSprite::MouthCell() {
    u8 high = 0;
    u8 low = 0;
    u32 column = 0;
    u32 row = 0;
    if (talkSource && talkSource->GetTalkValue(&high, &low)) {
        // Scaling a 4-bit value and dividing by 16 keeps the index below the column count: with 5
        // columns, 8 gives 40 >> 4 = 2 and 15 gives 75 >> 4 = 4.
        column = (u32(low & 15) * columns) >> 4;
        row = (u32(high & 15) * rows) >> 4;
    } else {
        column = RandomBelow(columns);
        row = RandomBelow(rows);
    }
    return row * columns + column;
}

void TalkingSprite::Animate(Stage* stage) {
    SequenceSprite::Animate(stage);
    // Zero columns or rows stop here, before MouthCell asks for random indices below them.
    if (!talking || !HasCells()) return;
    SetFrame(u32(frameTable[MouthCell()]));
}
