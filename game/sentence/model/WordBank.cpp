/*
 * Builds the word list for one sentence and serves drags from it. Fill cuts the sentence into
 * words, draws how many distractors to add, then tries homophones, same-shape words and common
 * words in that order, the later kinds taking over what the earlier ones could not supply; sorting
 * and layout come last. The steps share the words array and its count, so Reset has to empty it
 * before Fill. Each distractor must pass Contains and IsAllowed before AddWord gets it. PickWordAt
 * and SetAvailable then switch a record's available flag, and Draw picks the colour by it, so a
 * taken word keeps its place.
 */
#include "game/sentence/model/WordBank.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/StringList.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TextCompare.h"
#include "engine/display/DisplayLink.h"
#include "engine/sound/VoiceTable.h"
#include "game/sentence/model/SentenceText.h"
#include "game/sentence/model/ShapeFont.h"

namespace {

constexpr const char* kExceptionsList = "ab_exceptions.str";
constexpr const char* kHomophonesList = "AB_Homophones.str";
constexpr i32 kRowGap = 2;
constexpr i32 kMaxRows = 8;

struct DistractorCounts {
    i32 total = 0;
    i32 sameShape = 0;
    i32 homophones = 0;
};

// The draws are part of the result: at difficulty 0 the total comes before the
// same-shape count, elsewhere only the total is drawn.
DistractorCounts DrawDistractorCounts(u32 difficulty, u32 storyPosition) {
    switch (difficulty) {
        case 0: {
            if (storyPosition == 0) return {};
            DistractorCounts c;
            c.total = i32(RandomBelow(3));
            c.sameShape = i32(RandomBelow(2));
            return c;
        }
        // The total is 2 or 3 here, 3 to 5 at level 2 and 5 to 7 above that. The other two counts
        // are shares of the total, not additions to it.
        case 1:
            return {i32(2 + RandomBelow(2)), 2, 0};
        case 2:
            return {i32(3 + RandomBelow(3)), 2, 2};
        default:
            return {i32(5 + RandomBelow(3)), 3, 3};
    }
}

}  // namespace

WordBank::WordBank(const Rect& rect, const char* sentence, u32 bankDifficulty, u32 position, VoiceTable* voiceTable,
                   ShapeFont* shapeFont, i16 spriteLayer)
    : Sprite(spriteLayer), font(shapeFont), difficulty(bankDifficulty), storyPosition(position), voices(voiceTable) {
    // Fill relies on all three calls: IsAllowed needs the exception groups, Layout the bounds, and
    // the text cutting the separators that Reset loads.
    ReadExceptions();
    SetBounds(rect);
    Reset();
    Fill(sentence);
}

WordBank::~WordBank() = default;

void WordBank::ReadExceptions() {
    StringList list(kExceptionsList);
    const u32 n = list.Count();
    u32 group = 0;
    u32 member = 0;
    for (u32 i = 0; i < n && i <= 0xFFFF; ++i) {
        const char* text = nullptr;
        if (list.GetStringPtr(u16(i), &text) != 0 || text[0] == '-') break;
        // An empty entry closes the group and the next word opens a new one; an entry starting
        // with '-' ends the list. A sixth word in a group is dropped.
        if (text[0] == '\0') {
            member = 0;
            if (++group == kExceptionGroups) break;
            continue;
        }
        if (member < kExceptionWords) exceptions[group][member++] = std::make_unique<String>(text);
    }
}

void WordBank::SetWords(const char* sentence, u32 bankDifficulty, u32 position) {
    difficulty = bankDifficulty;
    storyPosition = position;
    Reset();
    Fill(sentence);
}

void WordBank::Reset() {
    count = 0;
    for (BankWord& w : words) w.available = 1;
    LoadSeparators(&separators);
}

void WordBank::AddWord(const char* text, u32 length) {
    if (count >= kMaxWords || !font) return;
    BankWord& w = words[count++];
    w.word.Assign(text, length);
    w.rect = Rect{0, 0, i16(font->TextWidth(text, length)), font->GetHeader().lineHeight};
    w.available = 1;
}

void WordBank::Fill(const char* sentence) {
    const char* cursor = sentence;
    TextPiece piece;
    // Sentence words go in unchecked, so a word used twice gets two records and can be dragged
    // twice.
    while (count < kMaxWords && NextTextPiece(&cursor, separators.CStr(), &piece)) {
        if (!piece.separator) AddWord(piece.start, piece.length);
    }
    DistractorCounts c = DrawDistractorCounts(difficulty, storyPosition);
    // With 13 sentence words and a draw of 5, the limit of 16 leaves 3 distractors. At level 2 up
    // to 2 of them may be homophones; if both are found, 1 is left and sameShape shrinks from 2 to
    // 1.
    if (count + c.total > kDistractorLimit) c.total = std::max(0, kDistractorLimit - i32(count));
    c.homophones = std::min(c.homophones, c.total);
    if (c.homophones > 0) c.total -= AddHomophones(c.homophones);
    c.sameShape = std::min(c.sameShape, c.total);
    if (c.sameShape > 0) c.total -= AddSameShapeWords(c.sameShape);
    if (c.total > 0) AddCommonWords(c.total);
    // Sorting mixes the distractors in among the sentence's words. It must wait until
    // AddHomophones is through, since that finds the sentence's words by their position at the
    // front of the array.
    Sort();
    Layout();
}

