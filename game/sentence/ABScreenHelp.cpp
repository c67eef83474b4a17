// The screen's answers in help mode, and the print chooser that the story view's print
// button opens and closes.
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/sentence/model/ShapeSentence.h"
#include "game/sentence/model/WordBank.h"

using namespace ab_layout;

namespace {

// Both preview rectangles are 70 wide and 67 high, so the two pictures appear at the same size.
constexpr Rect kColourPreviewRect{111, 190, 181, 257};
constexpr Rect kBlackWhitePreviewRect{266, 188, 336, 255};
constexpr u16 kColourPreviewLayer = 858;
constexpr u16 kBlackWhitePreviewLayer = 859;
constexpr u32 kChooserGlowFrame = 4;
// The label counts the sentences down: A is the fourth page.
constexpr const char* kPageHelpKeys[4] = {"ABHPage4", "ABHPage3", "ABHPage2", "ABHPage1"};

// A missing or hidden sprite never counts as hit, so callers can pass optional sprites without
// testing them first.
bool Hits(DrawableSprite* sprite, const Point& where) { return sprite && sprite->IsShown() && sprite->HitTest(&where); }

bool Inside(const Point& p, const Rect& r) { return PointInRect(&p, &r); }

// A sprite of its own over a preview's image, drawn scaled into the rectangle.
DrawableSprite* PreviewSprite(DrawableImage* preview, const Rect& rect, u16 layer) {
    // Gives null when the preview or its image is absent; ToggleChooser skips such an entry.
    if (!preview || !preview->image) return nullptr;
    // A new drawable shares the image, so the scaling bounds set below do not alter the preview's
    // own.
    auto* view = new DrawableImage(preview->image, 0);
    // The preview's slot, not the one its image was stored with: the thumbnail is drawn
    // in the text palette's greys.
    view->SetPaletteSlot(preview->paletteSlot);
    view->SetBounds(rect);
    return new DrawableSprite(view, true, nullptr, i16(layer), true);
}

}  // namespace

void ABScreen::ShowKeyHelp(const char* key, const Rect* rect) {
    // Without a voice table the caption text is null, but the key is still passed on.
    ShowHelpCaption(VoiceLines ? VoiceLines->GetText(key) : nullptr, key, rect);
}

// Asks the base class, then the robot, then the items of the current view. The robot answers even
// during a slide or view change; the view's items do not, since they may be moving or about to
// vanish.
bool ABScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (robot && robot->IsShown() && robot->HitTest(where)) {
        Rect half = *robot->GetBounds();
        // Moves the left edge to the middle, so the caption is placed against the robot's right
        // half: bounds from 100 to 200 become 150 to 200.
        half.left = i16((half.left + half.right) / 2);
        ShowKeyHelp("ABHK2VO", &half);
        return true;
    }
    if (IsBusy()) return false;
    return ViewHelp(*where);
}

