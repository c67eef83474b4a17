/*
 * Builds, updates and tears down the entrance where the player picks a door and a level. Enter
 * either loads at once or pushes the establishing scene, and then loading waits until that child
 * returns. Load reads the progress first, because the doors, lights and glows built after it take
 * their state from it, and ends by selecting a level and fading in. The door art is kept apart
 * from the rest so that it can be dropped before the maze and rebuilt afterwards. Leave takes the
 * stage down first and then frees the images and blitters its sprites used.
 */
#include "game/cave/CVScreen.h"

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/cave/CVEstablishScreen.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/CaveScreenSupport.h"
#include "game/cave/GemDoorScreen.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"

namespace {

// Load and Leave both walk this list, so a font added here is loaded and removed in step. The
// selector and Start fonts below are two of its entries.
constexpr u32 kFonts[] = {1, 34, 35};
constexpr u32 kSelectorFont = 34;
constexpr u32 kStartFont = 35;
constexpr u8 kSelectorColour = 24;
constexpr u8 kStartColour = 25;
constexpr Rect kSelectorCaptionRect{231, 465, 313, 480};

constexpr u32 kBackgroundSlot = 1;
constexpr u32 kSelectorSlot = 2;
constexpr u32 kGemSlot = 3;
constexpr u32 kDoorSlot = 4;
constexpr u32 kGlowSlot = 5;
constexpr u32 kSlideSlot = 6;
constexpr u32 kEyeSlot = 7;
constexpr u32 kDoorwaySlot = 40;
constexpr u32 kIntroGlowSlot = 97;
struct SlotPalette {
    u32 slot;
    const char* name;
};
// Leave releases by this same table. The doorway glows use slots 40 to 43, which BuildDoorArt
// computes as kDoorwaySlot plus the door number, so those four entries must stay in door order.
constexpr SlotPalette kPalettes[] = {
    {1, "CV_Entrance.act"},   {2, "CV_Level_Selector.act"}, {3, "CV_Entrance_Gems.act"}, {4, "CV_Ent_Door.act"},
    {5, "CV_Lev_Glow.act"},   {6, "CV_Door_slide.act"},     {7, "CV_EyeGlows.act"},      {40, "CV_DR_Glow01.act"},
    {41, "CV_DR_Glow02.act"}, {42, "CV_DR_Glow03.act"},     {43, "CV_DR_Glow04.act"},
};

constexpr i16 kSelectorBackLayer = 3500;
// The selector of door d sits on this layer plus d, so door 3 is on 3504. The mouse code turns the
// layer back into a door number with its own copy of these bounds, so both have to change
// together.
constexpr i16 kSelectorLayer = 3501;
constexpr i16 kMarkLayer = 3509;
// One above the last layer the help search covers, so that search passes over the glow and can
// reach the Start button.
constexpr i16 kStartGlowLayer = 3599;
constexpr i16 kDoorLayer = 3400;
constexpr i16 kLightLayer = 3401;
constexpr i16 kDoorwayLayer = 3402;
constexpr i16 kRelicLayer = 3403;
constexpr i16 kEyeLayer = 3404;
// Just below the cover at 32000 that hides the entrance after a newly won level.
constexpr i16 kIntroGlowLayer = 31989;
constexpr u8 kGlowLow = 16;
constexpr u8 kGlowHigh = 32;

constexpr u16 kMusicId = 24111;
constexpr u32 kRecentSounds = 4;
constexpr u8 kLineColour = 243;
constexpr int kIntroPlace = 3;
constexpr double kFadeSeconds = 0.5;
constexpr Rect kWholeScreen{0, 0, 640, 480};

// Indexed by door number, like the other per-door tables.
const char* const kStartFaces[] = {"CV_Lev_Green.amc", "CV_Lev_Yellow.amc", "CV_Lev_Orange.amc", "CV_Lev_Red.amc"};

// No one but the sprite keeps the image loaded here. Images shared by several sprites are passed
// with false instead, and the screen deletes those itself.
AnimSprite* AddAnimation(Stage* stage, const std::string& name, u32 slot, i16 layer) {
    auto* s = new AnimSprite(LoadCaveAnimation(name, slot), true, nullptr, layer);
    stage->AddDrawable(s, 1);
    return s;
}

// Takes the pointer by reference so that the member itself ends up null; a repeated call, or one
// for art that was not built, then does nothing.
template <class T>
void RemoveOwned(Stage* stage, T*& s) {
    if (stage && s) stage->RemoveDrawable(s, 1);
    s = nullptr;
}

}  // namespace

