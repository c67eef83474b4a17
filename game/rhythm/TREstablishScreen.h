#pragma once
// The short scene before the rhythm screen on a first visit (or while the first-time
// flag is set): the landscape pans into place with its tree, a battle plays and BO
// says his first line. It pops itself when both the line and the battle are over;
// any key or click pops it at once.
#include "game/framework/SkippableScreen.h"

class AnimSprite;
class DrawableSprite;

// The scene's own events, all to the scene.
enum TREstablishEvent : u32 {
    kTREstablishPanStep = 317,
    kTREstablishBattleDone = 320,
    kTREstablishBattle = 321,
    kTREstablishTree = 324,
};

class TREstablishScreen : public SkippableScreen {
  public:
    // The flag is kept for the screen that pushed the scene; the scene does not use it.
    explicit TREstablishScreen(bool fewRoundsPlayed);
    ~TREstablishScreen() override;

    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;
    bool HandleEvent(Event* event) override;

    bool fewRoundsPlayed;
    DrawableSprite* picture = nullptr;
    AnimSprite* tree = nullptr;
    AnimSprite* battle = nullptr;
    u8 lineFinished = 0;
    u8 battleFinished = 0;

  private:
    void AddSprites(bool fast);
    void PanStep();
    void StartBattle();
    void SwayTree(i32 param);
    // One of the two ends has come; the scene pops after the later one.
    void Finished(u8& which);
};
