// Printing through the headless printer, which keeps every call and every page.
#include <memory>
#include <vector>

#include "engine/display/BlitLoops.h"
#include "engine/display/Blitter16.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/Printer.h"
#include "engine/drawables/Drawable.h"
#include "engine/drawables/DrawableImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

using platform::PrinterCall;

// A drawable of one 5-5-5 colour that notes the bounds it was drawn at.
class Swatch : public Drawable {
  public:
    // bounds belongs to Drawable, so it is assigned in the body; an initialiser list can't name a
    // base class member.
    Swatch(Rect r, u16 colour) : colour_(colour) { bounds = r; }
    // Fills the area it is given, in the port's coordinates, and not its own bounds. It records
    // the bounds at the moment of the call because RenderPrintBitmap shifts them for each band and
    // puts them back afterwards, so this is the one chance to see the shifted values.
    bool Draw(DrawPort* port, const Rect* area) override {
        drawnAt.push_back(bounds);
        for (i32 y = area->top; y < area->bottom; ++y) {
            for (i32 x = area->left; x < area->right; ++x) {
                // The area may reach past the band bitmap, and a pixel stored there would land
                // outside its memory.
                if (x < 0 || y < 0 || x >= port->image->width || y >= port->image->height) continue;
                StorePixel16(port->pixels + std::ptrdiff_t(y) * port->rowBytes + 2 * x, colour_);
            }
        }
        return true;
    }
    // One entry for each Draw call, in band order; empty means that the drawable was never asked
    // to draw.
    std::vector<Rect> drawnAt;

  private:
    u16 colour_;
};

// Each constant has all five bits of one channel set, which widens to 255 in print: 0x7C00 is 31
// << 10 and comes out as 0xFF0000.
constexpr u16 kRed555 = 0x7C00, kBlue555 = 0x001F, kGreen555 = 0x03E0;
constexpr u32 kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

// Makes system_ the current platform for the length of a test. Tests that install a platform of
// their own must put &system_ back before that platform goes out of scope for good, or the current
// pointer is left dangling.
class PrinterTest : public DisplayTest {
  protected:
    PrinterTest() {
        platform::SetCurrent(&system_);
        // The band bitmaps take their blitter from the registry.
        RegisterBlitter(kBlitter16, new Blitter16, 1);
    }
    // The body of a destructor runs before members are destroyed, so the current pointer is
    // cleared while system_ still exists. Clearing the blitters keeps this test's registrations
    // from reaching the next one.
    ~PrinterTest() override {
        ClearBlitters();
        platform::SetCurrent(nullptr);
    }

    // This is the printer of system_, whatever platform is current. A test that installs a fresh
    // platform has to read that one's printer instead.
    platform::HeadlessPrinter& Device() { return system_.Printer(); }
    // Returns copies in the order the calls were made, so the result does not grow with later
    // calls.
    std::vector<platform::PrinterCallRecord> CallsOf(PrinterCall kind) {
        std::vector<platform::PrinterCallRecord> out;
        for (const auto& c : Device().Calls()) {
            if (c.call == kind) out.push_back(c);
        }
        return out;
    }
    // at() throws when the document or page does not exist, so a missing page ends the test with
    // an error and not with a read past the end.
    const platform::PageRaster& Page(size_t document = 0, size_t page = 0) {
        return Device().Documents().at(document).pages.at(page);
    }

    platform::HeadlessPlatform system_;
};

TEST_F(PrinterTest, WithoutAPrinterEverythingAnswersNoPrinter) {
    Device().Config().present = false;
    {
        std::unique_ptr<Printer> printer(NewPrinter());
        EXPECT_FALSE(printer->IsValid());
        EXPECT_TRUE(printer->printerName.empty());
        // Filled with ones so that the zeros checked below prove that GetPageRect wrote to it.
        Rect page{1, 1, 1, 1};
        printer->GetPageRect(&page);
        EXPECT_EQ(page, (Rect{0, 0, 0, 0}));
        Canvas picture(4, 4, 16);
        const Rect dest{0, 0, 4, 4};
        Drawable* none[] = {nullptr};
        const Rect source{0, 0, 64, 64};
        // A braced list is evaluated from left to right, so this is a normal session in order.
        // Calls such as EndDocument also lack an open document here, yet they must report the
        // missing printer first.
        for (i16 code :
             {printer->StartDocument(nullptr), printer->EndDocument(), printer->StartPage(), printer->EndPage(),
              printer->MoveTo(1, 1), printer->LineTo(2, 2), printer->PrintImage(picture.Port(), &dest)}) {
            EXPECT_EQ(code, kErrPrintNoPrinter);
        }
        EXPECT_EQ(printer->RenderPrintBitmap(none, &source, &dest, 150), 0);  // nothing to print
    }
    // Checked after the scope has closed, so the destructor is covered too: it must not reach for
    // a device either.
    EXPECT_EQ(Device().DevicesCreated(), 0);
    EXPECT_TRUE(Device().Calls().empty());
    EXPECT_EQ(GetDefaultPrinterName(), "");
}

