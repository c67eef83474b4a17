/*
 * Builds the rhythm screen, starts its sounds and takes it all down again. Enter reads the
 * player's progress, then either calls Load at once or pushes the opening scene and leaves Load to
 * ChildReturned. Load works in a fixed order, since later steps use the sound list, fonts and
 * round set up by earlier ones. The stage takes the sprites, while shared images, blitters and the
 * drum, beat and music sounds stay with the screen until FreeLoaded deletes them. Leave calls
 * FreeLoaded only after Screen::Leave, and skips it while the opening scene is still held.
 */
#include "game/rhythm/TRScreen.h"

#include <algorithm>

#include "engine/core/KeyMap.h"
#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AIFFSoundFkt.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundChannelManager.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TREstablishScreen.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/model/RhythmTables.h"

namespace {

constexpr u32 kBeenThere = FourCC("TRBT");
constexpr u32 kFirstTime = FourCC("TRFT");
constexpr u32 kLevelKey = FourCC("DFTR");
constexpr u32 kAnim = FourCC("ANMC");
constexpr u32 kPicture = FourCC("BMPC");
constexpr u32 kSound = FourCC("SOUN");
constexpr u32 kPaletteSlots = 16;
// Palette slots count from 1 and this table from 0, so slot n takes entry n - 1: the drums' slot
// 10 is entry 9, TR_Drums.act. Moving a name here changes the colours of whatever uses that slot.
constexpr const char* kPaletteNames[kPaletteSlots] = {
    "TR_BrownBG.act",      "TR_Interface_Palette.act", "TR_WX.act",
    "TR_GreenBG.act",      "TR_Watertrap.act",         "TR_Interface_Elements.act",
    "TR_BattleServok.act", "TR_Slingshot.act",         "TR_Bolbo.act",
    "TR_Drums.act",        "TR_DrumGlow.act",          "TR_Beat.act",
    "TR_Net.act",          "TR_Woodpecker.act",        "TR_Sparks.act",
    "TR_Selected.act"};
constexpr const char* kDefenceArt[kDefenceCount] = {"TR_Bridge.amc", "TR_WaterTrap.amc", "TR_Net.amc",
                                                    "TR_Slingshot.amc"};
// Slot 0 means that AddDefences sets no slot at all; the other three are the slots of
// TR_Watertrap.act, TR_Net.act and TR_Slingshot.act.
constexpr u32 kDefenceSlots[kDefenceCount] = {0, 5, 13, 8};
constexpr i16 kDefenceLayers[kDefenceCount] = {150, 150, 350, 450};
constexpr i16 kSlingshotMove = 48;
constexpr const char* kDrumArt[kDrumCount] = {"TR_Drum0.amc", "TR_Drum1.amc", "TR_Drum2.amc"};
constexpr const char* kDrumSoundNames[kDrumCount] = {"TR_Drum0.aif", "TR_Drum1.aif", "TR_Drum2.aif"};
constexpr i16 kDrumLayers[kDrumCount] = {20200, 20202, 20201};
constexpr i16 kDrumMove = 190;
constexpr const char* kBoArt[kDefenceCount] = {"TR_BO1.amc", "TR_BO2.amc", "TR_BO3.amc", "TR_BO4.amc"};
constexpr const char* kLevelButtonArt[kRhythmLevelCount] = {"TR_Level_01.amc", "TR_Level_02.amc", "TR_Level_03.amc",
                                                            "TR_Level_04.amc"};
constexpr u32 kSoundStreamBytes = 60000;
constexpr u32 kSilenceStreamBytes = 88000;
constexpr i16 kSoundPriority = 128;
constexpr i16 kMusicVolume = 64;
constexpr double kMusicFade = 1.0;
constexpr i16 kBoLayer = 50;
constexpr i16 kCloseUpLayer = 20100;
constexpr i16 kCloseUpPartLayer = 20101;
constexpr u32 kCloseUpStillFrame = 13;
constexpr i16 kWoodpeckerLayer = 250;
constexpr i16 kDrumGlowLayer = 20199;
constexpr i16 kLevelPanelLayer = 20299;
constexpr i16 kSelectorLayer = 20301;
constexpr i16 kRoundLabelLayer = 20308;
constexpr i16 kTallyLayer = 20309;
constexpr i16 kSelectedLayer = 20310;
constexpr i16 kStartGlowLayer = 20390;
constexpr i16 kIntroGlowLayer = 31995;
// This slot and kButtonTextSlot lie outside 1 to 16, so LoadPalettes does not fill them and
// FreeLoaded does not release them.
constexpr u32 kIntroGlowSlot = 97;
constexpr u8 kIntroGlowLow = 16;
constexpr Rect kTallyRect{280, 437, 500, 480};
constexpr Rect kRoundLabelRect{10, 412, 150, 432};
constexpr u32 kLabelFont = 24;
constexpr u32 kButtonFont = 25;
constexpr u8 kButtonTextColour = 25;
constexpr u32 kButtonTextSlot = 99;
constexpr u32 kInterfaceSlot = 6;
constexpr u32 kIntroColour = 243;
constexpr i32 kStartGlowStep = 3;
constexpr double kIntroFade = 0.0;
constexpr double kPlainFade = 0.5;

// The parameter carries the index of the defence, drum or figure, so one event type can serve a
// whole row of sprites and the receiver still knows which one ended.
void Aim(Sprite* sprite, u32 type, EventHandler* target, i32 param) {
    sprite->doneEvent.type = type;
    sprite->doneEvent.target = target;
    sprite->doneEvent.SetParam(param);
}

// The blitter is set on the image, not on the sprite, so it changes for every sprite that shares
// that image.
void RemapFrames(AnimSprite* sprite) {
    if (sprite && sprite->GetImage()) sprite->GetImage()->SetFrameBlitterNumber(kBlitterRleRemap);
}

PlayerDataFile* Player() {
    App* app = TheApp();
    return app ? app->playerFile : nullptr;
}

// With no application or no player file each key counts as missing, so Enter then takes the path
// through the opening scene.
bool PlayerHas(u32 key) {
    PlayerDataFile* player = Player();
    return player && player->Has(key);
}

}  // namespace