CVScreen::CVScreen() = default;

// The qualified name spells out that no override in a derived class can run from a destructor. The
// IsEntered test in Leave turns this into a no-op for a screen that is not entered.
CVScreen::~CVScreen() { CVScreen::Leave(); }

u16 CVScreen::GetScreenId() { return kScreenCave; }

u32 CVScreen::GetDifficultyKey() { return FourCC("DFCV"); }

// Claims every point, whatever the base class answers.
bool CVScreen::Contains(Point* where) {
    Screen::Contains(where);
    return true;
}

void CVScreen::Enter() {
    Screen::Enter();
    // The door indexes four-entry tables and names the level files; a damaged value
    // counts as the last door and is stored so, for the maze and the close-up.
    if (difficulty > kCaveDoors - 1) SetDifficulty(kCaveDoors - 1);
    PlayerDataFile* player = TheApp()->playerFile;
    // CVBT is stored once the spoken introduction has run through, and CVFT asks for it again.
    // Without a player file both lookups are skipped and the scene plays.
    if (player && player->Has(FourCC("CVBT")) && !player->Has(FourCC("CVFT"))) {
        Load();
        return;
    }
    // No entrance art exists while this scene runs. ChildReturned deletes it and calls Load, and
    // Leave takes a non-null pointer as the sign that there is nothing else to free.
    establishingScene = new CVEstablishScreen;
    TheApp()->PushScreen(establishingScene);
}

void CVScreen::Load() {
    App* app = TheApp();
    PlayerDataFile* player = app->playerFile;
    const bool beenThere = player && player->Has(FourCC("CVBT"));
    const char* mark = RandomBelow(2) == 0 ? "#1" : nullptr;
    app->PlayMusic(kMusicId, FourCC("SOUN"), "CV_Music.afc", mark);
    for (u32 f : kFonts) app->LoadFont(f);
    // A player without a stored record gets a fresh one, which is also written back, so later
    // reads find it.
    if (!GetCaveProgress(player, &progress)) NewProgressRecord();
    totalGems = progress.TotalGems();
    // This can be 10 for a finished door, one past the last level; SelectLevel below brings it
    // down to 9.
    level = progress.gems[difficulty];
    soundList = new SoundPlayList(soundManager, "CV_Sounds.txt", kRecentSounds);
    LoadPalettes();
    BuildSelector();
    BuildLevelButtons();
    BuildDoorArt();
    BuildEyeGlows();
    // The door does not change here. The call moves the selection mark to it, which could not
    // happen before the mark existed.
    SetDifficulty(difficulty);
    // Needs the Start buttons and the arrow buttons, since it writes the caption of one and
    // enables or disables the others.
    SelectLevel(progress.gems[difficulty]);
    mazeScreen = new CaveMazeScreen;
    CreateStandardButtons(true, true);
    BuildIntroGlows();
    app->CrossFadeMusic();
    stage->ResumeUpdates();
    // The finished entrance is drawn in full before the fade, so the colours come up on a complete
    // picture.
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    // The same condition under which Enter shows the establishing scene. Here it starts the spoken
    // introduction at step 1 and arms the idle hint; otherwise the Start button glows at once and
    // nothing is said.
    if (!beenThere || (player && player->Has(FourCC("CVFT")))) {
        FadeInScreen(0.0);
        voiceStep = 1;
        Say("CVIntro1", nullptr);
        hintArmed = 1;
    } else {
        startGlow->StartGlow(3);
        FadeInScreen(kFadeSeconds);
    }
    SetAppCursor(NormalCursor);
}

void CVScreen::NewProgressRecord() {
    progress = NewCaveProgress();
    PutCaveProgress(TheApp()->playerFile, progress);
}

