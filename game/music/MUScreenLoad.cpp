// The band room built in its order: sounds, key map, fonts and palettes first, then
// the pictures, buttons, thumbnails and characters from the back to the front, then
// the recording, the samples and the instrument, and last the lines and the timers.
#include <string>

#include "engine/core/Application.h"
#include "engine/core/KeyMap.h"
#include "engine/core/Random.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/Image.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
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
#include "game/music/MUScreen.h"
#include "game/music/MUThumbButton.h"
#include "game/music/MUTransportButton.h"
#include "game/music/MusicDrawing.h"
#include "game/music/MusicSequences.h"
#include "game/music/model/MusicKeyboard.h"
#include "game/music/model/MusicRecording.h"
#include "game/music/model/MusicStaff.h"

namespace {

// Builds the music room and gives back part of what it took. Load drives the helpers in a fixed
// order, because each leaves pointers in members that later steps read: the sound list feeds the
// tip, the Index picture gives the staff its bounds, and the key map goes into the keyboard, which
// goes into the recording. Depth comes from the layer numbers, higher ones lying in front, so the
// constants here have to be read against each other. DeleteOwned frees the shared images, fonts,
// palettes, cursor and ambience that the helpers made or loaded.
constexpr u32 kAnimation = FourCC("ANMC");
constexpr u32 kPicture = FourCC("BMPC");
constexpr u32 kSound = FourCC("SOUN");
constexpr u32 kRecentSounds = 4;
constexpr i16 kMusicPriority = 128;

// Load loads this list and DeleteOwned removes it again, so a font used by a caption here must be
// listed: LoadedFont only looks a font up.
constexpr u32 kFonts[] = {9, 29, 33};
constexpr u32 kNameFont = 29;
constexpr u32 kTitleFont = 33;

struct SlotPalette {
    u32 slot;
    const char* name;
};
// LoadPalettes and DeleteOwned both walk this table, which keeps loads and releases in balance.
// The slot constants below repeat its numbers by hand, so a change to one needs the same change to
// the other.
constexpr SlotPalette kPalettes[] = {
    {1, "Mu_Background.act"}, {2, "Mu_Screens.act"},   {3, "MU_IndexButtons.act"}, {4, "MU_Keyboard.act"},
    {5, "MU_Keys.act"},       {6, "MU_Backlight.act"}, {7, "MU_Instruments.act"},  {8, "MU_Band_Cover.act"},
    {9, "Mu_Screen.act"},     {10, "Mu_Solved.act"},
};
constexpr u32 kBackgroundSlot = 1;
constexpr u32 kScreensSlot = 2;
constexpr u32 kIndexSlot = 3;
constexpr u32 kKeyboardSlot = 4;
constexpr u32 kKeysSlot = 5;
constexpr u32 kBacklightSlot = 6;
constexpr u32 kInstrumentsSlot = 7;
constexpr u32 kBandCoverSlot = 8;
constexpr u32 kScreenSlot = 9;
constexpr u32 kSolvedSlot = 10;
// This slot is not in kPalettes, so this screen neither loads nor releases it.
constexpr u32 kGlowSlot = 97;
constexpr u8 kGlowLow = 16;
constexpr u8 kGlowHigh = 32;

struct ModePicture {
    const char* name;
    u32 slot;
};
// In the order of the mode pictures: Sing before Free.
constexpr ModePicture kModePictures[kMusicModeCount] = {{"MU_Screen_Index.bmc", kScreensSlot},
                                                        {"MU_Screen_Scale.bmc", kScreensSlot},
                                                        {"MU_Screen_Solved.bmc", kScreensSlot},
                                                        {"MU_Screen_Sing.bmc", kScreenSlot},
                                                        {"MU_Screen_Free.bmc", kScreenSlot}};
// The mode pictures share one layer behind the backdrop at 190, with the thumbnail glow directly
// in front at 141.
constexpr u16 kModePictureLayer = 140;

constexpr const char* kLevelFaces[kMusicLevels] = {"MU_GameSel_Grn.amc", "MU_GameSel_Yel.amc", "MU_GameSel_Orn.amc",
                                                   "MU_GameSel_Red.amc"};
constexpr u16 kThumbGlowLayer = 141;
// Level i gets layer 192 + i, so levels 0 to 3 take 192 to 195 and the marker at 196 lies over
// them all.
constexpr u16 kFirstLevelLayer = 192;
constexpr u16 kLevelMarkerLayer = 196;
constexpr u16 kCaptionLayer = 197;
constexpr Rect kNameRect{195, 312, 284, 330};
constexpr Rect kTitleRect{79, 194, 399, 218};
constexpr u8 kCentred = 1;
constexpr u8 kNameColour = 18;
constexpr u8 kTitleColour = 19;

constexpr u16 kWaveLayer = 187;
constexpr Point kWaveShift{1, -15};

constexpr u16 kTipLayer = 1700;
constexpr u16 kTipShadowLayer = 1500;
constexpr u16 kTipGoesSequence = 1;
constexpr u16 kTipGoesSound = 3076;
constexpr u16 kTipWavesSequence = 4;
constexpr u16 kTipWavesSound = 3077;
constexpr i16 kTipStarts = 0;

constexpr const char* kBandNames[kBandPlayers] = {"Mu_Band1.amc", "Mu_Band2.amc", "Mu_Band3.amc"};
constexpr const u16* kBandTables[kBandPlayers] = {kBand1Sequences, kBand2Sequences, kBand3Sequences};
// Indexed by player, as are the names and the sequence tables above; the three arrays must keep
// the same order.
constexpr u32 kBandFirstFrames[kBandPlayers] = {16, 27, 14};
constexpr u16 kBandLayer = 1400;
constexpr i16 kBandRests = 4;

constexpr u16 kPellorLayer = 500;
constexpr u32 kAllFrames = 1000;
constexpr u16 kPellorStarts = 0;

constexpr u16 kStaffLayer = 1000;
constexpr u16 kCursorLayer = 31999;
constexpr Point kEraserHotSpot{-18, -23};
constexpr u16 kInstrumentSelLayer = 198;
constexpr u16 kInstrumentsLayer = 189;
constexpr Point kInstrumentsPlace{509, 323};

struct LayeredPicture {
    const char* name;
    u16 layer;
};
// Kept by chord index: C, F, G, Am, Dm, Em.
constexpr LayeredPicture kChordPictures[kChordCount] = {{"Mu_CChord.bmc", 1105},  {"Mu_FChord.bmc", 1104},
                                                        {"Mu_GChord.bmc", 1103},  {"Mu_AMChord.bmc", 1102},
                                                        {"Mu_DMChord.bmc", 1101}, {"Mu_EMChord.bmc", 1100}};
// Made in this order, which is the order of the stage among equal layers.
constexpr u32 kChordMakingOrder[kChordCount] = {2, 1, 0, 3, 5, 4};
// Indexed by note. The layers climb to 1207 at the D key and fall away on both sides, so
// neighbouring keys overlap in a fixed way. The lowest, 1201, is still above the highest chord
// picture at 1105.
constexpr LayeredPicture kKeyPictures[kNoteCount] = {
    {"Mu_AKey.bmc", 1202},  {"Mu_BKey.bmc", 1203}, {"Mu_CKey.bmc", 1204}, {"Mu_DKey.bmc", 1207},
    {"Mu_EKey.bmc", 1206},  {"Mu_FKey.bmc", 1205}, {"Mu_GKey.bmc", 1204}, {"Mu_A2Key.bmc", 1203},
    {"Mu_B2Key.bmc", 1202}, {"Mu_C2Key.bmc", 1201}};

constexpr u16 kIntroGlowLayer = 31995;

constexpr double kFirstVisitFade = 0.0;
constexpr double kReturnFade = 0.5;
constexpr u8 kIntroColour = 243;
constexpr int kIntroPlace = 3;
constexpr u8 kReturnColour = 248;
constexpr int kReturnPlace = 2;
constexpr u32 kReturnLines = 4;
constexpr double kCheckEvery = 0.5;

constexpr Rect kWholeScreen{0, 0, 640, 480};

// Gives null when there is no application. It loads nothing, so Load has to have loaded the font
// first.
Font* LoadedFont(u32 number) { return gApplication ? gApplication->GetFont(number) : nullptr; }

// Sets the event a sprite sends when it is done. The data value lets several sprites share one
// event type, as the band players do with their index; a null target leaves the sprite without a
// receiver.
void SetReceiver(Sprite* sprite, u32 type, EventHandler* target, i32 data = 0) {
    sprite->doneEvent.type = type;
    sprite->doneEvent.target = target;
    sprite->doneEvent.SetData(data);
}

}  // namespace