TEST_F(PrinterTest, BracketsAreChecked) {
    Printer printer;
    ASSERT_TRUE(printer.IsValid());
    EXPECT_EQ(printer.printerName, "Headless Printer");
    Canvas picture(4, 4, 16);
    const Rect dest{0, 0, 4, 4};
    EXPECT_EQ(printer.EndDocument(), kErrPrintNoDocument);
    EXPECT_EQ(printer.StartPage(), kErrPrintNoDocument);
    EXPECT_EQ(printer.EndPage(), kErrPrintNoDocument);
    EXPECT_EQ(printer.MoveTo(1, 1), kErrPrintNoDocument);
    EXPECT_EQ(printer.LineTo(1, 1), kErrPrintNoDocument);
    EXPECT_EQ(printer.PrintImage(picture.Port(), &dest), kErrPrintNoDocument);
    // The refused calls must be stopped before they reach the device, which records each call it
    // gets.
    EXPECT_TRUE(Device().Calls().empty());

    EXPECT_EQ(printer.StartDocument("first"), 0);
    // The refusal must leave the first document open and unchanged; at the end the device holds
    // one document, named "first".
    EXPECT_EQ(printer.StartDocument("second"), kErrPrintDocumentOpen);
    // With a document open the answer changes from kErrPrintNoDocument to kErrPrintNoPage: the
    // document is checked before the page.
    EXPECT_EQ(printer.EndPage(), kErrPrintNoPage);
    EXPECT_EQ(printer.MoveTo(1, 1), 0);  // lines need no page
    EXPECT_EQ(printer.StartPage(), 0);
    EXPECT_EQ(printer.EndPage(), 0);
    EXPECT_EQ(printer.EndPage(), kErrPrintNoPage);
    EXPECT_EQ(printer.EndDocument(), 0);
    EXPECT_EQ(printer.EndDocument(), kErrPrintNoDocument);
    ASSERT_EQ(Device().Documents().size(), 1u);
    EXPECT_EQ(Device().Documents()[0].name, "first");
    EXPECT_TRUE(Device().Documents()[0].ended);
    EXPECT_EQ(Device().Documents()[0].pages.size(), 1u);
}

