/*
 * Lays a sentence out as a row of slots, one for each word or separator, and keeps track of which
 * word the child has put in each. Setting a text cuts and wraps it but shows nothing; RevealSlots
 * then uncovers the slots from the left, and drawing, hit tests and the solved checks look only at
 * those uncovered. Word slots are drawn as silhouettes, separators as plain text. DropWord fills a
 * slot and ClearSlotAt empties it again.
 */
#include "game/sentence/model/ShapeSentence.h"

#include "engine/core/SystemUtil.h"
#include "engine/core/TextCompare.h"
#include "engine/display/DisplayLink.h"
#include "engine/drawables/Font.h"
#include "game/sentence/model/SentenceText.h"
#include "game/sentence/model/ShapeFont.h"

namespace {

// Rows of a wrapped sentence lie this far apart beyond the line height.
constexpr i32 kLineGap = 2;

// An empty word slot; its texts and rectangle stay until overwritten.
void ClearSlotFlags(SentenceSlot* s) {
    s->highlighted = 0;
    s->boxed = 1;
    s->fixed = 0;
    s->filled = 0;
    s->correct = 0;
}

}  // namespace

ShapeSentence::ShapeSentence(const Rect& rect, const char* text, ShapeFont* shapeFont, i16 spriteLayer)
    : Sprite(spriteLayer), font(shapeFont) {
    // The bounds must be set before SetSentence, which wraps the text to them, and Reset must load
    // the separators that it cuts by.
    SetBounds(rect);
    Reset();
    SetSentence(text);
}

ShapeSentence::~ShapeSentence() = default;

void ShapeSentence::Reset() {
    shownCount = 0;
    slotCount = 0;
    for (SentenceSlot& s : slots) ClearSlotFlags(&s);
    LoadSeparators(&separators);
}

void ShapeSentence::SetText(const char* text) {
    Reset();
    SetSentence(text);
}

// The caller must make sure that slotCount is below kMaxSlots and that the font exists.
SentenceSlot* ShapeSentence::AddSlot(const char* text, u32 length, i32 x, i32 y, i32 width) {
    SentenceSlot& s = slots[slotCount++];
    ClearSlotFlags(&s);
    s.target.Assign(text, length);
    s.rect = Rect{i16(x), i16(y), i16(x + width), i16(y + font->GetHeader().lineHeight)};
    return &s;
}

// Places pieces from left to right and starts a new row when a word would pass the right edge.
// Pieces beyond kMaxSlots are dropped; without a font or text the sentence stays empty.
void ShapeSentence::SetSentence(const char* text) {
    shownCount = 0;
    slotCount = 0;
    if (!font || !text) return;
    const Rect& b = bounds;
    const i32 lineStep = font->GetHeader().lineHeight + kLineGap;
    i32 x = b.left;
    i32 y = b.top;
    const char* cursor = text;
    TextPiece piece;
    while (slotCount < kMaxSlots && NextTextPiece(&cursor, separators.CStr(), &piece)) {
        const i32 w = font->TextWidth(piece.start, piece.length);
        if (piece.separator) {
            // Separators never wrap: trailing punctuation may pass the right edge.
            SentenceSlot* s = AddSlot(piece.start, 1, x, y, w);
            // A separator counts as already filled in correctly, so it never holds up IsFull or
            // IsSolved, and being fixed it takes no dropped word.
            s->boxed = 0;
            s->fixed = 1;
            s->filled = 1;
            s->correct = 1;
            x += w;
            continue;
        }
        // A word wraps together with the punctuation that follows it; a space is not counted.
        const char next = piece.start[piece.length];
        i32 after = 0;
        if (next == '\0') {
            DebugPrintf("Sentence hit that doesn't have ending punctuation, %s", "\n");
        } else if (next != ' ') {
            after = font->TextWidth(&next, 1);
        }
        // With the right edge at 300, a word 35 wide at x 260 would fit, but a following comma 8
        // wide makes 303, so both go to the next row.
        if (x + w + after > b.right) {
            x = b.left;
            y += lineStep;
        }
        AddSlot(piece.start, piece.length, x, y, w);
        x += w;
    }
}

// Uncovers up to n more slots and tells whether there were any left. With 5 of 7 shown, n = 4
// gives 7 and true; the next call gives false.
bool ShapeSentence::RevealSlots(u16 n) {
    const u16 before = shownCount;
    shownCount = u16(shownCount + n < slotCount ? shownCount + n : slotCount);
    return shownCount != before;
}

