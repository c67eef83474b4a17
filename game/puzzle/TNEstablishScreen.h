#pragma once
// The scene that opens the shape puzzle on a first visit, and on a later one while the
// first-time flag is set: a growing ship among the stars, then its interior where the
// two friends talk to the child. It pops with 0 after its last line, or on a click or
// a key.
#include "engine/core/Geometry.h"
#include "game/framework/SkippableScreen.h"

class AfcSound;
class AnimSprite;
class AnimatedImage;
class DrawableSprite;
class GlowSprite;
class SequenceSprite;
class TalkingSprite;

class TNEstablishScreen : public SkippableScreen {
  public:
    // firstVisit: the player has never been in the activity.
    explicit TNEstablishScreen(bool firstVisit);
    ~TNEstablishScreen() override;

    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;
    bool HandleEvent(Event* event) override;

    u8 firstVisit;
    Rect shipStart{0, 0, 0, 0};
    double shipScale = 0.7;
    DrawableSprite* stars = nullptr;
    DrawableSprite* ship = nullptr;
    DrawableSprite* interior = nullptr;
    DrawableSprite* greenDot = nullptr;
    DrawableSprite* blueDot = nullptr;
    GlowSprite* redOrb = nullptr;
    AnimSprite* screenAnim = nullptr;
    AnimatedImage* nyImage = nullptr;  // owned
    AnimatedImage* boImage = nullptr;  // owned
    SequenceSprite* nyBody = nullptr;
    SequenceSprite* nyExtra = nullptr;
    TalkingSprite* nyMouth = nullptr;
    SequenceSprite* boBody = nullptr;
    SequenceSprite* boExtra = nullptr;
    TalkingSprite* boMouth = nullptr;
    u32 step = 0;

  private:
    void AddPictures();
    void AddCharacters();
    void GrowShip();
    void Blink();
    void LineEnded();
    void ShowInterior();
    void Say(bool ny, const char* key);
    void NyRunEnded();
    void BoRunEnded();
    void NyMoves();
    void BoMoves();
    void BoTurnsAway();
};