// Each case lets one device call fail and checks which brackets stay open. A failed EndPage still
// counts the page as closed, while a failed EndDocument leaves the document open, and the page
// that was open with it.
TEST_F(PrinterTest, DeviceFailuresAnswerDeviceError) {
    struct Case {
        PrinterCall failing;
        // A plain function pointer, so the lambdas can't capture anything and get the printer and
        // the port as arguments.
        i16 (*run)(Printer&, DrawPort*);
        bool documentStillOpen, pageStillOpen;
    } cases[] = {
        {PrinterCall::kStartDocument, [](Printer& p, DrawPort*) { return p.StartDocument(nullptr); }, false, false},
        {PrinterCall::kStartPage, [](Printer& p, DrawPort*) { return p.StartPage(); }, true, false},
        {PrinterCall::kMoveTo, [](Printer& p, DrawPort*) { return p.MoveTo(3, 4); }, true, true},
        {PrinterCall::kLineTo, [](Printer& p, DrawPort*) { return p.LineTo(3, 4); }, true, true},
        {PrinterCall::kStretchImage,
         [](Printer& p, DrawPort* port) {
             const Rect dest{0, 0, 4, 4};
             return p.PrintImage(port, &dest);
         },
         true, true},
        {PrinterCall::kEndPage, [](Printer& p, DrawPort*) { return p.EndPage(); }, true, false},
        {PrinterCall::kEndDocument, [](Printer& p, DrawPort*) { return p.EndDocument(); }, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.failing));
        // Declared before the printer and so destroyed after it, since the printer's destructor
        // may still have a page and a document to close. A new platform for each case also starts
        // with an empty call record.
        platform::HeadlessPlatform fresh;
        platform::SetCurrent(&fresh);
        Canvas picture(4, 4, 16);
        Printer printer;
        // Brings the printer to the state the failing call needs: nothing for StartDocument, an
        // open document for StartPage, and both brackets for all the others.
        if (k.failing != PrinterCall::kStartDocument) {
            ASSERT_EQ(printer.StartDocument(nullptr), 0);
        }
        if (k.failing != PrinterCall::kStartDocument && k.failing != PrinterCall::kStartPage) {
            ASSERT_EQ(printer.StartPage(), 0);
        }
        fresh.Printer().Config().failCall = k.failing;
        // Set after the preparation above, so those calls succeed and the first call of the chosen
        // kind fails.
        fresh.Printer().Config().failAt = 1;
        EXPECT_EQ(k.run(printer, picture.Port()), kErrPrintDevice);
        EXPECT_EQ(printer.documentOpen, k.documentStillOpen);
        EXPECT_EQ(printer.pageOpen, k.pageStillOpen);
        // Turns the failure off, so the same kind of call can succeed in the clean-up below.
        fresh.Printer().Config().failAt = 0;
        // Closes what the flags say is open, page before document. This also shows that a printer
        // can go on after a device error.
        if (printer.pageOpen) {
            EXPECT_EQ(printer.EndPage(), 0);
        }
        if (printer.documentOpen) {
            EXPECT_EQ(printer.EndDocument(), 0);
        }
    }
    // The last fresh platform died with the loop, so the pointer has to return to the fixture's
    // own.
    platform::SetCurrent(&system_);
}

TEST_F(PrinterTest, PrinterThatCannotStretchRefusesImages) {
    Device().Config().canStretch = false;
    Printer printer;
    Canvas picture(4, 4, 16);
    const Rect dest{0, 0, 4, 4};
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    // The document is open, so the answer comes from the missing ability and not from the bracket
    // check.
    EXPECT_EQ(printer.PrintImage(picture.Port(), &dest), kErrPrintCannotStretch);
    EXPECT_TRUE(CallsOf(PrinterCall::kStretchImage).empty());
}

// The two directions are inverse: GetPageRect divides device pixels by the scale, 4800 / 2 = 2400,
// while drawing multiplies by it, so LineTo(10, 20) arrives at (20, 40).
TEST_F(PrinterTest, ScalesConvertPageUnitsToDevicePixels) {
    Device().Config().page = {4800, 6600};
    Printer printer;
    printer.scaleX = printer.scaleY = 2.0f;
    Rect page;
    printer.GetPageRect(&page);
    EXPECT_EQ(page, (Rect{0, 0, 2400, 3300}));
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    EXPECT_EQ(printer.MoveTo(0, 0), 0);
    EXPECT_EQ(printer.LineTo(10, 20), 0);
    const auto lines = CallsOf(PrinterCall::kLineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, 20);
    EXPECT_EQ(lines[0].y, 40);
    EXPECT_EQ(Page().Pixel(20, 40), 0u);  // the line reached the page
    // Device pixel (10, 20) is halfway along the line from (0, 0) to (20, 40), so it is black as
    // well.
    EXPECT_EQ(Page().Pixel(10, 20), 0u);

    // The scales are read at each call, so a change takes effect at once, and the axes are
    // independent: 4800 / 1.5 = 3200 and 6600 / 0.5 = 13200.
    printer.scaleX = 1.5f;
    printer.scaleY = 0.5f;
    printer.GetPageRect(&page);
    EXPECT_EQ(page, (Rect{0, 0, 3200, 13200}));
}

TEST_F(PrinterTest, DeletingClosesThePageAndTheDocument) {
    {
        Printer printer;
        ASSERT_EQ(printer.StartDocument("left open"), 0);
        ASSERT_EQ(printer.StartPage(), 0);
    }
    // Guards the two indexed reads below. Calls 0 and 1 are the starts; the destructor must then
    // end the page before the document that holds it.
    ASSERT_GE(Device().Calls().size(), 4u);
    EXPECT_EQ(Device().Calls()[2].call, PrinterCall::kEndPage);
    EXPECT_EQ(Device().Calls()[3].call, PrinterCall::kEndDocument);
    EXPECT_TRUE(Device().Documents().at(0).ended);
}

