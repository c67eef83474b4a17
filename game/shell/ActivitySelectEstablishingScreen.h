#pragma once
// The short film before the hub's own picture on the first hub visit after a player
// starts playing: a pan across the city planet, a cut to the city where Telvo comes
// in and says a line, then the scene pops itself. Any key or click pops it earlier.
#include "game/framework/SkippableScreen.h"

class AnimatedImage;
class AnimSprite;
class DrawableSprite;
class SequenceSprite;
class TalkingSprite;

// The scene's own events, all to the scene with param 0.
enum EstablishingEvent : u32 {
    kEstablishingCut = 1000,
    kEstablishingPanStep = 1001,
    kEstablishingTelvoEnters = 1002,
    kEstablishingGesture = 1003,
    kEstablishingEnd = 1004,
    kEstablishingTelvoRecordDone = 1600,
};

class ActivitySelectEstablishingScreen : public SkippableScreen {
  public:
    ActivitySelectEstablishingScreen() = default;
    ~ActivitySelectEstablishingScreen() override;

    bool HandleEvent(Event* event) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;

    // 1 on the player's first hub visit ever; set by the hub.
    u8 fullIntro = 0;
    DrawableSprite* planet = nullptr;
    AnimSprite* establishingShips = nullptr;
    DrawableSprite* tower = nullptr;
    DrawableSprite* introBackground = nullptr;
    DrawableSprite* introCity = nullptr;
    AnimSprite* introShips = nullptr;
    SequenceSprite* telvoIntro = nullptr;
    TalkingSprite* telvoTalking = nullptr;
    AnimatedImage* telvoImage = nullptr;  // owned

  private:
    void AddPan(bool fast);
    void AddCity();
    void AddTelvo();
    DrawableSprite* AddPicture(u32 type, const char* name, u32 slot, u16 layer);
    AnimSprite* AddAnimation(const char* name, u16 layer);
    void FadeInScene();
    void PanStep();
    void Cut();
    void TelvoRecordDone();
};
