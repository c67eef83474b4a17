#pragma once
// The sentence activity's progress in the player file: record 'ABTR', 100 bytes, one
// 5-byte entry per thumbnail slot in slot order {story done, sentences A to D done}.
// Any byte other than 0 counts as done.
#include "engine/core/Types.h"
#include "game/sentence/model/SentenceTables.h"

class StoryProgress {
  public:
    static constexpr u32 kKey = FourCC("ABTR");
    static constexpr u32 kSentences = 4;
    static constexpr u32 kEntrySize = 1 + kSentences;
    static constexpr u32 kSize = kStorySlots * kEntrySize;

    // Nothing done.
    void Clear();
    // False, nothing changed, for fewer than kSize bytes.
    bool Read(const u8* data, u32 size);
    void Write(u8 out[kSize]) const;

    bool IsStoryDone(u32 slot) const;
    void SetStoryDone(u32 slot, bool done);
    bool IsSentenceDone(u32 slot, u32 sentence) const;
    void SetSentenceDone(u32 slot, u32 sentence, bool done);
    u32 StoriesDone() const;
    bool AllStoriesDone() const;
    // The first story of each level is open; any other once it or the story before it
    // in its level is done.
    bool IsSlotOpen(u32 slot) const;

  private:
    u8 bytes_[kSize] = {};
};
