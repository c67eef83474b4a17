// The thumbnail pages of the puzzle screen: the buttons, where the pages stand, which
// puzzles are open, and the level choice with its slide.
#include <string>

#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/TNThumbButton.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr const char* kFaceNames[kPuzzlePages] = {"TN_GreenThumb.amc", "TN_YellowThumb.amc", "TN_OrangeThumb.amc",
                                                  "TN_RedThumb.amc"};
constexpr u32 kFaceSlot = 3;
constexpr u32 kQuestionMarkSlot = 2;
constexpr u16 kLastSelectorLayer = 31895;
constexpr u32 kGlideSteps = 10;
constexpr u16 kLevelSound = 4000;
constexpr u16 kSlideSound = 1242;
constexpr double kSlideOutSeconds = 7.0 / 6.0;
constexpr double kSlideInSeconds = 5.0 / 6.0;

Point Minus(Point p) { return Point{i16(-p.x), i16(-p.y)}; }

}  // namespace

// The faces and the question mark are shared by the buttons, so they must exist before the first
// AddThumbnail. Each pass of the inner loop adds the two places of one column.
void TNScreen::CreateThumbnails() {
    for (u32 i = 0; i < kPuzzlePages; ++i) thumbFaces[i] = new AnimatedImage(FourCC("ANMC"), kFaceNames[i]);
    questionMark = new AnimatedImage(FourCC("ANMC"), "TN_QMark.amc");
    questionMark->SetPaletteSlot(kQuestionMarkSlot);
    for (u32 page = 0; page < kPuzzlePages; ++page) {
        for (u32 column = 0; column < kPuzzlesPerRow; ++column) {
            AddThumbnail(page, column);
            AddThumbnail(page, column + kPuzzlesPerRow);
        }
    }
}

void TNScreen::AddThumbnail(u32 page, u32 place) {
    // Two numberings are in use: index is the puzzle and picks name, palette and button event,
    // while slot below is the position by page and place and picks the array entries.
    const u32 index = PuzzleAtPlace(page, place);
    const std::string name = PuzzleName(index);
    // This palette serves more than the thumbnail: PrepareSolvedView draws the puzzle's large
    // pictures through the same slot.
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        palettes->LoadPalette(kFirstPuzzlePaletteSlot + index, (name + ".act").c_str());
    }
    auto* picture = new DrawableImage(FourCC("BMPC"), (name + "_t.bmc").c_str());
    picture->SetPaletteSlot(kFirstPuzzlePaletteSlot + index);
    auto* button = new TNThumbButton(kTNFirstThumbnail + index, this, thumbFaces[page], picture, questionMark);
    button->SetPaletteSlot(kFaceSlot);
    const u32 slot = page * kPlacesPerPage + place;
    thumbButtons[slot] = button;
    thumbItems[slot] = AddItem(button);
    // The item can be null, and the other methods that move thumbnails test for that too.
    if (thumbItems[slot]) thumbItems[slot]->SetLayer(ThumbnailLayers[place]);
}

// Puts all the pages where they belong for the current level at once, without a glide, and notes
// that level's page as the one at home.
void TNScreen::PlaceThumbnails() {
    pageAtHome = Level();
    for (u32 page = 0; page < kPuzzlePages; ++page) {
        for (u32 place = 0; place < kPlacesPerPage; ++place) {
            const Point at = ThumbnailPlace(page, place, Level());
            if (DrawableSprite* item = thumbItems[page * kPlacesPerPage + place]) item->MoveTo(at.x, at.y);
        }
    }
}

void TNScreen::UpdateThumbnails() {
    for (u32 page = 0; page < kPuzzlePages; ++page) {
        for (u32 place = 0; place < kPlacesPerPage; ++place) {
            TNThumbButton* button = thumbButtons[page * kPlacesPerPage + place];
            if (!button) continue;
            // The remainder turns a place into its column, so both rows of a column open together.
            const bool open = progress.IsColumnOpen(page, place % kPuzzlesPerRow);
            // The question mark depends on the puzzle being solved, not on its column being open.
            button->questionMarkShown = progress.IsSolved(PuzzleAtPlace(page, place)) ? 0 : 1;
            // Enable and Disable are called only on a real change, so repeated updates leave a
            // button's state alone.
            if (open != button->IsEnabled()) open ? button->Enable() : button->Disable();
        }
    }
}

void TNScreen::SetDifficulty(u32 level) {
    Screen::SetDifficulty(level);
    if (levelMark) levelMark->SetFrame(level);
}

void TNScreen::ChooseLevelAt(const Point& where) {
    if (IsBusy()) return;
    Sprite* selector = stage->FindDrawableAt(&where, kFirstLevelSelectorLayer, kLastSelectorLayer);
    if (!selector) return;
    // A selector's level is coded in its layer: one lying 2 above the first selector layer means
    // level 2 and plays sound 4002.
    const u32 level = u32(selector->GetLayer() - kFirstLevelSelectorLayer);
    if (level == Level()) return;
    PlaySound(u16(kLevelSound + level));
    // This must come before SetDifficulty. It sets pageAtHome from the old level, and
    // SlideOutLevel needs that to know which page leaves; in the other order both would be equal
    // and nothing would slide.
    PlaceThumbnails();
    SetDifficulty(level);
    SlideOutLevel();
}

// Moves are relative to where each item stands now, so a page has to be at rest in its proper
// place before it glides.
void TNScreen::GlidePage(u32 page, Point by) {
    for (u32 place = 0; place < kPlacesPerPage; ++place) {
        DrawableSprite* item = thumbItems[page * kPlacesPerPage + place];
        if (!item) continue;
        const Point at = item->GetPosition();
        item->StartGlide(Point{i16(at.x + by.x), i16(at.y + by.y)}, kGlideSteps, 0);
    }
}

// First half of the level change: the old page glides away by its own offset, and the posted
// kTNSlideIn leads on to the new page 7/6 of a second later.
void TNScreen::SlideOutLevel() {
    if (pageAtHome == Level()) return;
    GlidePage(pageAtHome, PageOffsets[pageAtHome]);
    PlaySound(kSlideSound);
    slideTimer = PostToSelf(this, kTNSlideIn, kSlideOutSeconds);
}

void TNScreen::SlideIn() {
    // The new page travels the reverse of its way out, so it must be waiting at its offset: with
    // an offset of (640, 0) it moves by (-640, 0).
    GlidePage(Level(), Minus(PageOffsets[Level()]));
    PlaySound(kSlideSound);
    // A second event, kTNSlideOver, follows 5/6 of a second later to mark the end of the slide.
    // The same slideTimer member holds both timers in turn.
    slideTimer = PostToSelf(this, kTNSlideOver, kSlideInSeconds);
}
