// Building the screen: its palettes, fonts and sounds, the drawables in their layers,
// the first race and the opening lines.
#include <iterator>

#include "engine/core/Random.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

namespace {

// Entry i is loaded into slot kRaceFirstSlot + i, so the order must follow the slots. The
// assertion below checks the count but not the order.
constexpr const char* kPalettes[] = {
    "RA_Interface.act",      "RA_Levels.act",         "RA_Select.act",     "RA_Level glow.act",  "RA_Mouth.act",
    "RA_Race_Path_Glow.act", "RA_Grass.act",          "RA_Forest.act",     "RA_Grallat.act",     "RA_Rumbo.act",
    "RA_BO_Flag.act",        "RA_Ny_Flag.act",        "RA_FinishLine.act", "RA_Track_Falls.act", "RA_BO_Talk.act",
    "RA_Ny_Talk.act",        "RA_Level_Selected.act",
};
static_assert(std::size(kPalettes) == kRaceLastSlot - kRaceFirstSlot + 1);

constexpr u32 kRecentSounds = 4;
constexpr Rect kWholeScreen{0, 0, 640, 480};
constexpr Rect kLabelRect{220, 446, 306, 461};
constexpr u8 kLabelColour = 24;
constexpr u8 kLabelLayout = 1;
constexpr u8 kGoCaptionColour = 25;
// The Ny rider's picture stands with this point of its frame on the track.
constexpr Point kNyFoot{308, 270};
constexpr u32 kAnnouncerRest = 4;
constexpr u8 kIntroGlowLow = 16;
constexpr u8 kIntroGlowHigh = 32;
constexpr double kOpeningFade = 0.5;
constexpr double kFirstChatter = 8.0;
// Added to the 8.0 above, a draw of 0 to 12 puts the first chatter between 8 and 20 after loading.
constexpr u32 kChatterSpread = 13;

constexpr i32 kAnnouncerTalk[] = {4, 3, 2, 2, 1, 1, 0, 0};
constexpr i32 kBOTalk[] = {13, 14, 15, 15, 16, 16, 17, 17};
constexpr i32 kNyTalk[] = {12, 13, 14, 15};
// Holds nothing but the end mark, for the heads and the announcer, which are given talk tables
// instead of sequences.
constexpr u16 kNoSequences[] = {kNoSequence};

// {id, first, last, delay, mode, next, exit} records, each closed by kNoSequence.
constexpr u16 kBearerTable[] = {
    kBearerStanding, 0,  0,  0, 1,      kNoSequence,     0,  kNoSequence,  // standing
    kBearerRaising,  1,  5,  0, 1,      kBearerWaving,   5,  kNoSequence,  // raising the flag
    kBearerWaving,   7,  25, 0, 1,      kNoSequence,     25, kNoSequence,  // waving
    kBearerFlourish, 28, 40, 0, 1,      kBearerWaving,   40, kNoSequence,  // a flourish
    kBearerLowering, 5,  1,  0, 0xFFFF, kBearerStanding, 1,  kNoSequence,  // lowering, backwards
    kNoSequence};

AnimatedImage* Animation(const char* name) { return new AnimatedImage(FourCC("ANMC"), name); }

}  // namespace

