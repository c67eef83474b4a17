/*
 * Checks the numbered palette slots: reference counts, replacement, filling from slot 0, selection
 * and scaled copies. Selecting a slot points the global colour and blend tables into that slot's
 * palette, so whatever removes the palette must also move those pointers. The fixture's manager
 * comes with slot 0 already filled, which partial palettes and fallback selection depend on; tests
 * that need other conditions build a manager of their own.
 */
#include "engine/display/ColorTable.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

class PaletteManagerTest : public DisplayTest {
  protected:
    PaletteManagerTest() : manager_(UsePaletteManager()) {}

    // One level in all 256 entries, so looking at a single entry is enough to tell which palette a
    // slot holds.
    static std::vector<PaletteEntry> Shade(u8 v) { return std::vector<PaletteEntry>(256, PaletteEntry{v, v, v, 0}); }

    PaletteManager& manager_;
};

TEST_F(PaletteManagerTest, EqualPalettesCountReferencesAndTheLastReleaseEmpties) {
    const auto grey = Shade(100);
    ASSERT_TRUE(manager_.SetPalette(5, 0, 256, grey.data()));
    Palette* first = manager_.GetPalette(5);
    ASSERT_TRUE(manager_.SetPalette(5, 0, 256, grey.data()));
    EXPECT_EQ(manager_.GetPalette(5), first) << "an equal palette is not replaced";
    EXPECT_EQ(manager_.GetRefCount(5), 2u);

    EXPECT_TRUE(manager_.ReleasePalette(5));
    EXPECT_EQ(manager_.GetPalette(5), first);
    EXPECT_TRUE(manager_.ReleasePalette(5));
    EXPECT_EQ(manager_.GetPalette(5), nullptr);
}

TEST_F(PaletteManagerTest, ADifferentPaletteReplacesAndResetsTheCount) {
    const auto grey = Shade(100), white = Shade(255);
    manager_.SetPalette(5, 0, 256, grey.data());
    manager_.SetPalette(5, 0, 256, grey.data());
    // The count was 2 for the old colours. It restarts at 1 rather than going to 3, since the old
    // references do not carry over.
    ASSERT_TRUE(manager_.SetPalette(5, 0, 256, white.data()));
    EXPECT_EQ(manager_.GetPalette(5)->colors[0].red, 255);
    EXPECT_EQ(manager_.GetRefCount(5), 1u);
    EXPECT_TRUE(manager_.IsOwned(5));
}

