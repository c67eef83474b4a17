// The application's start-up over the engine services: what each step makes, the
// first failure's code and what it leaves behind, the teardown, suspension of sound,
// the font registry and the string list.
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Random.h"
#include "engine/core/StringList.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/Blitter16.h"
#include "engine/display/Blitter8.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/Font.h"
#include "engine/resources/PackedResFile.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SFxSndChannel.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundOutput.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/startup/StartupFixture.h"
#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/TextTables.h"

namespace {

using platform::HeadlessPlatform;

// Planted in gRandomSeed before Init, so finding it unchanged shows that the seeding step was not
// reached. It is also far below any present clock time, so it cannot pass the check made after a
// successful start.
constexpr u32 kUnseeded = 1;

// Each standard blitter is registered under its number, of its own kind.
bool StandardBlittersRegistered() {
    // A dynamic_cast of a null pointer gives null, so an unregistered number fails here just as a
    // blitter of the wrong kind does.
    const bool kinds = dynamic_cast<Blitter8*>(GetBlitter(kBlitter8)) &&
                       dynamic_cast<Blitter8Keyed*>(GetBlitter(kBlitter8Keyed)) &&
                       dynamic_cast<Blitter16*>(GetBlitter(kBlitter16)) &&
                       dynamic_cast<Blitter16From565*>(GetBlitter(kBlitter16From565)) &&
                       dynamic_cast<Blitter16Keyed*>(GetBlitter(kBlitter16Keyed)) &&
                       dynamic_cast<BlitterRle*>(GetBlitter(kBlitterRle));
    // Kept as a pointer because its level is checked too; the && below tests it before reading the
    // level.
    auto* blended = dynamic_cast<BlitterRleBlended*>(GetBlitter(kBlitterRleBlended));
    return kinds && blended && blended->level == 32;
}

// Not the plain opposite of StandardBlittersRegistered, which turns false as soon as one is
// missing. This one must return false after a failed start or a teardown, so a single leftover is
// enough to make it true.
bool AnyStandardBlitter() {
    for (u32 n :
         {kBlitter8, kBlitter8Keyed, kBlitter16, kBlitter16Keyed, kBlitter16From565, kBlitterRle, kBlitterRleBlended}) {
        if (GetBlitter(n)) return true;
    }
    return false;
}

// One row of the start-up table. The two flags are checked beside the returned code, so a row
// fixes how far Init got as well as what it reported.
struct StartCase {
    const char* name;
    u8 soundSwitch;
    // Runs once the fresh platform is current but before the Application exists, so the whole
    // start-up sees the changed platform.
    std::function<void(HeadlessPlatform&)> arrange;
    i16 expected;
    bool displayReady;  // Display::Init got through
    bool channelManager;
};

// What the start-up made tells how far it came: the resource manager and the display
// are always there, the display's palette manager only after a successful
// Display::Init, the channel manager only after the sound device, the blitters and the
// seed only at the end.
TEST_F(StartupTest, EachFailureStopsTheStartUpWhereItHappensAndTheTeardownReleasesWhatWasMade) {
    // The rows follow the order of the start-up: display failures leave neither flag set, while
    // sound failures still expect a ready display. The failing device with switch 0 expects
    // success, because the device is not needed then, and switch 2 shows that not every nonzero
    // value turns sound on.
    const std::vector<StartCase> cases = {
        {"second copy starting", 1,
         [](HeadlessPlatform& p) {
             // A marker window made by hand plays the copy already running. It belongs to the test
             // and not to the application's display, so it must still be there after the teardown.
             p.RegisterClass(platform::WindowClass{kMarkerWindowClass, nullptr, 0, 0});
             p.CreateWindow(kMarkerWindowClass, "", platform::kWsPopup, -100, -100, 1, 1);
         },
         kErrDisplayAlreadyRunning, false, false},
        {"desktop below 8 bits", 1, [](HeadlessPlatform& p) { p.DisplayConfig().desktop.bitsPerPixel = 4; },
         kErrDisplayTooFewColors, false, false},
        {"old component", 1,
         [](HeadlessPlatform& p) { p.SetSystemFile("DDRAW.DLL", platform::MakeFileVersion(4, 6, 0, 317)); },
         kErrDisplayComponentVersion, false, false},
        {"no display device", 1, [](HeadlessPlatform& p) { p.DisplayConfig().failDeviceCreation = true; },
         kErrDisplayNoDevice, false, false},
        {"no sound device", 1, [](HeadlessPlatform& p) { p.Audio().SetDeviceFails(true); }, kErrNoSoundDevice, true,
         false},
        {"mono sound device", 1,
         [](HeadlessPlatform& p) {
             // 16-bit output stays available, so the missing stereo is what this row tries; it is
             // reported with the same code as a missing device.
             platform::AudioCaps caps;
             caps.primary16Bit = true;
             caps.primaryStereo = false;
             p.Audio().SetCaps(caps);
         },
         kErrNoSoundDevice, true, false},
        {"no sound device, sound off", 0, [](HeadlessPlatform& p) { p.Audio().SetDeviceFails(true); }, 0, true, false},
        {"sound switch 2 is off", 2, [](HeadlessPlatform&) {}, 0, true, false},
        {"sound on", 1, [](HeadlessPlatform&) {}, 0, true, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own platform, so windows, files and device settings do not carry
        // over. It dies at the end of the round, which is why the application must be torn down
        // inside the loop.
        HeadlessPlatform fresh;
        platform::SetCurrent(&fresh);
        // Window ids left from the round before would name windows of a platform that is gone.
        gDisplayWindow = platform::kNoWindow;
        gMarkerWindow = platform::kNoWindow;
        c.arrange(fresh);
        gRandomSeed = kUnseeded;
        // Read before Init, so a seed taken from the clock during Init cannot be smaller: with
        // 1000 here, 1000 or 1001 passes and the planted 1 does not.
        const u32 before = u32(std::time(nullptr));

        app = std::make_unique<Application>();
        DisplayConfig display;
        u8 soundSwitch = c.soundSwitch;
        // The settings hold pointers to the two locals above, which outlive the teardown further
        // down.
        AppConfig settings{&display, &soundSwitch};
        EXPECT_EQ(app->Init(&settings), c.expected);

        EXPECT_EQ(app->dispatcher, app->ownDispatcher);
        // Asserted even for the failing rows, since a failed Init leaves these two objects in
        // place and the checks below read through the display.
        ASSERT_NE(app->resources, nullptr);
        ASSERT_NE(app->display, nullptr);
        EXPECT_EQ(app->display->paletteManager != nullptr, c.displayReady);
        EXPECT_EQ(app->soundChannels != nullptr, c.channelManager);
        if (c.channelManager) {
            EXPECT_EQ(app->soundChannels->ChannelCount(), 0);
        }
        if (c.expected == 0) {
            EXPECT_TRUE(StandardBlittersRegistered());
            EXPECT_GE(gRandomSeed, before);
        } else {
            // Registration and seeding come last, so any failure code must go with no blitters at
            // all and an untouched seed.
            EXPECT_FALSE(AnyStandardBlitter());
            EXPECT_EQ(gRandomSeed, kUnseeded);
        }
        EXPECT_EQ(app->running, 0);

        // From here on the object is gone, so the checks ask the globals and the platform instead.
        app.reset();
        EXPECT_EQ(gApplication, nullptr);
        EXPECT_FALSE(AnyStandardBlitter());
        EXPECT_EQ(SoundDevice(), nullptr);
        // The marker of a display that got that far is gone with it.
        EXPECT_EQ(fresh.FindWindow(kMarkerWindowClass) != platform::kNoWindow, c.expected == kErrDisplayAlreadyRunning);
        // Cleared in each round as the fixture's destructor does at the end, so the next
        // Application does not begin with the pointer left by this one.
        gDefaultAllocator = nullptr;
    }
    // The last fresh platform is already destroyed here, and the fixture's destructor still has to
    // run over a live one.
    platform::SetCurrent(&system);
}

TEST_F(StartupTest, TheStartedServicesWork) {
    ASSERT_EQ(Start(1), 0);
    EXPECT_EQ(gApplication, app.get());
    EXPECT_FALSE(app->timerQueue->IsPaused());
    EXPECT_NE(app->display->GetPaletteManager(), nullptr);
    EXPECT_EQ(GetDisplayLink(), app->display);
    // The program sets the mode and gives the manager its channels afterwards.
    const DisplayMode mode{640, 480, 16, 1};
    // A successful Init does not set a mode, so this has to come before the screen and the window
    // are asked for.
    ASSERT_EQ(app->display->SetMode(&mode), 0);
    ASSERT_NE(app->display->GetScreen(), nullptr);
    // Copied now because the display cannot be asked once the application is gone.
    const platform::WindowId window = app->display->GetWindow();
    SoundChannelConfig channels{2, 0x4000, nullptr};
    // Start-up leaves the manager with no channels; this call creates the two, and with them the
    // fill timer runs.
    ASSERT_EQ(app->soundChannels->Init(&channels), 0);
    EXPECT_EQ(LiveSoundChannels(), 2u);
    EXPECT_NE(SoundFillTimer(), 0u);

    // Torn down while the channels and the window are still live, so the checks below show that
    // the teardown itself releases them.
    app.reset();
    // The last channel stopped the fill timer; the display window is closed.
    EXPECT_EQ(LiveSoundChannels(), 0u);
    EXPECT_EQ(system.LiveTimers(), 0);
    EXPECT_EQ(SoundDevice(), nullptr);
    EXPECT_FALSE(system.IsWindow(window));
    EXPECT_EQ(GetDisplayLink(), nullptr);
}

TEST_F(StartupTest, MissingSettingsStartTheDefaultDisplayWithoutSound) {
    // Built by hand because Start passes a settings object each time, and this test needs Init to
    // receive null.
    app = std::make_unique<Application>();
    ASSERT_EQ(app->Init(nullptr), 0);
    EXPECT_NE(app->display->paletteManager, nullptr);
    EXPECT_EQ(app->soundChannels, nullptr);
    EXPECT_NE(system.FindWindow(kMarkerWindowClass), platform::kNoWindow);  // the guard ran
}

TEST_F(StartupTest, TheTeardownDeletesItsOwnDispatcherAndLeavesAForeignOneAlone) {
    ASSERT_EQ(Start(0), 0);
    // A screen's dispatcher is current when the program quits from inside it.
    EventDispatcher screens(4);
    // The foreign dispatcher lives on the stack, so deleting it in the teardown would be an error,
    // while the application's own one must still be freed through ownDispatcher.
    app->dispatcher = &screens;
    app.reset();  // the sanitizers see a leak or a wrong delete here
    EventHandler handler(true, true, true, 0, 0);
    // Using the dispatcher after the teardown shows that it is still intact.
    screens.AddHandler(&handler);
    screens.RemoveHandler(&handler);
}

TEST_F(StartupTest, SuspendPausesThePlayingSoundsFirstAndResumeRestartsThemLast) {
    ASSERT_EQ(Start(1), 0);
    SoundChannelConfig channels{1, 0x4000, nullptr};
    ASSERT_EQ(app->soundChannels->Init(&channels), 0);
    ASSERT_TRUE(app->soundChannels->PlaySound(new TestSound(4, 100000), 1));
    SFxSndChannel* channel = app->soundChannels->Channel(0);
    // Asserted first, so that the silence after Suspend can only count as a pause of a sound that
    // was really playing.
    ASSERT_TRUE(channel->IsPlaying());
    app->Suspend();
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_TRUE(app->timerQueue->IsPaused());
    app->Resume();
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_FALSE(app->timerQueue->IsPaused());
}

// A font that tells when it is deleted.
class CountedFont : public Font {
  public:
    // The counter belongs to the test and must outlive the font, whose destructor writes to it.
    CountedFont(u32 number, int* deaths) : Font(number, "Missing.fnt"), deaths_(deaths) {}
    ~CountedFont() override { ++*deaths_; }

  private:
    int* deaths_;
};

TEST_F(StartupTest, FontsAreFoundAndRemovedByNumberFirstRegisteredFirst) {
    ASSERT_EQ(Start(0), 0);
    EXPECT_EQ(app->GetFont(0), nullptr);
    int deaths = 0;
    // Two fonts share number 3, so a lookup has to choose between them; the order of the AddFont
    // calls decides.
    auto* first = new CountedFont(3, &deaths);
    auto* twin = new CountedFont(3, &deaths);
    auto* other = new CountedFont(8, &deaths);
    app->AddFont(first);
    app->AddFont(twin);
    app->AddFont(other);
    EXPECT_EQ(app->GetFont(3), first);
    EXPECT_EQ(app->GetFont(8), other);
    EXPECT_EQ(app->GetFont(4), nullptr);

    app->RemoveFont(4);  // nobody has it: nothing happens
    EXPECT_EQ(deaths, 0);
    // Deletes the first match only: the count goes from 0 to 1 and the twin becomes the answer for
    // number 3. The pointer in first must not be used after this.
    app->RemoveFont(3);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(app->GetFont(3), twin);

    // The teardown only unlinks what is still registered.
    app.reset();
    // Still 1, so the twin and the other font were not deleted and the test has to free them
    // itself.
    EXPECT_EQ(deaths, 1);
    delete twin;
    delete other;
}

// Adds a temporary folder with a packed library to the started application, so strings are loaded
// through the real resource path.
class StringsTest : public StartupTest {
  protected:
    StringsTest() {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/vintrel-startup-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    ~StringsTest() override {
        // This destructor runs before the fixture's, so the application must be reset here;
        // otherwise it would outlive the library it holds a pointer to.
        app.reset();  // closes the library before it goes
        library_.reset();
        std::filesystem::remove_all(root_);
    }

    // Call it after Start, since it adds the library to app->resources.
    void OpenLibrary() {
        PackedFileWriter writer;
        std::string error;
        // Strings are numbered from 0, so the sound message is number 1, which the test asks for.
        ASSERT_TRUE(writer.Add("STR#", "Strings.str", BuildStringList({"Vintrel Error", "No sound device."}), error));
        ASSERT_TRUE(writer.Add("STR#", "Other.str", BuildStringList({"other"}), error));
        const std::vector<u8> packed = writer.Build(0);
        const std::string path = root_ + "/Demo.dat";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the library opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
        library_ = std::make_unique<PackedResFile>(path.c_str());
        // Only a raw pointer is handed over; library_ remains the owner.
        ASSERT_EQ(app->resources->AddLibrary(library_.get()), 0);
    }

    std::string root_;
    std::unique_ptr<PackedResFile> library_;
};

TEST_F(StringsTest, LoadStringsReplacesTheListAndAMissingOneLeavesFailingLookups) {
    ASSERT_EQ(Start(0), 0);
    OpenLibrary();
    const char* text = nullptr;
    app->LoadStrings("Strings.str");
    ASSERT_NE(app->strings, nullptr);
    ASSERT_EQ(app->strings->GetStringPtr(1, &text), 0);
    EXPECT_STREQ(text, "No sound device.");

    app->LoadStrings("Other.str");
    // Index 0 held another text in the first list, so reading "other" shows that the list was
    // replaced and not extended.
    ASSERT_EQ(app->strings->GetStringPtr(0, &text), 0);
    EXPECT_STREQ(text, "other");

    // A failed load still leaves a list object, but an unloaded one. Index 0 was valid a moment
    // ago and now gives an error, so the former list is gone too.
    app->LoadStrings("Nowhere.str");
    ASSERT_NE(app->strings, nullptr);
    EXPECT_FALSE(app->strings->IsLoaded());
    EXPECT_EQ(app->strings->GetStringPtr(0, &text), kErrStringIndex);
}

}  // namespace
