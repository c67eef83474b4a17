#pragma once
// The hub: a city skyline with drifting clouds and passing ships, six activity buttons
// with rollover tips, an exit door and the mentor Telvo. On the first visit after a
// player starts playing it shows its establishing scene first, then powers up and
// Telvo tours the buttons; later visits load at once and Telvo says a welcome-back
// line chosen by the screen the child comes from. A button launches its activity; the
// door goes back to the title.
#include <string>

#include "engine/core/Geometry.h"
#include "game/framework/Screen.h"

class ActivitySelectEstablishingScreen;
class AnimatedImage;
class AnimSprite;
class BlitterRleBlended;
class DrawableImage;
class DrawableSprite;
class RolloverTip;
class SequenceSprite;
class TalkingSprite;

constexpr u32 kActivityCount = 6;
// The screen id of each activity by its index (0 music, 1 rhythm, 2 cave, 3 sentence,
// 4 race, 5 shape puzzle).
constexpr u16 kActivityScreenIds[kActivityCount] = {kScreenMusic,    kScreenRhythm, kScreenCave,
                                                    kScreenSentence, kScreenRace,   kScreenPuzzle};

// What the hub shows and says of each activity, by its index.
struct HubActivity {
    const char* buttonName;
    u32 paletteSlot;
    const char* paletteName;
    u32 tipString;         // of the application's string list
    const char* tourLine;  // also the button's help line
};
extern const HubActivity kHubActivities[kActivityCount];

// The hub's own events, all to the hub with param 0.
enum HubEvent : u32 {
    kHubBlink = 1003,
    kHubShipPass = 1005,
    kHubCloudsDone = 1006,
    kHubPowerUpDone = 1007,
    kHubIdle = 1008,
    kHubScanDone = 1009,
    kHubScanAgain = 1010,
    kHubButtonFloatDone = 1500,  // 1500 + the activity index
    kHubTelvoDone = 1600,
    kHubExit = 1700,
};

// The line Telvo is saying; 2 to 10 the intro tour.
enum HubLineState : i32 {
    kHubNoLine = 0,
    kHubTourStart = 2,
    kHubLeaveLine = 11,
    kHubWelcomeBack = 12,
    kHubQuitLine = 13,
};

// Telvo's sequences.
enum TelvoSequence : u16 {
    kTelvoEntrance = 0,
    kTelvoRest = 2,
    kTelvoShortIdle = 8,
    kTelvoClicked = 9,
    kTelvoClickEnd = 11,
    kTelvoLongIdle = 12,
    kTelvoLongIdleHold = 13,
    kTelvoLongIdleEnd = 14,
    kTelvoStretch = 15,
    kTelvoStretchEnd = 17,
    kOverlayBlink = 18,
};

// The per-player keys of the hub: been here, and first visit since play started.
constexpr u32 kHubBeenThereKey = FourCC("ZOBT");
constexpr u32 kHubFirstTimeKey = FourCC("ASFT");

class ActivitySelectScreen : public Screen {
  public:
    // The id of the screen the child comes from; skipIntro 1 (the certificate's
    // return) loads without the scene and the intro.
    ActivitySelectScreen(u16 fromScreenId, u8 skipIntro);
    ~ActivitySelectScreen() override;

    bool HandleEvent(Event* event) override;
    // Every point: a click that no item takes is the hub's.
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseMoved(Point* where) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;
    // The establishing scene has popped: the hub builds its picture.
    void ChildReturned(i32 result) override;
    bool HelpForItemAt(Point* where) override;
    virtual void Load();

    // The first shown activity button, in index order, under the point; -1 for none.
    i16 ButtonAt(Point where);
    // The launch after a button's press: a leave line first, half of the times no
    // other line runs, else the activity at once.
    void Launch(i16 index);
    // The activity of the launch index replaces the hub.
    void LaunchActivity();
    // The welcome-back line for the screen the child comes from, or nothing.
    void PlayReturnLine();

    // Telvo says the line with its caption at where, or at his own place when where
    // is null; a line asked for while he is not at rest waits until he gets there.
    void SayLine(const char* key, const Rect* where);
    // A line has ended or was skipped: what follows it.
    void AdvanceLineSequence(const Event* event);

    AnimSprite* buttons[kActivityCount] = {};
    i16 presentedIndex = -1;
    DrawableSprite* exitButton = nullptr;
    TalkingSprite* telvo = nullptr;
    SequenceSprite* overlay = nullptr;
    AnimatedImage* telvoImage = nullptr;   // owned
    DrawableImage* cloudsImage = nullptr;  // owned
    DrawableSprite* cloudsA = nullptr;
    DrawableSprite* cloudsB = nullptr;
    AnimSprite* closeShipA = nullptr;
    AnimSprite* closeShipB = nullptr;
    AnimSprite* powerUp = nullptr;  // null when the hub loads without its intro
    AnimSprite* beam = nullptr;
    AnimSprite* scan = nullptr;
    BlitterRleBlended* scanBlitter = nullptr;  // owned
    i32 nextShip = 0;                          // 0: close ship A passes next
    AnimatedImage* exitFace = nullptr;         // owned
    RolloverTip* tips[kActivityCount] = {};
    i32 lineState = kHubNoLine;
    // The key is copied: callers build keys in buffers that would not outlive the wait.
    std::string pendingLine;  // empty: none
    Rect captionRect{0, 0, 0, 0};
    double lastLineTime = 0.0;
    u16 fromScreenId;
    i16 launchIndex = 0;
    u8 skipIntro;
    ActivitySelectEstablishingScreen* scene = nullptr;  // owned while pushed

  private:
    // The steps of Load.
    void LoadScenery();
    void AddClouds();
    void AddButtons(bool intro);
    void AddEffects(bool intro);
    void AddShips();
    void AddTelvo();
    void AddExitButton();
    AnimSprite* AddAnimation(const char* name, u32 slot, i16 layer, bool remap);
    void StartTimers();

    // The events.
    void PassShip();
    void DriftClouds();
    void EndPowerUp();
    void FloatButton(u32 index);
    void Exit();
    void Blink();
    void Idle();
    void TelvoRecordDone();
    bool ClickTelvo(Point* where);
    // The tour's next button and line after the line of state ended.
    void StepTour(i32 ended);
    void PresentButton(i16 index);
    void ReleaseButton(i16 index);
    // Help mode's caption and voice of a line for an item.
    void ShowLineHelp(const char* key, const Rect* rect);

    bool HasPlayerKey(u32 key);
};
