// Caption boxes: where a box goes for an anchor (the standard positions, beside a
// rectangle, above or below it, onto the screen), the rewraps that avoid a short last
// line and a narrow box, a box without its font, and a box over a picture in both
// 16-bit layouts.
#include <memory>

#include "engine/display/DisplayLink.h"
#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/Font.h"
#include "game/framework/TextBox.h"
#include "tests/framework/ScreenFixtures.h"

namespace {

const std::string kData = VINTREL_FRAMEWORK_DATA;
const char* const kTwoLines =
    "Here is a caption that is long enough to need two lines when it is shown across the whole screen.";

class TextBoxTest : public ScreenTest {
  protected:
    Font& VoiceFont() { return *app->GetFont(kVoiceCaptionFont); }
    // The box is laid out in its constructor, so most tests can measure it without putting it on a
    // stage. The unique_ptr owns it; a box handed to a stage is made with plain new instead.
    std::unique_ptr<TextBox> Box(const char* text, Rect anchor) {
        return std::make_unique<TextBox>(text, kVoiceCaptionFont, anchor, 31998);
    }
    // The widest line of the text wrapped at width, as the box measures it.
    i32 WidestAt(const char* text, u16 width, u32* lines) {
        // Room for 20 lines, the same limit that WrapText is given; the two numbers must change
        // together.
        std::vector<const char*> starts(20);
        *lines = VoiceFont().WrapText(text, width, 0xFFFFFFFF, starts.data(), 20);
        i32 widest = 0;
        for (u32 i = 0; i < *lines; ++i) {
            const char* from = starts[i];
            while (*from == ' ') ++from;
            // A line runs up to the start of the next one, and the last line up to the terminator.
            // Spaces at the start of a line are skipped above, as they would add to its width.
            const char* to = i + 1 < *lines ? starts[i + 1] : from + std::strlen(from);
            widest = std::max(widest, VoiceFont().TextWidth(from, u32(to - from)));
        }
        return widest;
    }
    // The text lines plus 12 pixels that do not depend on the text: a lineHeight of 20 would give
    // 52 for two lines. The matching extra width is 24.
    i16 Height(u32 lines) { return i16(VoiceFont().GetHeader().lineHeight * lines + 12); }
};

TEST_F(TextBoxTest, TheStandardPositionsPutTheBoxAboveTheStripOrAtTheTop) {
    auto bottom = Box(kTwoLines, CaptionPosition(0).Anchor());
    const Rect b = *bottom->GetBounds();
    EXPECT_EQ(bottom->lineStarts.size(), 2u);
    EXPECT_EQ(b.bottom, 410);
    EXPECT_EQ(b.bottom - b.top, Height(2));
    // A centred box has left + right = 640. An odd width cannot be centred exactly, hence the
    // tolerance: 101 pixels from 269 to 370 add up to 639.
    EXPECT_LE(std::abs(b.left + b.right - 640), 1);

    auto top = Box("A short one.", CaptionPosition(3).Anchor());
    EXPECT_EQ(top->GetBounds()->top, 10);
    EXPECT_LE(std::abs(top->GetBounds()->left + top->GetBounds()->right - 640), 1);
    // Position 4 centres in 10..510.
    auto left = Box("A short one.", CaptionPosition(4).Anchor());
    EXPECT_LE(std::abs(left->GetBounds()->left + left->GetBounds()->right - 520), 1);
}

TEST_F(TextBoxTest, BesideAnAnchorAtTheRightEdgeTheBoxGoesLeftCentredAndOffTheEdges) {
    struct Case {
        Rect anchor;
        i16 top;  // -1: centred on the anchor
        i16 bottom;
    };
    // The box ends 10 pixels left of the anchor, at 560 - 10 = 550. The first anchor leaves it
    // centred; the other two would bring it too near an edge, so it is held at 10 from the top or
    // at 480 - 10 = 470.
    const Case cases[] = {
        {{560, 200, 640, 260}, -1, -1},
        {{560, 0, 640, 20}, 10, -1},
        {{560, 460, 640, 480}, -1, 470},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor.top);
        auto box = Box("Over here", c.anchor);
        const Rect b = *box->GetBounds();
        EXPECT_EQ(b.right, 550);
        EXPECT_EQ(b.bottom - b.top, Height(1));
        // 99 is more than the text's length, so the whole text is measured.
        EXPECT_EQ(b.right - b.left, VoiceFont().TextWidth("Over here", 99) + 24);
        if (c.top >= 0) {
            EXPECT_EQ(b.top, c.top);
        }
        if (c.bottom >= 0) {
            EXPECT_EQ(b.bottom, c.bottom);
        }
        if (c.top < 0 && c.bottom < 0) {
            // Only the first case gets here, and its anchor gives 200 + 260 = 460, twice the
            // centre.
            EXPECT_LE(std::abs(b.top + b.bottom - 460), 1);
        }
    }
}