TEST_F(PaletteManagerTest, PartialPalettesFillFromSlotZero) {
    const PaletteEntry two[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    // Writes entries 10 and 11 only; their neighbours 9 and 12 must come from slot 0.
    ASSERT_TRUE(manager_.SetPalette(7, 10, 2, two));
    const Palette* p = manager_.GetPalette(7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 256u);
    EXPECT_EQ(p->colors[9].red, manager_.GetPalette(0)->colors[9].red);
    EXPECT_EQ(p->colors[10].blue, 3);
    EXPECT_EQ(p->colors[11].red, 4);
    EXPECT_EQ(p->colors[12].red, manager_.GetPalette(0)->colors[12].red);

    // 250 + 7 = 257 is over the limit of 256. The array has just two entries, so the range must be
    // refused before the colours are read.
    EXPECT_FALSE(manager_.SetPalette(7, 250, 7, two)) << "past entry 255";
    EXPECT_FALSE(manager_.SetPalette(128, 0, 256, DefaultColors().data()));
    EXPECT_FALSE(manager_.ReleasePalette(128));
    EXPECT_EQ(manager_.GetPalette(128), nullptr);

    PaletteManager empty;
    EXPECT_FALSE(empty.SetPalette(7, 10, 2, two)) << "a partial palette needs slot 0";
}

TEST_F(PaletteManagerTest, SelectionSetsTheCurrentTablesAndFallsBackToSlotZero) {
    const auto grey = Shade(100);
    manager_.SetPalette(9, 0, 256, grey.data());
    // Gives slot 9 a blend table, so that the null after the fallback is a real change.
    manager_.GetPalette(9)->BuildBlendTable(false);
    // The return value is the slot that was current before the call, hence 0 here and 9 on the
    // next selection.
    EXPECT_EQ(manager_.SelectPalette(9), 0u);
    EXPECT_EQ(gCurrentColorTable, manager_.GetPalette(9)->table16);
    EXPECT_EQ(gCurrentBlendTable, manager_.GetPalette(9)->blendTable);

    EXPECT_EQ(manager_.SelectPalette(200), 9u);
    EXPECT_EQ(manager_.GetCurrent(), 0u);
    EXPECT_EQ(gCurrentColorTable, manager_.GetPalette(0)->table16);
    EXPECT_EQ(gCurrentBlendTable, nullptr) << "slot 0 has no blend table yet";

    EXPECT_EQ(manager_.SelectPalette(42), 0u) << "an empty slot selects slot 0";
    EXPECT_EQ(manager_.GetCurrent(), 0u);
    EXPECT_EQ(manager_.FindPalette(manager_.GetPalette(9)->id), 9u);
    EXPECT_EQ(manager_.FindPalette(0x12345678), 0u);
}

TEST_F(PaletteManagerTest, ReplacingOrReleasingTheSelectedSlotRepointsTheTables) {
    const auto grey = Shade(100), white = Shade(255);
    manager_.SetPalette(9, 0, 256, grey.data());
    manager_.SelectPalette(9);
    // Slot 9 is selected while its palette is replaced. The tables must follow without a new
    // selection, or they would point into the old palette. White in 5-5-5 is 0x7FFF.
    manager_.SetPalette(9, 0, 256, white.data());
    EXPECT_EQ(gCurrentColorTable, manager_.GetPalette(9)->table16);
    EXPECT_EQ(gCurrentColorTable[0], 0x7FFF);

    manager_.ReleasePalette(9);
    EXPECT_EQ(manager_.GetCurrent(), 0u);
    EXPECT_EQ(gCurrentColorTable, manager_.GetPalette(0)->table16);

    {
        // A second manager takes over the global tables. When it goes, they become null instead of
        // returning to the first manager's palette.
        PaletteManager other;
        other.SetPalette(0, 0, 256, grey.data());
        other.GetPalette(0)->BuildBlendTable(false);
        other.SelectPalette(0);
        EXPECT_NE(gCurrentBlendTable, nullptr);
    }
    EXPECT_EQ(gCurrentColorTable, nullptr);
    EXPECT_EQ(gCurrentBlendTable, nullptr);
}

TEST_F(PaletteManagerTest, ScaledCopiesUseTheSinglePrecisionHundredth) {
    // 0.01 in single precision is slightly below a hundredth, so 255 at 100 percent comes to just
    // under 255 and is cut to 254. That holds only while the factor is not rounded back to a
    // float, where it would become exactly 1. 200 at 200 percent is capped at 255, and negative
    // results become 0.
    struct Case {
        float percent;
        u8 in, out;
    } cases[] = {{100, 255, 254}, {100, 100, 99}, {50, 255, 127}, {200, 200, 255}, {-20, 200, 0}, {0, 255, 0}};
    for (const Case& c : cases) {
        PaletteEntry colors[3] = {{c.in, c.in, c.in, 7}, {0, 0, 0, 0}, {c.in, 0, c.in, 1}};
        Palette source(3, colors);
        // The copy is a new object that the caller must delete.
        std::unique_ptr<Palette> scaled(PaletteManager::CreateScaled(&source, c.percent));
        ASSERT_EQ(scaled->count, 3u);
        EXPECT_EQ(scaled->colors[0].red, c.out) << c.percent << "% of " << int(c.in);
        EXPECT_EQ(scaled->colors[0].blue, c.out);
        EXPECT_EQ(scaled->colors[2].green, 0);
        EXPECT_EQ(scaled->colors[0].flags, 7) << "flags are copied";
    }
}

}  // namespace
