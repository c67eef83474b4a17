// The program's tour on the silent demo set, in both 16-bit layouts: the logo with
// its close-up, the title, Return and a new player "Ana" to the hub, each activity by
// its digit and back by its arrow, then Ctrl+Q and Return to end the program. The hub
// and the quit dialog over it are compared with golden frames; VINTREL_UPDATE_GOLDEN=1
// rewrites them. Every lookup that misses must be a need the needs lists mark optional.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/drawables/ImageButton.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/HelpButton.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/race/RAEstablishScreen.h"
#include "game/race/RAScreen.h"
#include "game/race/model/Racer.h"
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
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub() != nullptr; }));
        ASSERT_NE(driver_.app()->playerFile, nullptr);
        EXPECT_STREQ(driver_.app()->playerFile->GetName().CStr(), "Ana");
        EXPECT_EQ(Hub()->fromScreenId, 0);
        EXPECT_EQ(Hub()->skipIntro, 0);
        driver_.RunFor(0.5);
        CheckFrame("Hub");

        for (u32 i = 0; i < kActivityCount; ++i) {
            if (kActivityScreenIds[i] == kScreenRace) {
                RaceLeg(i);
            } else {
                VisitActivity(i);
            }
        }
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

    void VisitActivity(u32 index) {
        const u16 id = kActivityScreenIds[index];
        SCOPED_TRACE(id);
        driver_.TypeKey(platform::kVk0 + index);
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.ScreenId() == id; }));
        driver_.RunFor(0.3);
        EXPECT_NE(driver_.CurrentScreen()->backButton, nullptr);
        EXPECT_NE(driver_.CurrentScreen()->helpButton, nullptr);
        // A stand-in always shows the certificate button; an activity's own screen only
        // once all its work is done, which a new player's is not.
        EXPECT_EQ(driver_.CurrentScreen()->certificateButton != nullptr, OffersCertificateAtOnce(id));
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub() != nullptr; }));
        EXPECT_EQ(Hub()->fromScreenId, id);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.3);
    }

    RAScreen* Race() { return dynamic_cast<RAScreen*>(driver_.CurrentScreen()); }
    bool RaceLoaded() { return Race() && Race()->nyRacer && !Race()->establishing; }
    void ClickAt(const Rect& r) { driver_.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    void BackToHub() {
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub() != nullptr; }));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.3);
    }

    // The race on a first visit: its scene watched to the end, the introduction heard
    // out, the first race won along the player's cheapest route, help over the Ny
    // rider; then in again at once, and after starting play again, back where it was.
    void RaceLeg(u32 index) {
        SCOPED_TRACE("race");
        PlayerDataFile* file = driver_.app()->playerFile;
        driver_.TypeKey(platform::kVk0 + index);
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<RAEstablishScreen*>(driver_.CurrentScreen()); }));
        ASSERT_TRUE(driver_.RunUntil([&] { return RaceLoaded(); }, 30000)) << "the scene plays to its end";
        driver_.RunFor(0.5);
        CheckFrame("RaceLoaded");
        ASSERT_TRUE(driver_.RunUntil([&] { return file->Has(FourCC("RABT")); }, 60000)) << "the introduction ends";
        RAScreen* r = Race();
        driver_.TypeKey(platform::kVkReturn);
        ASSERT_TRUE(driver_.RunUntil([&] { return r->computerRacer->following != 0; }, 30000));
        const RouteRecord route = r->playerRacer->bestRoute;
        ASSERT_GT(route.pathCount, 0u);
        for (u32 i = 0; i < route.pathCount; ++i) {
            ASSERT_TRUE(driver_.RunUntil([&] { return !r->racing || !r->playerRacer->moving; }, 30000));
            ASSERT_TRUE(r->racing) << "the race ended before the player's last path";
            const RacePath& path = r->map.paths[route.paths[i]];
            const RacePoint& middle = path.points[path.pointCount / 2];
            driver_.Click(middle.x, middle.y);
            ASSERT_TRUE(driver_.RunUntil([&] { return r->playerRacer->moving != 0; }, 10));
            if (i == 0) {
                driver_.RunFor(0.5);
                CheckFrame("RaceUnderWay");
            }
        }
        ASSERT_TRUE(driver_.RunUntil([&] { return !r->racing; }, 30000));
        EXPECT_EQ(r->winner, r->playerRacer);
        driver_.RunFor(0.5);
        CheckFrame("RaceWon");
        // Help over the Ny rider, and help mode ended again.
        ClickAt(*r->helpButton->GetBounds());
        driver_.Step();
        ASSERT_TRUE(r->helpMode);
        const Rect rider = *r->nyRacer->GetVisibleBounds();
        driver_.MoveMouse((rider.left + rider.right) / 2, (rider.top + rider.bottom) / 2);
        EXPECT_TRUE(driver_.RunUntil(
            [&] { return r->helpCaption && std::string(r->helpCaption->GetText()) == VoiceText("RAHNyee"); }, 50));
        driver_.TypeKey(platform::kVkEscape);
        EXPECT_TRUE(driver_.RunUntil([&] { return !r->helpMode; }, 20));
        BackToHub();
        // In again: the race loads at once.
        driver_.TypeKey(platform::kVk0 + index);
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.ScreenId() == kScreenRace; }));
        EXPECT_TRUE(RaceLoaded());
        BackToHub();
        // Play started again from the title: the win is read back, and the scene that
        // the first-time flag brings back is skipped with a click.
        driver_.ReplaceScreenWith(kScreenTitle);
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TitleScreen*>(driver_.CurrentScreen()) != nullptr; }));
        driver_.TypeKey(platform::kVkReturn);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub() != nullptr; }));
        driver_.TypeKey(platform::kVk0 + index);
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<RAEstablishScreen*>(driver_.CurrentScreen()); }));
        driver_.RunFor(0.5);
        driver_.Click(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return RaceLoaded(); }, 50));
        EXPECT_EQ(Race()->race, 1u);
        EXPECT_STREQ(Race()->goButtons[0]->captionText.CStr(), "2");
        BackToHub();
    }

    static const char* VoiceText(const char* key) { return VoiceLines ? VoiceLines->GetText(key) : ""; }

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