// The order matters: fonts are loaded before the captions and buttons that fetch them, the
// drawables exist before a race is selected or a bearer shown, and the stage is drawn before the
// opening plays.
void RAScreen::Load() {
    App* app = TheApp();
    // Without a player file this is false. ShowBearers and PlayOpening both choose by it.
    beenHere = app->playerFile && app->playerFile->Has(FourCC("RABT"));
    soundList = new SoundPlayList(soundManager, "RA_Sounds.txt", kRecentSounds);
    // Ended sounds are reported to HandleEvent, which needs them to bring the crowd music back
    // after a winner's sound.
    soundList->endEvent.target = this;
    soundList->sendEndEvent = 1;
    app->LoadFont(kRaceLabelFont);
    app->LoadFont(kRaceButtonFont);
    // With no palette manager the loading is skipped and the rest of the screen is still built.
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot = kRaceFirstSlot; slot <= kRaceLastSlot; ++slot)
            palettes->LoadPalette(slot, kPalettes[slot - kRaceFirstSlot]);
    }
    auto* grass = new DrawableImage(FourCC("BMPC"), "RA_Grass.bmc");
    grass->SetPaletteSlot(kSlotGrass);
    stage->SetBackground(grass, 1, 1);
    AddRacers();
    AddHeads();
    AddLevelControls();
    AddAnnouncerAndBearers();
    // Read before difficulty is overwritten below, so the same level can be handed back to
    // SetDifficulty.
    const u32 level = Level();
    difficulty = kRaceLevels;  // so that the level is shown and stored afresh
    SetDifficulty(level);
    // Opens at the furthest race that ItemCommand lets the child step to: with 3 done at this
    // level, race 3.
    SelectRace(progress.racesDone[level]);
    ShowBearers();
    CreateStandardButtons(true, true);
    introGlows = new GlowAnimSprite(
        new CompoundAnimation(FourCC("ANMC"), "RA_Intro_Glows.amc", "UI_Glows.amc", nullptr, nullptr), true, nullptr,
        kLayerIntroGlows);
    introGlows->SetPaletteSlot(kSlotIntroGlows);
    introGlows->glow.low = kIntroGlowLow;
    introGlows->glow.high = kIntroGlowHigh;
    stage->AddDrawable(introGlows, 1);
    BuildFairRace();
    BuildTrackSprites();
    MoveRacersToStart();
    app->PlayMusic(kCrowdMusic, FourCC("SOUN"), kCrowdMusicFile, nullptr);
    app->CrossFadeMusic();
    stage->ResumeUpdates();
    // The whole stage is marked and drawn at once, and the screen's dirty rectangles are then
    // cleared, all before PlayOpening starts the fade.
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    // Has to come after the glows and bearers are made, since each way of opening starts one of
    // the glows.
    PlayOpening();
    PostRaceEvent(this, kRaceIdleChatter, kFirstChatter + RandomBelow(kChatterSpread));
    SetAppCursor(NormalCursor);
}

void RAScreen::AddRacers() {
    nyRacer = new Racer(kNyRider, &map, RacerSequenceTable(kNyRider), Animation("RA_Grallat.amc"), true, nullptr,
                        kLayerNyRacer);
    nyRacer->SetPaletteSlot(kSlotNy);
    // The anchor is the foot point negated, -308 and -270, which shifts the frame so that the foot
    // and not the corner lies at the racer's position.
    nyRacer->SetAnchor(Point{i16(-kNyFoot.x), i16(-kNyFoot.y)});
    nyRacer->directionOffsets = 1;
    boRacer = new Racer(kBORider, &map, RacerSequenceTable(kBORider), Animation("RA_Rumbo.amc"), true, nullptr,
                        kLayerBORacer);
    boRacer->SetPaletteSlot(kSlotBO);
    const Rect* box = boRacer->GetBounds();
    const i32 w = box->right - box->left, h = box->bottom - box->top;
    // This rider is anchored at half its width and three quarters of its height. An 80 by 60 box
    // gives -40 and -45; multiplying by 3 before dividing by 4 loses less to integer division.
    boRacer->SetAnchor(Point{i16(-w / 2), i16(-3 * h / 4)});
    for (Racer* r : {nyRacer, boRacer}) {
        stage->AddDrawable(r, 1);
        r->PlaySequence(kRacerStanding);
    }
}

// Both heads start hidden and report to HandleEvent when done. While either is shown, ItemCommand
// will not start a race.
void RAScreen::AddHeads() {
    boHead = new TalkingSprite(kNoSequences, Animation("RA_BO_Talk.amc"), true, nullptr, kLayerHeads, 1,
                               std::size(kBOTalk), kBOTalk);
    boHead->SetPaletteSlot(kSlotBOTalk);
    nyHead = new TalkingSprite(kNoSequences, Animation("RA_Ny_Talk.amc"), true, nullptr, kLayerHeads, 1,
                               std::size(kNyTalk), kNyTalk);
    nyHead->SetPaletteSlot(kSlotNyTalk);
    for (TalkingSprite* head : {boHead, nyHead}) {
        head->doneEvent.type = kRaceHeadDone;
        head->doneEvent.target = this;
        head->Hide(true);
        stage->AddDrawable(head, 1);
    }
}