const char* WordBank::WordOf(const char* key) const {
    if (!voices || !key || !*key) return nullptr;
    const char* text = voices->GetText(key);
    return text && *text ? text : nullptr;
}

const char* WordBank::CommonWord(u32 k) const {
    char key[16];
    std::snprintf(key, sizeof key, "ABCm%03u", k);
    return WordOf(key);
}

std::vector<WordBank::HomophoneGroup> WordBank::ReadHomophones() const {
    StringList list(kHomophonesList);
    const u32 n = list.Count();
    std::vector<HomophoneGroup> groups;
    HomophoneGroup group{};
    u32 members = 0;
    // A group counts only once an empty entry closes it.
    for (u32 i = 0; i < n && i <= 0xFFFF; ++i) {
        const char* key = nullptr;
        if (list.GetStringPtr(u16(i), &key) != 0) break;
        if (key[0] == '\0') {
            groups.push_back(group);
            group = HomophoneGroup{};
            members = 0;
        } else if (members < kHomophoneMembers) {
            group[members++] = WordOf(key);
        }
    }
    return groups;
}

bool WordBank::AddHomophoneFor(const HomophoneGroup& group, u16 index) {
    const char* sentenceWord = words[index].word.CStr();
    for (u32 m = 0; m < kHomophoneMembers; ++m) {
        if (!group[m] || !StrEqualNoCase(group[m], sentenceWord)) continue;
        bool another = false;
        for (u32 o = 0; o < kHomophoneMembers; ++o) another = another || (o != m && group[o]);
        // Without a second usable member the draw below would never end.
        if (!another) return false;
        u32 r;
        do {
            r = RandomBelow(kHomophoneMembers);
        } while (r == m || !group[r]);
        // There is one pick per match: if the bank already holds it or an exception group bars it,
        // the remaining member is not tried.
        if (!Contains(group[r]) && IsAllowed(group[r])) {
            AddWord(group[r], u32(std::strlen(group[r])));
            return true;
        }
    }
    return false;
}

i32 WordBank::AddHomophones(i32 n) {
    if (n <= 0) return 0;
    const std::vector<HomophoneGroup> groups = ReadHomophones();
    const u32 g = u32(groups.size());
    // Fixed before anything is added, so homophones are sought for the sentence's words and not
    // for the homophones just appended.
    const u16 sentenceWords = count;
    const u32 start = RandomBelow(g);
    i32 added = 0;
    for (u32 v = 0; v < g && added < n && count < kMaxWords; ++v) {
        // The random start wraps round, so a group is visited at most once: with 6 groups and
        // start 4 the order is 4, 5, 0, 1, 2, 3.
        const HomophoneGroup& group = groups[(start + v) % g];
        for (u16 i = 0; i < sentenceWords && added < n && count < kMaxWords; ++i) {
            if (AddHomophoneFor(group, i)) ++added;
        }
    }
    return added;
}

i32 WordBank::AddSameShapeWords(i32 n) {
    if (n <= 0) return 0;
    const u32 start = RandomBelow(kCommonWords);
    i32 added = 0;
    for (u32 v = 0; v < kCommonWords && added < n && count < kMaxWords; ++v) {
        // Words are numbered from 1: start 148 gives words 149, 150, 1, 2 and so on, none of them
        // twice.
        const char* word = CommonWord((start + v) % kCommonWords + 1);
        if (!word || Contains(word)) continue;
        // The shape may match any word in the bank, including distractors added before.
        if (ShapedLikeABankWord(word) && IsAllowed(word)) {
            AddWord(word, u32(std::strlen(word)));
            ++added;
        }
    }
    return added;
}

i32 WordBank::AddCommonWords(i32 n) {
    if (n <= 0) return 0;
    i32 added = 0;
    // Draws can repeat or be refused, so the draw limit ends the loop when too few words fit; the
    // bank then stays shorter.
    for (u32 draws = 0; draws < kMaxCommonDraws && added < n && count < kMaxWords; ++draws) {
        const char* word = CommonWord(RandomBelow(kCommonWords) + 1);
        if (!word || Contains(word) || !IsAllowed(word)) continue;
        AddWord(word, u32(std::strlen(word)));
        ++added;
    }
    return added;
}

bool WordBank::Contains(const char* word) const {
    for (u16 i = 0; i < count; ++i) {
        if (StrEqual(words[i].word.CStr(), word)) return true;
    }
    return false;
}

bool WordBank::ContainsNoCase(const char* word) const {
    for (u16 i = 0; i < count; ++i) {
        if (StrEqualNoCase(words[i].word.CStr(), word)) return true;
    }
    return false;
}

