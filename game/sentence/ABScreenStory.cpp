// The story view's page: the whole text at the bottom, the picture in the largest
// square above it, and the three print previews of the story.
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/sentence/model/SentenceText.h"

using namespace ab_layout;

namespace {

constexpr i16 kTextGap = 2;
constexpr i16 kPictureTop = 62;

DrawableImage* LoadPreview(const String& name, u32 slot) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name.CStr());
    picture->SetPaletteSlot(slot);
    return picture;
}

}  // namespace

void ABScreen::ShowPrintPreviews() {
    if (!storyText || !storyTextSprite || !pictureSprite) return;
    const char* whole = storyTexts[currentSlot].whole;
    storyText->SetText(whole);
    // The text stands on the page's bottom edge, as many lines high as it needs.
    Rect textRect = *storyTextSprite->GetBounds();
    textRect.top = kStoryTextRect.top;
    if (const Font* font = storyText->GetFont()) {
        const i16 lineHeight = font->GetHeader().lineHeight;
        const u32 lines = font->WrapText(whole, u16(textRect.right - textRect.left), kUnlimitedTextSteps);
        textRect.top = i16(textRect.bottom - i32(lines) * lineHeight - kTextGap);
    }
    storyTextSprite->SetBounds(textRect);
    storyTextSprite->SetChangeFlags(kSpriteAllChanges);

    for (DrawableImage*& preview : previews) {
        delete preview;
        preview = nullptr;
    }
    const u32 story = CurrentStory();
    const u32 storySlot = kStoryPaletteBase + story;
    previews[0] = LoadPreview(StoryName("AB_^0_c.bmc"), storySlot);
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        if (blackWhiteLoaded_) palettes->ReleasePalette(kBlackWhiteSlot);
        blackWhiteLoaded_ = palettes->LoadPalette(kBlackWhiteSlot, "AB_BW.act");
    }
    previews[1] = LoadPreview(StoryName("AB_^0_b.bmc"), kBlackWhiteSlot);
    previews[2] = LoadPreview(StoryName("AB_^0_b_T.bmc"), kTextPaletteSlot);

    // The largest square above the text, centred across or down the free area.
    const i16 width = i16(kStoryTextRect.right - kStoryTextRect.left);
    const i16 height = i16(textRect.top - kTextGap - kPictureTop);
    Rect square{kStoryTextRect.left, kPictureTop, 0, 0};
    if (width > height) {
        square.left = i16(square.left + (width - height) / 2);
        square.right = i16(square.left + height);
        square.bottom = i16(square.top + height);
    } else {
        square.top = i16(square.top + (height - width) / 2);
        square.right = i16(square.left + width);
        square.bottom = i16(square.top + width);
    }
    pictureSprite->SetContent(previews[0], false);
    pictureSprite->SetPaletteSlot(storySlot);
    pictureSprite->SetBounds(square);
    pictureSprite->SetChangeFlags(kSpriteAllChanges);
}
