// What the engine asks of the display once a mode is set: flushing the screen image's
// changed rectangles, repainting, palette fades in time, brightness through the
// palettes' tables, and the forwarding operations with and without a device.
#include <cmath>
#include <vector>

#include "engine/display/ColorTable.h"
#include "engine/display/PaletteManager.h"
#include "tests/display/DisplayFixture.h"

namespace platform {
// Found by argument lookup, for comparing copy logs.
bool operator==(const IntRect& a, const IntRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Lets a failed comparison print the rectangles as coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const IntRect& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
}  // namespace platform

namespace {

using platform::IntRect;

class DisplayUpdates : public DisplayFixture {
  protected:
    // Keeps the order in which the copies were made, so comparing the result with a list checks
    // order as well as content.
    std::vector<IntRect> CopiedTo() const {
        std::vector<IntRect> out;
        for (const platform::PrimaryCopy& c : Headless().copies) out.push_back(c.dst);
        return out;
    }
    void Invalidate(std::initializer_list<Rect> rects) {
        for (const Rect& r : rects) display_->GetScreen()->InvalidateRect(&r);
    }
};

TEST_F(DisplayUpdates, FlushCopiesExactlyTheCoalescedRectanglesAndEmptiesTheList) {
    struct Case {
        const char* name;
        std::initializer_list<Rect> dirty;
        std::vector<IntRect> copied;
    };
    // In the second case (0,0)-(10,10) and (5,5)-(20,20) overlap and become their common bounds
    // (0,0)-(20,20), while the rectangle at 100 touches neither and is copied on its own. In the
    // last case the right and bottom edges come down from 700 and 500 to the image's 640 and 480.
    const Case cases[] = {
        {"nothing changed", {}, {}},
        {"overlapping ones merge, a separate one stays",
         {{0, 0, 10, 10}, {5, 5, 20, 20}, {100, 100, 110, 120}},
         {{0, 0, 20, 20}, {100, 100, 110, 120}}},
        {"neighbours that fill their bounds become one", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"parts outside the image are cut off", {{630, 470, 700, 500}}, {{630, 470, 640, 480}}},
    };
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    // The fill must not mark anything dirty by itself, since the first case expects a flush
    // straight afterwards to copy nothing.
    ScreenImage().Fill(0x55);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows across flushes, so without this each case would also see the copies of the
        // cases before it.
        system_.ClearCopyLog();
        Invalidate(c.dirty);
        display_->FlushUpdates();
        EXPECT_EQ(CopiedTo(), c.copied);
        DirtyBitmap* screen = display_->GetScreen();
        // List, area and bounds describe the same pending changes and have to be reset together; a
        // leftover in one of them would carry over into the next case.
        EXPECT_TRUE(screen->dirtyRects.IsEmpty());
        EXPECT_EQ(screen->dirtyArea, 0u);
        EXPECT_EQ(screen->dirtyBounds, (Rect{0, 0, 0, 0}));
    }
    // What was copied shows; what was not stays as the mode left it.
    EXPECT_EQ(system_.ScreenPixel(15, 15), 0x55u);
    EXPECT_EQ(system_.ScreenPixel(15, 5), 0x55u);
    // The image holds 0x55 here as well, but no case's rectangle covers (50, 50), so a flush that
    // copied the whole image would show up.
    EXPECT_EQ(system_.ScreenPixel(50, 50), 0u);
}

// Nothing is invalidated here, so the copies come from the paint request and not from the dirty
// list. The log is not cleared after the start either, so setting the mode must not have copied
// anything.
TEST_F(DisplayUpdates, PaintCopiesThePaintRectangle) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    const IntRect exposed{40, 30, 200, 100};
    system_.Expose(&exposed);
    Pump();
    EXPECT_EQ(CopiedTo(), std::vector<IntRect>{exposed});
    system_.ClearCopyLog();
    // Exposing with no rectangle stands for the whole window, hence one copy of the full 640 by
    // 480.
    system_.Expose(nullptr);
    Pump();
    EXPECT_EQ(CopiedTo(), (std::vector<IntRect>{{0, 0, 640, 480}}));
}

TEST_F(DisplayUpdates, PaintWithoutAScreenImageOnlyValidates) {
    system_.DisplayConfig().failSystemMemorySurface = true;
    system_.DisplayConfig().failOffscreenSurface = true;
    ASSERT_EQ(StartIn(kFullScreen640x480x16), kErrDisplayNoScreenImage);
    ASSERT_NE(display_->device, nullptr);  // a failed mode keeps its device until the next one
    system_.Expose(nullptr);
    Pump();
    EXPECT_TRUE(Headless().copies.empty());
    // There is no result to check: the flush only has to cope with a device that has no screen
    // image.
    display_->FlushUpdates();
    EXPECT_FALSE(display_->UpdateRect(0, 0, 10, 10));
}

