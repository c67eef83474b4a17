// The player list: alphabetical rows, names cut with an ellipsis to their row, rows
// filled only outside a stage, the title's knob-only scroll bar that stays where it was
// built, and a whole list against a checked-in picture.
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawables/Stage.h"
#include "game/framework/PlayerListBox.h"
#include "game/framework/TitleScrollBar.h"
#include "tests/drawables/GoldenPicture.h"
#include "tests/framework/ItemKindFixture.h"
#include "tools/lib/PackFolder.h"

namespace {

const std::string kData = VINTREL_FRAMEWORK_DATA;
const std::string kDrawablesData = VINTREL_DRAWABLES_DATA;

constexpr u8 kText = 96, kSelected = 97, kBackground = 9;
// Five rows of 22 pixels; the standard bar takes the right 20, so rows are 100 wide.
constexpr Rect kFrame{0, 0, 120, 110};

// The title screen's list and bar.
constexpr Rect kTitleFrame{78, 228, 361, 348};
constexpr Rect kTitleBar{324, 208, 361, 358};
constexpr u8 kTitleKnob = 80;

class TitleList : public PlayerListBox {
  public:
    explicit TitleList(Font* font)
        : PlayerListBox(&kTitleFrame, 108, nullptr, 1, 22, font, kText, kSelected, kBackground) {}
    ScrollBar* CreateScrollBar() override {
        auto* bar = new TitleScrollBar(FourCC("ANMC"), "TS_M_Slider.amc", &kTitleBar, priority + 1, this, 0, 100, 0, 0);
        bar->SetStage(stage);
        return bar;
    }
};

class PlayerListBoxTest : public ItemKindsTest {
  protected:
    std::unique_ptr<PlayerListBox> MakeList(Font* rowFont) {
        return std::make_unique<PlayerListBox>(&kFrame, 20, nullptr, 1, 22, rowFont, kText, kSelected, kBackground);
    }
    static std::vector<std::string> Names(ListHilite& list) {
        std::vector<std::string> out;
        for (u32 i = 0; i < list.GetCount(); ++i) {
            void* data = nullptr;
            list.GetEntry(i, &data, nullptr);
            out.push_back(static_cast<const char*>(data));
        }
        return out;
    }
};

TEST_F(PlayerListBoxTest, NamesAddedInAnyOrderShowSortedWithCaseFolded) {
    auto list = MakeList(font);
    for (const char* name : {"dave", "Bob", "anna", "bob", "Carl", "BOB"}) list->AddName(name, false);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"anna", "Bob", "bob", "BOB", "Carl", "dave"}));
}

