// The current song's sheet on the default printer: one page with the sheet and a line
// of text at its foot, fitted to the page and centred, and a second page when the song
// has a second sheet. The status box shows while it prints.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/display/Printer.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "engine/resources/ResourceManager.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/SharedAssets.h"
#include "game/music/MUScreen.h"

namespace {

constexpr u32 kPicture = FourCC("BMPC");
constexpr u16 kPrintingString = 147;
constexpr u16 kFootString = 166;
constexpr u32 kSheetFont = 57;
constexpr u32 kPrintSlot = 20;
constexpr u8 kFootLayout = 2;
constexpr u8 kFootColour = 247;
constexpr i32 kBandKilobytes = 150;
constexpr const char* kFallbackSheet = "MU_Song01.bmc";

bool HasPicture(const std::string& name) {
    ResourceManager* resources = gApplication ? gApplication->resources : nullptr;
    return resources && resources->HasResource(kPicture, name.c_str());
}

i16 Width(const Rect& r) { return i16(r.right - r.left); }
i16 Height(const Rect& r) { return i16(r.bottom - r.top); }

// One page: the drawables rendered from the source area into the destination.
i16 PrintPage(Printer& printer, Drawable* sheet, Drawable* text, const Rect& source, const Rect& dest) {
    Drawable* list[] = {sheet, text, nullptr};
    return printer.RenderPrintBitmap(list, &source, &dest, kBandKilobytes);
}

// What one printout holds from its start to its end: the font, the sheets, the foot
// line, the printer and the palette it loaded; each goes when the job does.
class SongPrintout {
  public:
    SongPrintout(u32 entry) : entry_(entry) {}
    ~SongPrintout() {
        if (paletteLoaded_) {
            if (PaletteManager* palettes = DisplayPaletteManager()) palettes->ReleasePalette(kPrintSlot);
        }
        if (fontLoaded_ && gApplication) gApplication->RemoveFont(kSheetFont);
    }
    SongPrintout(const SongPrintout&) = delete;
    SongPrintout& operator=(const SongPrintout&) = delete;

    i16 Run() {
        std::string sheetName = SongSheetName(entry_);
        if (!HasPicture(sheetName)) sheetName = kFallbackSheet;
        TheApp()->LoadFont(kSheetFont);
        fontLoaded_ = true;
        Font* font = gApplication ? gApplication->GetFont(kSheetFont) : nullptr;
        // Without the font no line height is known, and an empty sheet would make the
        // scale divide by zero: nothing is opened then.
        if (!font) return kErrPrintBand;
        const i16 lineHeight = font->GetHeader().lineHeight;
        sheet_ = std::make_unique<DrawableImage>(kPicture, sheetName.c_str());
        const Rect sheetBounds = *sheet_->GetBounds();
        const Rect textRect{sheetBounds.left, i16(sheetBounds.bottom - lineHeight), sheetBounds.right,
                            sheetBounds.bottom};
        UnionRect(&textRect, &sheetBounds, &source_);
        if (Width(source_) <= 0 || Height(source_) <= 0) return kErrPrintBand;
        const String foot = AppString(kFootString);
        text_ = std::make_unique<Caption>(foot.CStr(), font, &textRect, kFootLayout, kFootColour, 0);
        text_->SetPaletteSlot(kTextPaletteSlot);
        printer_.reset(NewPrinter());
        i16 e = printer_->IsValid() ? 0 : kErrPrintNoPrinter;
        if (e == 0) e = printer_->StartDocument(nullptr);
        if (e == 0) e = printer_->StartPage();
        if (e == 0) e = FirstPage();
        if (e == 0) e = SecondPage();
        sheet_.reset();
        text_.reset();
        if (e == 0) e = printer_->EndDocument();
        return e;
    }

  private:
    i16 FirstPage() {
        Rect page;
        printer_->GetPageRect(&page);
        const float scale =
            std::min(float(Width(page)) / float(Width(source_)), float(Height(page)) / float(Height(source_)));
        printer_->scaleX = scale;
        printer_->scaleY = scale;
        printer_->GetPageRect(&page);
        LoadPrintPalette();
        sheet_->SetPaletteSlot(kPrintSlot);
        const i16 dx = i16((Width(page) - Width(source_)) / 2);
        const i16 dy = i16((Height(page) - Height(source_)) / 2);
        dest_ = Rect{i16(source_.left + dx), i16(source_.top + dy), i16(source_.right + dx), i16(source_.bottom + dy)};
        const i16 e = PrintPage(*printer_, sheet_.get(), text_.get(), source_, dest_);
        sheet_.reset();
        return e == 0 ? printer_->EndPage() : e;
    }

    // The second sheet is looked for under the song's own number, even when the first
    // page fell back to another sheet; it takes the first page's place and size.
    i16 SecondPage() {
        const std::string name = SongSecondSheetName(entry_);
        if (!HasPicture(name)) return 0;
        auto second = std::make_unique<DrawableImage>(kPicture, name.c_str());
        second->SetPaletteSlot(kPrintSlot);
        i16 e = printer_->StartPage();
        if (e == 0) e = PrintPage(*printer_, second.get(), text_.get(), source_, dest_);
        if (e == 0) e = printer_->EndPage();
        return e;
    }

    void LoadPrintPalette() {
        PaletteManager* palettes = DisplayPaletteManager();
        paletteLoaded_ = palettes && palettes->LoadPalette(kPrintSlot, "MU_Printout.act");
    }

    u32 entry_;
    bool fontLoaded_ = false;
    bool paletteLoaded_ = false;
    std::unique_ptr<DrawableImage> sheet_;
    std::unique_ptr<Caption> text_;
    std::unique_ptr<Printer> printer_;
    Rect source_{0, 0, 0, 0};
    Rect dest_{0, 0, 0, 0};
};

}  // namespace

void MUScreen::PrintSong() {
    HideCursorAndStopHelp();
    const String printing = AppString(kPrintingString);
    ShowStatus("", printing.CStr());
    i16 e = 0;
    {
        SongPrintout printout(songEntry);
        e = printout.Run();
    }
    ShowAppCursor();
    HideStatus();
    if (e != 0) ReportError(e);
}