TEST_F(DisplayUpdates, ForwardingOperationsWithoutADevice) {
    // Start sets no mode, so the display is running but has no device for the calls below to
    // reach.
    ASSERT_EQ(Start(), 0);
    PaletteEntry entries[4];
    // Starts away from 1.0, so the check passes only if the call writes the default level itself.
    double level = 0;
    display_->GetFadeLevel(&level);
    EXPECT_EQ(level, 1.0);
    EXPECT_FALSE(display_->SetTitle("Vintrel"));
    EXPECT_FALSE(display_->GetPalette(0, 4, entries));
    EXPECT_FALSE(display_->SetPalette(0, 4, entries));
    EXPECT_FALSE(display_->UpdateRect(0, 0, 10, 10));
    EXPECT_FALSE(display_->FadePalette(0, 4, entries, 1.0));
    EXPECT_EQ(display_->GetScreen(), nullptr);
    EXPECT_EQ(display_->GetWindow(), platform::kNoWindow);
    // These last two calls have nothing to assert; they must simply return when there is no
    // device.
    display_->FlushUpdates();
    display_->Activate(true);
}

TEST_F(DisplayUpdates, TitleAndPaletteReachTheDeviceAndSlotZero) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    EXPECT_TRUE(display_->SetTitle("Vintrel"));
    EXPECT_EQ(system_.GetWindowText(display_->GetWindow()), "Vintrel");

    const PaletteEntry colours[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    // The range covers entries 253 to 255, yet the call succeeds and applies just the first two
    // colours: entry 255 keeps red 255 instead of taking 7.
    EXPECT_TRUE(display_->SetPalette(253, 3, colours));  // entry 255 stays
    const Palette* slot0 = display_->paletteManager->GetPalette(0);
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(slot0->colors[253].red, 1);
    EXPECT_EQ(slot0->colors[254].blue, 6);
    EXPECT_EQ(slot0->colors[255].red, 255);
}

TEST_F(DisplayUpdates, BrightnessRebuildsEveryPalettesTableAlsoWithoutADevice) {
    ASSERT_EQ(Start(), 0);
    PaletteEntry colours[256];
    // Only entry 0 gets a colour because table16[0] is the only table value the test looks at.
    colours[0] = PaletteEntry{200, 100, 50, 0};
    ASSERT_TRUE(display_->paletteManager->SetPalette(3, 0, 256, colours));
    Palette* palette = display_->paletteManager->GetPalette(3);
    ASSERT_NE(palette, nullptr);
    const u16 atFullLevel = palette->table16[0];
    // Spoils the table entry on purpose. SetFadeLevel reports failure below, so the return of the
    // old value is what proves that the table was rebuilt, at the unchanged level.
    palette->table16[0] = 0x1234;
    EXPECT_FALSE(display_->SetFadeLevel(0.5));  // no device: the level stays 1.0
    EXPECT_EQ(palette->table16[0], atFullLevel);

    ASSERT_EQ(display_->SetMode(&kFullScreen640x480x16), 0);
    // Looked up again after the mode is set, so the checks do not rely on the manager keeping the
    // same Palette object.
    palette = display_->paletteManager->GetPalette(3);
    EXPECT_TRUE(display_->SetFadeLevel(0.5));
    EXPECT_EQ(palette->level, 0.5);
    EXPECT_EQ(palette->table16[0], ScreenPixel(200, 100, 50, 0.5, 6));
}

// A device that only remembers what the display sets, and when.
class RecordingDevice : public DisplayWindow {
  public:
    // The entries are a copy, so each record stays as it was even if the caller reuses its buffer
    // for the next step.
    struct Set {
        u32 timeMs;
        u8 start;
        i32 count;
        std::vector<PaletteEntry> entries;
    };
    // Red rises and green falls with the index while blue is constant, which gives fades channels
    // that move in both directions.
    explicit RecordingDevice(platform::HeadlessPlatform& system) : system_(system) {
        for (int i = 0; i < 256; ++i) current[i] = PaletteEntry{u8(i), u8(255 - i), 100, 0};
    }
    i16 PrepareMode(const DisplayMode*) override { return 0; }
    bool GetEntries(u8 start, u32 count, PaletteEntry* out) override {
        if (!answerGet) return false;
        std::copy(current + start, current + start + count, out);
        return true;
    }
    // Records the call but leaves current alone, so current still holds the starting colours after
    // a fade and tests can work out the expected steps from it.
    bool SetEntries(u8 start, i32 count, const PaletteEntry* in) override {
        sets.push_back({system_.Now(), start, count, std::vector<PaletteEntry>(in, in + count)});
        return true;
    }
    // The assignment binds tighter than the comma: 1.0 is stored first, then true is returned.
    bool GetFadeLevel(double* out) override { return *out = 1.0, true; }
    bool SetFadeLevel(double) override { return true; }
    DirtyBitmap* GetScreen() override { return nullptr; }
    bool CopyToWindow(i32, i32, i32, i32, i32, i32, i32, i32) override { return false; }

    PaletteEntry current[256];
    bool answerGet = true;
    std::vector<Set> sets;

