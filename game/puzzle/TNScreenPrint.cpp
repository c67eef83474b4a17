// The solved view's print chooser, with its two previews, and the printed page: the
// picture on its page art with the two texts whole and a footer line.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/Printer.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/puzzle/TNScreen.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u16 kButtonSound = 1240;
constexpr u16 kColourPreviewLayer = 878;
constexpr u16 kBlackWhitePreviewLayer = 879;
constexpr Rect kColourPreviewBox{164, 187, 225, 246};
constexpr Rect kBlackWhitePreviewBox{409, 187, 470, 246};
constexpr u32 kFirstChooserLine = 34;
constexpr u32 kSecondChooserLine = 35;
constexpr u8 kChooserColour = 245;
constexpr i32 kGlowStep = 2;

constexpr u32 kPrintingString = 147;
constexpr u32 kFooterString = 166;
constexpr u32 kFooterFont = 57;
constexpr u32 kPrintTextFont = 37;
constexpr u32 kPagePaletteSlot = 10;
constexpr u8 kInkColour = 247;
constexpr Rect kLeftPrintRect{86, 1002, 724, 1472};
constexpr Rect kRightPrintRect{780, 1002, 1126, 1466};
constexpr u32 kFirstTextString = 12;
constexpr i32 kBandKilobytes = 150;
constexpr i16 kErrIncompleteData = -9999;

// The picture's frame on the page art and how much larger than on screen it prints.
constexpr float kPrintScale = 1.29f;
constexpr i32 kFrameWidth = 966;
constexpr i32 kFrameHeight = 786;
constexpr i32 kFrameLeft = 124;
constexpr i32 kFrameTop = 156;

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

// A picture whose file is missing has no image; its own bounds stand in.
Rect ImageRect(DrawableImage* picture) { return picture->image ? picture->image->rect : *picture->GetBounds(); }

// The picture stretched to fill its box along its longer side, centred as its image
// would be in the box.
Rect FitPreview(const Rect& picture, const Rect& image, const Rect& box) {
    const i32 w = Width(picture);
    const i32 h = Height(picture);
    const i32 boxW = Width(box);
    const i32 boxH = Height(box);
    // A picture without width or height gives an empty rectangle at the box's corner; this return
    // also keeps a zero out of the divisions below.
    if (w <= 0 || h <= 0) return Rect{box.left, box.top, box.left, box.top};
    // A 122 by 80 picture whose image starts at 0, 0, put in the colour preview box (61 by 59),
    // gets s = 0.5. It becomes 61 by 40, with top 187 + (59 - 40) / 2 = 196, so the result is
    // {164, 196, 225, 236}.
    const float s = w > h ? float(boxW) / float(w) : float(boxH) / float(h);
    const auto scaled = [s](i16 v) { return i32(float(v) * s); };
    // The image's right and bottom count as the full frame size and its left and top as a margin
    // inside it, so a picture trimmed within its frame keeps its off-centre place.
    const i32 left = box.left + (boxW - scaled(image.right)) / 2 + scaled(image.left);
    const i32 top = box.top + (boxH - scaled(image.bottom)) / 2 + scaled(image.top);
    return Rect{i16(left), i16(top), i16(left + i32(float(w) * s)), i16(top + i32(float(h) * s))};
}

// Where the picture lies on the page: its image's frame grown by the print scale and
// centred in the page art's picture frame. A colour picture was drawn at half size.
Rect PrintedPlace(const Rect& bounds, const Rect& image, bool colour) {
    // For a colour picture of 320 by 240 at 0, 0, grown gives 825 and 619 after truncation. x is
    // (966 - 825) / 2 + 124 = 194 and y is (786 - 619) / 2 + 156 = 239, so it prints at {194, 239,
    // 1019, 858}.
    const i32 twice = colour ? 2 : 1;
    const auto grown = [twice](i32 v) { return i32(float(v * twice) * kPrintScale); };
    const i32 x = (kFrameWidth - grown(image.right)) / 2 + grown(image.left) + kFrameLeft;
    const i32 y = (kFrameHeight - grown(image.bottom)) / 2 + grown(image.top) + kFrameTop;
    return Rect{i16(x), i16(y), i16(x + grown(Width(bounds))), i16(y + grown(Height(bounds)))};
}

