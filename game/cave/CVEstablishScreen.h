#pragma once
// The scene before the cave entrance on the first visit after the player started
// playing: a wide swamp picture pans from right to left while the water splashes and
// the bird flies, to swamp music. On a slow machine the picture stands and the two
// animations come on a fixed schedule. Any key or click ends it with 0.
#include "game/framework/SkippableScreen.h"

class AnimSprite;
class DrawableSprite;

enum CaveSceneEvent : u32 {
    kCaveScenePan = 250,
    kCaveSceneWater = 255,
    kCaveSceneBird = 256,
};

class CVEstablishScreen : public SkippableScreen {
  public:
    ~CVEstablishScreen() override;

    bool HandleEvent(Event* event) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;

    DrawableSprite* picture = nullptr;
    AnimSprite* water = nullptr;
    AnimSprite* bird = nullptr;
    u8 mayEnd = 0;
    u8 fast = 1;

  private:
    AnimSprite* AddAnimation(const char* name, u32 slot, i16 layer, u32 endEvent, i16 shift);
    void PanStep();
    // Shows and plays an animation from its first frame, with its sound.
    void Start(AnimSprite* sprite, u16 sound);
    void Toggle(AnimSprite* sprite, u16 sound);
    i16 RightEdge();
};
