// Starting the display on the headless platform: the guard against a second copy,
// the component check, the mode list, the mode switch with each of its failures,
// the palette the device starts with, and what the teardown gives back.
#include <functional>
#include <string>
#include <vector>

#include "engine/display/DirectXVersions.h"
#include "engine/display/PaletteManager.h"
#include "tests/display/DisplayFixture.h"

namespace {

using platform::HeadlessMode;
using platform::HeadlessPlatform;
using platform::MakeFileVersion;

class DisplayStart : public DisplayFixture {};

TEST_F(DisplayStart, InitAndFullScreenModeOpenTheCentredWindowInExclusiveMode) {
    ASSERT_EQ(Start(), 0);
    std::vector<DisplayMode> offered;
    // The mode list is a ring whose head node carries no mode, so the walk ends on reaching the
    // head again and not on a null pointer.
    for (auto* n = display_->modes.First(); n != display_->modes.Head(); n = n->next) offered.push_back(n->item);
    EXPECT_EQ(offered, (std::vector<DisplayMode>{{640, 480, 16, 0x80}, {640, 480, 8, 0x80}}));
    ASSERT_NE(display_->paletteManager, nullptr);
    EXPECT_NE(gMarkerWindow, platform::kNoWindow);

    ASSERT_EQ(display_->SetMode(&kFullScreen640x480x16), 0);
    // The stored mode is the offered entry with its flag 0x80, not the request, which came with
    // flag 1.
    EXPECT_EQ(display_->mode, (DisplayMode{640, 480, 16, 0x80}));
    EXPECT_EQ(display_->desktopMode, (DisplayMode{1024, 768, 16, 0}));

    const platform::WindowId window = display_->GetWindow();
    ASSERT_NE(window, platform::kNoWindow);
    EXPECT_EQ(window, gDisplayWindow);
    // The window carries a pointer to the device, which ties messages for this window to the
    // device they concern.
    EXPECT_EQ(system_.GetWindowUserPointer(window), display_->device);
    EXPECT_EQ(system_.GetWindowStyle(window), platform::kWsPopup | platform::kWsSysMenu);
    EXPECT_EQ(system_.InputWindow(), window);
    int x = 0, y = 0;
    system_.ClientToScreen(window, &x, &y);
    // A popup without caption or frame has its client area at the window's own corner, so this
    // reads the window's position: (192, 144). Centring on the new 640x480 mode would have given
    // (0, 0).
    EXPECT_EQ(x, (1024 - 640) / 2);  // centred on the desktop it was made on
    EXPECT_EQ(y, (768 - 480) / 2);

    EXPECT_EQ(Headless().cooperativeWindow, window);
    EXPECT_TRUE(Headless().exclusive);
    EXPECT_EQ(Headless().modeChanges, (std::vector<HeadlessMode>{{640, 480, 16}}));
    // The window's first paint removed the marker of a starting copy.
    EXPECT_EQ(gMarkerWindow, platform::kNoWindow);
    EXPECT_EQ(system_.FindWindow(kMarkerWindowClass), platform::kNoWindow);

    DirtyBitmap* screen = display_->GetScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->width, 640);
    EXPECT_EQ(screen->height, 480);
    EXPECT_EQ(screen->depth, 16);
}

TEST_F(DisplayStart, WindowedModeIsNeverCheckedAgainstTheOfferedModes) {
    // The only mode offered differs from the request in both size and depth, so the success below
    // shows that the list isn't consulted. A window with a depth of 0 is still refused, as the
    // failure cases further down show.
    system_.DisplayConfig().modes = {{640, 480, 8}};
    ASSERT_EQ(Start(), 0);
    const DisplayMode odd{512, 384, 16, 0};
    ASSERT_EQ(display_->SetMode(&odd), 0);
    EXPECT_EQ(display_->mode, (DisplayMode{512, 384, 16, kDisplayModeWindowed}));
    EXPECT_FALSE(Headless().exclusive);
    // A window runs in the desktop's own mode: there is no switch and no exclusive access, and the
    // copies are clipped to the window instead.
    EXPECT_TRUE(Headless().modeChanges.empty());
    EXPECT_EQ(Headless().clipWindow, display_->GetWindow());
    EXPECT_EQ(system_.GetWindowStyle(display_->GetWindow()), platform::kWsCaption | platform::kWsSysMenu);
}

