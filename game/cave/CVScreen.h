#pragma once
// The cave activity's top screen, the entrance: four gem doors, a level selector of ten
// levels per door, a Start button in the chosen door's colour and a row of gem lights
// per door. Start, or a click on the cave mouth, pushes the maze of the chosen door and
// level; a newly won level opens that door's close-up so that the child places the
// gem, and the tenth gem slides the door open to show its relic. The chosen door is the
// activity's difficulty.
#include "game/cave/CaveProgress.h"
#include "game/framework/Screen.h"

class AnimatedImage;
class AnimSprite;
class BlitterRleBlended;
class CaveMazeScreen;
class CVEstablishScreen;
class DrawableSprite;
class GemDoorScreen;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class Sprite;

// The entrance's own events.
enum CaveEntranceEvent : u32 {
    kEntranceHint = 251,
    kEntranceFadeStep = 252,
    kEntranceOpenCloseUp = 253,
    kEntranceSlideEnded = 254,
    kEntranceCertificate = 257,
    kEntranceStart = 3505,
    kEntrancePrevious = 3510,
    kEntranceNext = 3511,
};

class CVScreen : public Screen {
  public:
    CVScreen();
    ~CVScreen() override;
    CVScreen(const CVScreen&) = delete;
    CVScreen& operator=(const CVScreen&) = delete;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    void SetDifficulty(u32 door) override;
    void Enter() override;
    void Leave() override;
    void ChildReturned(i32 result) override;
    bool HelpForItemAt(Point* where) override;
    void Load();

    void NewProgressRecord();
    void SelectLevel(u32 newLevel);
    void SwitchDoor(bool onlyIfChanged);
    void RememberDoor();
    void UpdateGemLights();
    void AddStartButton(u32 door, const char* name);
    void EnterCave();
    void OpenGemDoor(u32 door, i32 gem);

    CaveProgress progress;
    u32 level = 0;
    u32 totalGems = 0;
    u32 previousDoor = 0;
    u16 doorFadeTimer = 0;
    AnimatedImage* selectorImage = nullptr;  // owned
    AnimSprite* doorSelectors[kCaveDoors] = {};
    DrawableSprite* selectorCaption = nullptr;
    AnimSprite* selectedMark = nullptr;
    AnimSprite* topGlows = nullptr;
    ImageButton* startButtons[kCaveDoors] = {};
    Sprite* startSprites[kCaveDoors] = {};
    BlitterRleBlended* startBlends[kCaveDoors] = {};  // owned
    GlowSprite* startGlow = nullptr;
    GlowAnimSprite* introGlows = nullptr;
    ImageButton* previousButton = nullptr;
    ImageButton* nextButton = nullptr;
    Sprite* previousSprite = nullptr;
    Sprite* nextSprite = nullptr;
    AnimatedImage* litImages[kCaveDoors] = {};  // owned
    AnimSprite* gemLights[kCaveDoors * kCaveLevelsPerDoor] = {};
    AnimSprite* doors[kCaveDoors] = {};
    DrawableSprite* relics[kCaveDoors] = {};
    DrawableSprite* doorGlows[kCaveDoors] = {};
    GlowSprite* eyeGlows[kCaveDoors] = {};
    AnimSprite* slideSprite = nullptr;
    CVEstablishScreen* establishingScene = nullptr;  // owned
    CaveMazeScreen* mazeScreen = nullptr;            // owned
    GemDoorScreen* gemDoorScreen = nullptr;          // owned
    u8 fadeInterrupted = 0;
    u8 hintArmed = 0;
    u8 hintPlaying = 0;
    u16 hintTimer = 0;
    u32 voiceStep = 0;
    DrawableSprite* cover = nullptr;
    u16 certificateTimer = 0;

  private:
    // Loading and the art the maze's memory needs back.
    void LoadPalettes();
    void BuildSelector();
    void BuildLevelButtons();
    void BuildDoorArt();
    void BuildEyeGlows();
    void BuildIntroGlows();
    void RemoveDoorArt();
    void FadeInScreen(double seconds);
    void StartEyeGlows();
    void StopEyeGlows();
    void SetFaceShown(u32 door, bool shown);
    void SetFaceLevel(u32 door, u8 level);
    void SetButtonEnabled(ImageButton* button, bool enabled);

    // Events and returns.
    void VoiceEnded();
    void IdleHint();
    void FadeStep();
    void DoorSelectorClicked(u32 newDoor);
    void MazeReturned();
    void CloseUpReturned(i32 result);
    void SlideEnded();
    void NormalReturn();
    void GoBack();
    bool Certificate(bool checkInput);
    void Say(const char* key, const Rect* beside);
    void StopEverythingForChild();
    bool HelpAtDrawable(Sprite* s);
    void PlaySound(u16 id);
};
