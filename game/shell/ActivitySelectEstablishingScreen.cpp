/*
 * Runs a short film as a chain of posted events in which one step posts the next. Enter builds the
 * sprites for the whole film, the later ones hidden, fades in and posts the first pan step.
 * PanStep repeats until the planet's right edge reaches the screen's, then Cut swaps in the city,
 * Telvo's entrance runs, and TelvoRecordDone starts his line; the end of the voice leads to
 * PopScreen. The steps share the sprite pointers, which are set in Enter and dropped in Leave.
 */
#include "game/shell/ActivitySelectEstablishingScreen.h"

#include <algorithm>

#include "engine/core/SystemUtil.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/AppDisplay.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kPlanetSlot = 10;
constexpr u32 kCitySlot = 11;
constexpr u32 kIntroBackgroundSlot = 12;
constexpr u32 kTelvoSlot = 13;
constexpr u32 kShipsSlot = 14;
constexpr ScenePalette kPalettes[] = {{kPlanetSlot, "AS_EST_Talmere.act"},
                                      {kCitySlot, "AS_Background.act"},
                                      {kIntroBackgroundSlot, "AS_Intro_Background.act"},
                                      {kTelvoSlot, "AS_Telvo.act"},
                                      {kShipsSlot, "AS_Ships.act"}};

constexpr u16 kMusicId = 24103;
constexpr u32 kRecentSounds = 4;
constexpr u16 kTelvoEntranceSound = 3000;
constexpr u16 kIntroShipsCueA = 3003;
constexpr u16 kIntroShipsCueB = 3002;
constexpr u32 kIntroShipsFrameA = 21;
constexpr u32 kIntroShipsFrameB = 57;
constexpr u32 kIntroShipsLastFrame = 98;

constexpr i16 kFastPlanetShift = -512;
constexpr i16 kFastTowerShift = -192;
constexpr i16 kScreenWidth = 640;
// At 24 steps a second the planet moves 48 pixels a second and the tower 96, so the tower slides
// past as the nearer thing.
constexpr i16 kPlanetStep = 2;
constexpr i16 kTowerStep = 4;
constexpr u16 kPanFrameRate = 24;
constexpr u16 kCityFrameRate = 12;
constexpr double kPanStepSeconds = 1.0 / 24.0;
constexpr double kSlowFirstStep = 3.0;
constexpr double kLastPanPicture = 2.5;
constexpr double kTelvoDelay = 1.0;
constexpr double kFirstGesture = 1.0;
constexpr double kGestureEvery = 2.0;
constexpr double kAfterLine = 1.5;
constexpr double kFadeSeconds = 0.5;
constexpr u8 kLineColour = 243;  // the green frame
constexpr Rect kWholeScreen{0, 0, 640, 480};

// These are ids in kTelvoTable. The entrance runs on into the short stand and then into standing;
// the gesture also falls back to standing.
constexpr u16 kSeqEntrance = 0;
constexpr u16 kSeqReady = 1;
constexpr u16 kSeqGesture = 18;
// {id, first, last, delay, mode, next, exit} records, each closed by 0xFFFF.
constexpr u16 kTelvoTable[] = {0,          1, 5, 0, 1, 1,           5, kNoSequence,  // his entrance
                               1,          6, 6, 6, 1, 2,           6, kNoSequence,  // a short stand
                               2,          6, 6, 0, 1, kNoSequence, 6, kNoSequence,  // standing
                               18,         7, 8, 0, 1, 2,           8, kNoSequence,  // a small gesture
                               kNoSequence};
constexpr u16 kEmptyTable[] = {kNoSequence};
constexpr i32 kTalkTable[] = {9, 9, 10, 15, 11, 16, 11, 16, 12, 17, 12, 17, 13, 18, 13, 18, 14, 19, 14, 19};
// Columns times rows has to equal the 20 numbers in kTalkTable.
constexpr u32 kTalkColumns = 2;
constexpr u32 kTalkRows = 10;

}  // namespace

ActivitySelectEstablishingScreen::~ActivitySelectEstablishingScreen() { ActivitySelectEstablishingScreen::Leave(); }

u16 ActivitySelectEstablishingScreen::GetScreenId() { return kScreenHub; }

void ActivitySelectEstablishingScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "AS_Music.afc", nullptr);
    // Needed before AddCity and AddTelvo, which hang their sounds on this list.
    soundList = new SoundPlayList(soundManager, "AS_Sounds.txt", kRecentSounds);
    LoadScenePalettes(kPalettes);
    stage->ResumeUpdates();
    AddPan(IsFastRenderMachine());
    AddCity();
    AddTelvo();
    stage->SetFrameRate(kPanFrameRate);
    app->CrossFadeMusic();
    DrawStageAtOnce(stage);
    FadeInScene();
    // A slow machine has no pan: the first step, 3 seconds on, finds the planet already at its end
    // and adds 2.5 seconds, so the still picture stands 5.5 seconds before the cut.
    PostToSelf(this, kEstablishingPanStep, IsFastRenderMachine() ? kPanStepSeconds : kSlowFirstStep);
}

DrawableSprite* ActivitySelectEstablishingScreen::AddPicture(u32 type, const char* name, u32 slot, u16 layer) {
    auto* picture = new DrawableImage(type, name);
    picture->SetPaletteSlot(slot);
    return stage->AddSprite(picture, 1, layer);
}

AnimSprite* ActivitySelectEstablishingScreen::AddAnimation(const char* name, u16 layer) {
    auto* image = new AnimatedImage(FourCC("ANMC"), name);
    image->SetPaletteSlot(kShipsSlot);
    image->SetFrameBlitterNumber(kBlitterRleRemap);
    auto* sprite = new AnimSprite(image, true, nullptr, i16(layer));
    stage->AddDrawable(sprite, 1);
    return sprite;
}

void ActivitySelectEstablishingScreen::AddPan(bool fast) {
    planet = AddPicture(FourCC("BMPX"), "AS_EST_Talmere.bmc", kPlanetSlot, 1);
    const Rect planetRect = *planet->GetBounds();
    // On a slow machine the planet stands with its right edge at the screen's.
    const i16 dx = fast ? kFastPlanetShift : i16(kScreenWidth - (planetRect.right - planetRect.left));
    // The ships below get the same dx and later the same step, so they keep their place over the
    // planet.
    planet->MoveBy(dx, 0);
    tower = AddPicture(FourCC("BMPC"), "AS_EST_Tower.bmc", kPlanetSlot, 3);
    // The tower moves twice as far per step, so the fast pan starts it from an offset of its own.
    tower->MoveBy(fast ? kFastTowerShift : dx, 0);
    establishingShips = AddAnimation("AS_Establish_Ships.amc", 2);
    establishingShips->MoveBy(dx, 0);
    PlayAllFrames(establishingShips, 1, kPlayLoop);
}

void ActivitySelectEstablishingScreen::AddCity() {
    introCity = AddPicture(FourCC("BMPC"), "AS_Intro_City.bmc", kCitySlot, 1);
    // The city waits hidden from the start, so that Cut has just to show it.
    introCity->Hide(true);
    introShips = AddAnimation("AS_Intro_Ships.amc", 2);
    introShips->AddFrameEvent(kIntroShipsFrameA, soundList, kIntroShipsCueA);
    introShips->AddFrameEvent(kIntroShipsFrameB, soundList, kIntroShipsCueB);
    introShips->Hide(true);
    introBackground = AddPicture(FourCC("BMPC"), "AS_Intro_Background.bmc", kCitySlot, 3);
    introBackground->Hide(true);
}

void ActivitySelectEstablishingScreen::AddTelvo() {
    telvoImage = new AnimatedImage(FourCC("ANMC"), "AS_Telvo_Intro.amc");
    telvoImage->SetPaletteSlot(kTelvoSlot);
    telvoImage->SetFrameBlitterNumber(kBlitterRleRemap);
    // Both Telvo sprites draw from the one image, so neither may own it; Leave deletes it.
    telvoIntro = new SequenceSprite(kTelvoTable, telvoImage, false, nullptr, 1600);
    // This event is how the scene learns that the entrance and the short stand are over.
    telvoIntro->doneEvent.type = kEstablishingTelvoRecordDone;
    telvoIntro->doneEvent.target = this;
    telvoIntro->Hide(true);
    telvoIntro->AddSequenceEvent(kSeqEntrance, soundList, kTelvoEntranceSound);
    stage->AddDrawable(telvoIntro, 1);
    telvoTalking =
        new TalkingSprite(kEmptyTable, telvoImage, false, nullptr, 1601, kTalkColumns, kTalkRows, kTalkTable);
    telvoTalking->Hide(true);
    // A frame to rest on until StartTalking, since the sequence table is empty.
    telvoTalking->SetFrame(u32(kTalkTable[0]));
    stage->AddDrawable(telvoTalking, 1);
}