void CVScreen::LoadPalettes() {
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    for (const SlotPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
}

// The four selectors share one image and show frame d of it, so the image must outlive them; Leave
// deletes it after the stage is gone.
void CVScreen::BuildSelector() {
    stage->AddDrawable(MakeCavePicture("CV_Level_Selector_BG.bmc", kSelectorSlot, kSelectorBackLayer), 1);
    selectorImage = LoadCaveAnimation("CV_Lev_Selection.amc", kSelectorSlot);
    for (u32 d = 0; d < kCaveDoors; ++d) {
        doorSelectors[d] = new AnimSprite(selectorImage, false, nullptr, i16(kSelectorLayer + d));
        doorSelectors[d]->SetFrame(d);
        stage->AddDrawable(doorSelectors[d], 1);
    }
    const String text = AppString(0);
    Font* font = gApplication ? gApplication->GetFont(kSelectorFont) : nullptr;
    auto* caption = new Caption(text.CStr(), font, &kSelectorCaptionRect, kJustifyCentre, kSelectorColour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    selectorCaption = stage->AddSprite(caption, 1, kSelectorLayer);
    selectedMark = AddAnimation(stage, "CV_Lev_Selected.amc", kSelectorSlot, kMarkLayer);
    for (u32 d = 0; d < kCaveDoors; ++d) AddStartButton(d, kStartFaces[d]);
    auto* glowPicture = new DrawableImage(FourCC("BMPC"), "CV_Lev_glow.bmc");
    glowPicture->SetPaletteSlot(kGlowSlot);
    startGlow = new GlowSprite(glowPicture, true, nullptr, kStartGlowLayer, false);
    stage->AddDrawable(startGlow, 1);
}

// The stage's sprite that carries an item, as Screen::AddItem made it.
static Sprite* SpriteOfItem(Stage* stage, Drawable* item) {
    // The list is circular and its head carries no sprite, so reaching the head again ends the
    // walk. A null result is tolerated by the callers that show or fade the faces.
    for (auto* n = stage->members.First(); n != stage->members.Head(); n = n->next) {
        auto* s = dynamic_cast<DrawableSprite*>(n->item.sprite);
        if (s && s->content == item) return s;
    }
    return nullptr;
}

void CVScreen::AddStartButton(u32 door, const char* name) {
    Font* font = gApplication ? gApplication->GetFont(kStartFont) : nullptr;
    auto* button = new ImageButton(kEntranceStart, this, 0, LoadCaveAnimation(name, kSelectorSlot), "", font, true);
    button->SetPaletteSlot(kSelectorSlot);
    button->captionColour = kStartColour;
    button->captionPaletteSlot = kTextPaletteSlot;
    AddItem(button);
    startButtons[door] = button;
    startSprites[door] = SpriteOfItem(stage, button);
    // Each face has its own blitter because two of them fade in opposite directions during a door
    // change. Level 32 is full strength and 0 is invisible.
    startBlends[door] = new BlitterRleBlended;
    startBlends[door]->level = 32;
    button->SetBlitter(startBlends[door]);
    SetFaceShown(door, door == difficulty);
}

// The button and the sprite that carries it are switched together, so that a hidden face is
// neither drawn nor left active as an item.
void CVScreen::SetFaceShown(u32 door, bool shown) {
    ImageButton* b = startButtons[door];
    Sprite* s = startSprites[door];
    if (!b || !s) return;
    SetShown(b, shown);
    SetShown(s, shown);
}

void CVScreen::SetFaceLevel(u32 door, u8 blendLevel) {
    if (!startBlends[door]) return;
    startBlends[door]->level = blendLevel;
    // The level is written straight into the blitter, so the sprite has to be flagged or the stage
    // would not know to redraw it.
    if (startSprites[door]) startSprites[door]->SetChangeFlags(kSpriteLookChanged);
}

void CVScreen::BuildLevelButtons() {
    previousButton = new ImageButton(kEntrancePrevious, this, 0, FourCC("ANMC"), "CV_Previous.amc");
    previousButton->SetPaletteSlot(kSelectorSlot);
    AddItem(previousButton);
    previousSprite = SpriteOfItem(stage, previousButton);
    nextButton = new ImageButton(kEntranceNext, this, 0, FourCC("ANMC"), "CV_Next.amc");
    nextButton->SetPaletteSlot(kSelectorSlot);
    AddItem(nextButton);
    nextSprite = SpriteOfItem(stage, nextButton);
    // Starts disabled until SelectLevel knows whether a further level is open.
    nextButton->Disable();
}

// Runs from Load and again after each maze, so everything made here has to be undone in
// RemoveDoorArt. The current progress decides which parts show.
void CVScreen::BuildDoorArt() {
    auto* background = new DrawableImage(FourCC("BMPC"), "CV_Entrance.bmc");
    background->SetPaletteSlot(kBackgroundSlot);
    stage->SetBackground(background, 1, 1);
    topGlows = AddAnimation(stage, "CV_TopGlows.amc", kGemSlot, kMarkLayer);
    topGlows->SetFrame(difficulty);
    for (u32 d = 0; d < kCaveDoors; ++d) {
        litImages[d] = LoadCaveAnimation(std::string("CV_Ent_") + CaveDoorColour(d) + "_lit.amc", kGemSlot);
        for (u32 l = 0; l < kCaveLevelsPerDoor; ++l) {
            auto* light = new AnimSprite(litImages[d], false, nullptr, kLightLayer);
            light->SetFrame(l);
            light->SetUserValue(d);
            // Lights lie door by door: light 3 of door 2 is entry 23. The user value holds the
            // door, so a click on any light can open the right close-up.
            gemLights[d * kCaveLevelsPerDoor + l] = light;
            stage->AddDrawable(light, 1);
        }
    }
    UpdateGemLights();
    for (u32 d = 0; d < kCaveDoors; ++d) {
        // A full door shows its relic and doorway glow in place of the closed door; with fewer
        // gems it is the other way round. All three sprites are built either way, so opening a
        // door later is just a matter of switching them.
        const bool open = progress.gems[d] >= kCaveLevelsPerDoor;
        doors[d] = AddAnimation(stage, "CV_Ent_Door" + std::to_string(d + 1) + ".amc", kDoorSlot, kDoorLayer);
        doors[d]->SetUserValue(d);
        SetShown(doors[d], !open);
        relics[d] = MakeCavePicture(std::string("CV_") + CaveDoorColour(d) + "_Relic.bmc", 0, kRelicLayer);
        relics[d]->SetPaletteSlot(kSlideSlot);
        relics[d]->SetUserValue(d);
        doorGlows[d] = MakeCavePicture("CV_DR_Glow0" + std::to_string(d + 1) + ".bmc", kDoorwaySlot + d, kDoorwayLayer);
        doorGlows[d]->SetUserValue(d);
        for (DrawableSprite* s : {relics[d], doorGlows[d]}) {
            SetShown(s, open);
            stage->AddDrawable(s, 1);
        }
    }
}

void CVScreen::BuildEyeGlows() {
    for (u32 d = 0; d < kCaveDoors; ++d) {
        auto* eyes = new DrawableImage(FourCC("BMPC"), ("CV_Eye_Glows_0" + std::to_string(d + 1) + ".bmc").c_str());
        eyes->SetPaletteSlot(kEyeSlot);
        eyeGlows[d] = new GlowSprite(eyes, true, nullptr, kEyeLayer, false);
        eyeGlows[d]->glow.low = kGlowLow;
        eyeGlows[d]->glow.high = kGlowHigh;
        stage->AddDrawable(eyeGlows[d], 1);
    }
    StartEyeGlows();
}

// Eyes glow just for doors whose gems are complete. The sprites survive the maze, so NormalReturn
// can restart them without building them again.
void CVScreen::StartEyeGlows() {
    for (u32 d = 0; d < kCaveDoors; ++d) {
        if (eyeGlows[d] && progress.gems[d] >= kCaveLevelsPerDoor) eyeGlows[d]->StartGlow(1);
    }
}

void CVScreen::StopEyeGlows() {
    for (GlowSprite* g : eyeGlows) {
        if (g) g->StopGlow(0);
    }
}

void CVScreen::BuildIntroGlows() {
    auto* parts = new CompoundAnimation(FourCC("ANMC"), "CV_Intro_Glows.amc", "UI_Glows.amc", nullptr, nullptr);
    parts->SetPaletteSlot(kIntroGlowSlot);
    introGlows = new GlowAnimSprite(parts, true, nullptr, kIntroGlowLayer);
    introGlows->glow.low = kGlowLow;
    introGlows->glow.high = kGlowHigh;
    // Stays hidden until the spoken introduction or the hint needs to point at something.
    introGlows->Hide(true);
    stage->AddDrawable(introGlows, 1);
}

void CVScreen::RemoveDoorArt() {
    StopEyeGlows();
    stage->SetBackground(nullptr, 0, 1);
    RemoveOwned(stage, topGlows);
    RemoveOwned(stage, introGlows);
    for (AnimSprite*& s : gemLights) RemoveOwned(stage, s);
    for (u32 d = 0; d < kCaveDoors; ++d) {
        RemoveOwned(stage, doorGlows[d]);
        RemoveOwned(stage, doors[d]);
        RemoveOwned(stage, relics[d]);
        // The lights drawn from this image were removed above; deleting it earlier would leave
        // them with a dangling image.
        delete litImages[d];
        litImages[d] = nullptr;
    }
}

// Levels count from 0 and the button shows one more. With 4 gems, levels 0 to 4 can be chosen:
// level 4 shows "5" and turns Next off. With 10 gems the request for level 10 becomes 9, shown as
// "10".
void CVScreen::SelectLevel(u32 newLevel) {
    level = newLevel < 9 ? newLevel : 9;
    SetButtonEnabled(previousButton, level > 0);
    SetButtonEnabled(nextButton, level < progress.gems[difficulty] && level < 9);
    ImageButton* face = startButtons[difficulty];
    if (!face) return;
    face->captionText = String(std::to_string(level + 1).c_str());
    if (startSprites[difficulty]) startSprites[difficulty]->SetChangeFlags(kSpriteLookChanged);
}

void CVScreen::SetButtonEnabled(ImageButton* button, bool enabled) {
    if (!button || button->IsEnabled() == enabled) return;
    if (enabled) {
        button->Enable();
    } else {
        button->Disable();
    }
}

// Expects RememberDoor and then SetDifficulty to have run. The new face starts invisible above the
// old one and FadeStep is posted eight times, a twelfth of a second apart, which takes about two
// thirds of a second.
void CVScreen::SwitchDoor(bool onlyIfChanged) {
    if (onlyIfChanged && previousDoor == difficulty) return;
    SelectLevel(progress.gems[difficulty]);
    SetFaceShown(difficulty, true);
    SetFaceLevel(difficulty, 0);
    doorFadeTimer = PostCaveEvent(this, kEntranceFadeStep, 1.0 / 12.0, 8);
}

void CVScreen::RememberDoor() { previousDoor = difficulty; }

// The sprites may be null, since Enter can correct the door before Load has built them.
void CVScreen::SetDifficulty(u32 door) {
    Screen::SetDifficulty(door);
    if (selectedMark) selectedMark->SetFrame(door);
    if (topGlows) topGlows->SetFrame(door);
}

void CVScreen::UpdateGemLights() {
    for (u32 d = 0; d < kCaveDoors; ++d) {
        for (u32 l = 0; l < kCaveLevelsPerDoor; ++l) {
            AnimSprite* light = gemLights[d * kCaveLevelsPerDoor + l];
            if (!light) continue;
            SetShown(light, l < progress.gems[d]);
        }
    }
}

void CVScreen::FadeInScreen(double seconds) {
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("CV_Palette.pal", nullptr);
    FadeIn(colours.data(), seconds);
}

void CVScreen::PlaySound(u16 id) {
    if (soundList) soundList->PlaySound(id, -1);
}

void CVScreen::Say(const char* key, const Rect* beside) {
    if (beside) {
        PlayVoice(key, kLineColour, CaptionPosition(beside), kCaptionByOption);
    } else {
        PlayVoice(key, kLineColour, CaptionPosition(kIntroPlace), kCaptionByOption);
    }
}

// Frees in a fixed order: the pending certificate event, the stage through the base class, then
// what the sprites referred to.
void CVScreen::Leave() {
    if (!IsEntered()) return;
    CancelCaveEvent(&certificateTimer);
    Screen::Leave();
    // With the scene still up, Load has not run, so there are no fonts, images or palettes to give
    // back.
    if (establishingScene) {
        delete establishingScene;
        establishingScene = nullptr;
        return;
    }
    if (gApplication) {
        for (u32 f : kFonts) gApplication->RemoveFont(f);
    }
    delete mazeScreen;
    mazeScreen = nullptr;
    delete gemDoorScreen;
    gemDoorScreen = nullptr;
    delete selectorImage;
    selectorImage = nullptr;
    for (u32 d = 0; d < kCaveDoors; ++d) {
        delete litImages[d];
        litImages[d] = nullptr;
        delete startBlends[d];
        startBlends[d] = nullptr;
    }
    // The stage took every sprite with it.
    for (u32 d = 0; d < kCaveDoors; ++d) {
        // These pointers now dangle; clearing them lets a later Enter start afresh and keeps the
        // null tests elsewhere meaningful.
        doorSelectors[d] = nullptr;
        startButtons[d] = nullptr;
        startSprites[d] = nullptr;
        doors[d] = nullptr;
        relics[d] = nullptr;
        doorGlows[d] = nullptr;
        eyeGlows[d] = nullptr;
    }
    for (AnimSprite*& s : gemLights) s = nullptr;
    selectorCaption = nullptr;
    selectedMark = topGlows = slideSprite = nullptr;
    startGlow = nullptr;
    introGlows = nullptr;
    previousButton = nextButton = nullptr;
    previousSprite = nextSprite = nullptr;
    cover = nullptr;
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (const SlotPalette& p : kPalettes) palettes->ReleasePalette(p.slot);
    }
}
