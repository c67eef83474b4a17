// The program's tour on the silent demo set, in both 16-bit layouts: the logo with
// its close-up, the title, Return and a new player "Ana" to the hub's establishing
// scene and Telvo's tour (its lines skipped with Escape), each activity by its button
// and back by its arrow to a hub that welcomes the child back, then Ctrl+Q and Return
// to end the program. The hub and the quit dialog over it are compared with golden
// frames; VINTREL_UPDATE_GOLDEN=1 rewrites them. Every lookup that misses must be a
// need the needs lists mark optional.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/drawables/AnimSprite.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitleScreen.h"
#include "tests/data/DataSetFixture.h"
#include "tests/data/LookupMisses.h"
#include "tests/support/LogoSeed.h"
#include "tests/support/ProgramDriver.h"

namespace {

const std::string kGolden = VINTREL_TOUR_GOLDEN;
constexpr Point kOnBackArrow{41, 25};
constexpr Point kRestingPointer{320, 400};

// Whether an activity shows its certificate button to a new player: its stand-in always
// does; its own screen not before all its work is done.
// The race makes no certificate button at all, though it answers the command.
bool OffersCertificateAtOnce(u16 id) {
    return id != kScreenPuzzle && id != kScreenSentence && id != kScreenRhythm && id != kScreenRace;
}

// An application that lets the tour act inside a modal dialog's own loop.
class TourApp : public App {
  public:
    void RunOnce() override {
        App::RunOnce();
        if (modalDepth > 0 && onModalPass) onModalPass();
    }
    std::function<void()> onModalPass;
};

class Tour {
  public:
    explicit Tour(bool is565) : is565_(is565), driver_(Options(is565, &app_)) { SetLookupObserver(&misses_); }
    ~Tour() {
        driver_.Shutdown();
        SetLookupObserver(nullptr);
    }
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    // The misses the needs lists do not mark optional, each a failure.
    void CheckMisses() const {
        const std::set<std::string> optional = ListedLookups(AllNeedsLists(), true);
        for (const std::string& miss : misses_.lines) {
            if (!optional.count(miss)) ADD_FAILURE() << "the tour missed " << miss;
        }
    }

    ActivitySelectScreen* Hub() { return dynamic_cast<ActivitySelectScreen*>(driver_.CurrentScreen()); }
    ActivitySelectScreen* LoadedHub() { return Hub() && Hub()->telvo ? Hub() : nullptr; }
    ActivitySelectEstablishingScreen* Scene() {
        return dynamic_cast<ActivitySelectEstablishingScreen*>(driver_.CurrentScreen());
    }
    std::string Golden(const char* name) const { return kGolden + "/" + name + (is565_ ? "565.png" : "555.png"); }
    void CheckFrame(const char* name) {
        const std::string path = Golden(name);
        if (!driver_.MatchGoldenFrame(path)) std::printf("rewrote %s\n", path.c_str());
    }