// The font is looked up, not loaded, here: Print must have loaded it and must keep it until the
// caption is destroyed.
std::unique_ptr<Caption> PrintedText(const std::string& text, u32 font, const Rect& place, u8 justify) {
    auto caption = std::make_unique<Caption>(text.c_str(), TheApp()->GetFont(font), &place, justify, kInkColour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    return caption;
}

bool LoadPagePalette(bool colour) {
    PaletteManager* palettes = DisplayPaletteManager();
    return palettes && palettes->LoadPalette(kPagePaletteSlot, colour ? "TN_Printout.act" : "TN_BW_Printout.act");
}

}  // namespace

// The same call opens and closes the chooser, going by whether it is shown now. Closing also ends
// the chooser's own spoken line, while a voice line with another voiceState plays on.
void TNScreen::TogglePrintChooser() {
    if (IsBusy() || !inputEnabled) return;
    PlaySound(kButtonSound);
    if (printChooser && printChooser->IsShown()) {
        HidePrintChooser();
        if (glow) glow->StopGlow();
        if (voiceState == kFirstChooserLine || voiceState == kSecondChooserLine) {
            voiceState = 0;
            Screen::StopVoice();
        }
        return;
    }
    OpenPrintChooser();
}

void TNScreen::OpenPrintChooser() {
    // The pictures come from PrepareSolvedView, so until that has run nothing opens. The buttons
    // are optional and are skipped one by one when null.
    if (!printChooser || !colourPicture || !blackWhiteThumb) return;
    for (DrawableSprite* item : {printChooser, colourPrintButton, blackWhitePrintButton, cancelButton}) {
        if (item) item->Show(true);
    }
    // This sprite shares colourPicture with solvedPicture. It passes false where solvedPicture,
    // made on the same picture, passes true.
    colourPreview = new DrawableSprite(colourPicture, false, nullptr, i16(kColourPreviewLayer), false);
    // The size is taken from colourRect, recorded when the picture was loaded, not from the bounds
    // the shared picture may have by now.
    colourPreview->SetBounds(FitPreview(colourRect, ImageRect(colourPicture), kColourPreviewBox));
    stage->AddDrawable(colourPreview, 1);
    blackWhitePreview = new DrawableSprite(blackWhiteThumb, false, nullptr, i16(kBlackWhitePreviewLayer), false);
    blackWhitePreview->SetPaletteSlot(kTextPaletteSlot);
    blackWhitePreview->SetBounds(FitPreview(blackWhiteThumbRect, ImageRect(blackWhiteThumb), kBlackWhitePreviewBox));
    stage->AddDrawable(blackWhitePreview, 1);
    if (glow) {
        glow->SetFrame(4);
        glow->StartGlow(kGlowStep);
    }
    // This value marks the voice as the chooser's; TogglePrintChooser and StopChooserLine test it
    // before they silence anything.
    voiceState = kFirstChooserLine;
    PlayVoice("TNPrnt1", kChooserColour,
              colourPrintButton ? CaptionPosition(colourPrintButton->GetVisibleBounds()) : CaptionPosition(0),
              kCaptionByOption);
}

// Does nothing unless one of the two chooser lines is current, so it can be called without cutting
// off other speech. In that case the glow is left alone too.
void TNScreen::StopChooserLine() {
    if (voiceState != kFirstChooserLine && voiceState != kSecondChooserLine) return;
    voiceState = 0;
    Screen::StopVoice();
    if (glow) glow->StopGlow();
}

void TNScreen::CancelPrint() {
    HidePrintChooser();
    StopChooserLine();
}

void TNScreen::PrintChosen(bool colour) {
    if (IsBusy() || !inputEnabled) return;
    PlaySound(kButtonSound);
    StopChooserLine();
    Print(colour);
}