// The beat gets the address of the level table, which Load fills in later, and a clock to call
// instead of a fixed time.
TRScreen::TRScreen() : beat(&levels, [] { return GetSeconds(); }) {}

// Named with its class because an override in a derived class is out of reach by now. Leave
// returns at once if the screen is not entered.
TRScreen::~TRScreen() { TRScreen::Leave(); }

u16 TRScreen::GetScreenId() { return kScreenRhythm; }

u32 TRScreen::GetDifficultyKey() { return kLevelKey; }

// Any point counts as inside, even a null one, since the argument is not read.
bool TRScreen::Contains(Point*) { return true; }

u32 TRScreen::Level() const { return std::min(difficulty, kRhythmLevelCount - 1); }

void TRScreen::Enter() {
    Screen::Enter();
    // The zeros also serve when there is no player file: nothing is read or written then, and the
    // progress is made from an empty record.
    u8 bytes[kProgressBytes] = {};
    PlayerDataFile* player = Player();
    if (player && player->Get(kProgressKey, bytes, kProgressBytes) != 0) {
        // A missing or short record starts afresh, written at once.
        std::fill(std::begin(bytes), std::end(bytes), 0);
        player->Put(kProgressKey, bytes, kProgressBytes);
    }
    progress = TRProgress::FromBytes(bytes, kProgressBytes);
    fewRoundsPlayed = progress.FewRoundsPlayed();
    // The scene is skipped only with the first key present and the second absent. Load tests the
    // same two keys for its introduction, so the two conditions must stay exact opposites.
    if (PlayerHas(kBeenThere) && !PlayerHas(kFirstTime)) {
        Load();
        return;
    }
    // Input stays off while the scene runs. Load switches it on again in its introduction branch,
    // the one taken while the player's keys still call for the scene.
    if (inputEnabled) {
        StopHelp();
        inputEnabled = 0;
    }
    // The screen owns the scene: ChildReturned deletes it when it pops, or Leave does if the
    // screen goes first.
    establishScreen = new TREstablishScreen(fewRoundsPlayed);
    TheApp()->PushScreen(establishScreen);
}

void TRScreen::ChildReturned(i32 result) {
    Screen::ChildReturned(result);
    // Only the opening scene sets this pointer. When another child returns it is null, and the
    // screen must not be loaded a second time.
    if (!establishScreen) return;
    delete establishScreen;
    establishScreen = nullptr;
    Load();
}

