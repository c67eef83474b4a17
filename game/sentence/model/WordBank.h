#pragma once
// The words the child drags into the sentence: the sentence's own words mixed with
// distractors chosen by level (words that sound like a sentence word, words of the
// same letter shapes, common words), sorted and set out in two columns. Words of one
// exception group never stand in the bank together by way of distractors.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/drawables/Sprite.h"

class ShapeFont;
class VoiceTable;

struct BankWord {
    String word;
    Rect rect{0, 0, 0, 0};  // as wide as the word, as tall as a line
    u8 available = 1;       // 0 while dragged or placed
};

class WordBank : public Sprite {
  public:
    static constexpr u16 kMaxWords = 50;
    // Distractors are added only while the bank holds fewer words than this.
    static constexpr i32 kDistractorLimit = 16;
    static constexpr u32 kExceptionGroups = 10;
    static constexpr u32 kExceptionWords = 5;
    static constexpr u32 kHomophoneMembers = 3;
    static constexpr u32 kCommonWords = 150;
    // AddCommonWords gives up after this many draws in one call.
    static constexpr u32 kMaxCommonDraws = 1000;
    static constexpr u8 kAvailableColour = 11;
    static constexpr u8 kTakenColour = 22;

    // The font and the voice table stay the caller's.
    WordBank(const Rect& rect, const char* sentence, u32 difficulty, u32 storyPosition, VoiceTable* voices,
             ShapeFont* font, i16 layer);
    ~WordBank() override;

    // The next sentence: Reset and Fill with the new level and story position.
    void SetWords(const char* sentence, u32 difficulty, u32 storyPosition);
    // Empty, every record available, the separators read again.
    void Reset();
    // The sentence's words and the distractors, sorted and laid out.
    void Fill(const char* sentence);

    bool Draw(DrawPort* port, const Rect* area) override;

    // Takes the first available word under the point: its text and rectangle are
    // copied out. False, nothing changed, when none.
    bool PickWordAt(const Point& point, String* word, Rect* rect);
    // The first taken record of that text gets the flag; the bank is redrawn.
    void SetAvailable(const char* word, u8 available);
    // Byte for byte.
    bool Contains(const char* word) const;
    // False when an exception group holds the word and another of its members already
    // stands in the bank (letter case ignored).
    bool IsAllowed(const char* word) const;
    // Same length, and every position agrees in advance and in the parts above and
    // below the baseline.
    bool SameShapeAs(const char* a, const char* b) const;
    // Each adds up to n distractors and answers how many.
    i32 AddHomophones(i32 n);
    i32 AddSameShapeWords(i32 n);
    i32 AddCommonWords(i32 n);

    ShapeFont* font;
    u8 level = 32;
    BankWord words[kMaxWords];
    u16 count = 0;
    u32 difficulty;
    u32 storyPosition;
    String separators;
    VoiceTable* voices;
    // Unused places are null.
    std::unique_ptr<String> exceptions[kExceptionGroups][kExceptionWords];

  private:
    // The members' words; null for a member whose key has no caption.
    using HomophoneGroup = std::array<const char*, kHomophoneMembers>;

    void ReadExceptions();
    std::vector<HomophoneGroup> ReadHomophones() const;
    // A distractor of the group for the sentence word at index; false when none came.
    bool AddHomophoneFor(const HomophoneGroup& group, u16 index);
    // The caption of the voice key, or null when there is none or it is empty.
    const char* WordOf(const char* key) const;
    // The caption of common word k (1..150).
    const char* CommonWord(u32 k) const;
    bool ContainsNoCase(const char* word) const;
    bool ShapedLikeABankWord(const char* word) const;
    void AddWord(const char* text, u32 length);
    void Sort();
    void Layout();
};
