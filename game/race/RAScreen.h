#pragma once
// The race activity's screen: four levels of ten races, each race a map with
// obstacles and a computer rider's route drawn from the race's stored seed, made fair
// before it is offered. The child picks a level and a race, presses Go, and steers
// one rider path by path while the computer rides the other; an announcer starts the
// race and calls the winner, and a flag bearer beside the track waves the flag of the
// child's rider.
#include <memory>
#include <string>
#include <vector>

#include "game/framework/Screen.h"
#include "game/race/RAProgress.h"
#include "game/race/model/RaceMap.h"

class AnimatedImage;
class BlitterRleBlended;
class AnimSprite;
class Caption;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class Racer;
class SequenceSprite;
class TalkingSprite;
class RAEstablishScreen;

// The screen's own events, all to itself.
enum RaceEvent : u32 {
    kRaceCommentaryTick = 403,
    kRaceIdleChatter = 404,
    kRaceLevelFadeStep = 405,
    kRaceRebuildTimer = 409,
    kRaceReminder = 410,
    kRaceBearerWaved = 411,
    kRaceBearerLowered = 412,
    kRaceBearerRaised = 413,
    kRaceRebuildNow = 414,
    kRaceHeadDown = 415,
    kRaceHeadDone = 4500,
};

// Item numbers of the screen's buttons, also the types of their commands; the Go
// buttons of all four levels share one.
enum RaceItem : u32 {
    kRaceGoItem = 3505,
    kRacePreviousItem = 3510,
    kRaceNextItem = 3511,
};

// What the line now playing is, so that its end leads on.
enum RaceVoiceState : u32 {
    kRaceNoLine = 0,
    kRaceIdleLine = 3,
    kRaceStartLine = 4,
    kRaceWinnerLine = 5,
    kRaceEndLine = 6,
    kRaceHeadChatter = 7,
    kRaceLoseLine = 8,
    kRaceCommentLine = 9,
    kRaceIntroFirst = 21,
    kRaceIntroRiders = 23,
    kRaceIntroReturn = 24,
    kRaceIntroNy = 25,
    kRaceIntroNyFlag = 26,
    kRaceIntroBO = 27,
    kRaceIntroGo = 28,
    kRaceIntroLevels = 29,
    kRaceIntroTabs = 30,
    kRaceIntroLastTab = 31,
};

// What the announcer last talked about, so that no subject comes twice running.
enum RaceCategory : u32 {
    kCategoryNone = 0,
    kCategoryEarly = 10,
    kCategoryTerrain = 11,
    kCategoryPathPrompt = 12,
    kCategoryLead = 13,
    kCategoryFinish = 14,
    kCategoryGap = 15,
    kCategorySamePath = 16,
    kCategoryMisc = 17,
};

// Why the player lost, which picks the end line after the lose line.
enum RaceLoseReason : u32 {
    kLoseWaited = 1,
    kLosePoorPath = 2,
    kLoseForest = 3,
    kLoseMountains = 4,
    kLoseLake = 5,
    kLoseSwamp = 6,
    kLoseNoReason = 7,
};

class RAScreen : public Screen {
  public:
    RAScreen();
    ~RAScreen() override;

    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    void SetDifficulty(u32 level) override;
    void Enter() override;
    void ChildReturned(i32 result) override;
    void Leave() override;
    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    // Every point is the screen's: clicks on the track reach it.
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void StopVoice() override;
    bool HelpForItemAt(Point* where) override;

    void Load();
    // Fresh seeds for every race, stored at once.
    void ResetProgress();
    bool PlayerRidesNy() const;
    void BuildFairRace();
    void BuildTrackSprites();
    void FreeTrack();
    void PlaceRacers();
    void StartRace();
    void RebuildRace();
    void SelectRace(u32 n);
    void EnableRaceButtons();
    void DisableRaceButtons();
    void RememberLevel();
    void LevelChosen(bool skipIfSame);
    void AddLevelButton(u32 level, const char* name);

    void AnnouncerSay(const char* key);
    void StartDecisionClock();
    void StopDecisionClock();
    // The first path whose glow picture lies under the point, or -1.
    i32 PathAtPoint(const Point& p);
    void AnnounceWinner(Racer* racer);
    bool IsCloseFinish() const;
    // Both riders have a route to the finish: a race can be run.
    bool HasRoutes() const;
    bool IsHeadingToFinish(const Racer* racer) const;
    void SayEndLine();
    void SayLoseLine();
    // racer: the rider the line names, or null for neither.
    void SayEarlyLine(Racer* racer);
    void Commentary();
    void SayPathPrompt();
    void SayTerrainLine(u32 terrain);