void TRScreen::Load() {
    const bool beenThere = PlayerHas(kBeenThere);
    robot = nullptr;
    sparks = nullptr;
    LoadLevels(levels);
    // Each view lies 208 further along than the one before: view 2 is at 2 * -208 = -416.
    viewOffsets[0] = 0;
    viewOffsets[1] = -208;
    viewOffsets[2] = -416;

    // The list and the fonts must exist before the sprites: AddDefences hands soundList to its
    // sequence events, and AddControls asks the application for both fonts.
    soundList = new SoundPlayList(soundManager, "TR_Sounds.txt", 4);
    keyMap = new KeyMap(FourCC("KEYS"), "TR_Keys.txt");
    TheApp()->LoadFont(kLabelFont);
    TheApp()->LoadFont(kButtonFont);
    LoadPalettes();
    const std::vector<PaletteEntry> fadeColours = PaletteManager::ReadColours("TR_Palette.pal", nullptr);

    AddLandscape();
    MakeDrumSounds();
    AddDefences();
    AddDrums();
    AddBoFigures();
    AddCloseUp();
    AddControls();
    RememberLevel();
    CreateStandardButtons(true, true);
    introGlows =
        new GlowAnimSprite(new CompoundAnimation(kAnim, "TR_Intro_Glows.amc", "UI_Glows.amc", nullptr, nullptr), true,
                           nullptr, kIntroGlowLayer);
    introGlows->SetPaletteSlot(kIntroGlowSlot);
    introGlows->glow.low = kIntroGlowLow;
    stage->AddDrawable(introGlows, 1);

    StartMusic();
    SetDifficulty(Level());
    // The number of rounds done serves as the index of the next one. With all rounds of a level
    // done it would be one past the end, so it is held at the last round, kRoundsPerLevel - 1. The
    // tally below reads the round, so the selection has to come first.
    SelectRound(std::min(progress.roundsDone[Level()], kRoundsPerLevel - 1));
    tally->Set(round.robotKind, round.robotCount, round.robotsToStop);
    CreateRobots();
    StartSilence();

    stage->ResumeUpdates();
    stage->Refresh(1);
    const bool introduction = !beenThere || PlayerHas(kFirstTime);
    if (introduction) {
        FadeIn(fadeColours.data(), kIntroFade);
        inputEnabled = 1;
        // State 17 lies within 15 to 33, so IntroductionLinePlays is already true when the voice
        // starts.
        voiceState = 17;
        PlayVoice("TRIntro2z", kIntroColour, 3, 0);
        // A player with few rounds behind him gets reminders and no glow yet; for others the start
        // button glows at once, while the introduction still speaks.
        remindersActive = fewRoundsPlayed ? 1 : 0;
        if (!fewRoundsPlayed) startGlow->StartGlow(kStartGlowStep);
    } else {
        startGlow->StartGlow(kStartGlowStep);
        FadeIn(fadeColours.data(), kPlainFade);
    }
    // RandomBelow(11) adds 0 to 10, so the first ambient sound comes after a delay of 10 to 20.
    Post(10.0 + RandomBelow(11), 1, kTRAmbient);
    SetAppCursor(NormalCursor);
}

void TRScreen::LoadPalettes() {
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    for (u32 slot = 1; slot <= kPaletteSlots; ++slot) palettes->LoadPalette(slot, kPaletteNames[slot - 1]);
}

void TRScreen::AddLandscape() {
    auto* background = new DrawableImage(kPicture, "TR_BrownBG.bmc");
    // Each landscape picture takes the slot of its own palette file: 1 is TR_BrownBG.act, and 4
    // below is TR_GreenBG.act.
    background->SetPaletteSlot(1);
    stage->SetBackground(background, 1, 1);
    auto* far = new DrawableSprite(kPicture, "TR_GreenBG.bmc", nullptr, 0, false);
    far->SetPaletteSlot(4);
    stage->AddDrawable(far, 1);
}

void TRScreen::MakeDrumSounds() {
    for (u32 i = 0; i < kDrumCount; ++i) {
        // The drum's index is also its sound id, so the drums take the ids from 0 up. They must
        // stay clear of the screen's other ids, 6 for the beat, 10 for the music and 5000 for the
        // silence.
        drumSounds[i] = new AIFFSoundFkt(u16(i), kSound, kDrumSoundNames[i], kSoundStreamBytes);
        drumSounds[i]->priority = kSoundPriority;
        drumSounds[i]->Open();
    }
    beatSound = new AIFFSoundFkt(kTRBeatSoundId, kSound, "TR_Beat.aif", kSoundStreamBytes);
    beatSound->priority = kSoundPriority;
}