TEST_F(TextBoxTest, AShortLastLineIsAvoidedByWrappingNarrower) {
    // Words until the text just overflows one line of the top strip (620 - 24).
    std::string text;
    while (VoiceFont().TextWidth(text.c_str(), 9999) <= 600) text += "word ";
    text += "end";
    u32 wideLines = 0, narrowLines = 0;
    WidestAt(text.c_str(), 596, &wideLines);
    ASSERT_EQ(wideLines, 2u);
    // The narrower wrap takes a quarter off the strip's 620 pixels: 620 - 155 = 465, less 24 for
    // the margins, is 441.
    const i32 narrow = WidestAt(text.c_str(), 620 - 155 - 24, &narrowLines);
    auto box = Box(text.c_str(), CaptionPosition(3).Anchor());
    EXPECT_EQ(box->lineStarts.size(), narrowLines);
    EXPECT_EQ(box->GetBounds()->right - box->GetBounds()->left, narrow + 24);
}

TEST_F(TextBoxTest, ANarrowBoxAboveAnAnchorIsWidenedTo400Pixels) {
    // Beside (200, 300)-(440, 340) only 180 pixels are left: the box goes above it.
    const char* text = "A caption too long for 216 pixels";
    u32 lines = 0;
    // The widened box is 400 pixels, which leaves 400 - 24 = 376 for the text. The anchor's own
    // 240 would leave just the 216 named in the caption.
    const i32 widest = WidestAt(text, 376, &lines);
    auto box = Box(text, Rect{200, 300, 440, 340});
    const Rect b = *box->GetBounds();
    EXPECT_EQ(box->lineStarts.size(), lines);
    EXPECT_EQ(b.right - b.left, widest + 24);
    EXPECT_LE(std::abs(b.left + b.right - 640), 1);
    // Ten pixels above the anchor's top: 300 - 10 = 290.
    EXPECT_EQ(b.bottom, 290);
}

TEST_F(TextBoxTest, BesideAWideAnchorTheWholeTextTakesOneLineAndComesOntoTheScreen) {
    // 20 pixels remain beside it: the wrap width, 20 - 24, is no limit at all.
    const char* text = "One line beside a wide anchor, moved onto the screen";
    auto box = Box(text, Rect{0, 50, 600, 400});
    const Rect b = *box->GetBounds();
    EXPECT_EQ(box->lineStarts.size(), 1u);
    // Starting beside the anchor the line would run off the screen, so the box is moved left until
    // it touches the edge, without the 10-pixel gap of the other cases.
    EXPECT_EQ(b.right, 640);
    EXPECT_EQ(b.right - b.left, VoiceFont().TextWidth(text, 9999) + 24);
    EXPECT_EQ(b.bottom - b.top, Height(1));
}