// One way for the start to fail. The arrange function breaks the platform before Init, failsInInit
// tells whether Init or the following SetMode has to report it, and expected is the code of that
// call.
struct FailureCase {
    const char* name;
    std::function<void(HeadlessPlatform&)> arrange;
    DisplayMode request;
    bool failsInInit;
    i16 expected;
};

TEST_F(DisplayStart, EachFailingStepGivesItsCode) {
    const std::vector<FailureCase> cases = {
        {"desktop below 8 bits", [](HeadlessPlatform& p) { p.DisplayConfig().desktop.bitsPerPixel = 4; },
         kFullScreen640x480x16, true, kErrDisplayTooFewColors},
        {"old component", [](HeadlessPlatform& p) { p.SetSystemFile("DDRAW.DLL", MakeFileVersion(4, 6, 0, 317)); },
         kFullScreen640x480x16, true, kErrDisplayComponentVersion},
        {"no device", [](HeadlessPlatform& p) { p.DisplayConfig().failDeviceCreation = true; }, kFullScreen640x480x16,
         true, kErrDisplayNoDevice},
        {"cooperative level", [](HeadlessPlatform& p) { p.DisplayConfig().failCooperativeLevel = true; },
         kFullScreen640x480x16, false, kErrDisplaySurfaces},
        {"primary surface", [](HeadlessPlatform& p) { p.DisplayConfig().failPrimarySurface = true; }, kWindow640x480x16,
         false, kErrDisplaySurfaces},
        {"not offered", [](HeadlessPlatform&) {}, DisplayMode{800, 600, 16, 1}, false, kErrDisplayModeNotOffered},
        {"only 8 bits offered",
         [](HeadlessPlatform& p) {
             // The request is the one that succeeds with the default list. Removing the 16-bit
             // entry alone must be enough to have it refused.
             p.DisplayConfig().modes = {{640, 480, 8}};
         },
         kFullScreen640x480x16, false, kErrDisplayModeNotOffered},
        {"zero depth window", [](HeadlessPlatform&) {}, DisplayMode{640, 480, 0, 0}, false, kErrDisplayModeNotOffered},
        {"mode switch", [](HeadlessPlatform& p) { p.DisplayConfig().failDisplayMode = true; }, kFullScreen640x480x16,
         false, kErrDisplayModeSwitch},
        {"window class missing", [](HeadlessPlatform& p) { p.UnregisterClass(kDisplayWindowClass); },
         kFullScreen640x480x16, false, kErrDisplayNoWindow},
        {"no screen surface",
         [](HeadlessPlatform& p) {
             // Both places for the surface have to be ruled out before the screen image counts as
             // missing.
             p.DisplayConfig().failSystemMemorySurface = true;
             p.DisplayConfig().failOffscreenSurface = true;
         },
         kFullScreen640x480x16, false, kErrDisplayNoScreenImage},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case breaks a platform of its own. It is declared outside the inner block so that
        // it outlives the display, whose destructor still needs it.
        HeadlessPlatform system;
        platform::SetCurrent(&system);
        // The window id is a global and could still name a window of the previous case's platform,
        // which no longer exists.
        gDisplayWindow = platform::kNoWindow;
        {
            Display display;
            c.arrange(system);
            DisplayConfig config;
            const i16 init = display.Init(&config);
            if (c.failsInInit) {
                EXPECT_EQ(init, c.expected);
                EXPECT_EQ(display.paletteManager, nullptr);
                // Leaving the inner block here destroys the display while its platform is still
                // current. SetMode isn't tried after a failed Init.
                continue;
            }
            ASSERT_EQ(init, 0);
            EXPECT_EQ(display.SetMode(&c.request), c.expected);
            // After a failed switch the display must not claim a mode, whichever step it was that
            // failed.
            EXPECT_EQ(display.mode, DisplayMode{});
            // A mode that isn't offered is refused before the desktop's mode is saved and before
            // the screen is switched. The other failures come from later steps or other causes, so
            // these two checks apply to this code alone.
            if (c.expected == kErrDisplayModeNotOffered) {
                EXPECT_EQ(display.desktopMode, DisplayMode{});
                EXPECT_TRUE(system.Screen().modeChanges.empty());
            }
        }
    }
    // The last case's platform is gone by now, so the fixture's own has to be made current again
    // before its members are torn down.
    platform::SetCurrent(&system_);
}