// Answers for the first matching item of the current view and returns false when nothing matches.
// The story view is the case left after the other two.
bool ABScreen::ViewHelp(const Point& where) {
    struct ItemHelp {
        DrawableSprite* sprite;
        const char* key;
    };
    if (view == kViewThumbnails) {
        const bool onMark = levelMark && levelMark->IsShown() && levelMark->HitTest(&where);
        // The selector cover is tested by its rectangle, so the gaps between level selectors
        // answer too. The mark and the cover share one caption, placed against the cover.
        if (onMark || (selectorCover && Inside(where, *selectorCover->GetBounds()))) {
            ShowKeyHelp("ABHLevl", selectorCover ? selectorCover->GetBounds() : nullptr);
            return true;
        }
        // Joins the rectangles of the current level's thumbnails, so a point between two of them
        // also gets help. With five stories to a level, level 2 covers items 10 to 14.
        Rect area{0, 0, 0, 0};
        bool any = false;
        for (u32 k = 0; k < kStoriesPerLevel; ++k) {
            DrawableSprite* item = thumbItems[Level() * kStoriesPerLevel + k];
            if (!item) continue;
            // The first rectangle is copied rather than joined, which keeps the zero starting
            // rectangle out of the result.
            if (any) {
                UnionRect(&area, item->GetBounds(), &area);
            } else {
                area = *item->GetBounds();
            }
            any = true;
        }
        if (!any || !Inside(where, area)) return false;
        ShowKeyHelp("ABHThum", thumbnailBackground ? thumbnailBackground->GetBounds() : &area);
        return true;
    }
    if (view == kViewPuzzle) {
        // ShowKeyHelp returns nothing, so the comma supplies the true that reports an answer.
        if (Hits(puzzleBackSprite, where)) return ShowKeyHelp("ABIntro15", puzzleBackSprite->GetBounds()), true;
        // The sentence and the bank are tested by their whole rectangles, so empty space inside
        // them answers as well. They share a line, but each places the caption against itself.
        if (sentence && Inside(where, *sentence->GetBounds()))
            return ShowKeyHelp("ABIntro12", sentence->GetBounds()), true;
        if (wordBank && Inside(where, *wordBank->GetBounds()))
            return ShowKeyHelp("ABIntro12", wordBank->GetBounds()), true;
        if (Hits(voiceSprite, where)) return ShowKeyHelp("ABHVoice", voiceSprite->GetBounds()), true;
        if (Hits(sentenceLabelSprite, where)) {
            // The remainder keeps the index inside the four keys: sentence 0 gives ABHPage4 and
            // sentence 3 gives ABHPage1.
            ShowKeyHelp(kPageHelpKeys[currentSentence % 4], sentenceLabelSprite->GetBounds());
            return true;
        }
        return false;
    }
    // The chooser's buttons come first and win where items overlap. While the chooser is closed
    // they are hidden, fail Hits and are passed over.
    const ItemHelp storyItems[] = {{colourSprite, "ABHPrnC"},
                                   {blackWhiteSprite, "ABHPrnB"},
                                   {replaySprite, "ABIntro22"},
                                   {printSprite, "ABIntro21"},
                                   {storyBackSprite, "ABIntro23"}};
    for (const ItemHelp& item : storyItems) {
        if (!Hits(item.sprite, where)) continue;
        ShowKeyHelp(item.key, item.sprite->GetBounds());
        return true;
    }
    return false;
}

// One button both opens and closes the chooser; whether its background is shown decides which.
void ABScreen::ToggleChooser() {
    if (IsBusy() || !IsActive()) return;
    if (soundList) soundList->PlaySound(kSoundClick, -1);
    if (chooserBackground && chooserBackground->IsShown()) {
        CloseChooser();
        return;
    }
    // The preview sprites are made anew at each opening, and these assignments replace the
    // pointers from an earlier one.
    colourPreviewSprite = PreviewSprite(previews[0], kColourPreviewRect, kColourPreviewLayer);
    blackWhitePreviewSprite = PreviewSprite(previews[2], kBlackWhitePreviewRect, kBlackWhitePreviewLayer);
    for (DrawableSprite* preview : {colourPreviewSprite, blackWhitePreviewSprite})
        if (preview) stage->AddDrawable(preview, 1);
    for (DrawableSprite* s : {chooserBackground, colourSprite, blackWhiteSprite, cancelSprite})
        if (s && !s->IsShown()) s->Show(true);
    if (glow) {
        glow->SetFrame(kChooserGlowFrame);
        glow->StartGlow(kGlowStep);
    }
    // When this line ends, VoiceDone hands the state to NextIntroLine, which continues the
    // chooser's lines.
    voiceState = kVoicePrintColour;
    PlayLine("ABPrintC", kCaptionByOption);
}

void ABScreen::StopChooserLines() {
    // Stops the voice only if it is speaking one of the chooser's own lines, so a story comment or
    // other line plays on and the glow is left alone.
    if (voiceState != kVoicePrintColour && voiceState != kVoicePrintBlackWhite) return;
    StopVoice();
    voiceState = kVoiceNone;
    if (glow) glow->StopGlow();
}