// Prints the page in one pass: it gathers art, fonts and picture, opens the printer, scales,
// renders the bitmap and then puts the shared picture and palettes back. Each way out removes the
// fonts and ends in EndPrint, which brings back the cursor and hides the status set here; a new
// early return must do both as well.
void TNScreen::Print(bool colour) {
    HidePrintChooser();
    HideCursorAndStopHelp();
    ShowStatus("", AppString(kPrintingString).CStr());
    App* app = TheApp();
    auto page = std::make_unique<DrawableImage>(FourCC("BMPC"), colour ? "TN_Printout.bmc" : "TN_BW_Printout.bmc");
    app->LoadFont(kFooterFont);
    app->LoadFont(kPrintTextFont);
    const auto removeFonts = [app] {
        app->RemoveFont(kFooterFont);
        app->RemoveFont(kPrintTextFont);
    };
    Font* footerFont = app->GetFont(kFooterFont);
    const Rect pageRect = *page->GetBounds();
    // The footer is a strip one text line high directly below the page art. With art of {0, 0,
    // 1200, 1500} and a line height of 20 it is {0, 1500, 1200, 1520}, and the union below becomes
    // {0, 0, 1200, 1520}. A missing font gives it no height here and is caught by the check
    // further down.
    const Rect footerRect{pageRect.left, pageRect.bottom, pageRect.right,
                          i16(pageRect.bottom + (footerFont ? footerFont->GetHeader().lineHeight : 0))};
    Rect area;
    UnionRect(&footerRect, &pageRect, &area);
    // Black and white prints the full picture, not the thumb that the chooser previews.
    DrawableImage* picture = colour ? colourPicture : blackWhitePicture;
    // Without the fonts, the page art or the picture nothing sensible can print; no
    // printer is opened for it.
    if (!footerFont || !app->GetFont(kPrintTextFont) || Width(area) <= 0 || Height(area) <= 0 || !picture) {
        page.reset();
        removeFonts();
        EndPrint(kErrIncompleteData);
        return;
    }

    std::unique_ptr<Printer> printer(NewPrinter());
    // From here on err carries the first failure, and each later printer step runs only while it
    // is still 0.
    i16 err = printer && printer->IsValid() ? 0 : kErrPrintNoPrinter;
    if (err == 0) err = printer->StartDocument(nullptr);
    if (err == 0) err = printer->StartPage();
    if (err != 0) {
        page.reset();
        removeFonts();
        printer.reset();
        EndPrint(err);
        return;
    }
    Rect printable;
    printer->GetPageRect(&printable);
    // The smaller ratio wins so that art and footer both fit without distortion. A printable 2400
    // by 3300 against an area of 1200 by 1520 gives 2.0 and about 2.17, so 2.0 is used for both
    // axes.
    const float s =
        std::min(float(Width(printable)) / float(Width(area)), float(Height(printable)) / float(Height(area)));
    printer->scaleX = s;
    printer->scaleY = s;

    LoadPagePalette(colour);
    page->SetPaletteSlot(kPagePaletteSlot);
    // Both pictures return to their bounds from loading first, because PrintedPlace grows the
    // current bounds and any other size would be carried onto the paper.
    if (blackWhitePicture) blackWhitePicture->SetBounds(blackWhiteRect);
    if (colourPicture) colourPicture->SetBounds(colourRect);
    // Bounds and palette slot are kept because the picture is a long-lived member that is only
    // borrowed for the page; both are restored after rendering.
    const Rect onScreen = *picture->GetBounds();
    picture->SetBounds(PrintedPlace(onScreen, ImageRect(picture), colour));
    const u32 pictureSlot = picture->paletteSlot;
    if (!colour) picture->SetPaletteSlot(kTextPaletteSlot);

    // Each puzzle has two consecutive strings: puzzle 3 uses 2 * 3 + 12 = 18 for the left text and
    // 19 for the right.
    const std::string left = PageText(2 * current + kFirstTextString, true);
    const std::string right = PageText(2 * current + kFirstTextString + 1, true);
    {
        // The captions live only in this block, so they are gone before removeFonts takes away the
        // fonts they were made with.
        auto footer = PrintedText(AppString(kFooterString).CStr(), kFooterFont, footerRect, kJustifyEnd);
        auto leftPrint = PrintedText(left, kPrintTextFont, kLeftPrintRect, kJustifyStart);
        auto rightPrint = PrintedText(right, kPrintTextFont, kRightPrintRect, kJustifyStart);
        // The closing null marks the end of the list, as no count is passed along.
        Drawable* list[] = {page.get(), picture, footer.get(), leftPrint.get(), rightPrint.get(), nullptr};
        err = printer->RenderPrintBitmap(list, &area, &area, kBandKilobytes);
    }

    // The restoring below runs whether or not rendering worked; only ending the page and the
    // document depends on err.
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->ReleasePalette(kPagePaletteSlot);
    page.reset();
    picture->SetBounds(onScreen);
    picture->SetPaletteSlot(pictureSlot);
    removeFonts();
    if (PaletteManager* palettes = DisplayPaletteManager()) palettes->SelectPalette(kTextPaletteSlot);
    if (err == 0) err = printer->EndPage();
    if (err == 0) err = printer->EndDocument();
    printer.reset();
    EndPrint(err);
}

// Takes 0 as success and stays silent then. The cursor and status are put right before any error
// is reported.
void TNScreen::EndPrint(i16 err) {
    ShowAppCursor();
    HideStatus();
    if (err != 0) ReportError(err);
}