TEST_F(DisplayStart, PaletteFailureAtEightBitsLeavesAWorkingScreenWithTheLayersColours) {
    for (auto fail :
         {&platform::HeadlessDisplayConfig::failPaletteCreation, &platform::HeadlessDisplayConfig::failPaletteAttach}) {
        // Clearing the settings keeps the failure of the first pass out of the second, so creation
        // and attachment are each tested alone.
        system_.DisplayConfig() = {};
        system_.DisplayConfig().*fail = true;
        // The missing palette is not treated as a failed start: the mode switch still returns 0
        // and the display keeps its 8-bit screen.
        ASSERT_EQ(StartIn(kFullScreen640x480x8), 0);
        EXPECT_EQ(Device().palette, nullptr);
        EXPECT_EQ(Headless().palette, nullptr);
        ASSERT_NE(display_->GetScreen(), nullptr);
        EXPECT_EQ(display_->mode.depth, 8);
        PaletteEntry entries[4];
        EXPECT_TRUE(display_->SetPalette(20, 4, entries));  // only the logical palette changes
    }
}

// ---- The single-instance guard --------------------------------------------------------

class SecondCopy : public DisplayFixture {
  protected:
    // Starts another display beside the fixture's one on the same platform, which is how a second
    // running copy looks to the guard.
    i16 StartSecond(u8 policy) {
        second_ = std::make_unique<Display>();
        DisplayConfig config{3, policy};
        return second_->Init(&config);
    }
    // The second copy goes first, while the first display and the platform it refers to still
    // exist.
    void TearDown() override { second_.reset(); }
    std::unique_ptr<Display> second_;
};

TEST_F(SecondCopy, FindsTheRunningWindowAndBringsItForwardUnderPolicyZero) {
    for (u8 policy : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(policy));
        ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
        const platform::WindowId first = display_->GetWindow();
        // With the first window hidden, no window has the input. If it has the input afterwards,
        // the second copy must have brought it forward.
        system_.ShowWindow(first, platform::kSwHide);
        ASSERT_EQ(system_.InputWindow(), platform::kNoWindow);

        EXPECT_EQ(StartSecond(policy), kErrDisplayAlreadyRunning);
        EXPECT_EQ(system_.InputWindow(), policy == 0 ? first : platform::kNoWindow);
        // The refused Init stops before the palette manager is created, so the second display is
        // left without one.
        EXPECT_EQ(second_->paletteManager, nullptr);
        second_.reset();
        // Both displays have to be gone before the next pass, or its own first start would be
        // taken for a second copy.
        display_.reset();
    }
}

TEST_F(SecondCopy, FindsTheMarkerOfACopyThatIsStillStarting) {
    ASSERT_EQ(Start(), 0);
    // After Init alone there is no display window yet, so this marker is all that the second copy
    // can find.
    const platform::WindowId marker = gMarkerWindow;
    ASSERT_NE(marker, platform::kNoWindow);
    EXPECT_EQ(StartSecond(0), kErrDisplayAlreadyRunning);
    EXPECT_EQ(gMarkerWindow, marker);  // the first copy's marker stays
    second_.reset();
    // Destroying the refused copy must not take the marker along, since it belongs to the first.
    // It goes only with the first display, as checked below.
    EXPECT_TRUE(system_.IsWindow(marker));
    display_.reset();
    EXPECT_FALSE(system_.IsWindow(marker));
}

