// The puzzle view: a sentence revealed two slots at a time, words dragged from the bank
// into slots of their shape, the judgement of a full sentence, its recording, and the
// placed words read aloud.
#include <cstdio>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/ShapeFont.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"

using namespace ab_layout;

namespace {

// Runs one sentence puzzle from reveal to record. SetUpSentence fills the slots and the bank,
// RevealStep shows them by timer, and a mouse press, move and release carry a word sprite that
// ends in a slot or goes back to the bank. Each handled release is followed by JudgeSentence,
// which leads to SentenceSolved, while AfterSentenceLine moves on to the next sentence or the
// story view. The slots' contents and the sprites in placedWords describe the same words and must
// change together. voiceState decides which lines may start, and readIndex carries the reading
// from step to step.
constexpr u32 kSolvedFlag = FourCC("ABBP");

bool Inside(const Point& p, const Rect& r) { return PointInRect(&p, &r); }

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

}  // namespace

// Gives null for a null sprite and for one whose content is no Caption, so callers test the result
// before using it.
Caption* ABScreen::CaptionOf(DrawableSprite* sprite) {
    return sprite ? dynamic_cast<Caption*>(sprite->GetContent()) : nullptr;
}

// Variants are numbered from 1: with a count of 3 and the stem "ABNoMove" the key is ABNoMove1,
// ABNoMove2 or ABNoMove3. The key is cut at 31 characters, so stems must stay short.
void ABScreen::PlayRandomLine(const char* stem, u32 count, u32 state) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%u", stem, 1 + RandomBelow(count));
    voiceState = state;
    PlayLine(key, kCaptionByOption);
}

// Leaves currentSentence at the first unsolved sentence, which SetUpSentence then reads. A
// finished story that is not being replayed is left untouched.
void ABScreen::PrepareStory() {
    if (!replaying && progress.IsStoryDone(currentSlot)) return;
    for (currentSentence = 0; currentSentence < StoryProgress::kSentences; ++currentSentence) {
        if (!progress.IsSentenceDone(currentSlot, currentSentence)) return;
    }
    // Every sentence was solved before the story was closed: close it now.
    progress.SetStoryDone(currentSlot, true);
    if (thumbButtons[currentSlot]) thumbButtons[currentSlot]->questionMarkShown = 0;
    replaying = 0;
    WriteProgress();
    if (AllStoriesDone() && !certificateButton) CreateCertificateAndPost(kCertificateAfterPrepare);
}

// Sentence and bank are created once and refilled for later sentences. The bank stays hidden here;
// RevealStep shows it only after the last slot, so no word can be picked while slots are still
// appearing.
void ABScreen::SetUpSentence() {
    if (sentence && sentence->IsShown()) sentence->Hide(true);
    if (wordBank && wordBank->IsShown()) wordBank->Hide(true);
    if ((replaying || !progress.IsStoryDone(currentSlot)) && currentSentence < StoryProgress::kSentences) {
        sentenceText = String(storyTexts[currentSlot].sentences[currentSentence]);
        if (sentenceText.Length() > 0) {
            const u32 position = currentSlot % kStoriesPerLevel;
            if (sentence) {
                sentence->SetText(sentenceText.CStr());
            } else {
                sentence = new ShapeSentence(kSentenceRect, sentenceText.CStr(), shapeFont, kSentenceLayer);
                sentence->SetPaletteSlot(kTextPaletteSlot);
                sentence->Hide(true);
                stage->AddDrawable(sentence, 1);
            }
            if (wordBank) {
                wordBank->SetWords(sentenceText.CStr(), Level(), position);
            } else {
                wordBank =
                    new WordBank(kBankRect, sentenceText.CStr(), Level(), position, VoiceLines, shapeFont, kBankLayer);
                wordBank->SetPaletteSlot(kTextPaletteSlot);
                wordBank->Hide(true);
                stage->AddDrawable(wordBank, 1);
            }
        }
    }
    stage->Refresh(1);
    if (sentence && !sentence->IsShown()) sentence->Show(true);
    if (sentence && sentence->shownCount < sentence->slotCount) RevealStep();
}