TEST_F(PrinterTest, PrintImageSendsThePictureUprightAndLeavesItsFlags) {
    // Top half red, bottom half blue, one green pixel at the top-left.
    Canvas picture(8, 6, 16);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) picture.Set(x, y, y < 3 ? kRed555 : kBlue555);
    }
    picture.Set(0, 0, kGreen555);
    // The flag is set so that the check after printing can tell whether PrintImage left it as it
    // was.
    picture.Target().flags = kImageTransparent;
    Printer printer;
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    printer.scaleX = printer.scaleY = 2.0f;
    // 8 x 6 page units, the size of the picture, so at scale 2 each picture pixel becomes a 2 x 2
    // block on the device, starting at (20, 40).
    const Rect dest{10, 20, 18, 26};
    EXPECT_EQ(printer.PrintImage(picture.Port(), &dest), 0);
    EXPECT_EQ(picture.Target().flags, kImageTransparent);

    const auto images = CallsOf(PrinterCall::kStretchImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].x, 20);
    EXPECT_EQ(images[0].y, 40);
    EXPECT_EQ(images[0].width, 16);
    EXPECT_EQ(images[0].height, 12);
    EXPECT_EQ(images[0].imageWidth, 8);
    EXPECT_EQ(images[0].imageHeight, 6);
    const platform::PageRaster& page = Page();
    // The green pixel fills columns 20 to 21 and rows 40 to 41. Red gives way to blue at picture
    // row 3, device row 40 + 3 * 2 = 46; an upside-down image would swap them. Column 36 and row
    // 52 are the first ones outside.
    EXPECT_EQ(page.Pixel(20, 40), kGreen);
    EXPECT_EQ(page.Pixel(21, 41), kGreen);
    EXPECT_EQ(page.Pixel(22, 40), kRed);
    EXPECT_EQ(page.Pixel(35, 45), kRed);
    EXPECT_EQ(page.Pixel(35, 46), kBlue);
    EXPECT_EQ(page.Pixel(20, 51), kBlue);
    EXPECT_EQ(page.Pixel(36, 46), kWhite);
    EXPECT_EQ(page.Pixel(20, 52), kWhite);
}

// The 24-bit colour a 5-5-5 pixel prints as.
u32 Printed555(u32 v) {
    // Repeats the top three of the five bits at the bottom, so the full range is reached: 31 gives
    // 248 + 7 = 255, 16 gives 128 + 4 = 132, and 0 stays 0.
    const auto widen = [](u32 c) { return (c << 3) | (c >> 2); };
    return (widen((v >> 10) & 31) << 16) | (widen((v >> 5) & 31) << 8) | widen(v & 31);
}

// Covers rows 90 to 139. The first band ends with row 119, so the pattern is split between two
// bands and a row lost or doubled at the join would show.
constexpr Rect kPhoto{400, 90, 464, 140};

