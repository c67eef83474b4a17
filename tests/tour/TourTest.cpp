// The program's tour on the silent demo set, in both 16-bit layouts: the logo with
// its close-up, the title, Return and a new player "Ana" to the hub's establishing
// scene and Telvo's tour (its lines skipped with Escape), each activity by its button
// and back by its arrow to a hub that welcomes the child back (the sentence, the race,
// the rhythm and the shape puzzle played in earnest, a story and a solved picture
// printed), the hub's door to the title, then Ctrl+Q and Return to end the program;
// and a restart in the same user folder that finds "Ana" again, plays into the short
// scene and finds the activities' stored progress, then a second player whose puzzles
// are all solved previews and prints the puzzle's certificate. The title, the hub, the
// activities' frames, the certificate's preview and the quit dialog are compared with
// golden frames and the printed pages with golden checksums; VINTREL_UPDATE_GOLDEN=1
// rewrites them. Every lookup that misses must be a need the needs lists mark optional.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Crc32.h"
#include "engine/core/Random.h"
#include "engine/core/RectTable.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Palette.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/cave/CVEstablishScreen.h"
#include "game/cave/CVScreen.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/GemDoorScreen.h"
#include "game/framework/App.h"
#include "game/framework/HelpButton.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/puzzle/TNEstablishScreen.h"
#include "game/puzzle/TNScreen.h"
#include "game/puzzle/TNThumbButton.h"
#include "game/puzzle/model/PuzzleProgress.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "game/race/RAEstablishScreen.h"
#include "game/race/RAScreen.h"
#include "game/race/model/Racer.h"
#include "game/rhythm/TREstablishScreen.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/CertificateScreen.h"
#include "game/shell/CertificateTable.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/TitlePlayerList.h"
#include "game/shell/TitleScreen.h"
#include "tests/cave/LevelWalker.h"
#include "tests/data/DataSetFixture.h"
#include "tests/data/LookupMisses.h"
#include "tests/support/LegReport.h"
#include "tests/support/LogoSeed.h"
#include "tests/support/ModalPassApp.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PrintedPage.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/PuzzleSolver.h"
#include "tests/support/TitleDialogRun.h"
#include "tests/tour/MusicTourLeg.h"
#include "tests/tour/RhythmTourLeg.h"
#include "tests/tour/SentenceTourLeg.h"

namespace {

const std::string kGolden = VINTREL_TOUR_GOLDEN;
constexpr Point kOnBackArrow{41, 25};
constexpr Point kRestingPointer{320, 400};
constexpr u16 kCertificateButtonLayer = 1500;
// The song sheet's foot line: its font and its colour in the text palette.
constexpr u32 kMusicSheetFont = 57;
constexpr u32 kMusicFootColour = 247;

Point Centre(const Rect& r) { return Point{i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

// The misses, and every voice key asked for in order.
class TourLookups : public LookupMisses {
  public:
    void VoiceKeyLookup(const char* table, const char* key, bool found) override {
        keys.emplace_back(key ? key : "");
        LookupMisses::VoiceKeyLookup(table, key, found);
    }
    void ResourceLookup(u32 type, const char* name, i16 result) override {
        if (names) names->emplace_back(name ? name : "");
        LookupMisses::ResourceLookup(type, name, result);
    }
    std::vector<std::string> keys;
    // The resource names asked for while it is set; a whole tour's would be too many.
    std::vector<std::string>* names = nullptr;
};

// Whether an activity shows its certificate button to a new player: its stand-in always
// does; its own screen not before all its work is done.
// The race makes no certificate button at all, though it answers the command.
bool OffersCertificateAtOnce(u16 id) {
    return id != kScreenPuzzle && id != kScreenSentence && id != kScreenRhythm && id != kScreenRace &&
           id != kScreenMusic;
}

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

    TitleScreen* Title() { return dynamic_cast<TitleScreen*>(driver_.CurrentScreen()); }
    CertificateScreen* Certificate() { return dynamic_cast<CertificateScreen*>(driver_.CurrentScreen()); }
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
        legs_.Begin("title and hub");
        ASSERT_EQ(driver_.Start(), 0);
        // The logo's close-up and its line, watched whole.
        gRandomSeed = SeedForLogoVariant(2);
        driver_.Step();
        auto* logo = dynamic_cast<LogoScreen*>(driver_.CurrentScreen());
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->variant, 2);
        ASSERT_TRUE(driver_.RunUntil([&] { return Title() != nullptr; }));
        // The introduction: the stars alone, then the ship and the flair bring the menu.
        EXPECT_EQ(Title()->inputEnabled, 0);
        ASSERT_TRUE(driver_.RunUntil([&] { return Title()->inputEnabled != 0; }, 2000));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(1.0);
        CheckFrame("TitleMenu");
        // Nobody plays yet: Return asks for a name, and "Ana" starts play. The title's
        // sweep draws from here.
        gRandomSeed = 31;
        driver_.TypeKey(platform::kVkReturn);
        driver_.Step();
        ASSERT_TRUE(RunTitleDialog(driver_, *Title(), [&] {
            driver_.system().TypeText("Ana");
            driver_.TypeKey(platform::kVkReturn);
        }));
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

        for (u32 i = 0; i < kActivityCount; ++i) {
            const auto leg = legs_.Leg(ActivityLegName(kActivityScreenIds[i]));
            if (kActivityScreenIds[i] == kScreenRace) {
                RaceLeg(i);
            } else if (kActivityScreenIds[i] == kScreenCave) {
                CaveLeg(i);
            } else if (kActivityScreenIds[i] == kScreenSentence) {
                SentenceLeg(i);
            } else {
                VisitActivity(i);
            }
        }
        ExitToTitle();
        Quit();
        Restart();
    }