// Calls itself again through a timer event. With six slots and two per step, three calls reveal
// slots and the fourth finds none left, so that one shows the bank and may start the introduction.
void ABScreen::RevealStep() {
    if (!sentence) return;
    if (sentence->shownCount < sentence->slotCount) {
        sentence->RevealSlots(kRevealSlotsPerStep);
        if (soundList) soundList->PlaySound(kSoundSlotsShown, -1);
        sentence->SetChangeFlags(kSpriteLookChanged);
        stage->Refresh(1);
        PostSelf(kABRevealStep, 0, kRevealStepSeconds);
        return;
    }
    sentence->SetChangeFlags(kSpriteLookChanged);
    if (wordBank) {
        if (soundList) soundList->PlaySound(kSoundBankShown, -1);
        wordBank->Show(true);
        wordBank->SetChangeFlags(kSpriteLookChanged);
        stage->Refresh(1);
    }
    PlayerDataFile* player = TheApp()->playerFile;
    // The flag is written when a sentence is solved and also when the introduction has played to
    // its end, so either one keeps it from starting again. With no player file it plays each time.
    if (!player || !player->Has(kSolvedFlag)) {
        voiceState = kVoiceFirstSentenceIntro;
        PlayVoice("ABIntro10", kIntroColour, 0, kCaptionByOption);
    }
}

// Speaks only when no other line is under way. Setting the state afterwards makes further clicks
// on the title do nothing until the state is back to none, even if the robot is still holding the
// line back.
void ABScreen::SpeakTitle() {
    if (voiceState != kVoiceNone) return;
    PlayLine(StoryName("ABTitle^0").CStr(), kCaptionWithoutSound);
    voiceState = kVoiceTitle;
}

bool ABScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (!IsActive()) return true;
    if (chooserBackground && chooserBackground->IsShown()) return true;
    Screen::MouseDown(where, button, modifiers, clickCount);
    // After a drop on a slot the pointer still names the placed sprite, so a new press starts by
    // forgetting it.
    dragged = nullptr;
    if (view == kViewPuzzle) return PuzzleMouseDown(*where);
    if (view == kViewStory) StoryMouseDown(*where);
    if (view == kViewThumbnails) ChooseLevelAt(*where);
    return false;
}

bool ABScreen::PuzzleMouseDown(const Point& where) {
    if (Inside(where, kTitleRect)) {
        SpeakTitle();
        return false;
    }
    // Words can be moved only while the puzzle is open, unsolved and its bank is showing; the
    // title above answers regardless.
    if (!puzzleBackground || !puzzleBackground->IsShown() || !sentence || sentence->IsSolved() || !wordBank ||
        !wordBank->IsShown()) {
        return false;
    }
    if (Inside(where, *wordBank->GetBounds())) return PickFromBank(where);
    return PickPlacedWord(where);
}

void ABScreen::StoryMouseDown(const Point& where) {
    if (Inside(where, kTitleRect)) SpeakTitle();
    // If the title was just spoken, voiceState is no longer none, so one click cannot start both
    // lines.
    if (voiceState == kVoiceNone && storyTextSprite && Inside(where, *storyTextSprite->GetBounds())) {
        PlayLine(StoryName("ABTotal^0").CStr(), kCaptionWithoutSound);
        voiceState = kVoiceWholeStory;
    }
}

bool ABScreen::PickFromBank(const Point& where) {
    String word;
    Rect rect{0, 0, 0, 0};
    if (!wordBank->PickWordAt(where, &word, &rect)) return true;
    wordBank->SetChangeFlags(kSpriteLookChanged);
    const i16 w = Width(rect);
    const i16 h = Height(rect);
    // Centres the word on the pointer. The right edge is the left edge plus the full width, not
    // plus half, so odd sizes survive the division: a width of 41 at x = 100 runs from 80 to 121.
    const Rect at{i16(where.x - w / 2), i16(where.y - h / 2), i16(where.x - w / 2 + w), i16(where.y - h / 2 + h)};
    StartDrag(MakeWordSprite(word.CStr(), at), word.CStr());
    return true;
}

