// The solved view: the finished picture at its place and the two page texts typed out
// one after the other.
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/StringList.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "game/framework/FrameMeter.h"
#include "game/framework/WrapText.h"
#include "game/puzzle/TNScreen.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u16 kPictureLayer = 870;
constexpr u16 kRevealLayer = 871;
constexpr u32 kRevealFrames = 12;
constexpr u32 kFirstTextString = 12;
constexpr u32 kTextBufferSize = 10240;
constexpr char kPageBreak = '|';
constexpr i16 kScreenWidth = 640;
constexpr i16 kScreenHeight = 480;

}  // namespace

// Builds the solved view for the current puzzle, replacing what an earlier puzzle left. It only
// prepares the reveals; StartReveal sets them going.
void TNScreen::PrepareSolvedView() {
    if (solvedPicture) stage->RemoveDrawable(solvedPicture, 1);
    const std::string name = PuzzleName(current);
    const u32 slot = kFirstPuzzlePaletteSlot + current;
    // Records the bounds before anything moves the picture, since the previews and the printed
    // page are measured from them. The palette slot is the one AddThumbnail filled for this
    // puzzle.
    auto load = [&](const char* suffix, Rect& rect) {
        auto* picture = new DrawableImage(FourCC("BMPC"), (name + suffix).c_str());
        picture->SetPaletteSlot(slot);
        rect = *picture->GetBounds();
        return picture;
    };
    colourPicture = load("_c.bmc", colourRect);
    delete blackWhitePicture;
    blackWhitePicture = load("_b.bmc", blackWhiteRect);
    delete blackWhiteThumb;
    blackWhiteThumb = load("_b_T.bmc", blackWhiteThumbRect);

    const Point offset = offsets[current];
    // Centres the picture on the screen, then shifts it by the puzzle's own offset. A 320 by 240
    // picture at 0, 0 with offset (10, -5) lands at x = 160 + 10 = 170 and y = 120 - 5 = 115.
    const i16 x = i16(colourRect.left + (kScreenWidth - colourRect.right) / 2 + offset.x);
    const i16 y = i16(colourRect.top + (kScreenHeight - colourRect.bottom) / 2 + offset.y);
    solvedPicture = new DrawableSprite(colourPicture, true, nullptr, i16(kPictureLayer), false);
    solvedPicture->MoveTo(x, y);
    stage->AddDrawable(solvedPicture, 1);

    for (AnimSprite* old : {leftReveal, rightReveal}) {
        if (old) stage->RemoveDrawable(old, 1);
    }
    // Only the left reveal carries kTNFirstTextShown as its done event, which lets the second text
    // wait for the first; the right one has type 0.
    leftReveal = MakeReveal(leftText, 2 * current + kFirstTextString, kTNFirstTextShown);
    rightReveal = MakeReveal(rightText, 2 * current + kFirstTextString + 1, 0);
}

// Returns the string cut or joined at its first page break: "AB|CD" gives "AB" for the screen and
// "AB CD" for paper. Without a string list, or when the lookup returns nonzero, the result is
// empty.
std::string TNScreen::PageText(u32 index, bool printed) {
    std::vector<char> buffer(kTextBufferSize, '\0');
    u32 length = 0;
    if (!gApplication->strings ||
        gApplication->strings->GetCStringAndLength(u16(index), buffer.data(), kTextBufferSize, &length) != 0) {
        length = 0;
    }
    std::string text(buffer.data(), length);
    // On screen a text ends at its first page break; on paper the rest follows it.
    if (const size_t brk = text.find(kPageBreak); brk != std::string::npos) {
        if (printed) {
            text[brk] = ' ';
        } else {
            text.resize(brk);
        }
    }
    return text;
}

// Fills the text before wrapping it in a FrameMeter of kRevealFrames frames, then puts the sprite
// on the stage without playing it.
AnimSprite* TNScreen::MakeReveal(WrapText* text, u32 index, u32 doneEvent) {
    const std::string shown = PageText(index, false);
    text->SetText(shown.c_str(), u32(shown.size()));
    auto* reveal = new AnimSprite(new FrameMeter(kRevealFrames, text, false), true, nullptr, i16(kRevealLayer));
    reveal->doneEvent.type = doneEvent;
    reveal->doneEvent.target = this;
    stage->AddDrawable(reveal, 1);
    return reveal;
}

void TNScreen::StartReveal(AnimSprite* reveal) { PlayAllFrames(reveal, 0, kPlayOnce); }