void TRScreen::AddDefences() {
    for (u32 d = 0; d < kDefenceCount; ++d) {
        auto* defence = new SequenceSprite(kDefenceSequences[d], kAnim, kDefenceArt[d], nullptr, kDefenceLayers[d]);
        if (kDefenceSlots[d] != 0) defence->SetPaletteSlot(kDefenceSlots[d]);
        if (d == kSlingshot) defence->MoveBy(kSlingshotMove, 0);
        defence->PlaySequence(2);
        Aim(defence, kTRDefenceDone, this, i32(d));
        stage->AddDrawable(defence, 1);
        // Each defence has a block of ten sound ids: for d = 2, the numbers 4, 1 and 0 go with
        // sounds 3020, 3021 and 3022.
        defence->AddSequenceEvent(4, soundList, u16(3000 + 10 * d));
        defence->AddSequenceEvent(1, soundList, u16(3001 + 10 * d));
        defence->AddSequenceEvent(0, soundList, u16(3002 + 10 * d));
        defences[d] = defence;
    }
}

void TRScreen::AddDrums() {
    for (u32 i = 0; i < kDrumCount; ++i) {
        auto* drum = new AnimSprite(kAnim, kDrumArt[i], nullptr, kDrumLayers[i]);
        drum->SetPaletteSlot(10);
        RemapFrames(drum);
        Aim(drum, kTRDrumDone, this, i32(i));
        drum->MoveBy(-kDrumMove, 0);
        stage->AddDrawable(drum, 1);
        drums[i] = drum;
        // Measured after the move, so drumArea covers the drums 190 to the left of where their art
        // places them.
        const Rect bounds = *drum->GetBounds();
        // The first drum replaces the old area instead of joining it, or the rectangle of an
        // earlier load would stay in the union.
        if (i == 0) {
            drumArea = bounds;
        } else {
            UnionRect(&drumArea, &bounds, &drumArea);
        }
    }
    drumGlow = new DrawableSprite(kPicture, "TR_DrumGlow.bmc", nullptr, kDrumGlowLayer, false);
    drumGlow->Hide(true);
    stage->AddDrawable(drumGlow, 1);
}

void TRScreen::AddBoFigures() {
    for (u32 d = 0; d < kDefenceCount; ++d) {
        const TalkTable& talk = kBoPraiseTalk[d];
        auto* figure = new TalkingSprite(kBoSequences[d], kAnim, kBoArt[d], nullptr, kBoLayer, talk.columns, talk.rows,
                                         talk.frames);
        figure->SetPaletteSlot(9);
        RemapFrames(figure);
        figure->PlaySequence(0);
        Aim(figure, kTRFeedback, this, i32(d));
        stage->AddDrawable(figure, 1);
        bo[d] = figure;
    }
}

// All four close-up sprites draw from one image that none of them owns, so its slot and blitter
// are set once and FreeLoaded deletes it. Only closeUp reports its end to the screen; the parts,
// one layer above it, do not. All start hidden.
void TRScreen::AddCloseUp() {
    closeUpImage = new AnimatedImage(kAnim, "TR_BO_Close.amc");
    closeUpImage->SetPaletteSlot(9);
    closeUpImage->SetFrameBlitterNumber(kBlitterRleRemap);
    closeUp = new SequenceSprite(kCloseUpSequences, closeUpImage, false, nullptr, kCloseUpLayer);
    Aim(closeUp, kTRRoundResultLine, this, 0);
    closeUpMouth = new SequenceSprite(kCloseUpMouthSequences, closeUpImage, false, nullptr, kCloseUpPartLayer);
    closeUpMouth->RequestSequence(2);
    closeUpTalker = new TalkingSprite(kCloseUpTalkerSequences, closeUpImage, false, nullptr, kCloseUpPartLayer,
                                      kCloseUpTalk.columns, kCloseUpTalk.rows, kCloseUpTalk.frames);
    closeUpStill = new AnimSprite(closeUpImage, false, nullptr, kCloseUpPartLayer);
    closeUpStill->SetFrame(kCloseUpStillFrame);
    for (Sprite* part : std::initializer_list<Sprite*>{closeUp, closeUpMouth, closeUpTalker, closeUpStill}) {
        part->Hide(true);
        stage->AddDrawable(part, 1);
    }
}

