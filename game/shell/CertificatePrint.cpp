// The certificate's page: the activity's printed picture with the texts turned a
// quarter over it and a strip of fine print at its left, fitted to the printable area
// with its proportions kept and centred there.
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/RectTable.h"
#include "engine/display/Printer.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/CertificatePageFit.h"
#include "game/shell/CertificateScreen.h"
#include "game/shell/CertificateTable.h"

namespace {

// Besides setting the fine print, this font's line height is the width of the strip: Print hands
// it to LayOut as the margin.
constexpr u32 kMarginFont = 57;
// The margin's font first, then the fonts of the texts.
constexpr u32 kPrintFonts[] = {kMarginFont, 41, 42, 43, 44, 45, 46, 48};
constexpr i32 kBandKilobytes = 150;
// The general failure: what the error dialog reports as a failed print.
constexpr i16 kErrIncompleteData = -9999;
constexpr u8 kInkColour = 247;
constexpr u32 kTextRotation = 90;
// In place of a rectangle: the fine-print strip, which the margin does not move.
constexpr u32 kStripRect = 0xFFFF;

// Where a text's string comes from: the application's list, the row's own columns or
// the player's name.
enum class TextSource { kFixed, kA, kB, kC, kName };
// One line of text on the page. The string index is read for kFixed alone; the other sources
// ignore it, so their rows hold 0. The rect is an index into certificateRects, or kStripRect.
struct PrintedText {
    u32 rect;
    TextSource source;
    u32 string;
    u32 font;
    u8 justify;
};
constexpr PrintedText kTexts[] = {
    {0, TextSource::kFixed, kCertificateHeading, 41, kJustifyCentre},
    {1, TextSource::kA, 0, 42, kJustifyCentre},
    {2, TextSource::kFixed, kCertificateAwardedTo, 43, kJustifyCentre},
    {3, TextSource::kName, 0, 44, kJustifyCentre},
    {4, TextSource::kB, 0, 45, kJustifyCentre},
    {7, TextSource::kC, 0, 48, kJustifyCentre},
    {8, TextSource::kFixed, kCertificateSigned, 46, kJustifyCentre},
    {10, TextSource::kFixed, kCertificateClosing, 48, kJustifyStart},
    {kStripRect, TextSource::kFixed, kCertificateFinePrint, kMarginFont, kJustifyEnd},
};

// The printing fonts for the length of one print; only what was added is removed.
class PrintFonts {
  public:
    // A font that somebody else has already loaded leaves the count unchanged, so it is not noted
    // here and stays in place for its other user after the print.
    PrintFonts() {
        App* app = TheApp();
        for (u32 number : kPrintFonts) {
            const u32 before = app->fonts.Count();
            app->LoadFont(number);
            if (app->fonts.Count() != before) loaded_.push_back(number);
        }
    }
    ~PrintFonts() {
        for (u32 number : loaded_) TheApp()->RemoveFont(number);
    }
    // A copy would remove the same fonts a second time.
    PrintFonts(const PrintFonts&) = delete;
    PrintFonts& operator=(const PrintFonts&) = delete;

    // Asks the app for each font, because loaded_ cannot tell: a load that adds nothing looks the
    // same there whether the font was present before or is absent.
    bool AllPresent() const {
        for (u32 number : kPrintFonts) {
            if (!TheApp()->GetFont(number)) return false;
        }
        return true;
    }