void ActivitySelectEstablishingScreen::FadeInScene() {
    Display* display = AppDisplay();
    if (!display) return;
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("AS_Background.act", nullptr);
    double saved = 1.0;
    display->GetFadeLevel(&saved);
    // Level 0 comes first, so the new colours are not seen in full before the fade.
    display->SetFadeLevel(0.0);
    display->SetPalette(0, 256, colours.data());
    const double start = GetSeconds();
    for (double now = start; now < start + kFadeSeconds; now = GetSeconds()) {
        // The 2.0 is 1 / kFadeSeconds and must change with it: with a saved level of 0.8, a
        // quarter of a second in gives 0.25 * 0.8 * 2 = 0.4.
        display->SetFadeLevel(std::min((now - start) * saved * 2.0, 1.0));
        stage->InvalidateRect(&kWholeScreen);
        // The loop holds up Enter, so it has to advance and draw the stage itself.
        stage->Tick();
        stage->Refresh(1);
    }
    // The last pass falls a little short of the saved level, so it is set exactly here.
    display->SetFadeLevel(saved);
}

bool ActivitySelectEstablishingScreen::HandleEvent(Event* event) {
    // The base class goes first, and what it takes never reaches the film's steps.
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kEstablishingPanStep:
            PanStep();
            return true;
        case kEstablishingCut:
            Cut();
            return true;
        case kEstablishingTelvoEnters:
            telvoIntro->RequestSequence(kSeqEntrance);
            return true;
        case kEstablishingTelvoRecordDone:
            TelvoRecordDone();
            return true;
        case kEstablishingGesture:
            telvoIntro->RequestSequence(kSeqGesture);
            // Posts itself again, so gestures come 1, 3, 5 seconds after the line starts and so
            // on, through the wait at the end too.
            PostToSelf(this, kEstablishingGesture, kGestureEvery);
            return true;
        case kScreenVoiceEnded:
            // Only param -2 leads to the end of the film; other values are taken without effect.
            if (event->param == -2) {
                telvoTalking->StopTalking();
                PostToSelf(this, kEstablishingEnd, kAfterLine);
            }
            return true;
        case kEstablishingEnd:
            TheApp()->PopScreen(0);
            return true;
        default:
            return false;
    }
}

void ActivitySelectEstablishingScreen::PanStep() {
    const Rect at = *planet->GetBounds();
    // Tested before moving: an edge at 642 goes to 640, and the step after that posts the cut.
    if (at.right > kScreenWidth) {
        planet->MoveTo(i16(at.left - kPlanetStep), 0);
        establishingShips->MoveBy(-kPlanetStep, 0);
        tower->MoveBy(-kTowerStep, 0);
        PostToSelf(this, kEstablishingPanStep, kPanStepSeconds);
    } else {
        PostToSelf(this, kEstablishingCut, kLastPanPicture);
    }
}

void ActivitySelectEstablishingScreen::Cut() {
    planet->Hide(true);
    tower->Hide(true);
    establishingShips->Hide(true);
    introBackground->Show(false);
    introCity->Show(false);
    introShips->Show(false);
    introShips->Play(0, kIntroShipsLastFrame, 0, kPlayLoop);
    telvoIntro->Show(false);
    stage->SetFrameRate(kCityFrameRate);
    // Telvo's sprite is shown now, but his entrance is asked for a second later.
    PostToSelf(this, kEstablishingTelvoEnters, kTelvoDelay);
}

void ActivitySelectEstablishingScreen::TelvoRecordDone() {
    // Called as records finish, so the id decides. Standing and gestures match neither case; if
    // they did, a gesture would start the line again.
    const u16 playing = telvoIntro->GetPlayingSequence();
    if (playing == kSeqEntrance) {
        telvoTalking->Show(true);
    } else if (playing == kSeqReady) {
        AfcSound* line = PlayVoice(fullIntro ? "ASIntro1" : "ASRtrn1", kLineColour,
                                   CaptionPosition(telvoIntro->GetBounds()), kCaptionByOption);
        telvoTalking->StartTalking(line);
        PostToSelf(this, kEstablishingGesture, kFirstGesture);
    }
}

void ActivitySelectEstablishingScreen::Leave() {
    // The destructor calls Leave too, so it can come a second time; the guard then makes it do
    // nothing.
    if (!IsEntered()) return;
    SkippableScreen::Leave();
    planet = tower = introBackground = introCity = nullptr;
    establishingShips = introShips = nullptr;
    telvoIntro = nullptr;
    telvoTalking = nullptr;
    // The image is deleted after the base class's Leave and once the sprite pointers are dropped,
    // as both Telvo sprites draw from it.
    delete telvoImage;
    telvoImage = nullptr;
    ReleaseScenePalettes(kPalettes);
}
