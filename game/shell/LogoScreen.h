#pragma once
// The start-up logo: over the stars the maker's animated logo plays with its sound,
// and one of three variants, drawn at random, adds a short scene after it (nothing, a
// battle, or a close-up that says a line). The animations then fade out and the logo
// replaces itself with its next screen. Any key or click ends it at once.
#include "game/framework/Screen.h"

class AfcSound;
class AnimatedImage;
class AnimSprite;
class BlitterRleBlended;
class SequenceSprite;
class TalkingSprite;

// The logo's own events, all to the logo with param 0.
enum LogoEvent : u32 {
    kLogoEnd = 20000,
    kLogoBattlePlayed = 20001,
    kLogoPlayed = 20002,
    kLogoCloseUpRecordDone = 20003,
    kLogoCloseUpEnters = 20004,
    kLogoLineOver = 20005,
};

constexpr u16 kLogoSoundId = 24104;

class LogoScreen : public Screen {
  public:
    // Takes the next screen; deletes it when it never handed it over.
    explicit LogoScreen(Screen* next);
    ~LogoScreen() override;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;

    // The animations fade to nothing over 0.5 s, a busy loop that draws each step.
    void FadeOutSprites();

    Screen* next = nullptr;
    AnimSprite* logoSprite = nullptr;
    AnimSprite* battleSprite = nullptr;
    SequenceSprite* closeUpBody = nullptr;
    TalkingSprite* closeUpMouth = nullptr;
    SequenceSprite* closeUpHead = nullptr;
    AnimSprite* closeUpExtra = nullptr;
    AnimatedImage* closeUpImage = nullptr;  // owned
    AfcSound* logoSound = nullptr;          // the channel manager's
    i32 variant = 0;
    BlitterRleBlended* fadeBlitter = nullptr;  // owned

  private:
    void AddBattle();
    void AddCloseUp();
    AfcSound* PlayLogoSound(const char* name);
    void LogoPlayed();
    void CloseUpRecordDone();
    void End();
    void EndAfterFade();
    void StopMouth();

    bool handedOver_ = false;
};