// A 640 x 480 picture: a red frame one pixel wide around it, a blue bar over the band
// joins, a green block at the bottom right, and a bitmap of the test pattern across
// the first join.
struct Picture {
    // The tests refer to items by index, 4 for the blue bar and 6 for the swatch outside, so the
    // order of these calls matters.
    explicit Picture(Point origin) {
        // The sums are made as int and cast back, because braces refuse a narrowing conversion to
        // the i16 fields of Rect.
        const auto at = [&](i32 l, i32 t, i32 r, i32 b) {
            return Rect{i16(origin.x + l), i16(origin.y + t), i16(origin.x + r), i16(origin.y + b)};
        };
        items.push_back(std::make_unique<Swatch>(at(0, 0, 640, 1), kRed555));
        items.push_back(std::make_unique<Swatch>(at(0, 479, 640, 480), kRed555));
        items.push_back(std::make_unique<Swatch>(at(0, 0, 1, 480), kRed555));
        items.push_back(std::make_unique<Swatch>(at(639, 0, 640, 480), kRed555));
        items.push_back(std::make_unique<Swatch>(at(100, 110, 300, 250), kBlue555));
        items.push_back(std::make_unique<Swatch>(at(500, 400, 600, 479), kGreen555));
        // Wholly outside the picture: never drawn.
        items.push_back(std::make_unique<Swatch>(at(700, 0, 800, 100), kGreen555));
        // list holds plain pointers to objects that items owns, so the picture must outlive any
        // printing from it. The indexes of before match those of items; the photo is added later
        // and keeps its old bounds in photoBounds.
        for (auto& d : items) {
            list.push_back(d.get());
            before.push_back(d->bounds);
        }
        // release() gives up the bitmap, so from here on the DrawableImage is what holds it. Its
        // 64 x 50 size equals that of kPhoto, so it is drawn pixel for pixel.
        photo = std::make_unique<DrawableImage>(PatternBitmap(64, 50, 16, 0).release(), 1);
        photo->bounds = at(kPhoto.left, kPhoto.top, kPhoto.right, kPhoto.bottom);
        photoBounds = photo->bounds;
        list.push_back(photo.get());
        // The list has no count; this null ends it.
        list.push_back(nullptr);
    }
    // The colour the picture has at (x, y) of its own.
    static u32 Expected(int x, int y) {
        if (x == 0 || y == 0 || x == 639 || y == 479) return kRed;
        if (x >= 100 && x < 300 && y >= 110 && y < 250) return kBlue;
        if (x >= 500 && x < 600 && y >= 400) return kGreen;
        const Point p{i16(x), i16(y)};
        if (PointInRect(&p, &kPhoto)) {
            const int px = x - kPhoto.left, py = y - kPhoto.top;
            // Repeats the formula of the test pattern and must stay in step with PatternBitmap. At
            // (1, 0) the value is 977, which is red 0, green 30, blue 17 and prints as 0x00F78C.
            // Every fifth pixel is 0x8000, whose top bit is no colour, so it must print black.
            return Printed555((px + py * 64) % 5 == 0 ? 0x8000 : (px * 977 + py * 4099) & 0xFFFF);
        }
        return kWhite;
    }
    std::unique_ptr<DrawableImage> photo;
    Rect photoBounds;
    std::vector<std::unique_ptr<Swatch>> items;
    std::vector<Drawable*> list;
    std::vector<Rect> before;
};

TEST_F(PrinterTest, PictureIsPrintedInOverlappingBandsRowForRow) {
    // The second origin shows that the source position is subtracted: the page must come out the
    // same for both.
    for (const Point origin : {Point{0, 0}, Point{1000, 2000}}) {
        SCOPED_TRACE(testing::Message() << origin.x << "," << origin.y);
        platform::HeadlessPlatform fresh;
        platform::SetCurrent(&fresh);
        Picture picture(origin);
        Printer printer;
        ASSERT_EQ(printer.StartDocument(nullptr), 0);
        ASSERT_EQ(printer.StartPage(), 0);
        const Rect source{origin.x, origin.y, i16(origin.x + 640), i16(origin.y + 480)};
        const Rect dest{100, 50, 740, 530};
        // 150 kilobytes are 153600 bytes; at 640 * 2 = 1280 bytes a row that makes bands of 120
        // rows.
        ASSERT_EQ(printer.RenderPrintBitmap(picture.list.data(), &source, &dest, 150), 0);

        // 120-row bands that advance by 119 rows; each prints the rows the one before did not.
        std::vector<platform::PrinterCallRecord> bands;
        for (const auto& c : fresh.Printer().Calls()) {
            if (c.call == PrinterCall::kStretchImage) bands.push_back(c);
        }
        ASSERT_EQ(bands.size(), 5u);
        // The bands start at source rows 0, 119, 238, 357 and 476. After the first, each leaves
        // out its top row, which the band before has printed: the second prints from row 120, at
        // 50 + 120 = 170. The last holds rows 476 to 479 and prints 3 of them.
        const int tops[] = {50, 170, 289, 408, 527}, heights[] = {120, 119, 119, 119, 3};
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(bands[k].x, 100);
            EXPECT_EQ(bands[k].width, 640);
            EXPECT_EQ(bands[k].y, tops[k]) << k;
            EXPECT_EQ(bands[k].height, heights[k]) << k;
            EXPECT_EQ(bands[k].imageHeight, heights[k]) << k;
        }

        const platform::PageRaster& page = fresh.Printer().Documents().at(0).pages.at(0);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                ASSERT_EQ(page.Pixel(100 + x, 50 + y), Picture::Expected(x, y)) << x << "," << y;
            }
        }
        // The rows just above and just below the destination must stay white, also a little beyond
        // its sides.
        for (int x = 90; x < 750; ++x) {
            EXPECT_EQ(page.Pixel(x, 49), kWhite);
            EXPECT_EQ(page.Pixel(x, 530), kWhite);
        }

        for (size_t i = 0; i < picture.items.size(); ++i) {
            EXPECT_EQ(picture.items[i]->bounds, picture.before[i]) << i;  // put back
        }
        // The bar over the first joins is drawn, moved into each band it touches.
        const std::vector<Rect>& bar = picture.items[4]->drawnAt;
        // The bar covers rows 110 to 249 and so touches the bands that start at 0, 119 and 238,
        // but not the one at 357. Its bounds move up by the band's start: in the second band 110 -
        // 119 = -9 and 250 - 119 = 131.
        ASSERT_EQ(bar.size(), 3u);
        EXPECT_EQ(bar[0], (Rect{100, 110, 300, 250}));
        EXPECT_EQ(bar[1], (Rect{100, -9, 300, 131}));
        EXPECT_EQ(bar[2], (Rect{100, -128, 300, 12}));
        EXPECT_TRUE(picture.items[6]->drawnAt.empty());
        EXPECT_EQ(picture.photo->bounds, picture.photoBounds);
    }
    platform::SetCurrent(&system_);
}

