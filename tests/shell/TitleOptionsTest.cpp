// The title's Options dialog, swept in from the right: a move of the volume slider is
// heard at once and Escape puts the stored volume back; accepting stores the ticked
// subtitles with the sliders' values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/display/Display.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "game/framework/AlphaDialog.h"
#include "game/framework/App.h"
#include "game/framework/PrefsFile.h"
#include "game/framework/SliderHilite.h"
#include "game/shell/TitleScreen.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/ModalPassApp.h"

namespace {

// Works the title's Options dialog with clicks and keys and compares what is heard and seen with
// what is stored. Open sends the button's command, RunTitleDialog then runs the dialog with the
// given input, and the results are read from sound channel 0, the display's fade level and the
// Options file. While the dialog runs, the ModalPassApp callback samples a setting, since a
// cancelled change can no longer be seen afterwards. A test that opens the dialog again must first
// wait for its panel to close.
Point Centre(const Rect& r) { return {i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

// Looks for the record as one unbroken run of bytes anywhere in the file, so the order of the
// records does not matter.
bool Holds(const std::vector<u8>& file, const std::vector<u8>& record) {
    return std::search(file.begin(), file.end(), record.begin(), record.end()) != file.end();
}

class TitleOptionsTest : public ::testing::Test {
  protected:
    static ProgramDriverOptions Options() {
        ProgramDriverOptions options = TestSetOptions();
        options.makeApp = [] { return new ModalPassApp; };
        return options;
    }
    void SetUp() override {
        ASSERT_EQ(driver.StartAndSettle(), 0);
        title = dynamic_cast<TitleScreen*>(driver.CurrentScreen());
        ASSERT_NE(title, nullptr);
        app = static_cast<ModalPassApp*>(driver.app());
    }
    i16 MasterVolume() const { return driver.app()->soundChannels->Channel(0)->masterVolume; }
    // The Options button's command; the dialog waits for its sweep and panel.
    void Open() {
        Event options = MakeEvent(title, nullptr, kTitleOptionsItem);
        EXPECT_TRUE(title->HandleEvent(&options));
        // A failure here leaves this helper, not the test that called it.
        ASSERT_NE(title->currentDialog, nullptr);
        EXPECT_EQ(title->dialogKind, kOptionsDialog);
        EXPECT_GE(title->currentSweep, 4u);  // from the right
    }
    // Needs an open dialog: currentDialog is used without a check, so call this after Open.
    Rect ItemBounds(u32 item) const { return *title->currentDialog->GetItem(item)->GetBounds(); }

    LookupLog log;
    ProgramDriver driver{Options()};
    TitleScreen* title = nullptr;
    ModalPassApp* app = nullptr;
};

TEST_F(TitleOptionsTest, ASliderMoveActsAtOnceAndEscapeRestoresTheStoredSetting) {
    struct Case {
        u32 item;
        std::function<double()> setting;
        double stored;  // 'VOLU' 10 as volume 100, 'BRIT' 5 as fade level 1.0
    };
    const Case cases[] = {
        {4, [&] { return double(MasterVolume()); }, 100.0},
        {5,
         [] {
             double level = 0;
             AppDisplay()->GetFadeLevel(&level);
             return level;
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Confirms the starting point, so that a drop seen later comes from the slider.
        ASSERT_NEAR(c.setting(), c.stored, 1e-9);
        Open();
        const Rect track = ItemBounds(c.item);
        double during = c.setting();
        // Keeps the lowest value seen on any pass. Escape has put the setting back by the time the
        // dialog ends, so the change has to be caught while it runs.
        app->onModalPass = [&] { during = std::min(during, c.setting()); };
        // The log already holds names from earlier, so the search for #3015 begins at this mark.
        const size_t mark = log.names.size();
        ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
            // Two pixels inside the left end of the track, which pulls the slider down from its
            // stored value.
            driver.Click(track.left + 2, Centre(track).y);
            driver.TypeKey(platform::kVkEscape);
        }));
        app->onModalPass = nullptr;
        EXPECT_LT(during, c.stored);
        EXPECT_NE(std::find(log.names.begin() + long(mark), log.names.end(), "#3015"), log.names.end());
        EXPECT_EQ(title->dialogResult, 41u);
        EXPECT_NEAR(c.setting(), c.stored, 1e-9);
        // The panel closes before the next dialog can open.
        ASSERT_TRUE(driver.RunUntil([&] { return !title->panels[kOptionsDialog]->IsShown(); }, 200));
    }
}

TEST_F(TitleOptionsTest, AcceptingStoresTheTickedSubtitlesAndTheSlidersValues) {
    Open();
    // The box's place is read while the dialog is open, before RunTitleDialog runs it to its end.
    const Point box = Centre(ItemBounds(6));
    ASSERT_TRUE(RunTitleDialog(driver, *title, [&] {
        driver.Click(box.x, box.y);
        driver.TypeKey(platform::kVkReturn);
    }));
    EXPECT_EQ(title->dialogResult, 40u);
    const std::vector<u8> file = driver.ReadUserFile("Options");
    // A record is its four-letter key, the length with the high byte first, then the data. The
    // ticked box gives one byte of 1.
    EXPECT_TRUE(Holds(file, {'S', 'U', 'B', 'T', 0, 0, 0, 1, 1}));
    // The untouched sliders are stored too: the values 5 and 10 each take four bytes, this time
    // with the low byte first.
    EXPECT_TRUE(Holds(file, {'B', 'R', 'I', 'T', 0, 0, 0, 4, 5, 0, 0, 0}));
    EXPECT_TRUE(Holds(file, {'V', 'O', 'L', 'U', 0, 0, 0, 4, 10, 0, 0, 0}));
    EXPECT_EQ(MasterVolume(), 100);
}

TEST_F(TitleOptionsTest, CancelPutsBackWhatIsStoredLimitedToTheSlidersRange) {
    struct Case {
        u32 brightness;
        u32 volume;
        double level;  // ('BRIT' + 5) x 0.1
        i16 master;    // 'VOLU' x 100 / 10
    };
    // The first case lies within range: (2 + 5) x 0.1 = 0.7 and 3 x 100 / 10 = 30. In the second
    // the brightness gives 1.3, while the huge volume is held to 10 and so gives 100. It would be
    // negative as a signed 32-bit number, so ending at the top shows that it is not taken for one.
    for (const Case& c : {Case{2, 3, 0.7, 30}, Case{8, 4000000000u, 1.3, 100}}) {
        SCOPED_TRACE(c.brightness);
        // Low byte first, as the records are stored: 4000000000 is EE6B2800 in hex and becomes 00
        // 28 6B EE.
        const u8 brit[4] = {u8(c.brightness), u8(c.brightness >> 8), u8(c.brightness >> 16), u8(c.brightness >> 24)};
        const u8 volu[4] = {u8(c.volume), u8(c.volume >> 8), u8(c.volume >> 16), u8(c.volume >> 24)};
        // Put straight into the options, past the sliders, so the levels in force differ from the
        // stored ones until Cancel applies them.
        driver.app()->options->Put(FourCC("BRIT"), brit, 4);
        driver.app()->options->Put(FourCC("VOLU"), volu, 4);
        Open();
        ASSERT_TRUE(RunTitleDialog(driver, *title, [&] { driver.TypeKey(platform::kVkEscape); }));
        EXPECT_EQ(title->dialogResult, 41u);
        double level = 0;
        AppDisplay()->GetFadeLevel(&level);
        EXPECT_NEAR(level, c.level, 1e-9);
        EXPECT_EQ(MasterVolume(), c.master);
        ASSERT_TRUE(driver.RunUntil([&] { return !title->panels[kOptionsDialog]->IsShown(); }, 200));
    }
}

}  // namespace
