#pragma once
// One gem door close up with its ten slots. Pushed by the entrance after a newly won
// level, with the won gem on the pointer to drop into its slot, or when a door is
// clicked, only to look. Placing the gem counts it in the player's progress; the tenth
// gem pops with 1 so that the entrance slides the door open, anything else pops with 0.
#include "game/cave/CaveProgress.h"
#include "game/framework/Screen.h"

class AnimatedImage;
class AnimSprite;
class DrawableImage;
class GlowSprite;

enum GemDoorEvent : u32 {
    kGemDoorDropEnded = 201,
    kGemDoorBack = 3513,
};

class GemDoorScreen : public Screen {
  public:
    GemDoorScreen(u32 doorGems, u32 door, i32 gem);
    ~GemDoorScreen() override;
    GemDoorScreen(const GemDoorScreen&) = delete;
    GemDoorScreen& operator=(const GemDoorScreen&) = delete;

    bool HandleEvent(Event* event) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseMoved(Point* where) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;
    bool HelpForItemAt(Point* where) override;
    void PlaceGem();

    bool Solved() const { return doorGems >= kCaveLevelsPerDoor; }

    u32 doorGems;
    u32 door;
    i32 gem;
    u32 storedDoor = 0;
    DrawableImage* eyeImage = nullptr;      // owned
    AnimatedImage* eyeAnimation = nullptr;  // owned
    GlowSprite* eyeGlow = nullptr;
    AnimSprite* heldGem = nullptr;       // owned
    AnimatedImage* slotImage = nullptr;  // owned
    AnimSprite* slots[kCaveLevelsPerDoor] = {};

  private:
    void LoadDoor();
    void BuildHeldGem(AnimatedImage* gems);
    void BuildGlows();
    void DropEnded();
    void Back();
    i32 SlotAt(const Point& p);
    void DropHeldGem();
};