bool ShapeSentence::Draw(DrawPort* port, const Rect* area) {
    if (!font) return true;
    SelectDisplayPalette(paletteSlot);
    for (u16 i = 0; i < shownCount; ++i) {
        const SentenceSlot& s = slots[i];
        font->shapeMode = s.boxed;
        // The target is always what is drawn, even in a filled slot; the placed word is only
        // recorded here.
        font->DrawTextInRect(0, port, &s.rect, s.target.CStr(), s.highlighted ? kHighlightColour : kSlotColour, level,
                             kJustifyStart, area, kUnlimitedTextSteps);
    }
    // The flag belongs to the font, so it is switched off again for whatever draws with that font
    // next.
    font->shapeMode = 0;
    SelectDisplayPalette(0);
    return true;
}

i32 ShapeSentence::WordSlotAt(const Point& point) const {
    for (u16 i = 0; i < shownCount; ++i) {
        if (!slots[i].fixed && PointInRect(&point, &slots[i].rect)) return i;
    }
    return -1;
}

// Takes a word whose silhouette matches the slot under the point, even if it is the wrong word;
// then filled is 1 and correct 0. On success the point becomes the slot's top left corner, so the
// caller can snap the word there. A word dropped on a filled slot replaces its record.
bool ShapeSentence::DropWord(const String& word, Point* point) {
    if (!font || !point) return false;
    for (u16 i = 0; i < shownCount; ++i) {
        SentenceSlot& s = slots[i];
        if (s.fixed || !PointInRect(point, &s.rect) || !font->SameShape(word.CStr(), s.target.CStr())) continue;
        s.placed = word;
        s.filled = 1;
        s.correct = StrEqual(word.CStr(), s.target.CStr()) ? 1 : 0;
        *point = Point{s.rect.left, s.rect.top};
        return true;
    }
    return false;
}

// The placed text stays behind, but GetPlacedWord ignores it while filled is 0.
void ShapeSentence::ClearSlotAt(const Point& point) {
    const i32 i = WordSlotAt(point);
    if (i < 0) return;
    slots[i].filled = 0;
    slots[i].correct = 0;
}

// An index that matches no uncovered word slot simply clears the highlight from all of them.
void ShapeSentence::HighlightSlot(u32 index) {
    for (u16 i = 0; i < shownCount; ++i) {
        if (!slots[i].fixed) slots[i].highlighted = i == index ? 1 : 0;
    }
    SetChangeFlags(kSpriteLookChanged);
}

void ShapeSentence::HighlightSlotAt(const Point& point) {
    const i32 hit = WordSlotAt(point);
    for (u16 i = 0; i < shownCount; ++i) {
        if (!slots[i].fixed) slots[i].highlighted = i32(i) == hit ? 1 : 0;
    }
    SetChangeFlags(kSpriteLookChanged);
}

void ShapeSentence::ClearHighlights() {
    for (u16 i = 0; i < shownCount; ++i) slots[i].highlighted = 0;
    SetChangeFlags(kSpriteLookChanged);
}

// Gives nullptr for a separator or a slot not yet uncovered. The pointer refers to the slot's own
// text and is good only until that text is replaced.
const char* ShapeSentence::GetSlotWord(u32 index) const {
    if (index >= shownCount || !slots[index].boxed) return nullptr;
    return slots[index].target.CStr();
}

const char* ShapeSentence::GetPlacedWord(u32 index) const {
    if (index >= shownCount || !slots[index].boxed || !slots[index].filled) return nullptr;
    return slots[index].placed.CStr();
}

// Unlike WordSlotAt, this counts separators too.
bool ShapeSentence::HitsSlot(const Point& point) const {
    for (u16 i = 0; i < shownCount; ++i) {
        if (PointInRect(&point, &slots[i].rect)) return true;
    }
    return false;
}

// Checks only the uncovered slots, so it is true when none are shown; the result means the whole
// sentence only after all slots are revealed.
bool ShapeSentence::IsSolved() const {
    for (u16 i = 0; i < shownCount; ++i) {
        if (!slots[i].filled || !slots[i].correct) return false;
    }
    return true;
}

// Wrong words count here as well, so a sentence can be full without being solved.
bool ShapeSentence::IsFull() const {
    for (u16 i = 0; i < shownCount; ++i) {
        if (!slots[i].filled) return false;
    }
    return true;
}