void TRScreen::AddControls() {
    woodpecker = new AnimSprite(kAnim, "TR_Woodpecker.amc", nullptr, kWoodpeckerLayer);
    woodpecker->SetPaletteSlot(14);
    RemapFrames(woodpecker);
    Aim(woodpecker, kTRPeckDone, this, 0);
    stage->AddDrawable(woodpecker, 1);
    levelPanel = new DrawableSprite(kPicture, "TR_GameSel.bmc", nullptr, kLevelPanelLayer, false);
    levelPanel->SetPaletteSlot(2);
    stage->AddDrawable(levelPanel, 1);
    selectorImage = new AnimatedImage(kAnim, "TR_Level_Select.amc");
    selectorImage->SetPaletteSlot(kInterfaceSlot);
    // The selectors share one image, each showing the frame of its own level on its own layer,
    // 20301 to 20304. The screen keeps the image and frees it after the stage has let the sprites
    // go.
    for (u32 l = 0; l < kRhythmLevelCount; ++l) {
        selectors[l] = new AnimSprite(selectorImage, false, nullptr, i16(kSelectorLayer + l));
        selectors[l]->SetPaletteSlot(kInterfaceSlot);
        selectors[l]->SetFrame(l);
        stage->AddDrawable(selectors[l], 1);
    }
    const String label = AppString(0);
    roundLabel = new Caption(label.CStr(), gApplication ? gApplication->GetFont(kLabelFont) : nullptr, &kRoundLabelRect,
                             0, kButtonTextColour, 0);
    stage->AddSprite(roundLabel, 1, kRoundLabelLayer)->SetPaletteSlot(2);
    selectedMarker = new AnimSprite(kAnim, "TR_Level_Selected.amc", nullptr, kSelectedLayer);
    selectedMarker->SetPaletteSlot(16);
    selectedMarker->SetFrame(Level());
    stage->AddDrawable(selectedMarker, 1);
    for (u32 l = 0; l < kRhythmLevelCount; ++l) AddLevelButton(l, kLevelButtonArt[l]);
    startGlow = new GlowSprite(kPicture, "TR_CircleGlow.bmc", nullptr, kStartGlowLayer, false);
    startGlow->SetPaletteSlot(kInterfaceSlot);
    stage->AddDrawable(startGlow, 1);
    previousButton = new ImageButton(kTRPreviousRound, this, 0, kAnim, "TR_Previous.amc");
    nextButton = new ImageButton(kTRNextRound, this, 0, kAnim, "TR_Next.amc");
    previousButton->SetPaletteSlot(kInterfaceSlot);
    nextButton->SetPaletteSlot(kInterfaceSlot);
    previousButtonSprite = AddItem(previousButton);
    nextButtonSprite = AddItem(nextButton);
    nextButton->Disable();
    // The tally pointer also marks a finished load: FreeLoaded releases the fonts and palettes
    // only if it is set.
    tally = new RobotTally(kTallyRect, kTallyLayer);
    stage->AddDrawable(tally, 1);
}

void TRScreen::AddLevelButton(u32 level, const char* name) {
    auto* face = new AnimatedImage(kAnim, name);
    Font* font = gApplication ? gApplication->GetFont(kButtonFont) : nullptr;
    // The start buttons all send the same event with parameter 0, so the event does not tell which
    // level's button was pressed; that has to come from the screen's own level.
    auto* button = new ImageButton(kTRStart, this, 0, face, "", font, true);
    button->captionColour = kButtonTextColour;
    button->captionPaletteSlot = kButtonTextSlot;
    button->SetPaletteSlot(kInterfaceSlot);
    // Each button has a blitter of its own, so one level's button can fade without changing the
    // others. The screen keeps the pointer and deletes it in FreeLoaded.
    startBlitters[level] = new BlitterRleBlended;
    startBlitters[level]->level = kStartButtonFullBlend;
    button->SetBlitter(startBlitters[level]);
    startButtons[level] = button;
    startButtonSprites[level] = AddItem(button);
    // Done last, since the call gets only the level number and the arrays above must already hold
    // its button. Only the current level's button is left shown.
    if (level != Level()) SetStartButtonShown(level, false);
}