bool WordBank::IsAllowed(const char* word) const {
    for (const auto& group : exceptions) {
        // The value kExceptionWords means the word is not in this group. A word may stand in
        // several groups and has to pass each of them.
        u32 at = kExceptionWords;
        for (u32 m = 0; m < kExceptionWords && at == kExceptionWords; ++m) {
            if (group[m] && StrEqualNoCase(group[m]->CStr(), word)) at = m;
        }
        if (at == kExceptionWords) continue;
        for (u32 m = 0; m < kExceptionWords; ++m) {
            if (m != at && group[m] && ContainsNoCase(group[m]->CStr())) return false;
        }
    }
    return true;
}

bool WordBank::SameShapeAs(const char* a, const char* b) const {
    if (!font || !a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        GlyphMetrics ma, mb;
        // The cast keeps characters above 127 from turning into negative codes where char is
        // signed.
        font->GetCharBounds(u8(*a), &ma);
        font->GetCharBounds(u8(*b), &mb);
        if (ma.advance != mb.advance || ma.ascent != mb.ascent || ma.descent != mb.descent) return false;
    }
    // At least one string has ended here, so equality means both have: the lengths match.
    return *a == *b;
}

bool WordBank::ShapedLikeABankWord(const char* word) const {
    for (u16 i = 0; i < count; ++i) {
        if (SameShapeAs(word, words[i].word.CStr())) return true;
    }
    return false;
}

void WordBank::Sort() {
    for (u16 i = 0; i < count; ++i) {
        u16 best = i;
        for (u16 j = u16(i + 1); j < count; ++j) {
            const String& a = words[best].word;
            const String& b = words[j].word;
            if (CompareText(a.GetPString() + 1, a.Length(), b.GetPString() + 1, b.Length(), true) > 0) best = j;
        }
        if (best != i) std::swap(words[i], words[best]);
    }
}

void WordBank::Layout() {
    if (!font || count == 0) return;
    const i32 n = count;
    const i32 lineStep = font->GetHeader().lineHeight + kRowGap;
    const i32 space = font->TextWidth(" ", 1);
    i32 widest = 0;
    for (u16 i = 0; i < count; ++i) widest = std::max(widest, words[i].rect.right - words[i].rect.left);
    // The columns stand the widest word plus three spaces apart, and the pair is centred: with
    // bounds 300 wide, widest 80 and a space of 10, column is 110 and x0 lies 55 from the left,
    // which leaves 55 on the right.
    const i32 column = widest + 3 * space;
    const i32 x0 = bounds.left + (bounds.right - bounds.left - column - widest) / 2;
    // A bank of one word has no second column: it stands at the first column's top.
    const i32 rows = std::min(n / 2, kMaxRows);
    // The first column takes one more when the words do not divide evenly: 7 words give rows 3 and
    // split 4 and 3, 10 give rows 5 and split 5 and 5, 17 give rows 8 and split 9 and 8.
    const i32 firstColumn = rows == 0 ? n : (n % (2 * rows) != 0 ? rows + 1 : rows);
    for (i32 i = 0; i < n; ++i) {
        const bool second = i >= firstColumn;
        const i32 row = second ? i - firstColumn : i;
        // The word is still placed, below the eighth row.
        if (row >= kMaxRows) DebugPrintf("Couldn't fill all words on the screen\n");
        Rect& r = words[i].rect;
        const i32 x = second ? x0 + column : x0;
        const i32 y = bounds.top + row * lineStep;
        r = Rect{i16(x), i16(y), i16(x + r.right - r.left), i16(y + r.bottom - r.top)};
    }
}

bool WordBank::Draw(DrawPort* port, const Rect* area) {
    if (!font) return true;
    SelectDisplayPalette(paletteSlot);
    for (u16 i = 0; i < count; ++i) {
        const BankWord& w = words[i];
        font->DrawTextInRect(0, port, &w.rect, w.word.CStr(), w.available ? kAvailableColour : kTakenColour, level,
                             kJustifyStart, area, kUnlimitedTextSteps);
    }
    SelectDisplayPalette(0);
    return true;
}

bool WordBank::PickWordAt(const Point& point, String* word, Rect* rect) {
    for (u16 i = 0; i < count; ++i) {
        BankWord& w = words[i];
        if (!w.available || !PointInRect(&point, &w.rect)) continue;
        if (word) *word = w.word;
        if (rect) *rect = w.rect;
        w.available = 0;
        return true;
    }
    return false;
}

void WordBank::SetAvailable(const char* word, u8 available) {
    for (u16 i = 0; i < count; ++i) {
        BankWord& w = words[i];
        // Only taken records match, so with a word in the bank twice the flag goes to the first
        // taken copy, whichever one was dragged.
        if (w.available || !StrEqual(w.word.CStr(), word)) continue;
        w.available = available;
        SetChangeFlags(kSpriteLookChanged);
        return;
    }
}
