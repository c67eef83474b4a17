/*
 * Brings the race screen up and takes it down. Enter reads the player's progress and picks the
 * race, then either calls Load directly or pushes the establishing scene, whose return reaches
 * Load through ChildReturned. While establishing is set, Load has not run, and Leave uses that to
 * decide how much there is to undo.
 */
#include "game/race/RAScreen.h"

#include "engine/core/Random.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/race/RAEstablishScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

RAScreen::RAScreen() = default;

RAScreen::~RAScreen() {
    RAScreen::Leave();
    if (rebuildTimer != 0) CancelRaceTimer(rebuildTimer);
}

u16 RAScreen::GetScreenId() { return kScreenRace; }

u32 RAScreen::GetDifficultyKey() { return FourCC("DFRA"); }

// Keeps an index in range whatever difficulty holds: 7 gives 3.
u32 RAScreen::Level() const { return difficulty < kRaceLevels ? difficulty : kRaceLevels - 1; }

void RAScreen::Enter() {
    Screen::Enter();
    // A damaged player file may hold any level; it indexes the counts and the seeds.
    if (difficulty >= kRaceLevels) difficulty = kRaceLevels - 1;
    App* app = TheApp();
    PlayerDataFile* file = app ? app->playerFile : nullptr;
    u8 bytes[RAProgress::kBytes];
    if (file && file->Get(kRaceProgressKey, bytes, sizeof bytes) == 0) {
        progress.FromBytes(bytes);
    } else {
        ResetProgress();
    }
    // Races count from 0, so the wins so far number the next race: 3 won gives race 3, the fourth.
    // With all 10 won it stays at 9, the last.
    race = std::min(progress.racesDone[Level()], kRacesPerLevel - 1);
    fewRaces = progress.TotalDone() < kRacesPerLevel;
    if (file && file->Has(FourCC("RABT")) && !file->Has(FourCC("RAFT"))) {
        Load();
        return;
    }
    establishing = std::make_unique<RAEstablishScreen>(fewRaces);
    app->PushScreen(establishing.get());
}

void RAScreen::ChildReturned(i32 result) {
    // Freed before Load, because Leave takes a set pointer to mean that nothing was loaded and
    // would skip the track, fonts and palettes.
    establishing.reset();
    Screen::ChildReturned(result);
    Load();
}

void RAScreen::ResetProgress() {
    // Clears the win counts as well as the seeds.
    progress = RAProgress{};
    for (u32& seed : progress.seeds) seed = RandomBelow(1u << 31);
    StoreProgress(progress);
}

void RAScreen::SetDifficulty(u32 level) {
    Screen::SetDifficulty(level);
    if (levelShown) levelShown->SetFrame(Level());
    map.level = Level();
}

bool RAScreen::KeyDown(u16 key, u32 modifiers) {
    if (Screen::KeyDown(key, modifiers)) return true;
    if (!inputEnabled || (key != 3 && key != 13)) return false;
    // Sends the Go buttons' own command, handled at once rather than posted; the key counts as
    // used whether or not a race starts.
    Event go = MakeEvent(this, this, kRaceGoItem);
    HandleEvent(&go);
    return true;
}

bool RAScreen::Contains(Point*) { return true; }

void RAScreen::StopVoice() {
    if (announcer) announcer->StopTalking();
    Screen::StopVoice();
}

void RAScreen::PlaySound(u16 id) {
    if (soundList) soundList->PlaySound(id, -1);
}

void RAScreen::Leave() {
    if (!IsEntered()) return;
    Screen::Leave();
    // The base cancelled every event posted to the screen.
    rebuildTimer = fadeTimer = 0;
    // Load has not run yet, so there are no fonts, palettes or track to give back.
    if (establishing) {
        establishing.reset();
        return;
    }
    ClearTrack();
    announcer = nullptr;
    if (App* app = TheApp()) {
        app->RemoveFont(kRaceLabelFont);
        app->RemoveFont(kRaceButtonFont);
    }
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot = kRaceFirstSlot; slot <= kRaceLastSlot; ++slot) palettes->ReleasePalette(slot);
    }
}

// The stage that owned the drawables is gone; only the shared pictures are left.
void RAScreen::ClearTrack() {
    // Pointers are dropped here, not deleted. StopVoice and SetDifficulty test announcer and
    // levelShown for null, so stale values there would be used.
    trackSprites.clear();
    for (AnimSprite*& s : intersections) s = nullptr;
    for (GlowAnimSprite*& s : pathGlows) s = nullptr;
    trackImage.reset();
    intersectionsImage.reset();
    pathsImage.reset();
    glowsImage.reset();
    nyRacer = boRacer = playerRacer = computerRacer = nullptr;
    boHead = nyHead = announcer = nullptr;
    for (AnimSprite*& s : levelTabs) s = nullptr;
    for (ImageButton*& b : goButtons) b = nullptr;
    levelLabel = nullptr;
    levelShown = finishLine = nullptr;
    boBearer = nyBearer = nullptr;
    levelGlow = nullptr;
    previousButton = nextButton = nullptr;
    introGlows = nullptr;
    racing = 0;
}