void TRScreen::StartMusic() {
    App* app = TheApp();
    // The application's music may be this very file under this very id: it must end
    // first, or its fade would end the screen's own music (the channel is found by id).
    app->StopMusic();
    music = new AfcSound(kTRMusicId, kSound, "YV_Music.afc", app->voiceStreamBytes);
    music->looping = 1;
    music->loopCount = -1;
    music->doneType = kTRMusicNotice;
    music->SetNotifyTarget(this);
    music->priority = kSoundPriority;
    // The channel's fades scale by the sound's own volume: at full, a fade to 64 plays
    // the music at 64.
    if (!soundManager) return;
    // The sound is added before the fade, which names it only by id. Without a sound manager the
    // music object still exists, and FreeLoaded deletes it.
    soundManager->AddSound(music, 0);
    soundManager->FadeSound(kTRMusicId, kMusicVolume, 0, kMusicFade);
}

// No member keeps this sound, so Leave releases it by its id, kTRSilenceId. Without a manager
// nothing is created.
void TRScreen::StartSilence() {
    if (!soundManager) return;
    auto* silence = new AIFFSoundFkt(kTRSilenceId, kSound, "TR_Silence.aif", kSilenceStreamBytes);
    silence->looping = 1;
    silence->loopCount = -1;
    silence->priority = kSoundPriority;
    soundManager->PlaySound(silence, 1);
}

void TRScreen::Leave() {
    if (!IsEntered()) return;
    if (soundManager) soundManager->ReleaseSound(kTRSilenceId);
    Screen::Leave();
    // A scene still held here means that Load has not run in this visit, because ChildReturned
    // clears the pointer before it loads. There is nothing more to free.
    if (establishScreen) {
        delete establishScreen;
        establishScreen = nullptr;
        return;
    }
    FreeLoaded();
}

void TRScreen::FreeLoaded() {
    // Zero means no timer to Cancel, so a number from this visit cannot be used to cancel a timer
    // of the next.
    crossFadeTimer = marchTimer = beatTimer = reminderTimer = 0;
    robot = nullptr;
    sparks = nullptr;
    // The stage took the figures with it; the voice's end must not reach them.
    std::fill(std::begin(bo), std::end(bo), nullptr);
    closeUpTalker = nullptr;
    delete robotAnimation;
    robotAnimation = nullptr;
    // Goes with the deleted animation: a kind left standing would claim robots that no longer
    // exist.
    builtKind = kNoRobotsBuilt;
    for (AIFFSoundFkt*& sound : drumSounds) {
        // The manager has to let go of the sound before it is deleted, or a channel could still
        // read freed memory.
        if (soundManager && sound) soundManager->ReleaseSoundObject(sound);
        delete sound;
        sound = nullptr;
    }
    // This list holds copies of the pointers, unlike the drum loop with its references, so the two
    // members must be cleared separately afterwards.
    for (SoundFkt* sound : {static_cast<SoundFkt*>(beatSound), static_cast<SoundFkt*>(music)}) {
        if (soundManager && sound) soundManager->ReleaseSoundObject(sound);
        delete sound;
    }
    beatSound = nullptr;
    music = nullptr;
    delete closeUpImage;
    closeUpImage = nullptr;
    delete selectorImage;
    selectorImage = nullptr;
    for (BlitterRleBlended*& blitter : startBlitters) {
        delete blitter;
        blitter = nullptr;
    }
    delete keyMap;
    keyMap = nullptr;
    // Fonts and palettes are given back once for each load. The tally itself belongs to the stage,
    // so its pointer is dropped and not deleted.
    if (!tally) return;
    tally = nullptr;
    if (gApplication) {
        gApplication->RemoveFont(kLabelFont);
        gApplication->RemoveFont(kButtonFont);
    }
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot = 1; slot <= kPaletteSlots; ++slot) palettes->ReleasePalette(slot);
    }
}

// Returns 0 when there is no timer queue, the same value the timer fields use for no timer, so
// callers can store the result unchecked.
u16 TRScreen::Post(double delay, u16 repeat, u32 type, i32 param, i32 data) {
    App* app = TheApp();
    if (!app || !app->timerQueue) return 0;
    const Event event = MakeEvent(this, this, type, param, data);
    return app->timerQueue->PostEvent(delay, repeat, &event, this);
}

// Takes the field by reference and clears it even when no queue is there, so a second call does
// nothing.
void TRScreen::Cancel(u16& timer) {
    App* app = TheApp();
    if (timer != 0 && app && app->timerQueue) app->timerQueue->CancelEvent(timer);
    timer = 0;
}

// Stays silent while there is no sound list, so callers need not check for one.
void TRScreen::PlayListSound(u16 id) {
    if (soundList) soundList->PlaySound(id, -1);
}
