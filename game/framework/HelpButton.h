#pragma once
// The talking face through which a child asks for help: HelpButton is the item that
// draws the face and sends the help command, HelpButtonSprite the stage sprite that
// carries it and moves its mouth while a help line plays. The face's frames 0, 1 and
// 2 are the normal, pressed and disabled looks; frames 2 to 7 are mouth shapes drawn
// over the normal look (2 is the closed mouth).
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"

class SoundFkt;

constexpr u32 kHelpButtonItem = 10006;
constexpr u16 kStandardButtonLayer = 31996;
constexpr u32 kClosedMouthFrame = 2;

class HelpButton : public ImageButton {
  public:
    // The face stays the caller's (it is shared by every screen).
    HelpButton(u32 itemNumber, EventHandler* receiver, AnimatedImage* face);
    ~HelpButton() override;

    // The state's frame; in the normal state the mouth frame over it.
    bool Draw(DrawPort* port, const Rect* area) override;

    u32 talkFrame = kClosedMouthFrame;

  private:
    void DrawFrame(DrawPort* port, const Rect* area, u32 frame);
};

class HelpButtonSprite : public DrawableSprite {
  public:
    // Owns the button; at the standard buttons' layer, not talking.
    explicit HelpButtonSprite(HelpButton* button);
    ~HelpButtonSprite() override;

    // The glide step, then while talking a mouth frame for this moment: from the
    // source's two mouth values when it has them, else at random.
    void Animate(Stage* stage) override;

    virtual HelpButton* GetButton();
    // The source's mouth values move the mouth; a source without any moves it at random.
    virtual void StartTalking(SoundFkt* source);
    // The mouth closes and the sprite is redrawn, also when it was not talking.
    virtual void StopTalking();

    u32 columns = 1;
    u32 rows = 6;
    u32 frameTable[6] = {2, 3, 4, 5, 6, 7};
    SoundFkt* talkSource = nullptr;
    u8 talking = 0;
    HelpButton* button;

  private:
    // False once no sound channel holds the source: a stopped channel given to another
    // sound has deleted it.
    bool SourceAlive() const;
};