// Runs once to fill the members. Steps that look independent often are not, so check which members
// a helper reads before moving its call.
void MUScreen::Load() {
    PlayerDataFile* file = TheApp()->playerFile;
    const bool beenHere = file && file->Has(kBeenThereKey);
    // A missing player file counts as a first visit, since beenHere is then false. A player who
    // has been here still gets the first visit while the first-time key is in the file.
    const bool firstVisit = !beenHere || (file && file->Has(kFirstTimeKey));
    LoadSounds();
    keyMap = new KeyMap(FourCC("KEYS"), "MU_Keys.txt");
    for (u32 font : kFonts) TheApp()->LoadFont(font);
    LoadPalettes();
    // StartLines hands the fade a pointer into this vector, so it may be cleared only after that
    // call.
    screenColours_ = PaletteManager::ReadColours("Mu_Palette.pal", nullptr);
    stage->SetBackground(nullptr, 0, 0);
    skivTimerId = 0;
    CreateSkiv();
    AddBackdrop();
    AddModePictures();
    AddButtons();
    AddThumbnails();
    AddLevelButtons();
    AddCaptions();
    AddWave();
    AddTip();
    AddBand();
    AddPellor();
    AddPicture("MU_Backlight.bmc", kBacklightSlot, 501);
    // Reads the bounds of the Index picture, so AddModePictures must have run.
    AddStaffAndCursor();
    AddInstruments();
    AddChordsAndKeys();
    AddTransport();
    // The keyboard takes the key map and the recording takes a reference to the keyboard, so the
    // three must be made in this order.
    keyboard = std::make_unique<MusicKeyboard>(*this, keyMap);
    recording = std::make_unique<MusicRecording>(*this, *keyboard);
    recording->Load(file);
    keyboard->LoadChordSounds();
    CreateStandardButtons(true, true);
    CheckAllSolved(false);
    AddIntroGlow();
    keyboard->LoadInstrument();
    StartAmbience();
    loaded_ = true;
    // The finished room is drawn before StartLines begins the fade and the voice.
    ShowFirstFrame();
    StartLines(firstVisit);
    screenColours_.clear();
    // The periodic check starts last, when the objects built above are in place.
    StartTimers();
    SetAppCursor(NormalCursor);
}