TEST_F(PrinterTest, ScaledPictureKeepsItsProportions) {
    Device().Config().page = {1400, 1000};
    Picture picture(Point{0, 0});
    Printer printer;
    printer.scaleX = printer.scaleY = 2.0f;
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    // At scale 2 the destination covers device columns 60 to 1339 and rows 20 to 979, so x / 2 and
    // y / 2 lead back to the picture pixel, and row 980 is the first white one.
    const Rect source{0, 0, 640, 480}, dest{30, 10, 670, 490};
    ASSERT_EQ(printer.RenderPrintBitmap(picture.list.data(), &source, &dest, 150), 0);
    const platform::PageRaster& page = Page();
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(page.Pixel(60 + x, 20 + y), Picture::Expected(x / 2, y / 2)) << x << "," << y;
        }
    }
    EXPECT_EQ(page.Pixel(60, 980), kWhite);
}

// At a scale that is not whole, a band's page rows must meet the next band's: no white
// device row may show between them.
TEST_F(PrinterTest, BandsMeetWithoutAGapAtAnyScale) {
    for (const float scale : {1.0f, 1.7f, 2.35f, 4.17f}) {
        SCOPED_TRACE(scale);
        platform::HeadlessPlatform fresh;
        platform::SetCurrent(&fresh);
        // Large enough for the greatest scale: 647 * 4.17 is about 2698 columns and 491 * 4.17
        // about 2047 rows.
        fresh.Printer().Config().page = {3000, 2200};
        Swatch red(Rect{0, 0, 640, 480}, kRed555);
        Drawable* list[] = {&red, nullptr};
        Printer printer;
        printer.scaleX = printer.scaleY = scale;
        ASSERT_EQ(printer.StartDocument(nullptr), 0);
        ASSERT_EQ(printer.StartPage(), 0);
        const Rect source{0, 0, 640, 480}, dest{7, 11, 647, 491};
        ASSERT_EQ(printer.RenderPrintBitmap(list, &source, &dest, 150), 0);
        const platform::PageRaster& page = fresh.Printer().Documents().at(0).pages.at(0);
        // The limits come from scaled edges, not from scaled heights. At 1.7 the second band
        // starts at page row 131, device row 222, and the third at page row 250, device row 425. A
        // height of 119 * 1.7 cut to 202 would end the second band at 424 and leave that row
        // white.
        const i32 top = i32(dest.top * scale), bottom = i32(dest.bottom * scale), middle = i32(320 * scale);
        for (i32 y = top; y < bottom; ++y) ASSERT_EQ(page.Pixel(middle, y), kRed) << "device row " << y;
        EXPECT_EQ(page.Pixel(middle, bottom), kWhite);
    }
    platform::SetCurrent(&system_);
}

