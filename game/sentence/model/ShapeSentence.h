#pragma once
// One sentence of the puzzle as a row of slots: each word is a slot drawn as the
// silhouette of its letters, each separator character a fixed slot drawn as itself.
// A word dropped on a slot is taken only when it has the slot word's shape; the slot
// then knows whether it is also the right word. Slots appear a few at a time as the
// screen reveals them; only the revealed ones are drawn, hit and judged.
#include "engine/core/String.h"
#include "engine/drawables/Sprite.h"

class ShapeFont;

struct SentenceSlot {
    String target;  // the slot's own word, or its one separator character
    String placed;  // the last word taken
    Rect rect{0, 0, 0, 0};
    u8 highlighted = 0;
    u8 boxed = 1;  // drawn as letter boxes (a word)
    u8 fixed = 0;  // a separator: takes no word, skipped by drops, clears and highlights
    u8 filled = 0;
    u8 correct = 0;
};

class ShapeSentence : public Sprite {
  public:
    static constexpr u16 kMaxSlots = 50;
    static constexpr u8 kSlotColour = 247;
    static constexpr u8 kHighlightColour = 23;

    // The font stays the caller's.
    ShapeSentence(const Rect& rect, const char* text, ShapeFont* font, i16 layer);
    ~ShapeSentence() override;

    // No slots; every slot back to an empty word; the separators read again.
    void Reset();
    // Cuts and lays out the text; nothing is shown afterwards.
    void SetSentence(const char* text);
    // Reset, then SetSentence.
    void SetText(const char* text);
    // Shows n more slots, up to all of them; false when all were shown already.
    bool RevealSlots(u16 n);

    bool Draw(DrawPort* port, const Rect* area) override;

    // The first shown word slot under the point with the word's shape takes it; the
    // point becomes the slot's top-left corner. False, point unchanged, when none.
    bool DropWord(const String& word, Point* point);
    // Empties the first shown word slot under the point (its placed text stays).
    void ClearSlotAt(const Point& point);
    // Highlights the word slot of that index alone.
    void HighlightSlot(u32 index);
    // Highlights the first shown word slot under the point alone.
    void HighlightSlotAt(const Point& point);
    void ClearHighlights();
    // Null at or past shownCount and for separators; GetPlacedWord also for empty slots.
    const char* GetSlotWord(u32 index) const;
    const char* GetPlacedWord(u32 index) const;
    // Any shown slot, separators included.
    bool HitsSlot(const Point& point) const;
    // Every shown slot filled (and right): both true with nothing shown.
    bool IsSolved() const;
    bool IsFull() const;

    ShapeFont* font;
    u8 level = 32;
    SentenceSlot slots[kMaxSlots];
    u16 shownCount = 0;
    u16 slotCount = 0;
    String separators;

  private:
    SentenceSlot* AddSlot(const char* text, u32 length, i32 x, i32 y, i32 width);
    // The first shown word slot whose rectangle holds the point, or -1.
    i32 WordSlotAt(const Point& point) const;
};