    RAProgress progress;
    u32 race = 0;
    RaceMap map;
    Racer* nyRacer = nullptr;  // the stage's
    Racer* boRacer = nullptr;
    Racer* playerRacer = nullptr;
    Racer* computerRacer = nullptr;
    u8 racing = 0;
    u8 rebuildPending = 0;
    u16 rebuildTimer = 0;
    u8 fewRaces = 0;
    u8 beenHere = 0;
    u8 introRunning = 0;
    u32 voiceState = kRaceNoLine;
    u32 fadingLevel = 0;
    u16 fadeTimer = 0;
    u32 fadeSteps = 0;
    u8 reminder = 0;
    u16 reminderTimer = 0;
    Racer* winner = nullptr;
    TalkingSprite* poppingHead = nullptr;
    std::string headLine;
    u32 lastIdleLine = 0;
    u32 lastHeadLine = 0;
    std::string lastEndLine;
    u32 loseReason = kLoseNoReason;
    // The one pending commentary tick, so that the chain never doubles.
    u16 commentaryTimer = 0;
    u8 earlySaid = 0;
    u32 lastCategory = kCategoryNone;
    i32 lastTerrain = -1;
    Racer* leader = nullptr;
    // The racers' distances left at the last measure; once a race ends, the ones
    // measured at the finish, before the loser stopped.
    u32 nyDistance = 0;
    u32 boDistance = 0;
    double raceStart = 0.0;
    double decisionStart = 0.0;
    double totalDecision = 0.0;
    double longestDecision = 0.0;
    // Races built since the screen was made, for the trace.
    u32 racesBuilt = 0;

    TalkingSprite* boHead = nullptr;
    TalkingSprite* nyHead = nullptr;
    AnimSprite* levelTabs[kRaceLevels] = {};
    Caption* levelLabel = nullptr;  // drawn by its sprite, which owns it
    AnimSprite* levelShown = nullptr;
    TalkingSprite* announcer = nullptr;
    SequenceSprite* boBearer = nullptr;
    SequenceSprite* nyBearer = nullptr;
    AnimSprite* finishLine = nullptr;
    ImageButton* goButtons[kRaceLevels] = {};
    // Each Go button's own blender, so that two can cross-fade.
    std::unique_ptr<BlitterRleBlended> goBlitters[kRaceLevels];
    GlowSprite* levelGlow = nullptr;
    ImageButton* previousButton = nullptr;
    ImageButton* nextButton = nullptr;
    GlowAnimSprite* introGlows = nullptr;

    // The current race's track, removed and deleted by FreeTrack.
    std::vector<Sprite*> trackSprites;
    AnimSprite* intersections[kMaxRaceNodes] = {};
    GlowAnimSprite* pathGlows[kMaxRacePaths] = {};
    std::unique_ptr<AnimatedImage> trackImage;
    std::unique_ptr<AnimatedImage> intersectionsImage;
    std::unique_ptr<AnimatedImage> pathsImage;
    std::unique_ptr<AnimatedImage> glowsImage;

    std::unique_ptr<RAEstablishScreen> establishing;

  private:
    u32 Level() const;
    // The player's rider and the computer's, with their notification types.
    void AssignRiders();
    void AddRacers();
    void AddHeads();
    void AddLevelControls();
    void AddAnnouncerAndBearers();
    void AddTrackPicture(AnimatedImage* image, u32 frame, i16 layer);
    AnimSprite* AddSharedFrame(AnimatedImage* image, u32 frame, i16 layer);
    void AddObstacles();
    void ShowBearers();
    void MoveRacersToStart();
    void PlayOpening();
    void FadeInScreen(double seconds);
    void PlayIntroLine(const char* key, u32 state, const Rect* over);
    SequenceSprite* ShownBearer() const;
    SequenceSprite* PlayerBearer() const;
    void LowerBearer(SequenceSprite* bearer);
    void SwapBearers();
    void BearerWaved();
    void Rebuild();
    void RebuildTimer();
    void LevelFadeStep();
    void MarkRebuild(double delay);
    bool LevelTabClicked(const Point& p);
    bool Steer(const Point& p);
    void RacerNotified(Racer* racer);
    void RaceWon(Racer* racerWinner, Racer* loser);
    void RecordWin();
    void VoiceDone(Event* event);
    void IntroLineDone(u32 state);
    void ShowIntroGlow(u32 frame, i16 layer);
    void IntroSay(const char* key, u32 state);
    void Reminder();
    void PostReminder(double delay);
    void IdleChatter();
    void PopUpHead();
    void PopHead(TalkingSprite* head, const char* line, u32 state);
    void HeadDown();
    void HeadDone();
    void HeadSay(TalkingSprite* head, const char* line);
    // The line said by the head it names, after the race.
    void SayEnd(const std::string& line, TalkingSprite* head);
    std::string PlayerWonEndLine();
    void PostCommentary(double delay);
    void ComputerNews();
    void MeasureLead();
    bool SayFinishLine(bool close);
    bool SayGapLine(u32 previousNy, u32 previousBO, Racer* previousLeader);
    bool SayLeadLine(bool close, Racer* previousLeader);
    void CommentSay(const std::string& line, u32 category);
    bool ShowHelpOf(const char* key, const Rect& over);
    bool TrackHelp(const Point& p);
    void StartComputer();
    void Go();
    bool ItemCommand(u32 item);
    void ChangeRace(i32 by, u16 sound);
    void Exit(bool certificate);
    void StopGlows();
    void PlaySound(u16 id);
    void ClearTrack();
};