TEST_F(SecondCopy, MissingSettingsGuardAsTheProgramDoes) {
    ASSERT_EQ(Start(), 0);
    second_ = std::make_unique<Display>();
    // Without settings the guard is still active, so a null pointer doesn't mean that several
    // copies are allowed.
    EXPECT_EQ(second_->Init(nullptr), kErrDisplayAlreadyRunning);
}

TEST_F(SecondCopy, PolicyTwoMakesNoMarkerAndLetsCopiesRunSideBySide) {
    ASSERT_EQ(Start(DisplayConfig{3, kInstanceAllowMany}), 0);
    EXPECT_EQ(system_.FindWindow(kMarkerWindowClass), platform::kNoWindow);
    ASSERT_EQ(display_->SetMode(&kFullScreen640x480x16), 0);
    // The first copy has a display window by now, yet the second one starts: this policy skips the
    // search for a window as well as the marker.
    EXPECT_EQ(StartSecond(kInstanceAllowMany), 0);
}

// ---- Component versions -------------------------------------------------------------

// Remembers which files the check asked about.
class RecordingPlatform : public HeadlessPlatform {
  public:
    bool FileExists(const std::string& path) const override {
        asked.push_back(path);
        return HeadlessPlatform::FileExists(path);
    }
    // The list is mutable because FileExists is const in the base class and the override has to
    // record each path.
    mutable std::vector<std::string> asked;
};

TEST(ComponentVersions, EachComponentNeedsItsMinimumAndTheCheckStopsAtTheFirstFailure) {
    const std::string folder = "C:\\WINDOWS\\SYSTEM\\";
    const std::vector<std::string> all = {folder + "DDRAW.DLL", folder + "DSOUND.DLL", folder + "DSOUND.VXD",
                                          folder + "DDHELP.EXE"};
    struct Case {
        const char* file;
        u64 version;  // 0 with remove: the file is missing
        bool remove;
        i16 expected;
        size_t examined;
    };
    const Case cases[] = {
        {nullptr, 0, false, 0, 4},
        {"DDRAW.DLL", MakeFileVersion(4, 6, 0, 317), false, -11002, 1},
        {"DDRAW.DLL", MakeFileVersion(5, 0, 0, 0), false, 0, 4},
        {"DSOUND.DLL", MakeFileVersion(4, 4, 65535, 65535), false, -11002, 2},
        {"DSOUND.VXD", 0, true, -11002, 3},
        {"DDHELP.EXE", 0, false, -11002, 4},  // present without version information
        {"DDHELP.EXE", MakeFileVersion(4, 6, 1, 0), false, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "all at their minimum");
        RecordingPlatform system;
        platform::SetCurrent(&system);
        // A case without a file name changes nothing, so it checks the versions that the headless
        // platform has by default.
        if (c.file && c.remove) system.RemoveSystemFile(c.file);
        if (c.file && !c.remove) system.SetSystemFile(c.file, c.version);
        EXPECT_EQ(CheckDirectXVersions(), c.expected);
        // Comparing the paths themselves, and not just their number, also fixes the order of the
        // checks and the folder they are made in.
        EXPECT_EQ(system.asked, std::vector<std::string>(all.begin(), all.begin() + c.examined));
        // The platform is local to this pass, so it must stop being current before it is
        // destroyed.
        platform::SetCurrent(nullptr);
    }
}

TEST(ComponentVersions, AFolderEndingInABackslashGetsNoSecondOne) {
    RecordingPlatform system;
    platform::SetCurrent(&system);
    system.SetSystemDirectoryPath("D:\\SYS\\");
    EXPECT_EQ(CheckDirectXVersions(), 0);
    // An empty list has to end the test here, because the next line reads its first element.
    ASSERT_FALSE(system.asked.empty());
    EXPECT_EQ(system.asked[0], "D:\\SYS\\DDRAW.DLL");
    platform::SetCurrent(nullptr);
}

// ---- The device's palette and slot 0 --------------------------------------------------

