#pragma once
// The race's establishing scene: a landscape that scrolls into view (on a fast
// machine) with a bird and waterfalls while the first line plays, then the start
// line with both riders while the second plays; it pops itself with 0 two seconds
// after that, or at once on any key or click.
#include "game/framework/SkippableScreen.h"

class AnimSprite;
class DrawableSprite;

// The scene's own events, all to itself.
enum RaceSceneEvent : u32 {
    kSceneSwitch = 406,
    kSceneOver = 407,
    kSceneScrollStep = 408,
};

// What the line now playing is.
enum RaceSceneLine : u32 {
    kSceneNoLine = 0,
    kSceneFirstLine = 19,
    kSceneStartLine = 20,
};

class RAEstablishScreen : public SkippableScreen {
  public:
    // fewRaces: the player has won fewer than ten races in all.
    explicit RAEstablishScreen(bool fewRaces) : fewRaces(fewRaces) {}
    ~RAEstablishScreen() override;

    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;
    bool HandleEvent(Event* event) override;

    bool fewRaces;
    // The stage's.
    DrawableSprite* landscape = nullptr;
    DrawableSprite* startLine = nullptr;
    AnimSprite* bird = nullptr;
    AnimSprite* falls = nullptr;
    AnimSprite* startFalls = nullptr;
    AnimSprite* boRider = nullptr;
    AnimSprite* nyRider = nullptr;
    u32 lineState = kSceneNoLine;
    u8 firstLineDone = 0;

  private:
    void AddDrawables(bool fast);
    DrawableSprite* AddPicture(u32 type, const char* name, u32 slot, i16 layer);
    AnimSprite* AddAnimation(const char* name, u32 slot, i16 layer);
    void FadeInScene();
    void ScrollStep();
    void SwitchToStartLine();
    void LineEnded(Event* event);
    i16 LandscapeBottom();
};
