/*
 * Keeps the done flags as the raw record bytes, so loading and saving are straight copies and a
 * flag's place is worked out from slot and sentence. An index out of range reads as not done and
 * is ignored on writing.
 */
#include "game/sentence/model/StoryProgress.h"

#include <cstring>

void StoryProgress::Clear() { std::memset(bytes_, 0, kSize); }

bool StoryProgress::Read(const u8* data, u32 size) {
    if (!data || size < kSize) return false;
    std::memcpy(bytes_, data, kSize);
    return true;
}

void StoryProgress::Write(u8 out[kSize]) const { std::memcpy(out, bytes_, kSize); }

bool StoryProgress::IsStoryDone(u32 slot) const { return slot < kStorySlots && bytes_[slot * kEntrySize] != 0; }

void StoryProgress::SetStoryDone(u32 slot, bool done) {
    if (slot < kStorySlots) bytes_[slot * kEntrySize] = done ? 1 : 0;
}

bool StoryProgress::IsSentenceDone(u32 slot, u32 sentence) const {
    // The + 1 steps over the story byte: slot 3, sentence 2 is byte 3 * 5 + 1 + 2 = 18.
    return slot < kStorySlots && sentence < kSentences && bytes_[slot * kEntrySize + 1 + sentence] != 0;
}

void StoryProgress::SetSentenceDone(u32 slot, u32 sentence, bool done) {
    if (slot < kStorySlots && sentence < kSentences) bytes_[slot * kEntrySize + 1 + sentence] = done ? 1 : 0;
}

u32 StoryProgress::StoriesDone() const {
    u32 n = 0;
    for (u32 s = 0; s < kStorySlots; ++s) n += IsStoryDone(s) ? 1 : 0;
    return n;
}

bool StoryProgress::AllStoriesDone() const { return StoriesDone() == kStorySlots; }

bool StoryProgress::IsSlotOpen(u32 slot) const {
    if (slot >= kStorySlots) return false;
    // Slot 0 passes the first test, so slot - 1 cannot wrap below zero.
    return slot % kStoriesPerLevel == 0 || IsStoryDone(slot) || IsStoryDone(slot - 1);
}