TEST_F(PlayerListBoxTest, ANameTooWideForItsRowIsCutWithTheEllipsis) {
    struct Case {
        const char* what;
        std::string name;
        std::string drawn;
    };
    // Letters advance 5 and the ellipsis 4 in rows 100 wide: 20 letters fit whole (the
    // fit counts the whole row, although the text starts 4 pixels in), 21 do not, and
    // 19 of them leave room for the ellipsis.
    const Case cases[] = {
        {"fits exactly", std::string(20, 'a'), std::string(20, 'a')},
        {"one letter too many", std::string(21, 'a'), std::string(19, 'a') + char(kEllipsisChar)},
        {"short", "Ann", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFont recording;
        const std::vector<u8> bytes = FontBytes(LayoutFontImage());
        ASSERT_EQ(recording.LoadData(bytes.data(), u32(bytes.size())), 0);
        auto list = MakeList(&recording);
        list->AddName(c.name.c_str(), false);
        Canvas canvas(200, 200, 8);
        list->DrawClipped(canvas.Port(), nullptr, false);
        EXPECT_EQ(recording.Text(), c.drawn);
        ASSERT_FALSE(recording.drawn.empty());
        EXPECT_EQ(recording.drawn.front().pen, (Point{4, 4}));
    }
}

TEST_F(PlayerListBoxTest, RowsAreFilledOnlyOutsideAStage) {
    auto list = MakeList(font);
    list->AddName("Ann", false);
    Canvas outside(200, 200, 8);
    list->DrawClipped(outside.Port(), nullptr, false);
    // The first row under the text and an empty row below it.
    EXPECT_EQ(outside.At(50, 10), kBackground);
    EXPECT_EQ(outside.At(50, 100), kBackground);
    EXPECT_EQ(outside.At(4, 3), kText);

    Stage stage(12, nullptr);
    list->SetStage(&stage);
    Canvas inside(200, 200, 8);
    list->DrawClipped(inside.Port(), nullptr, false);
    EXPECT_EQ(inside.At(50, 10), 0);
    EXPECT_EQ(inside.At(50, 100), 0);
    EXPECT_EQ(inside.At(4, 3), kText);
    list->SetStage(nullptr);
}

TEST_F(PlayerListBoxTest, TheStandardBarTakesTheRowsRightmostTwentyPixels) {
    Stage stage(12, nullptr);
    auto list = MakeList(font);
    list->SetStage(&stage);
    list->AddName("Ann", false);
    ASSERT_NE(list->scrollBar, nullptr);
    EXPECT_EQ(*list->scrollBar->GetBounds(), (Rect{100, 0, 120, 110}));
    EXPECT_EQ(list->scrollBar->priority, 21u);
    EXPECT_EQ(list->scrollBar->receiver, list.get());
    EXPECT_EQ(list->scrollBar->stage, &stage);
    list->SetStage(nullptr);
}

TEST_F(PlayerListBoxTest, TheTitleBarShowsItsKnobOnlyWithMoreNamesThanRowsAndNeverMoves) {
    AddAnimation("TS_M_Slider.amc", 2, 17, 20, kTitleKnob);
    TitleList list(font);
    for (const char* name : {"a", "b", "c"}) list.AddName(name, false);
    auto* bar = dynamic_cast<TitleScrollBar*>(list.scrollBar);
    ASSERT_NE(bar, nullptr);
    // The list tried to fit the bar to its own height and edge; it stays as built.
    EXPECT_EQ(*bar->GetBounds(), kTitleBar);
    EXPECT_EQ(bar->thumb.left, 334);
    EXPECT_EQ(bar->thumb.right, 351);
    EXPECT_EQ(bar->thumb.bottom - bar->thumb.top, 20);

    auto knobPixels = [&] {
        Canvas canvas(640, 480, 8);
        list.DrawClipped(canvas.Port(), nullptr, false);
        int n = 0;
        for (u32 v : canvas.Area(kTitleBar)) n += v == kTitleKnob;
        return n;
    };
    EXPECT_EQ(knobPixels(), 0);
    for (const char* name : {"d", "e", "f", "g"}) list.AddName(name, false);
    EXPECT_EQ(knobPixels(), 17 * 20);

    list.MoveBy(10, 10);
    EXPECT_EQ(list.bounds.left, 88);
    EXPECT_EQ(*bar->GetBounds(), kTitleBar);
}

TEST_F(PlayerListBoxTest, FiveNamesWithOneSelectedMatchTheirPicture) {
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(kDrawablesData + "/DejaVuSans12.fnt", bytes, error)) << error;
    Font dejaVu(16, nullptr);
    ASSERT_EQ(dejaVu.LoadData(bytes.data(), u32(bytes.size())), 0);
    auto list = MakeList(&dejaVu);
    for (const char* name : {"Zoe", "Maximilian Alexander", "ben", "Ada", "Lou"}) list->AddName(name, false);
    list->SetSelected(2, true, false);
    Canvas canvas(120, 110, 8);
    list->DrawClipped(canvas.Port(), nullptr, false);
    // The font's smoothing pixels are palette indexes of their own: shown as greys.
    std::map<u32, u32> colours;
    for (u32 v = 0; v < 256; ++v) colours[v] = v * 0x010101;
    const std::pair<u32, u32> named[] = {{0, 0x000000},         {kBackground, 0xF0F0E0}, {kText, 0x202060},
                                         {kSelected, 0xC02020}, {6, 0x404040},           {7, 0xFFFFFF},
                                         {247, 0xC0C0C0},       {248, 0x808080}};
    for (const auto& [v, rgb] : named) colours[v] = rgb;
    MatchGoldenPicture(IndexedPicture(
                           120, 110, [&](int x, int y) { return canvas.At(x, y); }, colours),
                       kData + "/PlayerList.png");
}

}  // namespace