  private:
    std::vector<u32> loaded_;
};

// The page's geometry in page pixels: the strip at the left, and the page that encloses both the
// strip and the moved picture.
struct PageLayout {
    i16 margin = 0;
    Rect strip;
    Rect page;
};

// Moves the picture itself, so the same object has to be printed later. With a picture of 400 by
// 300 at 0, 0 and a margin of 12, the picture ends up at 12 to 412, the strip at 0 to 12 and the
// page at 0 to 412 across.
PageLayout LayOut(DrawableImage& picture, i16 margin) {
    PageLayout layout;
    layout.margin = margin;
    picture.MoveBy(margin, 0);
    const Rect art = *picture.GetBounds();
    layout.strip = Rect{0, art.top, art.left, art.bottom};
    UnionRect(&layout.strip, &art, &layout.page);
    return layout;
}

Rect Moved(Rect r, i16 dx, i16 dy) {
    r.left = i16(r.left + dx);
    r.right = i16(r.right + dx);
    r.top = i16(r.top + dy);
    r.bottom = i16(r.bottom + dy);
    return r;
}

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

// kFixed leaves the switch and takes the string index of the text itself; the three columns take
// theirs from the activity's row.
String TextOf(const PrintedText& text, const CertificateRow& row, const String& name) {
    switch (text.source) {
        case TextSource::kA:
            return AppString(row.textA);
        case TextSource::kB:
            return AppString(row.textB);
        case TextSource::kC:
            return AppString(row.textC);
        case TextSource::kName:
            return name;
        case TextSource::kFixed:
            break;
    }
    return AppString(text.string);
}

std::unique_ptr<Caption> MakeText(const PrintedText& text, const CertificateRow& row, const String& name,
                                  const RectTable& rects, const PageLayout& layout) {
    // The picture was shifted by the margin, so a table rectangle gets the same shift to stay on
    // its place in the picture. The strip is already in page coordinates.
    const Rect place = text.rect == kStripRect ? layout.strip : Moved(*rects.GetRect(text.rect), layout.margin, 0);
    auto caption = std::make_unique<Caption>(TextOf(text, row, name).CStr(), TheApp()->GetFont(text.font), &place,
                                             text.justify, kInkColour, 0);
    caption->SetRotation(kTextRotation);
    caption->SetPaletteSlot(kTextPaletteSlot);
    return caption;
}

// Takes over the picture and returns 0 or the first error. statusShown becomes true once the
// cursor is hidden and the message is up, which tells Print that it has to undo both.
i16 PrintPage(CertificateScreen& screen, const CertificateRow& row, std::unique_ptr<DrawableImage> picture,
              const PageLayout& layout, bool* statusShown) {
    std::unique_ptr<Printer> printer(NewPrinter());
    // From here each step runs only while err is 0, so the first failure is the one reported.
    i16 err = printer && printer->IsValid() ? 0 : kErrPrintNoPrinter;
    if (err == 0) err = printer->StartDocument(nullptr);
    if (err == 0) err = printer->StartPage();
    // Leaving here comes before the status message, so a missing printer leaves the screen as it
    // was.
    if (err != 0) return err;
    Rect device;
    printer->GetPageRect(&device);
    const CertificatePageFit fit = FitCertificatePage(layout.page, Point{Width(device), Height(device)});
    // The same factor in both directions keeps the proportions.
    printer->scaleX = fit.scale;
    printer->scaleY = fit.scale;

    screen.HideCursorAndStopHelp();
    screen.ShowStatus("", AppString(kCertificatePrinting).CStr());
    *statusShown = true;

    picture->SetPaletteSlot(kCertificatePictureSlot);
    std::vector<std::unique_ptr<Drawable>> drawables;
    // The picture goes in first and the texts follow, so that they lie over it.
    drawables.push_back(std::move(picture));
    const String name = CurrentPlayerName();
    for (const PrintedText& text : kTexts)
        drawables.push_back(MakeText(text, row, name, *screen.certificateRects, layout));
    // The renderer gets plain pointers closed by a null. The drawables vector still owns the
    // objects and must outlive the call.
    std::vector<Drawable*> list;
    for (const auto& d : drawables) list.push_back(d.get());
    list.push_back(nullptr);

    // The destination has the page's own size and is only moved by the centring offset; the
    // enlargement comes from the printer's scale.
    const Rect dest = Moved(layout.page, fit.offset.x, fit.offset.y);
    err = printer->RenderPrintBitmap(list.data(), &layout.page, &dest, kBandKilobytes);
    drawables.clear();
    if (err == 0) err = printer->EndPage();
    if (err == 0) err = printer->EndDocument();
    return err;
}

}  // namespace

// Gathers what the page needs, checks it, prints, and then puts the screen back. Every outcome,
// success included, ends in ReportError.
void CertificateScreen::Print() {
    const CertificateRow& row = CertificateRowOf(u16(activityId));
    bool statusShown = false;
    i16 err = 0;
    {
        // Declared first and so destroyed last in this block: the picture and the captions are
        // gone before the fonts are removed.
        PrintFonts fonts;
        Font* marginFont = TheApp()->GetFont(kMarginFont);
        auto picture = std::make_unique<DrawableImage>(FourCC("BMPC"), row.printedPicture);
        // Without the margin font the margin is 0, but such a page is not printed, since
        // AllPresent then fails.
        const PageLayout layout = LayOut(*picture, marginFont ? marginFont->GetHeader().lineHeight : 0);
        // What would divide by zero or draw with nothing stops before a printer opens.
        const bool complete = fonts.AllPresent() && certificateRects && certificateRects->GetRect(0) &&
                              Width(layout.page) > 0 && Height(layout.page) > 0;
        // The picture is given away only when everything is present; otherwise it is deleted at
        // the end of this block.
        err = complete ? PrintPage(*this, row, std::move(picture), layout, &statusShown) : kErrIncompleteData;
    }
    // The flag is still false when printing stopped before the message, and then there is no
    // cursor or status to restore.
    if (statusShown) {
        ShowAppCursor();
        HideStatus();
    }
    ReportError(err);
}