bool ABScreen::PickPlacedWord(const Point& where) {
    auto* sprite = dynamic_cast<DrawableSprite*>(stage->FindDrawableAt(&where, kBankLayer, kDraggedWordLayer));
    // The layers searched may hold other sprites too, so the one found counts only if its corner
    // matches a placed word.
    if (!sprite || PlacedIndexAt(Point{sprite->GetBounds()->left, sprite->GetBounds()->top}, nullptr) < 0) {
        return false;
    }
    // Kept for a swap: if the word is dropped on an occupied slot, DropOnSlot sends the other word
    // here. The slot is emptied next, so it can take that word or this one again. The sprite stays
    // in placedWords during the drag, which is how MouseUp knows it did not come from the bank.
    dragOrigin = Point{sprite->GetBounds()->left, sprite->GetBounds()->top};
    sentence->ClearSlotAt(where);
    sprite->SetLayer(kDraggedWordLayer);
    Caption* caption = CaptionOf(sprite);
    StartDrag(sprite, caption ? caption->Text().CStr() : "");
    return true;
}

void ABScreen::StartDrag(DrawableSprite* sprite, const char* word) {
    dragged = sprite;
    const Rect& r = *sprite->GetBounds();
    // Half the sprite's size, so MouseMoved keeps the word centred under the pointer wherever it
    // was grabbed.
    grabOffset = Point{i16(Width(r) / 2), i16(Height(r) / 2)};
    if (Caption* caption = CaptionOf(sprite)) caption->SetTextColor(kDraggedWordColour);
    sprite->SetChangeFlags(kSpriteLookChanged);
    stage->Refresh(1);
    SpeakWord(word);
    dragging = 1;
}

void ABScreen::SpeakWord(const char* word) {
    // A word may cut off another word or the reading aloud, but not an introduction, a judgement
    // or a sentence line. Cutting off a reading also replaces its state.
    if (voiceState != kVoiceNone && voiceState != kVoiceWord && voiceState != kVoiceReading) return;
    const char* key = VoiceLines ? VoiceLines->FindKeyByText(word, 0) : nullptr;
    if (!key) return;
    voiceState = kVoiceWord;
    PlayLine(key, kCaptionWithoutSound);
}

