// What each sub-screen shows, and the song thumbnails: their places by level, which of
// them can be chosen, their faces and the glow on the next song to play.
#include <algorithm>

#include "engine/core/TimerQueue.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/music/MUScreen.h"
#include "game/music/MUThumbButton.h"
#include "game/music/model/MusicStaff.h"

namespace {

// A slot's home on its level's page, by its position there.
constexpr i16 kThumbX[kSongsPerLevel] = {73, 76, 131, 173, 236, 277, 332, 336};
constexpr i16 kThumbY[kSongsPerLevel] = {195, 249, 218, 177, 177, 218, 249, 195};
constexpr Point kThumbShift{-7, -2};
constexpr Point kGlowShift{-9, -9};
// Where each level's page waits while another is in view: off the picture.
constexpr Point kLevelOffsets[kMusicLevels] = {{0, -200}, {450, 0}, {0, 200}, {-450, 0}};
constexpr i32 kGlowStep = 2;
constexpr u16 kGlideClick = 3024;
constexpr u32 kGlideSteps = 7;
constexpr double kGlideOutSeconds = 11.0 / 12.0;
constexpr double kGlideInSeconds = 7.0 / 12.0;
constexpr u32 kLastSlot = kThumbSlots - 1;

// The mode pictures list Sing before Free.
constexpr u32 kPictureOfMode[kMusicModeCount] = {0, 1, 2, 4, 3};

// Sprites already in the wanted state are left alone, and null is accepted, so callers can pass
// sprites that were not created.
void SetShown(Sprite* sprite, bool shown) {
    if (!sprite || sprite->IsShown() == shown) return;
    if (shown) {
        sprite->Show(true);
    } else {
        sprite->Hide(true);
    }
}

}  // namespace

// Scale and free play share the staff and the second back button. When going from one to the
// other, the old page must be hidden before the new one is shown, or the shared sprites would end
// up hidden.
void MUScreen::ShowSubScreen(u32 which, bool shown) {
    if (which >= kMusicModeCount) return;
    SetShown(modePictures[kPictureOfMode[which]], shown);
    switch (which) {
        case kMusicIndex:
            for (Sprite* thumb : thumbSprites) SetShown(thumb, shown);
            for (AnimSprite* level : levelSprites) SetShown(level, shown);
            for (Sprite* s : {static_cast<Sprite*>(levelMarker), levelCover, nameCaptionSprite, freePlayButtonSprite}) {
                SetShown(s, shown);
            }
            break;
        case kMusicScale:
            for (Sprite* s : {static_cast<Sprite*>(staff), hintButtonSprite, backButtonSprites[1]}) SetShown(s, shown);
            break;
        case kMusicSolved:
            // The last slot's song gets no print button, even on its solved page.
            SetShown(printButtonSprite, shown && currentSlot != kLastSlot);
            for (Sprite* s : {titleCaptionSprite, replayButtonSprite, singButtonSprite, backButtonSprites[0]}) {
                SetShown(s, shown);
            }
            break;
        case kMusicFreePlay:
            for (Sprite* s : {static_cast<Sprite*>(staff), backButtonSprites[1], playButtonSprite, recButtonSprite,
                              stopButtonSprite}) {
                SetShown(s, shown);
            }
            break;
        case kMusicSing:
            SetShown(singCaptionSprite, shown);
            SetShown(backButtonSprites[2], shown);
            // Set back to the first frame before it appears, so no earlier frame shows.
            if (waveSprite && shown) waveSprite->SetFrame(0);
            SetShown(waveSprite, shown);
            break;
    }
}

// Slot 10 is position 2 of level 1: in view its x is 131 - 7 = 124, and while another level is in
// view it waits at 124 + 450 = 574.
void MUScreen::PlaceThumbnails() {
    layoutLevel = difficulty;
    for (u32 s = 0; s < kThumbSlots; ++s) {
        if (!thumbSprites[s]) continue;
        const u32 level = s / kSongsPerLevel;
        const u32 p = s % kSongsPerLevel;
        const Point offset = level == layoutLevel ? Point{0, 0} : kLevelOffsets[level];
        thumbSprites[s]->MoveTo(i16(kThumbX[p] + kThumbShift.x + offset.x), i16(kThumbY[p] + kThumbShift.y + offset.y));
    }
}