// The sound manager is given the ambience while the screen keeps its own pointer, which
// DeleteOwned uses to delete it. The sound list must exist before AddTip, which ties two of its
// sounds to sequences.
void MUScreen::LoadSounds() {
    ambience = new AfcSound(kAmbienceSoundId, kSound, "CA_SoundOnly.afc", TheApp()->voiceStreamBytes);
    ambience->priority = kMusicPriority;
    ambience->looping = 1;
    ambience->loopCount = -1;
    if (soundManager) soundManager->AddSound(ambience, 0);
    soundList = new SoundPlayList(soundManager, "MU_Sounds.txt", kRecentSounds);
}

void MUScreen::LoadPalettes() {
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    for (const SlotPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
}

// The palette slot is set on the picture before the stage wraps it in a sprite. Callers get that
// sprite, and it is their only handle for hiding the picture later.
Sprite* MUScreen::AddPicture(const char* name, u32 slot, u16 layer) {
    auto* picture = new DrawableImage(kPicture, name);
    picture->SetPaletteSlot(slot);
    return stage->AddSprite(picture, 1, layer);
}

void MUScreen::AddBackdrop() {
    AddPicture("Mu_Background.bmc", kBackgroundSlot, 190);
    AddPicture("Mu_Keyboard.bmc", kKeyboardSlot, 191);
    // One layer above the band players at 1400, so it covers them where they overlap.
    AddPicture("Mu_Band_Cover.bmc", kBandCoverSlot, 1401);
}

void MUScreen::AddModePictures() {
    for (u32 i = 0; i < kMusicModeCount; ++i) {
        modePictures[i] = AddPicture(kModePictures[i].name, kModePictures[i].slot, kModePictureLayer);
        // Picture zero stays visible, so the room opens on it; the others wait hidden for a mode
        // switch.
        if (i != 0) modePictures[i]->Hide(true);
    }
}

// Adds an item and then finds the sprite made for it, since AddItem's result is not used here.
// Returns null without a stage or when no sprite matches, so callers must test the result before
// using it.
Sprite* MUScreen::AddNumberedItem(Hilite* item) {
    AddItem(item);
    if (!stage) return nullptr;
    // The item's own sprite is the newest of its layer.
    const i16 layer = i16(item->command.ParamU32());
    // Walks the circular list backwards from the newest member and stops at the head, which is the
    // list's own node and holds no item.
    for (auto* n = stage->members.Last(); n != stage->members.Head(); n = n->prev) {
        auto* sprite = dynamic_cast<DrawableSprite*>(n->item.sprite);
        // The layer comes from the command's parameter, and the content must be this very item, so
        // another button on the same layer is not mistaken for it.
        if (sprite && sprite->layer == layer && sprite->content == item) return sprite;
    }
    return nullptr;
}

// Sets the palette slot before the item goes on the stage, and writes the sprite through the last
// argument; that sprite can be null.
ImageButton* MUScreen::AddButton(u32 command, const char* face, u32 slot, Sprite** sprite) {
    auto* button = new ImageButton(command, this, 0, kAnimation, face);
    button->SetPaletteSlot(slot);
    *sprite = AddNumberedItem(button);
    return button;
}

void MUScreen::AddButtons() {
    freePlayButton = AddButton(kMusicFreePlayCommand, "MU_Freeplay.amc", kScreensSlot, &freePlayButtonSprite);
    printButton = AddButton(kMusicPrintCommand, "MU_Solved_Print.amc", kSolvedSlot, &printButtonSprite);
    replayButton = AddButton(kMusicReplayCommand, "MU_Solved_Replay.amc", kSolvedSlot, &replayButtonSprite);
    singButton = AddButton(kMusicSingCommand, "MU_Solved_Sing.amc", kSolvedSlot, &singButtonSprite);
    backButtons[0] = AddButton(kMusicBackCommand, "MU_Solved_Back.amc", kSolvedSlot, &backButtonSprites[0]);
    hintButton = AddButton(kMusicHintCommand, "MU_Hint.amc", kScreensSlot, &hintButtonSprite);
    // Starts at 1 because back button 0 was made above, among the other buttons of the Solved
    // page.
    for (u32 i = 1; i < kBackButtonCount; ++i) {
        backButtons[i] = AddButton(kMusicBackCommand, "MU_Solved_Back.amc", kSolvedSlot, &backButtonSprites[i]);
    }
    // The free play sprite is left out and so is not hidden here. The back sprites are named one
    // by one, so raising kBackButtonCount means adding the new one to this list.
    for (Sprite* hidden : {printButtonSprite, replayButtonSprite, singButtonSprite, backButtonSprites[0],
                           hintButtonSprite, backButtonSprites[1], backButtonSprites[2]}) {
        if (hidden) hidden->Hide(true);
    }
}

// The buttons of a level share one face, and all of them share the question mark and the solved
// picture. The screen holds these images and DeleteOwned deletes them, so they must outlive the
// buttons that draw them.
void MUScreen::AddThumbnails() {
    questionMark = new AnimatedImage(kAnimation, "MU_QMark.amc");
    questionMark->SetPaletteSlot(kIndexSlot);
    solvedThumb = new DrawableImage(kPicture, "MU_Thumb_Solved.bmc");
    solvedThumb->SetPaletteSlot(kIndexSlot);
    for (u32 level = 0; level < kMusicLevels; ++level) {
        levelFaces[level] = new AnimatedImage(kAnimation, kLevelFaces[level]);
        // Songs are numbered straight through the levels: with N songs per level, level 2 covers
        // 2N to 3N - 1. The same number is added to the first thumbnail command.
        for (u32 s = level * kSongsPerLevel; s < (level + 1) * kSongsPerLevel; ++s) {
            auto* button =
                new MUThumbButton(kMusicFirstThumbCommand + s, this, levelFaces[level], questionMark, solvedThumb);
            button->SetPaletteSlot(kIndexSlot);
            thumbButtons[s] = button;
            thumbSprites[s] = AddNumberedItem(button);
        }
    }
    thumbGlow = new GlowSprite(kPicture, "MU_ThumbGlow.bmc", nullptr, kThumbGlowLayer, false);
    thumbGlow->SetPaletteSlot(kGlowSlot);
    thumbGlow->glow.low = kGlowLow;
    thumbGlow->glow.high = kGlowHigh;
    stage->AddDrawable(thumbGlow, 1);
    // Placing and updating come after the loop, when the button and sprite arrays are filled.
    PlaceThumbnails();
    UpdateThumbnails();
}

// One image serves all the level sprites, and the frame number picks the level's own face from it.
void MUScreen::AddLevelButtons() {
    levelSelectImage = new AnimatedImage(kAnimation, "MU_Level_Select.amc");
    levelSelectImage->SetPaletteSlot(kIndexSlot);
    for (u32 i = 0; i < kMusicLevels; ++i) {
        levelSprites[i] = new AnimSprite(levelSelectImage, false, nullptr, i16(kFirstLevelLayer + i));
        levelSprites[i]->SetFrame(i);
        stage->AddDrawable(levelSprites[i], 1);
    }
    levelCover = AddPicture("Mu_Level_Cover.bmc", kScreensSlot, 190);
}

void MUScreen::AddCaptions() {
    const String name = AppString(0);
    nameCaption = new Caption(name.CStr(), LoadedFont(kNameFont), &kNameRect, kCentred, kNameColour, 0);
    nameCaption->SetPaletteSlot(kTextPaletteSlot);
    nameCaptionSprite = stage->AddSprite(nameCaption, 1, kCaptionLayer);
    levelMarker = new AnimSprite(kAnimation, "MU_Level_Selected.amc", nullptr, kLevelMarkerLayer);
    levelMarker->SetPaletteSlot(kIndexSlot);
    levelMarker->SetFrame(difficulty);
    stage->AddDrawable(levelMarker, 1);
    // Both title captions start empty, hidden and in the same rectangle; ShowSongTitle fills in
    // their text.
    for (auto [caption, sprite] : {std::pair{&titleCaption, &titleCaptionSprite}, {&singCaption, &singCaptionSprite}}) {
        *caption = new Caption("", LoadedFont(kTitleFont), &kTitleRect, kCentred, kTitleColour, 0);
        (*caption)->SetPaletteSlot(kTextPaletteSlot);
        *sprite = stage->AddSprite(*caption, 1, kCaptionLayer);
        (*sprite)->Hide(true);
    }
}

void MUScreen::AddWave() {
    waveSprite = new TalkingSprite(kNoSequences, kAnimation, "MU_Wave.amc", nullptr, kWaveLayer, kWaveColumns,
                                   kWaveRows, kWaveFrames);
    waveSprite->SetPaletteSlot(kScreensSlot);
    waveSprite->Hide(true);
    // Shifts the wave one pixel right and fifteen up from the place it was created at.
    waveSprite->MoveBy(kWaveShift.x, kWaveShift.y);
    stage->AddDrawable(waveSprite, 1);
}

// The tip and its shadow use the same sequence table, so one sequence number means the same
// movement for both. The shadow lies 200 layers behind, at 1500 against 1700.
void MUScreen::AddTip() {
    tipSprite = new SequenceSprite(kTipSequences, kAnimation, "Mu_Tip.amc", nullptr, kTipLayer);
    UseRemapBlitter(tipSprite);
    stage->AddDrawable(tipSprite, 1);
    SetReceiver(tipSprite, kMusicTipStep, this);
    tipShadowSprite = new SequenceSprite(kTipSequences, kAnimation, "Mu_TipShadow.amc", nullptr, kTipShadowLayer);
    UseRemapBlitter(tipShadowSprite);
    // Only the tip reports a finished step; if the shadow did too, each step would arrive twice.
    SetReceiver(tipShadowSprite, 0, nullptr);
    stage->AddDrawable(tipShadowSprite, 1);
    // Sequence 1 gets sound 3076 and sequence 4 gets sound 3077, both played from the sound list.
    tipSprite->AddSequenceEvent(kTipGoesSequence, soundList, kTipGoesSound);
    tipSprite->AddSequenceEvent(kTipWavesSequence, soundList, kTipWavesSound);
    SetTipSequence(kTipStarts);
    tipTimerId = 0;
}

void MUScreen::AddBand() {
    for (u32 i = 0; i < kBandPlayers; ++i) {
        bandSprites[i] = new SequenceSprite(kBandTables[i], kAnimation, kBandNames[i], nullptr, kBandLayer);
        UseRemapBlitter(bandSprites[i]);
        stage->AddDrawable(bandSprites[i], 1);
        // The player's index travels with the event, so the one event type still tells which
        // player has finished.
        SetReceiver(bandSprites[i], kMusicBandStep, this, i32(i));
        bandTimerIds[i] = 0;
        bandSprites[i]->SetFrame(kBandFirstFrames[i]);
    }
    // Called after the loop, when all the players exist.
    SetBandSequence(kBandRests);
}

// The B sprite simply loops its frames, while the A sprite follows a sequence resource and reports
// each finished step. They share layer 500, and the backlight goes in front of both at 501.
void MUScreen::AddPellor() {
    pellorBSprite = new AnimSprite(kAnimation, "MU_PellorB.amc", nullptr, kPellorLayer);
    UseRemapBlitter(pellorBSprite);
    pellorBSprite->Play(0, kAllFrames, 0, kPlayLoop);
    stage->AddDrawable(pellorBSprite, 1);
    pellorASprite =
        new SequenceSprite(kSequenceTableType, "MU_PellorA.seq", kAnimation, "MU_PellorA.amc", nullptr, kPellorLayer);
    UseRemapBlitter(pellorASprite);
    SetReceiver(pellorASprite, kMusicPellorStep, this);
    pellorASprite->RequestSequence(kPellorStarts);
    stage->AddDrawable(pellorASprite, 1);
}

void MUScreen::AddStaffAndCursor() {
    // The staff takes exactly the area of the Index picture and stays hidden until it is needed.
    staff = new MusicStaff(*modePictures[kMusicIndex]->GetBounds(), kStaffLayer);
    staff->SetPaletteSlot(kBackgroundSlot);
    staff->Hide(true);
    stage->AddDrawable(staff, 1);
    auto* eraser = new DrawableImage(kPicture, "MU_Eraser.bmc");
    UseRemapBlitter(eraser);
    // The eraser is not put on the stage here, so the screen keeps it and DeleteOwned deletes it.
    eraserCursor = new DrawableSprite(eraser, true, nullptr, kCursorLayer, false);
    eraserCursor->SetAnchor(kEraserHotSpot);
}

void MUScreen::AddInstruments() {
    instrumentSelSprite = new AnimSprite(kAnimation, "Mu_Inst_Sel.amc", nullptr, kInstrumentSelLayer);
    instrumentSelSprite->SetPaletteSlot(kBackgroundSlot);
    instrumentSelSprite->SetFrame(0);
    stage->AddDrawable(instrumentSelSprite, 1);
    instrumentsSprite = new AnimSprite(kAnimation, "Mu_Instruments.amc", nullptr, kInstrumentsLayer);
    instrumentsSprite->SetPaletteSlot(kInstrumentsSlot);
    instrumentsSprite->MoveTo(kInstrumentsPlace.x, kInstrumentsPlace.y);
    stage->AddDrawable(instrumentsSprite, 1);
}

void MUScreen::AddChordsAndKeys() {
    // The making order is G, F, C, Am, Em, Dm, but each sprite is stored under its chord index, so
    // chordSprites can still be indexed by chord.
    for (u32 c : kChordMakingOrder) {
        auto* picture = new DrawableImage(kPicture, kChordPictures[c].name);
        UseRemapBlitter(picture);
        chordSprites[c] = stage->AddSprite(picture, 1, kChordPictures[c].layer);
    }
    // Touches every entry, so the making order must name each chord once.
    for (Sprite* chord : chordSprites) chord->SetPaletteSlot(kKeysSlot);
    for (i16 k = 0; k < kNoteCount; ++k) {
        auto* picture = new DrawableImage(kPicture, kKeyPictures[k].name);
        UseRemapBlitter(picture);
        picture->SetPaletteSlot(kKeysSlot);
        keySprites[k] = stage->AddSprite(picture, 1, kKeyPictures[k].layer);
    }
}

void MUScreen::AddTransport() {
    playButton = new MUTransportButton(kMusicPlayCommand, this, "Mu_FP_Play.amc");
    recButton = new MUTransportButton(kMusicRecordCommand, this, "Mu_FP_Rec.amc");
    auto* stop = new ImageButton(kMusicStopCommand, this, 0, kAnimation, "Mu_FP_Stop.amc");
    for (auto [button, sprite] : {std::pair<ImageButton*, Sprite**>{playButton, &playButtonSprite},
                                  {recButton, &recButtonSprite},
                                  {stop, &stopButtonSprite}}) {
        button->SetPaletteSlot(kScreenSlot);
        *sprite = AddNumberedItem(button);
        // The search in AddNumberedItem can fail, hence the test before hiding.
        if (*sprite) (*sprite)->Hide(true);
    }
}

// Layer 31995 puts the glow in front of the rest of the room but behind the eraser cursor at
// 31999.
void MUScreen::AddIntroGlow() {
    auto* glows = new CompoundAnimation(kAnimation, "MU_Intro_Glows.amc", "UI_Glows.amc", nullptr, nullptr);
    introGlow = new GlowAnimSprite(glows, true, nullptr, kIntroGlowLayer);
    introGlow->SetPaletteSlot(kGlowSlot);
    introGlow->glow.low = kGlowLow;
    introGlow->glow.high = kGlowHigh;
    stage->AddDrawable(introGlow, 1);
}

void MUScreen::StartAmbience() {
    // The music stops first, so that it does not play over the ambience.
    TheApp()->StopMusic();
    FadeAmbienceBack();
}

// Updates must be resumed before the refresh. The whole 640 by 480 area is marked, so everything
// is drawn once, and the dirty rectangles gathered so far are then dropped.
void MUScreen::ShowFirstFrame() {
    stage->ResumeUpdates();
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
}

void MUScreen::StartLines(bool firstVisit) {
    // An empty vector, as when no colours were read, becomes a null pointer for the fade.
    const PaletteEntry* colours = screenColours_.empty() ? nullptr : screenColours_.data();
    if (firstVisit) {
        FadeIn(colours, kFirstVisitFade);
        voiceState = kVoiceIntro;
        PlayVoice("MUIntro2", kIntroColour, kIntroPlace, kCaptionByOption);
        // Only a first visit sets the index hints, and only a novice has them turned on.
        indexHintsOn = novice;
        return;
    }
    FadeIn(colours, kReturnFade);
    // The random number starts at zero and the lines at one: a draw of 2 plays MUReturn3, and the
    // range is MUReturn1 to MUReturn4.
    const std::string key = "MUReturn" + std::to_string(RandomBelow(kReturnLines) + 1);
    voiceState = kVoiceReturn;
    PlayVoice(key.c_str(), kReturnColour, kReturnPlace, kCaptionByOption);
}

void MUScreen::StartTimers() {
    App* app = TheApp();
    // Without a timer queue there is no periodic check, but the idle event is still posted.
    if (app && app->timerQueue) {
        const Event check = MakeEvent(this, nullptr, kMusicCheck);
        checkTimerId = app->timerQueue->PostPeriodicEvent(kCheckEvery, &check, this);
    }
    PostIdle();
}

// Pointers are cleared after deletion, so they cannot be deleted twice. Fonts and palettes are
// released once per call, which balances a single Load.
void MUScreen::DeleteOwned() {
    // Taken by reference so that the null is written back into the array.
    for (AnimatedImage*& face : levelFaces) {
        delete face;
        face = nullptr;
    }
    delete questionMark;
    delete solvedThumb;
    delete levelSelectImage;
    delete keyMap;
    questionMark = nullptr;
    solvedThumb = nullptr;
    levelSelectImage = nullptr;
    keyMap = nullptr;
    App* app = TheApp();
    for (u32 font : kFonts) {
        if (app) app->RemoveFont(font);
    }
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (const SlotPalette& p : kPalettes) palettes->ReleasePalette(p.slot);
    }
    delete eraserCursor;
    eraserCursor = nullptr;
    // The manager must let go of the ambience before the object is deleted, or it would keep a
    // dangling pointer.
    if (soundManager) soundManager->ReleaseSound(kAmbienceSoundId);
    delete ambience;
    ambience = nullptr;
}