void RAScreen::AddLevelControls() {
    auto* panel = new DrawableImage(FourCC("BMPC"), "RA_Interface.bmc");
    panel->SetPaletteSlot(kSlotInterface);
    stage->AddSprite(panel, 1, kLayerInterface);
    for (u32 i = 0; i < kRaceLevels; ++i) {
        // The tabs share one animation file: the frame picks the picture, and each tab gets a
        // layer of its own, counted up from kLayerFirstTab.
        levelTabs[i] = new AnimSprite(Animation("RA_Level_Selector.amc"), true, nullptr, i16(kLayerFirstTab + i));
        levelTabs[i]->SetPaletteSlot(kSlotSelect);
        levelTabs[i]->SetFrame(i);
        stage->AddDrawable(levelTabs[i], 1);
    }
    const String label = AppString(0);
    levelLabel =
        new Caption(label.CStr(), TheApp()->GetFont(kRaceLabelFont), &kLabelRect, kLabelLayout, kLabelColour, 0);
    levelLabel->SetPaletteSlot(kSlotText);
    stage->AddSprite(levelLabel, 1, kLayerLastTab);
    levelShown = new AnimSprite(Animation("RA_Level_Selected.amc"), true, nullptr, kLayerLevelShown);
    levelShown->SetPaletteSlot(kSlotLevelShown);
    stage->AddDrawable(levelShown, 1);
}

void RAScreen::AddAnnouncerAndBearers() {
    announcer = new TalkingSprite(kNoSequences, Animation("RA_Mouth.amc"), true, nullptr, kLayerAnnouncer, 1,
                                  std::size(kAnnouncerTalk), kAnnouncerTalk);
    announcer->SetPaletteSlot(kSlotMouth);
    // The mouth's resting frame, set here because no line has started it talking yet.
    announcer->SetFrame(kAnnouncerRest);
    stage->AddDrawable(announcer, 1);
    boBearer = new SequenceSprite(kBearerTable, Animation("RA_BO_Flag.amc"), true, nullptr, kLayerBearers);
    boBearer->SetPaletteSlot(kSlotBOFlag);
    nyBearer = new SequenceSprite(kBearerTable, Animation("RA_Ny_Flag.amc"), true, nullptr, kLayerBearers);
    nyBearer->SetPaletteSlot(kSlotNyFlag);
    for (SequenceSprite* bearer : {boBearer, nyBearer}) {
        // Only the target is fixed here. The event type changes with what the bearer is doing, and
        // is set by ShowBearers, LowerBearer, SwapBearers and HandleEvent.
        bearer->doneEvent.target = this;
        // The flag sounds are tied to the sequences, so the methods that raise or lower a flag
        // need not play them.
        bearer->AddSequenceEvent(kBearerRaising, soundList, kSoundFlagRaised);
        bearer->AddSequenceEvent(kBearerLowering, soundList, kSoundFlagLowered);
        stage->AddDrawable(bearer, 1);
    }
    finishLine = new AnimSprite(Animation("RA_FinishLine.amc"), true, nullptr, kLayerFinishLine);
    finishLine->SetPaletteSlot(kSlotFinish);
    stage->AddDrawable(finishLine, 1);
    // One picture for each level. The loop below reads kRaceLevels entries, so another level needs
    // another name here.
    const char* const goFaces[] = {"RA_Level_01.amc", "RA_Level_02.amc", "RA_Level_03.amc", "RA_Level_04.amc"};
    for (u32 i = 0; i < kRaceLevels; ++i) AddLevelButton(i, goFaces[i]);
    levelGlow = new GlowSprite(FourCC("BMPC"), "RA_Level_glow.bmc", nullptr, kLayerLevelGlow, false);
    levelGlow->SetPaletteSlot(kSlotLevelGlow);
    stage->AddDrawable(levelGlow, 1);
    // The item id comes back to HandleEvent as the event type and goes on to ItemCommand, so it
    // must be one of the ids handled there.
    previousButton = new ImageButton(kRacePreviousItem, this, 0, FourCC("ANMC"), "RA_Previous.amc");
    nextButton = new ImageButton(kRaceNextItem, this, 0, FourCC("ANMC"), "RA_Next.amc");
    for (ImageButton* b : {previousButton, nextButton}) {
        b->SetPaletteSlot(kSlotSelect);
        AddItem(b);
    }
}

