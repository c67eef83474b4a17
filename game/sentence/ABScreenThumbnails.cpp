// The thumbnail view: where the twenty thumbnails stand, which stories are open, and
// the level choice, whose slide keeps the screen busy until the new level's five are
// home.
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/shell/SceneSupport.h"

using namespace ab_layout;

namespace {

Point Minus(Point p) { return Point{i16(-p.x), i16(-p.y)}; }

}  // namespace

// Puts the thumbnails straight at their places with no glide and records in levelAtHome which
// level's five are now at home. SlideOutLevel relies on that record.
void ABScreen::PlaceThumbnails() {
    levelAtHome = Level();
    for (u32 s = 0; s < kStorySlots; ++s) {
        if (!thumbItems[s]) continue;
        const Point at = ThumbnailPlace(s, levelAtHome);
        thumbItems[s]->MoveTo(at.x, at.y);
    }
}

// Enable and Disable are called only when a button's state differs from the story's, so repeated
// calls leave settled buttons alone.
void ABScreen::UpdateThumbnails() {
    for (u32 s = 0; s < kStorySlots; ++s) {
        ABThumbButton* button = thumbButtons[s];
        if (!button) continue;
        const bool open = progress.IsSlotOpen(s);
        if (open && !button->IsEnabled()) button->Enable();
        if (!open && button->IsEnabled()) button->Disable();
    }
}

void ABScreen::SetDifficulty(u32 level) {
    Screen::SetDifficulty(level);
    if (levelMark) levelMark->SetFrame(Level());
}

void ABScreen::ChooseLevelAt(const Point& where) {
    if (IsBusy() || !stage) return;
    Sprite* selector = stage->FindDrawableAt(&where, kFirstSelectorLayer, kLastSelectorLayer);
    if (!selector) return;
    // The selectors lie on consecutive layers in level order, so the layer gives the level: the
    // one two layers above kFirstSelectorLayer is level 2.
    const u32 level = u32(selector->GetLayer() - kFirstSelectorLayer);
    if (level == Level()) return;
    if (soundList) soundList->PlaySound(u16(kSoundFirstLevel + level), -1);
    // This must come before SetDifficulty, while Level() is still the old level. Otherwise
    // levelAtHome would equal the new level and SlideOutLevel would return without moving
    // anything.
    PlaceThumbnails();
    SetDifficulty(level);
    SlideOutLevel();
}

// The move is relative to where each thumbnail stands now, so the slide in ends at home only if
// the level starts from its off-screen place.
void ABScreen::GlideLevel(u32 level, Point by) {
    for (u32 p = 0; p < kStoriesPerLevel; ++p) {
        DrawableSprite* item = thumbItems[level * kStoriesPerLevel + p];
        if (!item) continue;
        const Point at = item->GetPosition();
        item->StartGlide(Point{i16(at.x + by.x), i16(at.y + by.y)}, kSlideGlideSteps, 0);
    }
}

void ABScreen::SlideOutLevel() {
    if (levelAtHome == Level()) return;
    GlideLevel(levelAtHome, StoryLevelOffsets[levelAtHome]);
    if (soundList) soundList->PlaySound(kSoundSlide, -1);
    slideTimer = PostToSelf(this, kABSlideIn, kSlideOutSeconds);
}

// Undoes the level's offset. The first thumbnail of level 1 waits at (490, 39) and glides by
// (-400, 0) to its home at (90, 39).
void ABScreen::SlideInLevel() {
    GlideLevel(Level(), Minus(StoryLevelOffsets[Level()]));
    if (soundList) soundList->PlaySound(kSoundSlide, -1);
    slideTimer = PostToSelf(this, kABSlideOver, kSlideInSeconds);
}