std::vector<PaletteEntry> StartingPalette() {
    std::vector<PaletteEntry> p(256);
    // Each row is an index followed by red, green and blue. The twenty rows fill 0 to 9 and 246 to
    // 255, and the grey ramp fills the 236 entries between them, so all 256 are set.
    const u8 fixed[][4] = {{0, 0, 0, 0},         {255, 255, 255, 255}, {1, 128, 0, 0},     {2, 0, 128, 0},
                           {3, 128, 128, 0},     {4, 0, 0, 128},       {5, 128, 0, 128},   {6, 0, 128, 128},
                           {7, 192, 192, 192},   {8, 192, 220, 192},   {9, 166, 202, 240}, {246, 255, 251, 240},
                           {247, 160, 160, 164}, {248, 128, 128, 128}, {249, 255, 0, 0},   {250, 0, 255, 0},
                           {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255}, {254, 0, 255, 255}};
    for (const auto& f : fixed) p[f[0]] = PaletteEntry{f[1], f[2], f[3], 0};
    for (int i = 10; i <= 245; ++i) p[i] = PaletteEntry{u8(i), u8(i), u8(i), 0};
    return p;
}

// The length is taken from b, so a must point to at least as many entries. It stops at the first
// difference and reports its index, which the plain result would not show.
bool SameColors(const PaletteEntry* a, const std::vector<PaletteEntry>& b) {
    for (size_t i = 0; i < b.size(); ++i) {
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue || a[i].flags != b[i].flags) {
            ADD_FAILURE() << "entry " << i;
            return false;
        }
    }
    return true;
}

TEST_F(DisplayStart, SlotZeroHoldsTheStaticColoursAndTheGreyRampAtEveryDepth) {
    // The 16-bit modes are included because the display keeps these colours even where the device
    // has no palette of its own.
    for (const DisplayMode& mode : {kFullScreen640x480x16, kFullScreen640x480x8, kWindow640x480x16}) {
        SCOPED_TRACE(int(mode.depth));
        ASSERT_EQ(StartIn(mode), 0);
        PaletteEntry device[256];
        ASSERT_TRUE(display_->GetPalette(0, 256, device));
        EXPECT_TRUE(SameColors(device, StartingPalette()));
        const Palette* slot0 = display_->paletteManager->GetPalette(0);
        ASSERT_NE(slot0, nullptr);
        // The count must be certain before the comparison below, which reads 256 entries through
        // the bare pointer.
        ASSERT_EQ(slot0->count, 256u);
        EXPECT_TRUE(SameColors(slot0->colors, StartingPalette()));
    }
}

// ---- Teardown ----------------------------------------------------------------

TEST_F(DisplayStart, TeardownAsksForTheDesktopModeFirstSavedBeforeReleasingTheDevice) {
    ASSERT_EQ(StartIn(kFullScreen640x480x16), 0);
    ASSERT_EQ(display_->SetMode(&kFullScreen640x480x8), 0);  // a second switch keeps the desktop's mode
    const platform::WindowId window = display_->GetWindow();
    display_.reset();
    // The last change is the restore made by the teardown. Had the second SetMode saved the mode
    // it found, 640x480x16 would stand here in place of the desktop's 1024x768x16. The log can
    // still be read because the platform outlives the display.
    EXPECT_EQ(Headless().modeChanges, (std::vector<HeadlessMode>{{640, 480, 16}, {640, 480, 8}, {1024, 768, 16}}));
    EXPECT_FALSE(system_.IsWindow(window));
    EXPECT_EQ(gDirectDraw, nullptr);
    EXPECT_EQ(GetDisplayLink(), nullptr);
}

TEST_F(DisplayStart, TeardownWithoutAModeRestoresNothing) {
    ASSERT_EQ(Start(), 0);
    // The id is kept because the teardown resets the global, and the check below needs it to ask
    // whether the window itself is gone too.
    const platform::WindowId marker = gMarkerWindow;
    display_.reset();
    // Init alone switches nothing, so the teardown has no mode to give back and must not ask for
    // one.
    EXPECT_TRUE(Headless().modeChanges.empty());
    EXPECT_FALSE(system_.IsWindow(marker));
    EXPECT_EQ(gMarkerWindow, platform::kNoWindow);
}

}  // namespace
