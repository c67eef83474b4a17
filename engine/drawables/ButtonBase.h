#pragma once
// The push button: shows a pressed look while the mouse button is held over it, sends
// its command when the button is released over it, answers a hot key with a short
// visible press, and plays up to three interface sounds from a play list. It does not
// draw; its subclasses draw from `hilited`.
#include "engine/drawables/Hilite.h"

class Blitter;
class SoundPlayList;

class ButtonBase : public Hilite {
  public:
    // Tab order 0: buttons never take the focus. A hot key of 0 means none.
    ButtonBase(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 hotKey);

    virtual u16 GetHotKey();
    virtual void SetHotKey(u16 key);
    // The list is not owned and must outlive the button; null or an id of 0 is silent.
    virtual void SetSounds(SoundPlayList* sounds, u16 hiliteSound, u16 unhiliteSound, u16 clickSound);
    // The pressed look for 0.1 seconds, during which nothing else runs, with the
    // hilite sound at its start and the unhilite and click sounds at its end.
    virtual void Flash();
    // Makes the button hover-aware and hovered, and takes the capture. Whichever mouse
    // button the dispatcher delivers presses it.
    bool MouseDown(Point* p, u16 button, u32 modifiers, u16 clickCount) override;
    // A release with the pressed look on clicks: the click sound, then the command.
    void MouseUp(Point* p) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The hot key flashes the button and then clicks it.
    bool KeyDown(u16 key, u32 modifiers) override;
    // For kinds that draw from images.
    virtual void SetBlitter(Blitter* blitter) = 0;

    u8 hilited = 0;
    u16 hotKey = 0;
    SoundPlayList* sounds = nullptr;
    u16 hiliteSound = 0;
    u16 unhiliteSound = 0;
    u16 clickSound = 0;

  protected:
    void PlayButtonSound(u16 id);
    void SetHilitedLook(u8 on, u16 sound);
};
