// The sub-screens: the switch between them, what entering and leaving one does to the
// band room, the song titles, and the level change on the Index page.
#include <memory>

#include "engine/display/OffscreenBitmap.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/music/MUScreen.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"

namespace {

// Moves the room from one sub-screen to another, with a fade where the machine is fast enough.
// SwitchMode quiets the old page, snapshots it, and runs LeaveMode and EnterMode beneath the
// snapshot. Without a fade the switch ends there; otherwise FinishSwitch completes it once the
// snapshot has faded. Until then mode still names the old page and nextMode the new one. Level
// changes stay on the Index page and do not pass through this path.
constexpr u16 kFadeClick = 3023;
constexpr u16 kLevelClick = 4000;
// The snapshot holds layers up to 31900 and is shown at 31980, over all it contains. The intro
// glow at 31995 and the eraser at 31999 stay live in front.
constexpr u16 kSnapshotTopLayer = 31900;
constexpr u16 kSnapshotLayer = 31980;
constexpr i32 kFadeStep = 4;
constexpr u8 kTitleColour = 248;
constexpr int kTitlePlace = 2;
constexpr u32 kVoicePraise = 30;
constexpr u32 kVoiceTitle = 35;

// The tip waits at its place in Index and Solved and joins the band elsewhere.
constexpr i16 kTipAtPlace = 0;
constexpr i16 kTipComes = 2;
constexpr i16 kTipGoes = 1;
constexpr i16 kTipWaves = 10;
constexpr i16 kBandComes = 2;
constexpr i16 kBandStillComing = 1;

}  // namespace

void MUScreen::SwitchMode(u32 newMode) {
    if (newMode == mode || newMode >= kMusicModeCount) return;
    CommitIntroFlags();
    if (thumbGlow) thumbGlow->StopGlow(1);
    SettleSkiv();
    ShowRestOfRequest();
    if (recording) recording->StopTransport();
    StopRequest();
    if (keyboard) keyboard->ChordUp(true);
    const bool fade = IsFastAlphaMachine();
    // The snapshot must be taken before LeaveMode, while the old page is still on the stage.
    if (fade) TakeSnapshot();
    LeaveMode(mode);
    nextMode = newMode;
    EnterMode(newMode);
    // A snapshot that could not be locked leaves fadeSprite null, and the switch then completes at
    // once.
    if (!fade || !fadeSprite) {
        mode = newMode;
        ModeEntered();
        return;
    }
    if (soundList) soundList->PlaySound(kFadeClick, kCueVolume);
    fadeSprite->FadeOut(kFadeStep);
}

void MUScreen::TakeSnapshot() {
    if (fadeSprite) stage->RemoveDrawable(fadeSprite, 1);
    fadeSprite = nullptr;
    const Rect* index = modePictures[kMusicIndex]->GetBounds();
    // Starts at the screen's corner, not the picture's, so bitmap and screen coordinates agree: a
    // picture reaching to 400, 300 needs a 400 by 300 bitmap.
    const Rect area{0, 0, index->right, index->bottom};
    auto bitmap = std::make_unique<OffscreenBitmap>(u16(area.right), u16(area.bottom), 16, 0);
    DrawPort port;
    port.image = bitmap.get();
    if (!bitmap->Lock(&port.pixels, &port.rowBytes)) return;
    stage->DrawLayers(&port, &area, 0, kSnapshotTopLayer);
    bitmap->Unlock();
    // The bitmap is released to the new image, so the local pointer no longer frees it.
    fadeSprite = new GlowSprite(new DrawableImage(bitmap.release(), 1), true, nullptr, i16(kSnapshotLayer), false);
    fadeSprite->doneEvent.type = kMusicFadeDone;
    fadeSprite->doneEvent.target = this;
    stage->AddDrawable(fadeSprite, 1);
}

