// The story's printed page: the picture on the page art with the title above, the
// whole story below and a footer line under the page, in colour or black and white.
#include <memory>

#include "engine/core/Application.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/Printer.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Font.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/ABScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/shell/CertificatePageFit.h"

using namespace ab_layout;

namespace {

// Lays out a finished story as one page and sends it to the default printer. PrintChosen takes the
// chooser's choice and hands over to Print, which hides cursor and help, holds the fonts and page
// art for one job and brings the screen back afterwards. PrintPage borrows the screen's own
// preview picture, so its bounds must be put back once rendering ends. Error codes travel up as
// i16, zero meaning success, and Print reports the outcome last.
constexpr u32 kPrintingString = 147;
constexpr u32 kFooterString = 166;
constexpr u32 kFooterFont = 57;
constexpr u32 kPrintTitleFont = 30;
constexpr u32 kPrintTextFont = 31;
constexpr u32 kPrintFonts[] = {kFooterFont, kPrintTitleFont, kPrintTextFont};
constexpr u32 kPageSlot = 11;
constexpr u8 kInkColour = 247;
// These places share the page art's coordinates: the picture is 1152 - 72 = 1080 wide and 1164 -
// 122 = 1042 high, and the story text starts 26 below it.
constexpr Rect kPrintedPicture{72, 122, 1152, 1164};
constexpr Rect kPrintedTitle{206, 40, 1016, 100};
constexpr Rect kPrintedText{84, 1190, 1134, 1510};
constexpr i32 kBandKilobytes = 150;
// What the error dialog reports as a failed print.
constexpr i16 kErrIncompleteData = -9999;

std::unique_ptr<Caption> PrintedText(const char* text, u32 font, const Rect& place, u8 justify) {
    auto caption = std::make_unique<Caption>(text, TheApp()->GetFont(font), &place, justify, kInkColour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    return caption;
}

// The document and its page opened on the default printer; the first failing code.
i16 OpenPage(Printer* printer) {
    i16 err = printer && printer->IsValid() ? 0 : kErrPrintNoPrinter;
    if (err == 0) err = printer->StartDocument(nullptr);
    if (err == 0) err = printer->StartPage();
    return err;
}

// The fonts the page needs, for the length of one print.
class PrintFonts {
  public:
    PrintFonts() {
        for (u32 number : kPrintFonts) TheApp()->LoadFont(number);
    }
    ~PrintFonts() {
        for (u32 number : kPrintFonts) TheApp()->RemoveFont(number);
    }
    // A copy would remove the same fonts a second time in its destructor.
    PrintFonts(const PrintFonts&) = delete;
    PrintFonts& operator=(const PrintFonts&) = delete;

    // The constructor does not look at how loading went, so presence is tested by lookup.
    // PrintPage relies on this when it reads the footer font's header without a null check.
    bool AllPresent() const {
        for (u32 number : kPrintFonts)
            if (!TheApp()->GetFont(number)) return false;
        return true;
    }
};

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

}  // namespace

void ABScreen::PrintChosen(bool colour) {
    if (IsBusy() || !IsActive()) return;
    if (soundList) soundList->PlaySound(kSoundClick, -1);
    StopChooserLines();
    Print(colour);
}

void ABScreen::Print(bool colour) {
    CloseChooser();
    HideCursorAndStopHelp();
    ShowStatus("", AppString(kPrintingString).CStr());
    i16 err = 0;
    {
        // Built first and so destroyed last, after the page art; both are gone before the cursor
        // returns.
        PrintFonts fonts;
        DrawableImage page(FourCC("BMPC"), colour ? "AB_Printout.bmc" : "AB_BWPrintout.bmc");
        const Rect pageRect = *page.GetBounds();
        DrawableImage* picture = previews[colour ? 0 : 1];
        // Without the fonts, the page art or the picture nothing sensible prints, and a
        // page of no size would divide by zero: no printer is opened for it.
        if (!fonts.AllPresent() || Width(pageRect) <= 0 || Height(pageRect) <= 0 || !picture) {
            err = kErrIncompleteData;
        } else {
            err = PrintPage(page, *picture, colour);
        }
    }
    ShowAppCursor();
    HideStatus();
    ReportError(err);
}

i16 ABScreen::PrintPage(DrawableImage& page, DrawableImage& picture, bool colour) {
    std::unique_ptr<Printer> printer(NewPrinter());
    i16 err = OpenPage(printer.get());
    if (err != 0) return err;

    App* app = TheApp();
    const Rect pageRect = *page.GetBounds();
    // The footer sits directly below the page art, one text line high. With a page bottom at 1600
    // and a line height of 20 it would span 1600 to 1620, and the printed area grows by 20.
    const Rect footerRect{pageRect.left, pageRect.bottom, pageRect.right,
                          i16(pageRect.bottom + app->GetFont(kFooterFont)->GetHeader().lineHeight)};
    Rect area;
    UnionRect(&pageRect, &footerRect, &area);
    Rect printable;
    printer->GetPageRect(&printable);
    // The fit takes page and footer together, and one factor serves both axes so that the
    // proportions hold.
    const float scale = FitCertificatePage(area, Point{Width(printable), Height(printable)}).scale;
    printer->scaleX = scale;
    printer->scaleY = scale;

    const Rect onScreen = *picture.GetBounds();
    picture.SetBounds(kPrintedPicture);
    String text;
    if (storyText) storyText->GetText(text);
    PaletteManager* palettes = DisplayPaletteManager();
    if (palettes) palettes->LoadPalette(kPageSlot, colour ? "AB_Printout.act" : "AB_BWPrintout.act");
    page.SetPaletteSlot(kPageSlot);
    {
        auto footer = PrintedText(AppString(kFooterString).CStr(), kFooterFont, footerRect, kJustifyEnd);
        auto title = PrintedText(storyTexts[currentSlot].title, kPrintTitleFont, kPrintedTitle, kJustifyCentre);
        auto story = PrintedText(text.CStr(), kPrintTextFont, kPrintedText, kJustifyStart);
        // Raw pointers to captions that live until the block closes; the null marks the end of the
        // list.
        Drawable* list[] = {&picture, &page, footer.get(), title.get(), story.get(), nullptr};
        err = printer->RenderPrintBitmap(list, &area, &area, kBandKilobytes);
    }
    // Done whether or not rendering failed, since the preview must get its screen position back.
    picture.SetBounds(onScreen);
    if (palettes) {
        // Palette 0 is selected first, so that the slot being released is not the selected one.
        palettes->SelectPalette(0);
        palettes->ReleasePalette(kPageSlot);
    }
    if (err == 0) err = printer->EndPage();
    if (err == 0) err = printer->EndDocument();
    return err;
}