    void Run() {
        ASSERT_EQ(driver_.Start(), 0);
        // The logo's close-up and its line, watched whole.
        gRandomSeed = SeedForLogoVariant(2);
        driver_.Step();
        auto* logo = dynamic_cast<LogoScreen*>(driver_.CurrentScreen());
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->variant, 2);
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TitleScreen*>(driver_.CurrentScreen()) != nullptr; }));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        // Nobody plays yet: Return asks for a name, and "Ana" starts play.
        driver_.TypeKey(platform::kVkReturn);
        driver_.system().TypeText("Ana");
        driver_.TypeKey(platform::kVkReturn);
        // The first visit: the whole scene, then the power-up and Telvo's tour.
        ASSERT_TRUE(driver_.RunUntil([&] { return Scene() != nullptr; }));
        EXPECT_EQ(Scene()->fullIntro, 1);
        ASSERT_NE(driver_.app()->playerFile, nullptr);
        EXPECT_STREQ(driver_.app()->playerFile->GetName().CStr(), "Ana");
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }, 20000));
        EXPECT_EQ(Hub()->fromScreenId, 0);
        EXPECT_EQ(Hub()->skipIntro, 0);
        WatchTour();
        driver_.RunFor(0.5);
        CheckFrame("Hub");

        for (u32 i = 0; i < kActivityCount; ++i) VisitActivity(i);
        Quit();
    }

  private:
    static ProgramDriverOptions Options(bool is565, TourApp** app) {
        ProgramDriverOptions options;
        options.is565 = is565;
        options.dataFolder = TestSetFolder();
        options.makeApp = [app] { return *app = new TourApp; };
        return options;
    }

    // Each of the tour's nine lines is skipped once it has begun.
    void WatchTour() {
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState != kHubNoLine; }));
        for (int line = 0; line < 9; ++line) {
            ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->IsVoicePlaying(); }));
            driver_.RunFor(0.3);
            driver_.TypeKey(platform::kVkEscape);
            driver_.Step();
        }
        EXPECT_EQ(Hub()->lineState, kHubNoLine);
        EXPECT_EQ(Hub()->presentedIndex, -1);
    }

    void VisitActivity(u32 index) {
        const u16 id = kActivityScreenIds[index];
        SCOPED_TRACE(id);
        ASSERT_NE(LoadedHub(), nullptr);
        const Rect* at = Hub()->buttons[index]->GetBounds();
        driver_.Click((at->left + at->right) / 2, (at->top + at->bottom) / 2);
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.ScreenId() == id; }));
        driver_.RunFor(0.3);
        EXPECT_NE(driver_.CurrentScreen()->backButton, nullptr);
        EXPECT_NE(driver_.CurrentScreen()->helpButton, nullptr);
        // A stand-in always shows the certificate button; an activity's own screen only
        // once all its work is done, which a new player's is not.
        EXPECT_EQ(driver_.CurrentScreen()->certificateButton != nullptr, OffersCertificateAtOnce(id));
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub() != nullptr; }));
        // Straight to the picture, with a welcome-back line from all but the race.
        ASSERT_NE(LoadedHub(), nullptr);
        EXPECT_EQ(Hub()->fromScreenId, id);
        EXPECT_EQ(Hub()->lineState, id == kScreenRace ? kHubNoLine : kHubWelcomeBack);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
    }

    void Quit() {
        int passes = 0;
        app_->onModalPass = [&] {
            driver_.system().Advance(10);
            if (++passes != 20) return;
            CheckFrame("QuitDialog");
            driver_.TypeKey(platform::kVkReturn);
        };
        driver_.TypeControlKey('Q');
        driver_.Step();
        EXPECT_GE(passes, 20);
        EXPECT_FALSE(driver_.Running());
        app_->onModalPass = nullptr;
        // The fresh start wrote the three defaults: captions off, brightness 5, volume 10;
        // starting play added the last player, "Ana" and zeros to 256 bytes.
        std::vector<u8> expected = {'S', 'U', 'B', 'T', 0, 0, 0, 1, 0,                //
                                    'B', 'R', 'I', 'T', 0, 0, 0, 4, 5,   0,   0,  0,  //
                                    'V', 'O', 'L', 'U', 0, 0, 0, 4, 10,  0,   0,  0,  //
                                    'P', 'L', 'A', 'Y', 0, 0, 1, 0, 'A', 'n', 'a'};
        expected.resize(expected.size() + 253, 0);
        EXPECT_EQ(driver_.ReadUserFile("Options"), expected);
    }

    bool is565_;
    LookupMisses misses_;
    TourApp* app_ = nullptr;
    ProgramDriver driver_;
};

TEST(TourTest, FromTheTitleThroughEveryActivityToTheQuitDialogInBothLayouts) {
    for (const bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "5-6-5" : "5-5-5");
        Tour tour(is565);
        tour.Run();
        tour.CheckMisses();
    }
}

}  // namespace
