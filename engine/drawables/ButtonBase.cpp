/*
 * Turns a mouse press or a hot key into a changed look, sounds and a command. A press sets the
 * hover, MouseEnter and MouseLeave then switch hilited, and MouseUp clicks only if it is still on.
 * The hot key goes through Flash instead, and both routes share SetHilitedLook and
 * PlayButtonSound.
 */
#include "engine/drawables/ButtonBase.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/SystemUtil.h"
#include "engine/sound/SoundPlayList.h"

namespace {
constexpr double kFlashSeconds = 0.1;
constexpr i16 kListVolume = -1;
}  // namespace

ButtonBase::ButtonBase(const Rect* bounds, u32 itemNumber, EventHandler* receiver, u16 key)
    : Hilite(bounds, itemNumber, receiver, 0), hotKey(key) {}

u16 ButtonBase::GetHotKey() { return hotKey; }

void ButtonBase::SetHotKey(u16 key) { hotKey = key; }

void ButtonBase::SetSounds(SoundPlayList* list, u16 hilite, u16 unhilite, u16 click) {
    sounds = list;
    hiliteSound = hilite;
    unhiliteSound = unhilite;
    clickSound = click;
}

void ButtonBase::PlayButtonSound(u16 id) {
    if (sounds && id != 0) sounds->PlaySound(id, kListVolume);
}

void ButtonBase::SetHilitedLook(u8 on, u16 sound) {
    hilited = on;
    PlayButtonSound(sound);
    Invalidate(true, nullptr, true);
}

void ButtonBase::Flash() {
    SetHilitedLook(1, hiliteSound);
    const double start = GetSeconds();
    // A clock that steps backwards (its 32-bit counter wrapped) ends the wait too.
    for (double now = start; now >= start && now < start + kFlashSeconds;) now = GetSeconds();
    SetHilitedLook(0, unhiliteSound);
    PlayButtonSound(clickSound);
}

bool ButtonBase::MouseDown(Point*, u16, u32, u16) {
    // Paired with the increment in MouseUp, so this change to hovering lasts from press to
    // release.
    --hoverOff;
    if (dispatcher) dispatcher->SetHover(this);
    return true;
}

void ButtonBase::MouseEnter() { SetHilitedLook(1, hiliteSound); }

void ButtonBase::MouseLeave() { SetHilitedLook(0, unhiliteSound); }

void ButtonBase::MouseUp(Point*) {
    // Read before ClearHover, because a MouseLeave arriving from there sets hilited to 0 and the
    // click would be lost.
    const u8 wasHilited = hilited;
    if (dispatcher) dispatcher->ClearHover();
    ++hoverOff;
    if (!wasHilited) return;
    PlayButtonSound(clickSound);
    SendCommand();
}

bool ButtonBase::KeyDown(u16 key, u32) {
    // A button without a hot key stores 0, which an incoming key of 0 would otherwise match.
    if (key == 0 || key != hotKey) return false;
    Flash();
    SendCommand();
    return true;
}
