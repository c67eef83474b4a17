// The framework group's data beyond what its needs list asks: the texts the program's
// file paths and keys rely on, the dialogs' item-list rectangles, the text colours,
// and animations standing where their frames are drawn.
#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/KeyMap.h"
#include "engine/core/ResourceBlock.h"
#include "engine/core/StringList.h"
#include "engine/drawables/ItemList.h"
#include "tests/data/DataSetFixture.h"
#include "tests/data/NeedsWalker.h"
#include "tools/data/lib/DataBuild.h"

namespace {

class FrameworkSetTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        Serve(TestSetFolder());
    }
    // The resource's block, released when the test ends.
    const u8* Block(const char* type, const char* name, u32* size = nullptr) {
        void* block = nullptr;
        const u32 code = u32(u8(type[0])) << 24 | u32(u8(type[1])) << 16 | u32(u8(type[2])) << 8 | u8(type[3]);
        EXPECT_EQ(app_->resources->GetResource(code, name, &block), 0) << name;
        if (block && size) GetResourceInfo(block, nullptr, nullptr, 0, size);
        blocks_.push_back(block);
        return static_cast<const u8*>(block);
    }
    void TearDown() override {
        for (void* b : blocks_) ReleaseResource(b);
        DataSetTest::TearDown();
    }
    std::vector<void*> blocks_;
};

TEST_F(FrameworkSetTest, StringsKeysAndFontNamesTheProgramReliesOn) {
    StringList strings("Strings.str");
    const char* text = nullptr;
    struct Case {
        u16 index;
        const char* text;
    } cases[] = {{0, "Level"}, {1, "Players\\"}, {2, "^0.dat"}};
    for (const Case& c : cases) {
        ASSERT_EQ(strings.GetStringPtr(c.index, &text), 0);
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_EQ(StringList("FontNames.str").Count(), 61u) << "every font number 0 to 60 has its string";
    KeyMap keys(FourCC("KEYS"), "XX_Keys.txt");
    EXPECT_EQ(keys.Lookup('Q', kModControl), 81) << "Ctrl+Q quits";
    EXPECT_EQ(keys.Lookup('Q', 0), 0);
}

TEST_F(FrameworkSetTest, DialogListsCoverTheScreenAndTextColoursShow) {
    for (const char* list : {"TS_Quit.txt", "TS_Misc.txt", "TS_Status.txt"}) {
        ItemList items(list, nullptr, false);
        const Rect* r = items.GetBounds();
        EXPECT_TRUE(r->left == 0 && r->top == 0 && r->right == 640 && r->bottom == 480) << list;
    }
    // The dialogs press items 1 and 2 as buttons and set the texts of items 3 and 4.
    using Kinds = std::map<u32, std::string>;
    const Kinds dialog{{1, "ImageButton"}, {2, "ImageButton"}, {3, "Caption"}, {4, "Caption"}};
    EXPECT_EQ(ItemKinds("TS_Quit.txt"), dialog);
    EXPECT_EQ(ItemKinds("TS_Misc.txt"), dialog);
    EXPECT_EQ(ItemKinds("TS_Status.txt"), (Kinds{{3, "Caption"}, {4, "Caption"}}));
    u32 size = 0;
    const u8* text = Block("PALX", "Text.act", &size);
    ASSERT_EQ(size, 256u * 4);
    for (u32 colour : {4u, 97u, 244u, 246u}) {
        EXPECT_NE(LoadLE32(text + colour * 4) & 0xFFFFFF, 0u) << "text colour " << colour << " is set in Text.act";
    }
}

TEST_F(FrameworkSetTest, AnimationsArePlacedWhereTheirFramesStand) {
    // The help button's frames are drawn at (590, 5): the placement carries it.
    const u8* help = Block("ANMC", "XX_HelpButton.amc");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(LoadLE16(help + 8), 590);
    EXPECT_EQ(LoadLE16(help + 10), 5);
    const u8* glows = Block("ANMC", "UI_Glows.amc");
    ASSERT_NE(glows, nullptr);
    EXPECT_EQ(LoadLE32(glows), 2u);
    EXPECT_EQ(i16(LoadLE16(glows + 8)), 11) << "the ring round the back button starts left of it";
}

}  // namespace
