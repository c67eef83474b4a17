// The clue list beside the view: which clues a move reached, and the page on show.
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/sound/VoiceTable.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/model/CaveRules.h"
#include "game/framework/SharedAssets.h"

namespace {

constexpr u16 kClueSound = 3005;
constexpr u8 kCurrentColour = 252;
constexpr u8 kOtherColour = 233;
constexpr i16 kClueLeft = 18;
constexpr i16 kClueTop = 127;
constexpr u16 kClueWidth = 107;
constexpr u32 kNoLimit = 90000000;

}  // namespace

// Runs after each move through AfterMove. Clues reached in order sound once each, while scanned
// ones only bring the list up to date. A won floor takes away input and the ambient sounds, and
// the closing line then ends the visit.
void CaveMazeScreen::CheckClue() {
    // A floor that did not load has nothing to reach.
    if (!inputEnabled || !maze.mazeLoaded) return;
    const ClueReach reach = ReachClues(maze);
    for (u32 i = 0; i < reach.inOrder; ++i) PlaySound(kClueSound);
    if (reach.inOrder > 0 || reach.scanned > 0) ShowClues();
    if (!reach.won) return;
    HideCursorAndStopHelp();
    DisableInput();
    CancelTimer(&ambientTimer);
    levelWon = 1;
    // Only the gem's closing line leaves a won level; without it the child would be
    // left without input.
    if (!gemMagic) {
        DebugPrintf("cave %u: the clue list ended without the gem\n", maze.caveNumber);
        inputEnabled = 1;
    }
}

void CaveMazeScreen::ShowClues() {
    u32 first = 0;
    // The clues lie in one array, section after section, so the counts of the earlier sections
    // give the start: counts of 4 and 3 before section 2 make first 7.
    for (u32 s = 0; s < maze.currentSection && s < kCaveMaxSections; ++s) first += maze.sectionClueCounts[s];
    const u32 section = maze.currentSection < kCaveMaxSections ? maze.currentSection : 0;
    u32 n = maze.sectionClueCounts[section];
    if (n > kCaveClueLines) n = kCaveClueLines;
    // Keeps the page inside the clue array: with first 7, n 4 and 9 clues in all, n becomes 2.
    if (first + n > maze.clueCount) n = first < maze.clueCount ? maze.clueCount - first : 0;
    const Font* font = clueCaptions[0]->GetFont();
    const i16 h = font ? font->GetHeader().lineHeight : 0;
    i16 y = kClueTop;
    bool currentShown = false;
    for (u32 k = 0; k < n; ++k) {
        const ClueEntry& clue = maze.clues[first + k];
        const char* text = VoiceLines ? VoiceLines->GetText(clue.text) : nullptr;
        Caption* caption = clueCaptions[k];
        caption->SetText(text ? text : "");
        // Only the first clue not yet done gets the current colour; later ones that are still open
        // look like the finished ones.
        const bool current = !currentShown && !clue.done;
        currentShown = currentShown || current;
        caption->SetTextColor(current ? kCurrentColour : kOtherColour);
        DrawableSprite* line = clueLines[k];
        line->SetChangeFlags(kSpriteAllChanges);
        line->MoveTo(kClueLeft, y);
        const u32 lines = font ? font->WrapText(caption->Text().CStr(), kClueWidth, kNoLimit) : 0;
        const Rect r = *line->GetBounds();
        // The height follows the wrapped text, because ClickOutsideZones uses these bounds to tell
        // which clue was clicked.
        line->SetBounds(Rect{r.left, r.top, r.right, i16(r.top + lines * h)});
        // Leaves two thirds of a line between clues: two lines of height 12 move y on by 24 + 8 =
        // 32.
        y = i16(y + lines * h + (2 * h) / 3);
    }
    // The lines left over keep their old bounds, but their empty text makes ClickOutsideZones pass
    // over them.
    for (u32 k = n; k < kCaveClueLines; ++k) {
        clueCaptions[k]->SetText("");
        clueLines[k]->SetChangeFlags(kSpriteAllChanges);
    }
}