// Makes the Go button of one level. The buttons all send the same item, and only the current
// level's is left showing, so a press need not say which level it means.
void RAScreen::AddLevelButton(u32 level, const char* name) {
    auto* button = new ImageButton(kRaceGoItem, this, 0, FourCC("ANMC"), name, "", TheApp()->GetFont(kRaceButtonFont));
    button->SetPaletteSlot(kSlotLevels);
    button->captionColour = kGoCaptionColour;
    button->captionPaletteSlot = kSlotText;
    // The screen owns the blitter and the button gets a bare pointer, so the entry in goBlitters
    // must last as long as the button may draw with it.
    goBlitters[level] = std::make_unique<BlitterRleBlended>();
    goBlitters[level]->level = 32;
    button->SetBlitter(goBlitters[level].get());
    goButtons[level] = button;
    AddItem(button);
    if (level != Level()) button->Hide(true);
}

// The bearer of the player's rider shows once the child knows the riders; before, the
// introduction starts from the Ny bearer.
void RAScreen::ShowBearers() {
    PlayerDataFile* file = TheApp()->playerFile;
    // Either a return visit without the RAFT entry or fewRaces being unset counts as knowing the
    // riders. A child with fewRaces set who has been here and has the entry gets the Ny bearer, as
    // on a first visit.
    const bool knowsRiders = (beenHere && !(file && file->Has(FourCC("RAFT")))) || !fewRaces;
    SequenceSprite* shown = knowsRiders ? PlayerBearer() : nyBearer;
    SequenceSprite* other = shown == nyBearer ? boBearer : nyBearer;
    // Starts the chain that HandleEvent and BearerWaved keep going: raising, then waving, then
    // more waves and flourishes.
    shown->doneEvent.type = kRaceBearerRaised;
    shown->RequestSequence(kBearerRaising);
    // Should the hidden bearer's sequence end, BearerWaved looks only at the shown one and is not
    // misled.
    other->doneEvent.type = kRaceBearerWaved;
    other->PlaySequence(kBearerStanding);
    other->Hide(true);
}

// A child who has been here and has no RAFT entry gets just the level glow and a fade. Otherwise a
// line is spoken, chosen by fewRaces and then by beenHere.
void RAScreen::PlayOpening() {
    PlayerDataFile* file = TheApp()->playerFile;
    if (beenHere && !(file && file->Has(FourCC("RAFT")))) {
        levelGlow->StartGlow(kLevelGlowStep);
        FadeInScreen(kOpeningFade);
        return;
    }
    FadeInScreen(0.0);
    if (fewRaces && !beenHere) {
        introGlows->SetFrame(0);
        introGlows->StartGlow(kIntroGlowStep);
        introRunning = 1;
        PlayIntroLine("RAIntro3", kRaceIntroFirst, introGlows->GetVisibleBounds());
    } else if (fewRaces) {
        // Reached only by a child who has been here and has the RAFT entry, since the tests above
        // took the other cases with fewRaces set.
        introGlows->SetFrame(1);
        introGlows->SetLayer(kLayerFinishLine);
        introGlows->StartGlow(kIntroGlowStep);
        if (boBearer->IsShown()) LowerBearer(boBearer);
        introRunning = 1;
        PlayIntroLine("RAIntro6", kRaceIntroReturn, introGlows->GetVisibleBounds());
    } else {
        levelGlow->StartGlow(kLevelGlowStep);
        PlayIntroLine("RAIntro11", kRaceIntroLevels, levelGlow->GetVisibleBounds());
    }
}

void RAScreen::PlayIntroLine(const char* key, u32 state, const Rect* over) {
    // Set before the voice starts, so the state is in place when the end of the line reaches
    // VoiceDone.
    voiceState = state;
    const Rect place = *over;
    // The caption is placed from the bounds of the glow that the caller passes, so it appears by
    // what the line goes with.
    PlayVoice(key, kIntroColour, CaptionPosition(&place), kCaptionByOption);
}

void RAScreen::FadeInScreen(double seconds) {
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("RA_Palette.pal", nullptr);
    // With no colours read there is nothing to fade to, and FadeIn is not called.
    if (!colours.empty()) FadeIn(colours.data(), seconds);
}