  private:
    static ProgramDriverOptions Options(bool is565, ModalPassApp** app) {
        ProgramDriverOptions options;
        options.is565 = is565;
        options.dataFolder = TestSetFolder();
        options.captureSound = false;
        options.makeApp = [app] { return *app = new ModalPassApp; };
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
        if (id == kScreenRhythm) {
            RhythmLeg(index);
            return;
        }
        if (id == kScreenMusic) {
            MusicLeg(index);
            return;
        }
        if (id == kScreenPuzzle) {
            PuzzleLeg(index);
            return;
        }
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

    // A new player's first visit to the shape puzzle: its scene watched to the end, then
    // the introduction heard until it is marked as heard.
    void PuzzleOpening() {
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TNEstablishScreen*>(driver_.CurrentScreen()); }, 50));
        auto* scene = dynamic_cast<TNEstablishScreen*>(driver_.CurrentScreen());
        EXPECT_EQ(scene->firstVisit, 1);
        TNScreen* puzzle = nullptr;
        ASSERT_TRUE(driver_.RunUntil(
            [&] { return (puzzle = dynamic_cast<TNScreen*>(driver_.CurrentScreen())) && puzzle->rotateCursor; },
            40000));
        PlayerDataFile* player = driver_.app()->playerFile;
        ASSERT_TRUE(driver_.RunUntil([&] { return player->Has(FourCC("TGBT")) && puzzle->voiceState == 0; }, 40000));
        EXPECT_FALSE(player->Has(FourCC("TNFT")));
        EXPECT_EQ(puzzle->view, kTNThumbnailView);
    }

    RAScreen* Race() { return dynamic_cast<RAScreen*>(driver_.CurrentScreen()); }
    bool RaceLoaded() { return Race() && Race()->nyRacer && !Race()->establishing; }
    bool RaceScene() { return dynamic_cast<RAEstablishScreen*>(driver_.CurrentScreen()) != nullptr; }
    static const char* VoiceText(const char* key) { return VoiceLines ? VoiceLines->GetText(key) : ""; }
    u32 RaceIndex() const {
        return u32(std::find(std::begin(kActivityScreenIds), std::end(kActivityScreenIds), kScreenRace) -
                   std::begin(kActivityScreenIds));
    }
    // A seed given here is set just before the press: entering the race draws its
    // progress from the generator, so the legs before cannot change the race built.
    void IntoRace(std::optional<u32> seedAtPress = std::nullopt) {
        ASSERT_NE(LoadedHub(), nullptr);
        // Until the power-up shows the buttons, a press on one does nothing.
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->buttons[RaceIndex()]->IsShown(); }));
        if (seedAtPress) gRandomSeed = *seedAtPress;
        const Point at = Centre(*Hub()->buttons[RaceIndex()]->GetBounds());
        driver_.Click(at.x, at.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return RaceScene() || RaceLoaded(); }));
    }
    void RaceBackToHub() { BackToHubFrom(kScreenRace); }

    CVScreen* Cave() { return dynamic_cast<CVScreen*>(driver_.CurrentScreen()); }
    CVScreen* ReadyCave() { return Cave() && Cave()->mazeScreen && Cave()->inputEnabled ? Cave() : nullptr; }

    // The cave from its hub button: the scene skipped by a key, the entrance's first
    // visit, door 0's first level walked and won, its gem placed, help over the Start
    // face once, and back to the hub.
    void CaveLeg(u32 index) {
        // The seeds of the new progress record, and so the maze's first view, come from
        // the generator: the draws of the legs before must not move them.
        gRandomSeed = 44;
        const Point button = Centre(*Hub()->buttons[index]->GetBounds());
        driver_.Click(button.x, button.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<CVEstablishScreen*>(driver_.CurrentScreen()); }));
        driver_.RunFor(0.5);
        driver_.TypeKey(platform::kVkSpace);
        ASSERT_TRUE(driver_.RunUntil([&] { return ReadyCave() != nullptr; }));
        EXPECT_EQ(Cave()->voiceStep, 1u);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.3);
        CheckFrame("CaveEntrance");
        const Point help = Centre(*Cave()->helpButton->GetBounds());
        driver_.Click(help.x, help.y);
        driver_.Step(3);
        const Point start = Centre(*Cave()->startSprites[0]->GetVisibleBounds());
        driver_.MoveMouse(start.x, start.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return HasSaid("CVHStrt"); }));
        // Any key leaves help mode; Return also starts the level.
        driver_.TypeKey(platform::kVkReturn);
        CaveMazeScreen* maze = Cave() ? Cave()->mazeScreen : nullptr;
        ASSERT_NE(maze, nullptr);
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.CurrentScreen() == maze && maze->IsEntered(); }));
        EXPECT_EQ(maze->maze.caveNumber, 7u);
        driver_.MoveMouse(320, 470);
        driver_.RunFor(1.5);
        CheckFrame("CaveMaze");
        LevelWalker walker(driver_, maze, nullptr);
        walker.Walk();
        EXPECT_EQ(maze->levelWon, 1);
        auto closeUp = [&] { return dynamic_cast<GemDoorScreen*>(driver_.CurrentScreen()); };
        ASSERT_TRUE(driver_.RunUntil([&] { return closeUp() && closeUp()->IsEntered(); }, 30000));
        ASSERT_NE(closeUp()->heldGem, nullptr);
        driver_.MoveMouse(320, 300);
        driver_.Step(3);
        CheckFrame("CaveCloseUp");
        const Point slot = Centre(*closeUp()->slotImage->GetFrameRect(0));
        driver_.MoveMouse(slot.x, slot.y);
        driver_.Step();
        driver_.Click(slot.x, slot.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return closeUp()->inputEnabled && closeUp()->doorGems == 1; }));
        driver_.Click(600, 450);
        ASSERT_TRUE(driver_.RunUntil([&] { return ReadyCave() != nullptr; }));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.5);
        CheckFrame("CaveAfterGem");
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }));
        EXPECT_EQ(Hub()->fromScreenId, kScreenCave);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
    }

    // The race on a first visit: its scene watched to the end, the introduction heard
    // out, the first race won along the player's cheapest route, help over the Ny
    // rider; then back to the hub and in again, loading at once.
    void RaceLeg(u32 index) {
        SCOPED_TRACE("race");
        ASSERT_EQ(index, RaceIndex());
        PlayerDataFile* file = driver_.app()->playerFile;
        IntoRace(58);
        ASSERT_TRUE(RaceScene());
        // The race is built from the generator once the scene ends: seeded again here, the
        // scene's own draws cannot change it either.
        gRandomSeed = 58;
        ASSERT_TRUE(driver_.RunUntil([&] { return RaceLoaded(); }, 30000)) << "the scene plays to its end";
        driver_.RunFor(0.5);
        CheckFrame("RaceLoaded");
        ASSERT_TRUE(driver_.RunUntil([&] { return file->Has(FourCC("RABT")); }, 60000)) << "the introduction ends";
        RAScreen* r = Race();
        driver_.TypeKey(platform::kVkReturn);
        ASSERT_TRUE(driver_.RunUntil([&] { return r->computerRacer->following != 0; }, 30000));
        RidePlayersRoute(r);
        EXPECT_EQ(r->winner, r->playerRacer);
        driver_.RunFor(0.5);
        CheckFrame("RaceWon");
        // Help over the Ny rider, and help mode ended again.
        const Point help = Centre(*r->helpButton->GetBounds());
        driver_.Click(help.x, help.y);
        driver_.Step();
        ASSERT_TRUE(r->helpMode);
        const Point rider = Centre(*r->nyRacer->GetVisibleBounds());
        driver_.MoveMouse(rider.x, rider.y);
        EXPECT_TRUE(driver_.RunUntil(
            [&] { return r->helpCaption && std::string(r->helpCaption->GetText()) == VoiceText("RAHNyee"); }, 50));
        driver_.TypeKey(platform::kVkEscape);
        EXPECT_TRUE(driver_.RunUntil([&] { return !r->helpMode; }, 20));
        RaceBackToHub();
        IntoRace();
        EXPECT_TRUE(RaceLoaded()) << "in again at once";
        RaceBackToHub();
    }

    // Clicks along the player's cheapest route as soon as the rider stands.
    void RidePlayersRoute(RAScreen* r) {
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
    }

    // After the restart the first-time flag brings the scene back, skipped with a
    // click; the won race was read back from the player's file.
    void RaceAfterRestart() {
        SCOPED_TRACE("race after the restart");
        gRandomSeed = 59;
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
        IntoRace();
        ASSERT_TRUE(RaceScene());
        driver_.RunFor(0.5);
        driver_.Click(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return RaceLoaded(); }, 50));
        EXPECT_EQ(Race()->race, 1u);
        EXPECT_STREQ(Race()->goButtons[0]->captionText.CStr(), "2");
        RaceBackToHub();
    }

    // After the restart: playing put 'CVFT' again, so the scene comes and is watched to
    // its end; the progress of the first visit reads back.
    void CaveAgain() {
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
        const Point button = Centre(*Hub()->buttons[2]->GetBounds());
        driver_.Click(button.x, button.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<CVEstablishScreen*>(driver_.CurrentScreen()); }));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return ReadyCave() != nullptr; }, 20000));
        CaveProgress progress;
        ASSERT_TRUE(GetCaveProgress(driver_.app()->playerFile, &progress));
        EXPECT_EQ(progress.gems, (std::array<u32, 4>{1, 0, 0, 0}));
        EXPECT_TRUE(Cave()->gemLights[0]->IsShown());
        EXPECT_FALSE(Cave()->gemLights[1]->IsShown());
        EXPECT_EQ(Cave()->level, 1u);
        EXPECT_STREQ(Cave()->startButtons[0]->captionText.CStr(), "2");
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }));
    }

    SentenceTourLeg::Checks SentenceChecks() {
        return {[this](const char* name) { CheckFrame(name); }, [this](const char* name) { CheckPageChecksum(name); },
                [this](const std::string& key) { return HasSaid(key); }};
    }
    Point ButtonOf(u16 id) {
        const u32 index = u32(std::find(std::begin(kActivityScreenIds), std::end(kActivityScreenIds), id) -
                              std::begin(kActivityScreenIds));
        return Centre(*Hub()->buttons[index]->GetBounds());
    }
    void SentenceLeg(u32 index) {
        SCOPED_TRACE("sentence");
        SentenceTourLeg leg(driver_, SentenceChecks());
        leg.FirstVisit(Centre(*Hub()->buttons[index]->GetBounds()));
        BackToHubFrom(kScreenSentence);
    }
    void SentenceAgain() {
        SCOPED_TRACE("sentence after the restart");
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
        SentenceTourLeg leg(driver_, SentenceChecks());
        leg.AfterRestart(ButtonOf(kScreenSentence));
        BackToHubFrom(kScreenSentence);
    }

    TNScreen* Puzzle() { return dynamic_cast<TNScreen*>(driver_.CurrentScreen()); }
    TNScreen* LoadedPuzzle() { return Puzzle() && Puzzle()->rotateCursor ? Puzzle() : nullptr; }
    u32 PuzzleIndex() const {
        return u32(std::find(std::begin(kActivityScreenIds), std::end(kActivityScreenIds), kScreenPuzzle) -
                   std::begin(kActivityScreenIds));
    }
    // Runs until the view shown is the one asked for and no dissolve is under way.
    void SettlePuzzleView(TNScreen* s, u32 wanted) {
        ASSERT_TRUE(driver_.RunUntil([&] { return !s->IsBusy() && s->view == wanted && s->pendingView == wanted; }));
    }
    // The thumbnail item at a place of the current level's page.
    static DrawableSprite* PlaceItem(TNScreen* s, u32 place) {
        return s->thumbItems[s->difficulty * kPlacesPerPage + place];
    }

    // The shape puzzle on a first visit: the scene and the introduction heard out, puzzle
    // 0 of level 0 laid piece by piece, help over the replay button, a colour page
    // printed, then the index and the back arrow to the hub.
    void PuzzleLeg(u32 index) {
        SCOPED_TRACE("puzzle");
        gRandomSeed = 54;
        ClickOn(*Hub()->buttons[index]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.ScreenId() == kScreenPuzzle; }));
        PuzzleOpening();
        TNScreen* s = LoadedPuzzle();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->certificateButton, nullptr);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.5);
        CheckFrame("PuzzleThumbnails");
        if (s->difficulty != 0) {
            ClickOn(*s->levelSelectors[0]->GetVisibleBounds());
            ASSERT_TRUE(driver_.RunUntil([&] { return !s->IsBusy(); }));
        }
        ASSERT_EQ(s->difficulty, 0u);
        ASSERT_EQ(PuzzleAtPlace(0, 0), 0u);
        ClickOn(*PlaceItem(s, 0)->GetVisibleBounds());
        SettlePuzzleView(s, kTNPuzzleView);
        EXPECT_EQ(s->current, 0u);
        PuzzleSolver solver(driver_, *s);
        ASSERT_TRUE(solver.Lay(0, 4));
        solver.Move(Point{600, 240});
        driver_.Step(2);
        CheckFrame("PuzzleHalfLaid");
        ASSERT_TRUE(solver.Lay(4, 3));
        SettlePuzzleView(s, kTNSolvedView);
        PlayerDataFile* player = driver_.app()->playerFile;
        ASSERT_TRUE(driver_.RunUntil([&] { return player->Has(FourCC("TGBS")) && s->voiceState == 0; }, 40000));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.5);
        CheckFrame("PuzzleSolved");
        // Help once, over the replay button.
        ClickOn(*s->helpButton->GetBounds());
        driver_.Step(3);
        const Point replay = Centre(*s->replayButton->GetVisibleBounds());
        driver_.MoveMouse(replay.x, replay.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return HasSaid("TNIntro22"); }, 50));
        ClickOn(*s->helpButton->GetBounds());
        driver_.Step(2);
        ASSERT_TRUE(driver_.RunUntil([&] { return !s->IsVoicePlaying(); }));
        // A colour page.
        ClickOn(*s->printButton->GetVisibleBounds());
        driver_.Step();
        ASSERT_TRUE(s->printChooser->IsShown());
        const size_t printed = driver_.system().Printer().Documents().size();
        ClickOn(*s->colourPrintButton->GetVisibleBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.system().Printer().Documents().size() > printed; }, 50));
        EXPECT_EQ(driver_.app()->modalDepth, 0);
        CheckPageChecksum("PuzzlePage");
        EXPECT_EQ(s->view, kTNSolvedView);
        ClickOn(*s->solvedIndexButton->GetVisibleBounds());
        SettlePuzzleView(s, kTNThumbnailView);
        EXPECT_EQ(s->thumbButtons[0]->questionMarkShown, 0);
        BackToHubFrom(kScreenPuzzle);
    }

    // After the restart the scene is back for the new start of play and a click skips
    // it; puzzle 0 reads back solved, and its neighbours are open.
    void PuzzleAfterRestart() {
        SCOPED_TRACE("puzzle after the restart");
        ASSERT_NE(LoadedHub(), nullptr);
        PlayerDataFile* player = driver_.app()->playerFile;
        EXPECT_TRUE(player->Has(FourCC("TNFT")));
        ClickOn(*Hub()->buttons[PuzzleIndex()]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TNEstablishScreen*>(driver_.CurrentScreen()); }));
        driver_.RunFor(0.5);
        driver_.Click(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedPuzzle() != nullptr; }, 50));
        u8 progress[PuzzleProgress::kSize] = {};
        ASSERT_EQ(player->Get(PuzzleProgress::kKey, progress, sizeof progress), 0);
        EXPECT_EQ(progress[0], 1);
        TNScreen* s = Puzzle();
        ASSERT_EQ(s->difficulty, 0u);
        EXPECT_EQ(s->thumbButtons[0]->questionMarkShown, 0);
        ASSERT_NE(s->thumbButtons[0]->picture, nullptr);
        EXPECT_NE(s->thumbButtons[0]->picture->image, nullptr);
        EXPECT_TRUE(s->thumbButtons[1]->IsEnabled());
        EXPECT_TRUE(s->thumbButtons[6]->IsEnabled());
        driver_.RunFor(0.3);
        BackToHubFrom(kScreenPuzzle);
    }

    // A second player made on the title by Ctrl+N and taken through the hub's first visit; the
    // test then marks all forty puzzles solved, so that the puzzle screen offers the
    // certificate as it loads.
    void SecondPlayer(const char* name) {
        SCOPED_TRACE(name);
        ExitToTitle();
        bool typed = false;
        app_->onModalPass = [&] {
            driver_.system().Advance(10);
            if (typed) return;
            typed = true;
            driver_.system().TypeText(name);
            driver_.TypeKey(platform::kVkReturn);
        };
        // The name is typed once the dialog's sweep and panel have brought it in.
        driver_.TypeControlKey('N');
        EXPECT_TRUE(driver_.RunUntil([&] { return typed && driver_.app()->modalDepth == 0; }, 2000));
        app_->onModalPass = nullptr;
        ASSERT_TRUE(typed);
        ASSERT_STREQ(driver_.app()->playerFile->GetName().CStr(), name);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }, 20000));
        WatchTour();
        std::vector<u8> solved(PuzzleProgress::kSize, 1);
        ASSERT_EQ(driver_.app()->playerFile->Put(PuzzleProgress::kKey, solved.data(), PuzzleProgress::kSize), 0);
    }

    // The shape puzzle's certificate button, its screen, the preview and the print, for
    // a player whose puzzles are all solved: the scene of the first visit skipped, the
    // button there as the screen loads.
    void CertificateLeg() {
        const u16 id = kScreenPuzzle;
        const CertificateRow& row = CertificateRowOf(id);
        ClickOn(*Hub()->buttons[PuzzleIndex()]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TNEstablishScreen*>(driver_.CurrentScreen()); }));
        driver_.RunFor(0.5);
        driver_.Click(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedPuzzle() != nullptr; }, 50));
        ASSERT_NE(driver_.CurrentScreen()->certificateButton, nullptr);
        driver_.RunFor(0.3);
        const Point certificate = Centre(*driver_.CurrentScreen()->certificateButton->GetBounds());
        driver_.Click(certificate.x, certificate.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Certificate() != nullptr; }));
        EXPECT_EQ(Certificate()->activityId, id);
        ASSERT_TRUE(
            driver_.RunUntil([&] { return Certificate()->bonusLineState == 0 && HasSaid(row.secondLine); }, 20000));
        int passes = 0;
        app_->onModalPass = [&] {
            driver_.system().Advance(10);
            if (++passes != 10) return;
            CheckFrame("CertificatePreview");
            driver_.TypeKey(platform::kVkReturn);
        };
        const Point button = Centre(*CertificateButton()->GetBounds());
        driver_.Click(button.x, button.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return passes >= 10 && driver_.app()->modalDepth == 0; }));
        app_->onModalPass = nullptr;
        CheckPrintedPage(id);
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }));
        EXPECT_EQ(Hub()->fromScreenId, kScreenHub);
        EXPECT_EQ(Hub()->lineState, kHubNoLine);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
    }

    TRScreen* Rhythm() {
        auto* screen = dynamic_cast<TRScreen*>(driver_.CurrentScreen());
        return screen && screen->tally ? screen : nullptr;
    }
    void ClickOn(const Rect& r) {
        const Point p = Centre(r);
        driver_.Click(p.x, p.y);
    }
    // Back by the arrow to a hub that welcomes the child back, its line over.
    void BackToHubFrom(u16 id) {
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }));
        EXPECT_EQ(Hub()->fromScreenId, id);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
    }

    // The music on a first visit: the scene skipped, the introductions stepped, the
    // first song of the green page played from its request and solved, its sheet
    // printed, help over a key, the instrument changed, and back to the hub.
    void MusicLeg(u32 index) {
        gRandomSeed = 40;
        MusicChild child(driver_);
        ClickOn(*Hub()->buttons[index]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return child.Scene(); }));
        driver_.RunFor(0.5);
        driver_.Click(320, 240);
        ASSERT_TRUE(driver_.RunUntil([&] { return child.Music() != nullptr; }, 50));
        MUScreen* s = child.Music();
        EXPECT_EQ(s->voiceState, kVoiceIntro);
        ASSERT_TRUE(child.StepIntroductions());
        EXPECT_TRUE(HasSaid("MUIntro6"));
        EXPECT_TRUE(driver_.app()->playerFile->Has(kBeenThereKey));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.5);
        CheckFrame("MusicIndex");
        ClickOn(*s->thumbSprites[0]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return s->mode == kMusicScale && s->requestShown; }, 20000));
        EXPECT_TRUE(HasSaid("MUIntro10"));
        ASSERT_TRUE(child.StepIntroductions());
        EXPECT_TRUE(HasSaid("MUIntro11"));
        EXPECT_TRUE(driver_.app()->playerFile->Has(FourCC("MUBP")));
        driver_.RunFor(0.5);
        CheckFrame("MusicScaleRequest");
        ASSERT_TRUE(child.PlayRequest(s->songEntry, s->difficulty));
        EXPECT_NE(s->requestSound, nullptr);
        ASSERT_TRUE(driver_.RunUntil([&] { return s->mode == kMusicSolved && !s->Busy(); }, 100000));
        u8 solved[kThumbSlots] = {};
        ASSERT_EQ(driver_.app()->playerFile->Get(kSolvedKey, solved, sizeof solved), 0);
        EXPECT_EQ(solved[0], 1);
        ASSERT_TRUE(child.StepIntroductions());
        driver_.RunFor(0.5);
        CheckFrame("MusicSolved");
        MusicPrint(s);
        MusicHelpAndInstrument(s);
        ClickOn(*s->backButtonSprites[0]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return s->mode == kMusicIndex && !s->Busy(); }));
        BackToHubFrom(kScreenMusic);
    }
    // The page is the song's own sheet, its ink above the foot, and the foot line in
    // its colour along the sheet's last line.
    void MusicPrint(MUScreen* s) {
        const size_t before = driver_.system().Printer().Documents().size();
        std::vector<std::string> asked;
        misses_.names = &asked;
        ClickOn(*s->printButtonSprite->GetBounds());
        const bool printed = driver_.RunUntil([&] { return driver_.system().Printer().Documents().size() > before; });
        misses_.names = nullptr;
        ASSERT_TRUE(printed);
        CheckPageChecksum("MusicPrintedPage");
        constexpr const char* kSheet = "MU_Song06.bmc";
        EXPECT_NE(std::find(asked.begin(), asked.end(), kSheet), asked.end());
        DrawableImage picture(FourCC("BMPC"), kSheet);
        const Rect sheet = *picture.GetBounds();
        const i16 footTop = i16(sheet.bottom - FontLineHeight(kMusicSheetFont));
        const Rect above{sheet.left, sheet.top, sheet.right, footTop};
        const Rect foot{sheet.left, footTop, sheet.right, sheet.bottom};
        const Rect area = PrintedArea(driver_.system().Printer());
        const platform::PageRaster& page = driver_.system().Printer().Documents().back().pages[0];
        EXPECT_TRUE(HasInk(page, OnDevice(above, sheet, area)));
        EXPECT_TRUE(HasColour(page, OnDevice(foot, sheet, area), FootColour(), 8));
    }
    // The foot line's colour, from the shared text palette.
    static std::uint32_t FootColour() {
        const Palette* palette = DisplayPaletteManager()->GetPalette(kTextPaletteSlot);
        // Without the palette, a colour no page pixel can have.
        if (!palette || palette->count <= kMusicFootColour) return 0x1000000;
        const PaletteEntry& c = palette->colors[kMusicFootColour];
        return std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
    }
    void MusicHelpAndInstrument(MUScreen* s) {
        ClickOn(*s->helpButton->GetBounds());
        driver_.Step(2);
        ASSERT_TRUE(driver_.RunUntil([&] { return !s->IsVoicePlaying(); }));
        const Point key = Centre(*s->keySprites[kNoteC]->GetBounds());
        driver_.MoveMouse(key.x, key.y);
        driver_.Step(3);
        EXPECT_TRUE(HasSaid("MUHKeys"));
        ClickOn(*s->helpButton->GetBounds());
        driver_.Step(2);
        musicInstrument_ = s->keyboard->instrument;
        ClickOn(*s->instrumentSelSprite->GetBounds());
        driver_.Step(3);
        EXPECT_NE(s->keyboard->instrument, musicInstrument_);
        musicInstrument_ = s->keyboard->instrument;
        ASSERT_TRUE(driver_.RunUntil([&] { return s->voiceState == 0 && !s->Busy(); }));
    }

    // After the restart: the scene watched to its end, the solved song and the chosen
    // instrument kept, the glow on the next song, and the music's records as left.
    void MusicAgain() {
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
        MusicChild child(driver_);
        ClickOn(*Hub()->buttons[0]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return child.Scene(); }));
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return child.Music() != nullptr; }, 20000));
        MUScreen* s = child.Music();
        ASSERT_TRUE(child.StepIntroductions());
        EXPECT_EQ(s->thumbButtons[0]->unsolved, 0);
        EXPECT_EQ(s->thumbButtons[1]->unsolved, 1);
        ASSERT_TRUE(s->thumbGlow->IsShown());
        const Point next = Centre(*s->thumbSprites[1]->GetBounds());
        const Rect* glow = s->thumbGlow->GetBounds();
        EXPECT_TRUE(next.x > glow->left && next.x < glow->right && next.y > glow->top && next.y < glow->bottom);
        EXPECT_EQ(s->keyboard->instrument, musicInstrument_);
        driver_.RunFor(0.5);
        CheckFrame("MusicIndexAgain");
        PlayerDataFile* file = driver_.app()->playerFile;
        u8 solved[kThumbSlots] = {};
        ASSERT_EQ(file->Get(kSolvedKey, solved, sizeof solved), 0);
        u8 expected[kThumbSlots] = {1};
        EXPECT_TRUE(std::equal(std::begin(solved), std::end(solved), std::begin(expected)));
        for (u32 flag : {FourCC("MUBT"), FourCC("MUBP"), FourCC("MUBS")}) EXPECT_TRUE(file->Has(flag)) << flag;
        for (u32 flag : {FourCC("MUFT"), FourCC("MUBF")}) EXPECT_FALSE(file->Has(flag)) << flag;
        u8 level[4] = {9, 9, 9, 9};
        ASSERT_EQ(file->Get(kDifficultyKey, level, sizeof level), 0);
        EXPECT_EQ(level[0], 0);
        u8 instrument[2] = {};
        ASSERT_EQ(file->Get(kInstrumentKey, instrument, sizeof instrument), 0);
        EXPECT_EQ(i16(instrument[0] | instrument[1] << 8), musicInstrument_);
        driver_.Click(kOnBackArrow.x, kOnBackArrow.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr; }));
    }

    // The rhythm on a first visit: the scene and the introduction watched to their
    // ends, the first round won on the drum keys, help over the drums, out and in again.
    void RhythmLeg(u32 index) {
        // Its own seed, so that the legs before cannot change its lines and frames.
        gRandomSeed = 63;
        PlayerDataFile* player = driver_.app()->playerFile;
        ClickOn(*Hub()->buttons[index]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TREstablishScreen*>(driver_.CurrentScreen()); }));
        ASSERT_TRUE(driver_.RunUntil([&] { return Rhythm() != nullptr; }, 20000));
        TRScreen* s = Rhythm();
        ASSERT_TRUE(driver_.RunUntil([&] { return !player->Has(FourCC("TRFT")) && s->voiceState == 0; }, 100000));
        EXPECT_TRUE(HasSaid("TRIntro13"));
        EXPECT_EQ(s->certificateButton, nullptr);
        driver_.MoveMouse(kRestingPointer.x, kRestingPointer.y);
        driver_.RunFor(0.5);
        CheckFrame("RhythmPlayfield");
        ASSERT_EQ(s->Level(), 0u);
        ASSERT_EQ(s->roundIndex, 0u);
        driver_.TypeKey(platform::kVkReturn);
        ASSERT_TRUE(driver_.RunUntil([&] { return s->roundRunning != 0; }));
        int firing = 0;
        bool resultShown = false;
        RhythmDrummer drummer(driver_, s);
        ASSERT_TRUE(drummer.PlayRound([&] {
            bool fires = false;
            for (SequenceSprite* defence : s->defences)
                fires |= defence->IsShown() && defence->GetPlayingSequence() == 0;
            if (fires && firing >= 0 && ++firing == 8) {
                CheckFrame("RhythmDefenceFires");
                firing = -1;
            }
            if (!resultShown && s->voiceState == 13) {
                CheckFrame("RhythmRoundResult");
                resultShown = true;
            }
        }));
        EXPECT_EQ(firing, -1);
        EXPECT_TRUE(resultShown);
        EXPECT_TRUE(player->Has(FourCC("TRBT")));
        EXPECT_EQ(s->progress.roundsDone[0], 1u);
        // Help once, over the drums.
        ClickOn(*s->helpButton->GetBounds());
        driver_.Step(2);
        ASSERT_TRUE(driver_.RunUntil([&] { return !s->IsVoicePlaying(); }));
        const Point drum = Centre(s->drumArea);
        driver_.MoveMouse(drum.x, drum.y);
        driver_.Step(3);
        EXPECT_TRUE(HasSaid("TRHDrum"));
        ClickOn(*s->helpButton->GetBounds());
        driver_.Step(2);
        BackToHubFrom(kScreenRhythm);
        // In again: no scene, the screen loads at once.
        ClickOn(*Hub()->buttons[index]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return driver_.ScreenId() == kScreenRhythm; }));
        EXPECT_NE(Rhythm(), nullptr);
        driver_.RunFor(0.3);
        BackToHubFrom(kScreenRhythm);
    }

    // After a restart the stored round comes back; the scene, shown again for the new
    // start of play, is skipped with a click, and Start cuts the introduction short.
    void RhythmAfterRestart() {
        const u32 index = u32(std::find(std::begin(kActivityScreenIds), std::end(kActivityScreenIds), kScreenRhythm) -
                              std::begin(kActivityScreenIds));
        driver_.TypeKey(platform::kVkEscape);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
        ClickOn(*Hub()->buttons[index]->GetBounds());
        ASSERT_TRUE(driver_.RunUntil([&] { return dynamic_cast<TREstablishScreen*>(driver_.CurrentScreen()); }));
        driver_.RunFor(1.0);
        driver_.Click(320, 240);
        ASSERT_TRUE(driver_.RunUntil([&] { return Rhythm() != nullptr; }, 50));
        TRScreen* s = Rhythm();
        EXPECT_EQ(s->progress.roundsDone[0], 1u);
        EXPECT_EQ(s->roundIndex, 1u);
        EXPECT_EQ(s->voiceState, 17u);
        driver_.RunFor(0.3);
        driver_.TypeKey(platform::kVkReturn);
        ASSERT_TRUE(driver_.RunUntil([&] { return s->roundRunning != 0; }));
        EXPECT_EQ(s->voiceState, 0u);
        EXPECT_FALSE(s->IsVoicePlaying());
    }

    bool HasSaid(const std::string& key) const {
        return std::find(misses_.keys.begin(), misses_.keys.end(), key) != misses_.keys.end();
    }

    Sprite* CertificateButton() {
        Stage* stage = driver_.CurrentScreen()->stage;
        for (auto* n = stage->members.First(); n != stage->members.Head(); n = n->next) {
            if (n->item.sprite->layer == kCertificateButtonLayer) return n->item.sprite;
        }
        ADD_FAILURE() << "no certificate button";
        return driver_.CurrentScreen()->backButton;
    }

    // The last document holds one page, its checksum the golden one of that name.
    void CheckPageChecksum(const char* name) {
        const auto& documents = driver_.system().Printer().Documents();
        ASSERT_FALSE(documents.empty());
        ASSERT_EQ(documents.back().pages.size(), 1u);
        EXPECT_TRUE(documents.back().ended);
        const platform::PageRaster& page = documents.back().pages[0];
        const u32 sum = CalcCRC32(reinterpret_cast<const u8*>(page.Data()), u32(page.Width() * page.Height() * 4));
        const std::string path = kGolden + "/" + name + (is565_ ? "565" : "555") + ".crc";
        char text[16];
        std::snprintf(text, sizeof text, "%08x\n", sum);
        if (std::getenv("VINTREL_UPDATE_GOLDEN")) {
            std::ofstream(path) << text;
            std::printf("rewrote %s\n", path.c_str());
        } else {
            std::ifstream in(path);
            std::string golden;
            std::getline(in, golden);
            EXPECT_EQ(golden + "\n", text) << path;
        }
    }

    // The certificate's page, and the name's ink where rectangle 3 lies.
    void CheckPrintedPage(u16 id) {
        CheckPageChecksum("CertificatePage");
        const auto& documents = driver_.system().Printer().Documents();
        ASSERT_FALSE(documents.empty());
        ASSERT_FALSE(documents.back().pages.empty());
        const platform::PageRaster& page = documents.back().pages[0];
        // Ink on the page's white inside the name's rectangle, moved right by the
        // margin, at the page's scale and place.
        i16 margin = 0;
        const Rect layout = CertificatePage(id, &margin);
        Rect name = *Certificate()->certificateRects->GetRect(3);
        name.left = i16(name.left + margin);
        name.right = i16(name.right + margin);
        EXPECT_TRUE(HasInk(page, OnDevice(name, layout, PrintedArea(driver_.system().Printer()))));
    }

    void ExitToTitle() {
        legs_.Begin("quit");
        ASSERT_NE(LoadedHub(), nullptr);
        ASSERT_TRUE(driver_.RunUntil([&] { return Hub()->lineState == kHubNoLine && !Hub()->IsVoicePlaying(); }));
        const Point door = Centre(*Hub()->exitButton->GetBounds());
        driver_.Click(door.x, door.y);
        ASSERT_TRUE(driver_.RunUntil([&] { return Title() != nullptr; }));
        driver_.RunFor(0.5);
    }

    // The program again in the same user folder: "Ana" is listed and selected, her
    // file unchanged, and play goes through the short scene to the return line.
    void Restart() {
        legs_.Begin("restart");
        const std::vector<u8> saved = driver_.ReadUserFile("Players/Ana.dat");
        ASSERT_FALSE(saved.empty());
        driver_.Shutdown();
        ASSERT_EQ(driver_.StartAndSettle(), 0);
        ASSERT_TRUE(driver_.RunUntil([&] { return Title() != nullptr; }));
        driver_.Step(2);
        TitlePlayerList* list = Title()->playerList;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 1u);
        u32 row = 99;
        EXPECT_TRUE(list->FindSelected(&row));
        EXPECT_EQ(row, 0u);
        EXPECT_EQ(driver_.ReadUserFile("Players/Ana.dat"), saved);
        driver_.TypeKey(platform::kVkReturn);
        ASSERT_TRUE(driver_.RunUntil([&] { return Scene() != nullptr; }));
        EXPECT_EQ(Scene()->fullIntro, 0);
        ASSERT_NE(driver_.app()->playerFile, nullptr);
        EXPECT_STREQ(driver_.app()->playerFile->GetName().CStr(), "Ana");
        ASSERT_TRUE(driver_.RunUntil([&] { return LoadedHub() != nullptr && HasSaid("ASRtrn5"); }, 20000));
        RaceAfterRestart();
        CaveAgain();
        MusicAgain();
        SentenceAgain();
        RhythmAfterRestart();
        BackToHubFrom(kScreenRhythm);
        PuzzleAfterRestart();
        SecondPlayer("Bo");
        CertificateLeg();
        driver_.TypeControlKey('Q');
        driver_.TypeKey(platform::kVkReturn);
        driver_.Step(3);
        EXPECT_FALSE(driver_.Running());
    }

    void Quit() {
        int passes = 0;
        app_->onModalPass = [&] {
            driver_.system().Advance(10);
            if (++passes != 20) return;
            CheckFrame("QuitDialog");
            driver_.TypeKey(platform::kVkReturn);
        };
        // The title sweeps its quit dialog in before it asks.
        driver_.TypeControlKey('Q');
        EXPECT_TRUE(driver_.RunUntil([&] { return !driver_.Running(); }, 2000));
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
    TourLookups misses_;
    ModalPassApp* app_ = nullptr;
    i16 musicInstrument_ = -1;
    ProgramDriver driver_;
    LegReport legs_{[this] { return driver_.Place(); }};
};

TEST(TourTest, FromTheTitleThroughEveryActivityToTheQuitDialogInBothLayouts) {
    const double before = PeakResidentMegabytes();
    for (const bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "5-6-5" : "5-5-5");
        Tour tour(is565);
        tour.Run();
        tour.CheckMisses();
    }
    PrintPeakResidentMemory("the tour", 64, before);
}

}  // namespace