TEST_F(PrinterTest, BandsFollowTheScreenLayout) {
    // On a 5-6-5 screen the band is 5-6-5 too: its white and its colours still print true.
    UseScreen(true);
    RegisterBlitter(kBlitter16From565, new Blitter16From565, 1);
    // Red in 5-6-5. Read as 5-5-5 the same value has a red of 30, not 31, and would print as
    // 0xF70000, so the check below tells the layouts apart.
    Swatch red(Rect{4, 4, 8, 8}, 0xF800);
    Drawable* list[] = {&red, nullptr};
    Printer printer;
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    const Rect source{0, 0, 16, 16};
    ASSERT_EQ(printer.RenderPrintBitmap(list, &source, &source, 150), 0);
    EXPECT_EQ(Page().Pixel(5, 5), kRed);
    EXPECT_EQ(Page().Pixel(1, 1), kWhite);
    EXPECT_EQ(Page().Pixel(15, 15), kWhite);
}

TEST_F(PrinterTest, BandsWithNothingInThemAreSkipped) {
    // The first swatch lies in the band from row 0. The second ends before row 470 and so lies in
    // the band from row 357 but not in the last, which starts at 476.
    Swatch top(Rect{10, 10, 50, 50}, kRed555), bottom(Rect{10, 420, 50, 470}, kBlue555);
    Drawable* list[] = {&top, &bottom, nullptr};
    Printer printer;
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    const Rect source{0, 0, 640, 480};
    ASSERT_EQ(printer.RenderPrintBitmap(list, &source, &source, 150), 0);
    const auto bands = CallsOf(PrinterCall::kStretchImage);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].y, 0);
    // The band starts at 357, but its first row belongs to the band before and is left out even
    // though that band was skipped.
    EXPECT_EQ(bands[1].y, 358);
    EXPECT_EQ(Page().Pixel(20, 20), kRed);
    EXPECT_EQ(Page().Pixel(20, 460), kBlue);
}

TEST_F(PrinterTest, RenderPrintBitmapRefusals) {
    Swatch one(Rect{0, 0, 10, 10}, kRed555);
    Drawable* list[] = {&one, nullptr};
    Printer printer;
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    // Neighbouring bands share one row, so a band of n rows advances by n - 1. With a single row
    // it would not advance at all, which is why both a budget for one row and a picture of one row
    // are refused.
    struct Case {
        Rect source;
        i32 kilobytes;
    } refused[] = {
        {{0, 0, 0, 480}, 150},     // no width
        {{10, 0, 5, 480}, 150},    // negative width
        {{0, 5, 640, 5}, 150},     // no height
        {{0, 0, 640, 480}, 2},     // one row of 640 fits in 2 kilobytes
        {{0, 0, 640, 480}, -150},  // no budget
        {{0, 0, 640, 1}, 150},     // a band cannot be a single row
    };
    for (const Case& k : refused) {
        EXPECT_EQ(printer.RenderPrintBitmap(list, &k.source, &k.source, k.kilobytes), kErrPrintBand);
    }
    EXPECT_TRUE(CallsOf(PrinterCall::kStretchImage).empty());
    EXPECT_TRUE(one.drawnAt.empty());

    // A picture that fits in one band takes one image, its last row included once.
    const Rect small{0, 0, 40, 30};
    // The refusals above leave the document and page usable. The budget has room for far more than
    // 30 rows, so no second band follows.
    EXPECT_EQ(printer.RenderPrintBitmap(list, &small, &small, 150), 0);
    const auto images = CallsOf(PrinterCall::kStretchImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].height, 30);
}

TEST_F(PrinterTest, RenderPrintBitmapStopsAtTheFirstFailedBand) {
    Picture picture(Point{0, 0});
    Printer printer;
    ASSERT_EQ(printer.StartDocument(nullptr), 0);
    ASSERT_EQ(printer.StartPage(), 0);
    Device().Config().failCall = PrinterCall::kStretchImage;
    // The first band prints and the second fails, out of the five that this picture takes.
    Device().Config().failAt = 2;
    const Rect source{0, 0, 640, 480};
    EXPECT_EQ(printer.RenderPrintBitmap(picture.list.data(), &source, &source, 150), kErrPrintDevice);
    // The device records the failed attempt as well, so 2 means one band printed, one failed and
    // none tried after it.
    EXPECT_EQ(CallsOf(PrinterCall::kStretchImage).size(), 2u);
    // The blue bar is in the failing band, so its bounds were shifted there; they must be put back
    // on the error path too.
    for (size_t i = 0; i < picture.items.size(); ++i) EXPECT_EQ(picture.items[i]->bounds, picture.before[i]);
}

}  // namespace