  private:
    platform::HeadlessPlatform& system_;
};

class PaletteFade : public DisplayUpdates {
  protected:
    // No mode is set; the recording device is put straight into the display, so fades run against
    // it without a real window.
    void SetUp() override {
        ASSERT_EQ(Start(), 0);
        device_ = new RecordingDevice(system_);
        display_->device = device_;
        // The headless clock has to move on by itself here, as a fade that waits on it could not
        // finish if it stood still.
        system_.SetAutoAdvance(1);
        // The flags value 77 is a marker: steps in between carry 0, so 77 shows that the target
        // entries were passed on unchanged.
        for (int i = 0; i < 256; ++i) target_[i] = PaletteEntry{u8(255 - i), u8(i), 0, 77};
    }
    RecordingDevice* device_ = nullptr;
    PaletteEntry target_[256];
};

// Half a second at 30 steps a second gives 15 sets. The request covers all 256 entries, but
// entries 0 and 255 are left out, so each set starts at 1 and holds 254.
TEST_F(PaletteFade, StepsThirtyTimesASecondThenSetsTheTarget) {
    ASSERT_TRUE(display_->FadePalette(0, 256, target_, 0.5));
    const auto& sets = device_->sets;
    ASSERT_EQ(sets.size(), 15u);  // 14 steps in between, then the target
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sets[i].start, 1);
        EXPECT_EQ(sets[i].count, 254);
        if (i > 0) {
            const u32 gap = sets[i].timeMs - sets[i - 1].timeMs;
            // A thirtieth of a second is 33.3 ms; the upper bound leaves a little room for the
            // clock's own advance.
            EXPECT_GE(gap, 33u);
            EXPECT_LE(gap, 36u);
        }
    }
    // Step i of 15 lies i/15 of the way, truncated toward zero, with no flags.
    for (int step = 1; step <= 14; ++step) {
        // k indexes the recorded set, which begins at palette entry 1, so entry k + 1 is the one
        // to compare with.
        for (int k : {0, 100, 253}) {
            const int entry = k + 1;
            const PaletteEntry& got = sets[step - 1].entries[k];
            const int from = device_->current[entry].red, to = target_[entry].red;
            // For step 1, entry 1 goes from 1 towards 254: 253 / 15 truncates to 16, giving 17.
            // Entry 254 goes from 254 towards 1: -253 / 15 truncates to -16, giving 238. Rounding
            // down would give 237, so the falling case tells the two apart.
            EXPECT_EQ(got.red, from + (to - from) * step / 15) << step << " " << entry;
            EXPECT_EQ(got.blue, 100 + (0 - 100) * step / 15);
            EXPECT_EQ(got.flags, 0);
        }
    }
    const auto& last = sets.back().entries;
    EXPECT_EQ(last[0].red, target_[1].red);
    EXPECT_EQ(last[253].green, target_[254].green);
    EXPECT_EQ(last[0].flags, 77);  // the target is set as given
}

TEST_F(PaletteFade, ShortFadesAndNarrowRangesSetTheTargetAtOnce) {
    struct Case {
        u8 start;
        u32 count;
        double seconds;
        size_t sets;
        u8 firstSet;
        i32 countSet;  // 0: nothing is set at all
    };
    // The step count is seconds times 30, truncated, and at least one: 0.06 gives 1.8 and so 1, as
    // do zero and negative times, while 0.1 gives 3. Ranges are cut to entries 1 to 254: 250 plus
    // 10 leaves 250 to 254, five entries. Entry 0 alone, entry 255 alone and an empty range leave
    // nothing, which still counts as success.
    const Case cases[] = {
        {0, 256, 0.06, 1, 1, 254}, {0, 256, 0.0, 1, 1, 254}, {0, 256, -1.0, 1, 1, 254}, {250, 10, 0.1, 3, 250, 5},
        {0, 1, 1.0, 0, 0, 0},      {255, 1, 1.0, 0, 0, 0},   {0, 0, 1.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.start) << "+" << c.count << " in " << c.seconds);
        // One device serves all cases, so its record is emptied before each fade.
        device_->sets.clear();
        EXPECT_TRUE(display_->FadePalette(c.start, c.count, target_, c.seconds));
        ASSERT_EQ(device_->sets.size(), c.sets);
        // Calling back() on an empty vector is undefined, so cases without sets must stop here.
        if (c.sets == 0) continue;
        EXPECT_EQ(device_->sets.back().start, c.firstSet);
        EXPECT_EQ(device_->sets.back().count, c.countSet);
    }
}

// A fade needs the current colours as its starting point. If they cannot be read it fails before
// the first set, and does not jump to the target.
TEST_F(PaletteFade, FailsWhenTheCurrentEntriesCannotBeRead) {
    device_->answerGet = false;
    EXPECT_FALSE(display_->FadePalette(0, 256, target_, 0.5));
    EXPECT_TRUE(device_->sets.empty());
}

}  // namespace