void MUScreen::FinishSwitch() {
    // Set before ModeEntered, which chooses its action by mode.
    mode = nextMode;
    stage->SetBackground(nullptr, 0, 1);
    if (fadeSprite) stage->RemoveDrawable(fadeSprite, 1);
    fadeSprite = nullptr;
    ModeEntered();
    stage->InvalidateRect(modePictures[kMusicIndex]->GetBounds());
}

void MUScreen::EnterMode(u32 which) {
    if (which != kMusicIndex && which != kMusicSing) LoadRequest(songEntry);
    ShowSubScreen(which, true);
    switch (which) {
        case kMusicIndex:
            PlaceThumbnails();
            UpdateThumbnails();
            break;
        case kMusicSolved:
            ShowSongTitle();
            break;
        case kMusicSing:
            ShowSongTitle();
            break;
        default:
            break;
    }
    if (staff && which != kMusicSing) {
        staff->ClearPlayed();
        staff->ClearRequest();
    }
    // Without a tip the value is -1, which matches no sequence, so nothing joins.
    const i16 tip = tipSprite ? i16(tipSprite->GetPlayingSequence()) : -1;
    // Scale also calls the tip when it is waving or going; free play and Sing only when it waits
    // at its place. Entering Scale with sequence 10 playing therefore requests sequence 2.
    const bool tipJoins = which == kMusicScale ? (tip == kTipAtPlace || tip == kTipWaves || tip == kTipGoes)
                                               : (which == kMusicFreePlay || which == kMusicSing) && tip == kTipAtPlace;
    if (which == kMusicIndex || which == kMusicSolved) SetTipSequence(kTipAtPlace);
    if (!tipJoins) return;
    SetTipSequence(kTipComes);
    // A band already asked for a sequence above 1 is left alone.
    if (RequestedSequence(BandRoomActor::kBand) <= kBandStillComing) SetBandSequence(kBandComes);
}

void MUScreen::LeaveMode(u32 which) {
    ShowSubScreen(which, false);
    if (which == kMusicIndex && thumbGlow) thumbGlow->StopGlow(1);
    if (which == kMusicScale) requestShown = 0;
    if (which != kMusicScale && which != kMusicSing) return;
    // Leaving and praise lines may run on into the next page; other speech is cut off.
    if (voiceState == kVoiceLeave || voiceState == kVoicePraise) return;
    StopVoice();
    voiceState = 0;
}

void MUScreen::ModeEntered() {
    switch (mode) {
        case kMusicSing:
            PlayRequest(true);
            break;
        default:
            SayFirstVisitLine();
            break;
    }
}

void MUScreen::ShowSongTitle() {
    const std::string key = SongTitleKey(songEntry);
    const char* text = VoiceLines ? VoiceLines->GetText(key.c_str()) : nullptr;
    for (Caption* caption : {titleCaption, singCaption}) {
        if (!caption) continue;
        // A missing title becomes empty text, so the previous song's title does not remain.
        caption->SetText(text ? text : "");
    }
    for (Sprite* sprite : {titleCaptionSprite, singCaptionSprite}) {
        if (sprite) sprite->SetChangeFlags(kSpriteLookChanged);
    }
}

void MUScreen::SingSongTitle() {
    // The title gives way to any line already in progress.
    if (voiceState != 0) return;
    const std::string key = SongTitleKey(songEntry);
    PlayVoice(key.c_str(), kTitleColour, kTitlePlace, kCaptionByOption);
    voiceState = kVoiceTitle;
}

void MUScreen::ChangeLevel(u32 level) {
    if (level == difficulty || level >= kMusicLevels) return;
    // Each level has its own click: level 2 plays sound 4002.
    if (soundList) soundList->PlaySound(u16(kLevelClick + level), kCueVolume);
    // Runs while difficulty still holds the old level; SetDifficulty changes it before the glide
    // starts.
    PlaceThumbnails();
    if (thumbGlow) thumbGlow->StopGlow(1);
    SetDifficulty(level);
    GlideOutThumbnails();
}