DrawableSprite* ABScreen::MakeWordSprite(const char* word, const Rect& rect) {
    auto* caption = new Caption(word, shapeFont, &rect, kJustifyStart, kDraggedWordColour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    return stage->AddSprite(caption, 1, kDraggedWordLayer);
}

void ABScreen::MouseMoved(Point* where) {
    Screen::MouseMoved(where);
    if (IsActive()) UpdateCursor(*where);
    // The cursor is updated before this test, so it follows the mouse without a drag as well.
    if (!dragging || !dragged) return;
    dragged->MoveTo(i16(where->x - grabOffset.x), i16(where->y - grabOffset.y));
    if (sentence) sentence->HighlightSlotAt(*where);
    stage->Refresh(1);
}

void ABScreen::UpdateCursor(const Point& where) {
    bool talk = false;
    const bool chooserOpen = chooserBackground && chooserBackground->IsShown();
    // No talking cursor while the button is held, so dragging a word across the title does not
    // change it.
    if (!chooserOpen && gMouseButtonHeld == 0) {
        const bool onTitle = (view == kViewPuzzle || view == kViewStory) && Inside(where, kTitleRect);
        const bool onText = view == kViewStory && storyTextSprite && Inside(where, *storyTextSprite->GetBounds());
        talk = onTitle || onText;
    }
    Sprite* wanted = talk ? static_cast<Sprite*>(TalkCursor) : static_cast<Sprite*>(NormalCursor);
    if (GetAppCursor() != wanted) SetAppCursor(wanted);
}

// Finds a placed word by its exact top left corner, or gives -1. This works because DropOnSlot
// moves sprites to precisely the corner it looks up here; a sprite placed even one pixel off would
// not be found. The exception lets a word just moved there look for a different one beneath it.
i32 ABScreen::PlacedIndexAt(const Point& corner, const DrawableSprite* except) const {
    for (u32 i = 0; i < placedCount; ++i) {
        DrawableSprite* s = placedWords[i];
        if (s == except) continue;
        const Rect& r = *s->GetBounds();
        if (r.left == corner.x && r.top == corner.y) return i32(i);
    }
    return -1;
}

// Closes the gap and keeps the order: removing index 1 of 4 moves entries 2 and 3 down, clears
// entry 3 and leaves a count of 3. The index must be below placedCount. The sprite itself stays on
// the stage for the caller to remove.
void ABScreen::RemovePlacedAt(u32 index) {
    for (u32 i = index; i + 1 < placedCount; ++i) placedWords[i] = placedWords[i + 1];
    placedWords[--placedCount] = nullptr;
}

void ABScreen::RemovePlacedWords() {
    for (u32 i = 0; i < placedCount; ++i) {
        // Otherwise the drag would go on pointing at a sprite already taken off the stage.
        if (placedWords[i] == dragged) dragged = nullptr;
        stage->RemoveDrawable(placedWords[i], 1);
        placedWords[i] = nullptr;
    }
    placedCount = 0;
}

void ABScreen::MouseUp(Point* where) {
    if (!IsActive() || !dragged || !dragging) return;
    dragging = 0;
    if (sentence) sentence->ClearHighlights();
    Caption* caption = CaptionOf(dragged);
    const String word = caption ? caption->Text() : String();
    bool fromBank = true;
    // A word is from the bank exactly when its sprite is not yet in placedWords.
    for (u32 i = 0; i < placedCount; ++i) fromBank = fromBank && placedWords[i] != dragged;
    // Starts as the mouse position; after a successful DropWord it is used as the slot's corner.
    Point corner = *where;
    if (sentence && sentence->DropWord(word, &corner)) {
        DropOnSlot(corner, fromBank);
    } else {
        DropAway(word, *where, fromBank);
    }
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    JudgeSentence();
}

// Settles a word that the sentence has accepted, with three outcomes. An occupied slot swaps words
// if the newcomer came from another slot, or sends the old word back to the bank if it came from
// there. An empty slot adds a bank word to placedWords, while a word moved between slots is listed
// already.
void ABScreen::DropOnSlot(Point corner, bool fromBank) {
    // Tells IdleCheck that the child did something, which spares the next idle remark.
    childActed = 1;
    if (Caption* caption = CaptionOf(dragged)) caption->SetTextColor(kPlacedWordColour);
    dragged->SetChangeFlags(kSpriteLookChanged);
    dragged->MoveTo(corner.x, corner.y);
    dragged->SetLayer(kPlacedWordLayer);
    const i32 other = PlacedIndexAt(corner, dragged);
    if (other >= 0) {
        DrawableSprite* previous = placedWords[other];
        Caption* previousCaption = CaptionOf(previous);
        const String previousWord = previousCaption ? previousCaption->Text() : String();
        if (!fromBank) {
            if (soundList) soundList->PlaySound(kSoundWordDrop, -1);
            previous->MoveTo(dragOrigin.x, dragOrigin.y);
            Point origin = dragOrigin;
            // The sprite has moved already; this makes the sentence record the displaced word in
            // the slot the dragged one left. Both sprites keep their entries in placedWords.
            sentence->DropWord(previousWord, &origin);
        } else {
            if (soundList) soundList->PlaySound(kSoundBankDrop, -1);
            if (wordBank) wordBank->SetAvailable(previousWord.CStr(), 1);
            stage->RemoveDrawable(previous, 1);
            // The newcomer takes over the old entry, so placedCount stays the same.
            placedWords[other] = dragged;
        }
    } else if (fromBank) {
        if (soundList) soundList->PlaySound(kSoundWordDrop, -1);
        placedWords[placedCount++] = dragged;
    }
}

// Takes a word out of play: its entry goes if it had been placed, the bank offers it again and its
// sprite leaves the stage. The shape remark follows only when the release touched a slot, and not
// while such a remark is already under way.
void ABScreen::DropAway(const String& word, const Point& where, bool fromBank) {
    if (!fromBank) {
        if (soundList) soundList->PlaySound(kSoundWordDrop, -1);
        for (u32 i = 0; i < placedCount; ++i) {
            if (placedWords[i] != dragged) continue;
            RemovePlacedAt(i);
            break;
        }
    }
    if (wordBank) wordBank->SetAvailable(word.CStr(), 1);
    stage->RemoveDrawable(dragged, 1);
    dragged = nullptr;
    if (sentence && sentence->HitsSlot(where) && voiceState != kVoiceBadShape) {
        PlayRandomLine("ABBadShape", kRandomLines, kVoiceBadShape);
    }
}

void ABScreen::JudgeSentence() {
    if (!sentence) return;
    if (sentence->IsSolved()) {
        if (PlayerDataFile* player = TheApp()->playerFile) player->Put(kSolvedFlag, nullptr, 0);
        // The sentence is recorded when the jingle ends; a jingle that cannot play
        // sends no end, so the screen goes on at once.
        const i16 played = soundList ? soundList->PlaySound(kSoundSolved, -1) : kErrPlayListUnknown;
        if (played == kErrPlayListUnknown || !soundManager || !soundManager->IsSoundPlaying(kSoundSolved)) {
            SentenceSolved();
        }
    } else if (sentence->IsFull() && voiceState != kVoiceBadSentence) {
        // The state test keeps a further release on a full, wrong sentence from restarting the
        // remark.
        PlayRandomLine("ABBadSent", kRandomLines, kVoiceBadSentence);
    }
}

// Records the sentence and advances. The spoken key must be chosen before the index moves on, and
// the guard keeps a call after the last sentence from reading past the keys. Progress is written
// once, after the story's own flag has been settled.
void ABScreen::SentenceSolved() {
    if (currentSentence >= StoryProgress::kSentences) return;
    PlayLine(StoryName(kSentenceKeys[currentSentence]).CStr(), kCaptionWithoutSound);
    voiceState = kVoiceSentence;
    progress.SetSentenceDone(currentSlot, currentSentence, true);
    ++currentSentence;
    if (currentSentence == StoryProgress::kSentences) {
        progress.SetStoryDone(currentSlot, true);
        if (thumbButtons[currentSlot]) thumbButtons[currentSlot]->questionMarkShown = 0;
        replaying = 0;
    }
    WriteProgress();
}

void ABScreen::AfterSentenceLine() {
    if (!puzzleBackground || !puzzleBackground->IsShown() || IsBusy()) return;
    // SentenceSolved clears replaying after the last sentence, so a replay also ends in the story
    // view. Until then a replayed story goes on to its next sentence even though it is marked
    // done.
    if (!replaying && progress.IsStoryDone(currentSlot)) {
        ShowView(kViewStory);
        return;
    }
    RemovePlacedWords();
    SetSentenceLabel();
    SetUpSentence();
}

// Starts at the first placed word, skipping empty slots before it without a pause. If no shown
// slot holds a placed word, a remark is played instead.
void ABScreen::ReadAloud() {
    if (IsBusy() || voiceState == kVoiceSentence || voiceState == kVoiceReading || !IsActive()) return;
    readIndex = 0;
    while (sentence && readIndex < sentence->shownCount && !sentence->GetPlacedWord(readIndex)) ++readIndex;
    if (!sentence || readIndex >= sentence->shownCount) {
        voiceState = kVoiceNoSentence;
        PlayLine("ABNoSent", kCaptionByOption);
        return;
    }
    StopVoice();
    voiceState = kVoiceReading;
    ReadingStep();
}

// Speaks one placed word or waits out one gap, leaving readIndex at the next slot to look at. With
// six shown word slots and words in 1 and 4, it reads 1, pauses once for 2 and 3, reads 4, then
// passes the empty last slot without a pause.
void ABScreen::ReadingStep() {
    if (!puzzleBackground || !puzzleBackground->IsShown() || IsBusy() || !sentence) return;
    // Removes the mark from the previous word; the step after the last word does this too before
    // it finds nothing left.
    sentence->ClearHighlights();
    const u32 shown = sentence->shownCount;
    while (readIndex < shown && !sentence->GetSlotWord(readIndex)) ++readIndex;
    if (readIndex >= shown) {
        ++readIndex;
        return;
    }
    if (const char* placed = sentence->GetPlacedWord(readIndex)) {
        voiceState = kVoiceReading;
        const char* key = VoiceLines ? VoiceLines->FindKeyByText(placed, 0) : nullptr;
        if (key) {
            PlayLine(key, kCaptionWithoutSound);
        } else {
            // A word without a line of its own is passed over after a pause.
            PauseReading();
        }
        sentence->HighlightSlot(readIndex);
        ++readIndex;
        return;
    }
    // One pause for a whole run of empty slots, then the next placed word.
    while (readIndex + 1 < shown && !sentence->GetPlacedWord(readIndex + 1)) ++readIndex;
    if (readIndex + 1 < shown) {
        voiceState = kVoiceReading;
        PauseReading();
    }
    ++readIndex;
}

void ABScreen::PauseReading() {
    // Held as the line's own end, so that stopping the voice (Esc, a new line, a view
    // change) also cancels the pause.
    captionTimer = PostSelf(kScreenVoiceEnded, -2, kReadingPauseSeconds);
}