TEST_F(TextBoxTest, WithoutItsFontTheBoxIsEmptyAndStillDraws) {
    app->RemoveFont(kVoiceCaptionFont);
    auto* box = new TextBox("Nothing to see", kVoiceCaptionFont, CaptionPosition(0).Anchor(), 31998);
    EXPECT_TRUE(box->lineStarts.empty());
    // With no lines to measure, only the margins remain: 12 high and 24 wide.
    EXPECT_EQ(box->GetBounds()->bottom - box->GetBounds()->top, 12);
    EXPECT_EQ(box->GetBounds()->right - box->GetBounds()->left, 24);
    screen->stage->AddDrawable(box, 1);
    // Lets the stage paint the box, so that drawing too has to cope with the missing font.
    driver.RunFor(0.2);
    EXPECT_EQ(std::string(box->GetText()), "Nothing to see");
}

// A screen showing a colour gradient with a caption box over it.
class PictureScreen : public Screen {
  public:
    void Enter() override {
        Screen::Enter();
        const bool is565 = ScreenIs565();
        auto* picture = new OffscreenBitmap(640, 480, 16, 0);
        u8* pixels = nullptr;
        i32 rowBytes = 0;
        if (picture->Lock(&pixels, &rowBytes)) {
            for (int y = 0; y < 480; ++y) {
                auto* row = reinterpret_cast<u16*>(pixels + i64(rowBytes) * y);
                for (int x = 0; x < 640; ++x) {
                    // Red rises from 0 to 31 across the screen and green from 0 to 63 down it; at
                    // x = 320 red is 320 * 31 / 639 = 15. The picture test repeats these formulas,
                    // so both places must agree.
                    const u32 red = u32(x * 31 / 639), green = u32(y * 63 / 479), blue = 20;
                    // The 5-5-5 layout has one bit less for green, so green loses its lowest bit
                    // and red moves down from bit 11 to bit 10.
                    row[x] = is565 ? u16(red << 11 | green << 5 | blue) : u16(red << 10 | (green >> 1) << 5 | blue);
                }
            }
            picture->Unlock();
        }
        stage->SetBackground(new DrawableImage(picture, 1), 1, 1);
        box = new TextBox(kTwoLines, kVoiceCaptionFont, CaptionPosition(0).Anchor(), 31998);
        box->SetPaletteSlot(99);
        box->frameColour = 89;
        stage->AddDrawable(box, 1);
        stage->ResumeUpdates();
    }
    TextBox* box = nullptr;
};

TEST(TextBoxPictureTest, ABoxDarkensThePictureBehindItToAQuarterInBothLayouts) {
    // The layout is a start option of the driver, so each pass starts a program of its own.
    for (const bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "5-6-5" : "5-5-5");
        ProgramDriverOptions options;
        options.is565 = is565;
        ProgramDriver driver(options);
        ASSERT_EQ(driver.StartAndSettle(), 0);
        auto* screen = new PictureScreen;
        driver.app()->ReplaceScreen(screen, 1);
        driver.RunFor(0.3);
        const Rect b = *screen->box->GetBounds();
        // Inside the frame, left of the text: the picture at a quarter of each channel.
        const int x = b.left + 9, y = b.bottom - 9;
        const u32 greenBits = is565 ? 6 : 5;
        const u32 red = u32(x * 31 / 639), green = u32(y * 63 / 479) >> (6 - greenBits), blue = 20;
        // Each channel is divided before packing; dividing the packed value would let bits of one
        // channel slip into the next. Blue is 20 / 4 = 5 in both layouts.
        EXPECT_EQ(driver.system().ScreenPixel(x, y), (red / 4) << (5 + greenBits) | (green / 4) << 5 | blue / 4);
        // Ten extra pixels on each side bring the untouched picture around the box into the
        // comparison.
        const Rect around{i16(b.left - 10), i16(b.top - 10), i16(b.right + 10), i16(b.bottom + 10)};
        const std::string golden = kData + (is565 ? "/CaptionBox565.png" : "/CaptionBox555.png");
        if (!driver.MatchGoldenFrame(golden, &around)) std::printf("rewrote %s\n", golden.c_str());
    }
}

}  // namespace