// During a level change layoutLevel still names the old page and difficulty the new one. The old
// page moves out first, and the timer event then calls GlideInThumbnails.
void MUScreen::GlideOutThumbnails() {
    if (difficulty == layoutLevel) return;
    GlidePage(layoutLevel, 1);
    glideTimerId = PostLater(kMusicGlideOut, kGlideOutSeconds);
}

void MUScreen::GlideInThumbnails() {
    GlidePage(difficulty, -1);
    glideTimerId = PostLater(kMusicGlideIn, kGlideInSeconds);
}

// Moves relative to the present position, so the page must be at rest: at home for direction 1, at
// its waiting place for -1. Level 3 goes out by -450 and comes back by +450.
void MUScreen::GlidePage(u32 level, i16 direction) {
    if (level >= kMusicLevels) return;
    if (soundList) soundList->PlaySound(kGlideClick, kCueVolume);
    const Point offset = kLevelOffsets[level];
    for (u32 s = level * kSongsPerLevel; s < (level + 1) * kSongsPerLevel; ++s) {
        Sprite* thumb = thumbSprites[s];
        if (!thumb) continue;
        const Point from = thumb->GetPosition();
        thumb->StartGlide(Point{i16(from.x + direction * offset.x), i16(from.y + direction * offset.y)}, kGlideSteps,
                          0);
    }
}

void MUScreen::GlideDone() {
    glideTimerId = 0;
    // The glow follows the page now in view.
    layoutLevel = difficulty;
    UpdateThumbnails();
}

// Returns 0 when there is no timer queue, which the callers read as no timer pending.
u16 MUScreen::PostLater(u32 type, double delay, i32 data) {
    App* app = TheApp();
    if (!app || !app->timerQueue) return 0;
    Event event = MakeEvent(this, nullptr, type);
    event.SetData(data);
    return app->timerQueue->PostEvent(delay, 1, &event, this);
}

// Takes the id by reference and clears it, so a second cancel does nothing and a later test for
// zero holds.
void MUScreen::CancelLater(u16& id) {
    App* app = TheApp();
    if (id && app && app->timerQueue) app->timerQueue->CancelEvent(id);
    id = 0;
}

void MUScreen::UpdateThumbnails() {
    for (u32 s = 0; s < kThumbSlots; ++s) {
        MUThumbButton* button = thumbButtons[s];
        if (!button) continue;
        const bool first = s % kSongsPerLevel == 0;
        // Slot 8 opens its page and is playable from the start; slot 9 needs itself or slot 8
        // solved. Testing first also keeps s - 1 from wrapping below zero at slot 0.
        button->SetPlayable(first || solved[s] != 0 || solved[s - 1] != 0);
        button->unsolved = solved[s] == 0 ? 1 : 0;
        if (thumbSprites[s]) thumbSprites[s]->SetChangeFlags(kSpriteLookChanged);
    }
    PlaceThumbGlow();
}

// The glow goes after the furthest solved song, not to the first gap: with positions 0, 1 and 3
// solved it lands on 4.
void MUScreen::PlaceThumbGlow() {
    if (!thumbGlow || layoutLevel >= kMusicLevels) return;
    const u8* page = solved + layoutLevel * kSongsPerLevel;
    u32 next = 0;
    for (u32 p = 0; p < kSongsPerLevel; ++p) {
        if (page[p] != 0) next = p + 1;
    }
    // A solved last position leaves no next song, and next would then index past the end of the
    // place tables.
    if (next == kSongsPerLevel) {
        thumbGlow->StopGlow(1);
        return;
    }
    thumbGlow->MoveTo(i16(kThumbX[next] + kGlowShift.x), i16(kThumbY[next] + kGlowShift.y));
    thumbGlow->StartGlow(kGlowStep);
}

// The button doubles as the mark that this was done, so later calls return at once. With send set,
// the certificate event is also raised as though the button had been pressed.
void MUScreen::CheckAllSolved(bool send) {
    if (certificateButton) return;
    if (std::any_of(std::begin(solved), std::end(solved), [](u8 s) { return s == 0; })) return;
    CreateCertificateButton();
    if (!send) return;
    Event certificate = MakeEvent(this, nullptr, kScreenCertificatePressed);
    HandleEvent(&certificate);
}
