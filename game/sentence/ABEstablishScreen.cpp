/*
 * Plays a short opening scene in which a self-repeating event moves the pictures and the robot
 * into place while a voice line is spoken. Enter builds the stage, starts the line and posts the
 * first pan step; each step then posts the next until the background is in place. The pan and the
 * line end independently, so PanOver and voiceDone together decide which of them closes the scene.
 * The robot runs a separate loop, in which its done event picks the next run.
 */
#include "game/sentence/ABEstablishScreen.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u32 kPlaceSlot = 1;
constexpr u32 kRobotSlot = 2;
constexpr ScenePalette kPalettes[] = {{kPlaceSlot, "AB_Establish.act"}, {kRobotSlot, "AB_Est_K2VO.act"}};
constexpr i16 kBackgroundLayer = 800;
constexpr i16 kRobotLayer = 801;
constexpr i16 kWallLayer = 802;

constexpr u16 kMusicId = 24100;
constexpr u32 kRecentSounds = 4;
constexpr u16 kSceneFrameRate = 24;
constexpr u32 kRobotBlitter = 10000;
constexpr u32 kRobotRuns = 3;
constexpr u16 kFirstRobotSound = 1000;
constexpr u32 kRobotSounds = 15;
constexpr i16 kWallStep = 2;
// The background starts at -120 and moves 1 a step, so the pan takes 120 steps, about five
// seconds.
constexpr double kPanStepSeconds = 1.0 / 24.0;
// A slow machine shows the pictures at their places; the one pan event comes later.
constexpr double kSlowFirstStep = 3.0;
constexpr double kEndAfterPan = 2.0;
constexpr double kFadeSeconds = 0.5;
constexpr u8 kLineColour = 243;

}  // namespace

ABEstablishScreen::ABEstablishScreen(u8 firstVisits) : firstVisits(firstVisits) {}

// Leave may already have run; its IsEntered test makes this second call do nothing.
ABEstablishScreen::~ABEstablishScreen() { ABEstablishScreen::Leave(); }

u16 ABEstablishScreen::GetScreenId() { return kScreenSentence; }

void ABEstablishScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "AB_Music.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "AB_Sounds.txt", kRecentSounds);
    LoadScenePalettes(kPalettes);
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("WK_Palette.pal", nullptr);
    stage->SetFrameRate(kSceneFrameRate);
    stage->SetBackground(nullptr, 0, 1);
    stage->ResumeUpdates();
    const bool fast = IsFastRenderMachine();
    AddPictures(fast);
    AddRobot(fast);
    app->CrossFadeMusic();
    DrawStageAtOnce(stage);
    // The stage is drawn before this fade, and without a readable palette file the fade is
    // skipped.
    if (!colours.empty()) FadeIn(colours.data(), kFadeSeconds);
    voiceDone = 0;
    PlayVoice("ABIntro1", kLineColour, 0, kCaptionByOption);
    // On a slow machine the pictures already stand in place, so this single late step finds the
    // pan over and only checks the voice.
    PostToSelf(this, kPanStep, fast ? kPanStepSeconds : kSlowFirstStep);
}

void ABEstablishScreen::AddPictures(bool fast) {
    const auto add = [this](const char* name, i16 layer) {
        auto* picture = new DrawableImage(FourCC("BMPC"), name);
        picture->SetPaletteSlot(kPlaceSlot);
        return stage->AddSprite(picture, 1, layer);
    };
    background = add("AB_Establish.bmc", kBackgroundLayer);
    wall = add("AB_Estab_wall.bmc", kWallLayer);
    if (!fast) return;
    // The wall starts twice as far out and moves twice as fast: -240 + 120 x 2 and -120 + 120 x 1
    // both reach 0 on the same step.
    background->MoveBy(kBackgroundStart, 0);
    wall->MoveBy(kWallStart, 0);
}

void ABEstablishScreen::AddRobot(bool fast) {
    auto* image = new AnimatedImage(FourCC("ANMC"), "AB_Establish.amc");
    image->SetFrameBlitterNumber(kRobotBlitter);
    robot = new SequenceSprite(EstablishSequenceTable, image, true, nullptr, kRobotLayer);
    robot->SetPaletteSlot(kRobotSlot);
    // The robot gets the background's offset and later its step of 1, so it keeps its place in the
    // picture.
    if (fast) robot->MoveBy(kBackgroundStart, 0);
    robot->doneEvent.type = kRobotDone;
    robot->doneEvent.target = this;
    stage->AddDrawable(robot, 1);
    // The first run is any of 0 to 2; the done event set above keeps the runs going from there.
    robot->RequestSequence(u16(RandomBelow(kRobotRuns)));
}

void ABEstablishScreen::Leave() {
    if (!IsEntered()) return;
    SkippableScreen::Leave();
    // These are borrowed pointers, so they are cleared and not deleted.
    background = wall = nullptr;
    robot = nullptr;
    ReleaseScenePalettes(kPalettes);
}

bool ABEstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kPanStep:
            PanStep();
            return true;
        case kSceneOver:
            TheApp()->PopScreen(0);
            return true;
        case kRobotDone:
            RobotRunEnded();
            return true;
        case kScreenVoiceEnded:
            // Only a parameter of -2 counts as the end of the line; other values are consumed
            // without effect.
            if (event->ParamI32() == -2) LineEnded();
            return true;
        default:
            return false;
    }
}

// Without a background the pan counts as over, so PanStep does not reach the sprites after Leave
// has cleared them.
bool ABEstablishScreen::PanOver() const { return !background || background->GetBounds()->left >= 0; }

void ABEstablishScreen::PanStep() {
    if (PanOver()) {
        // If the line is still being spoken, no further step is posted and LineEnded closes the
        // scene instead.
        if (voiceDone) PostToSelf(this, kSceneOver, kEndAfterPan);
        return;
    }
    background->MoveTo(i16(background->GetBounds()->left + 1), 0);
    wall->MoveBy(kWallStep, 0);
    robot->MoveBy(1, 0);
    PostToSelf(this, kPanStep, kPanStepSeconds);
}

void ABEstablishScreen::RobotRunEnded() {
    // The same run never follows itself: each run chooses evenly between the other two.
    u16 next = 0;
    switch (robot->GetPlayingSequence()) {
        case 0:
            next = u16(1 + RandomBelow(2));
            break;
        case 1:
            next = RandomBelow(2) != 0 ? 0 : 2;
            break;
        default:
            next = u16(RandomBelow(2));
            break;
    }
    robot->RequestSequence(next);
    // Picks one of the sounds 1000 to 1014.
    if (soundList) soundList->PlaySound(u16(kFirstRobotSound + RandomBelow(kRobotSounds)), -1);
}

void ABEstablishScreen::LineEnded() {
    voiceDone = 1;
    // While the pictures still move, only the flag is kept, and the last pan step closes the scene
    // two seconds later.
    if (PanOver()) TheApp()->PopScreen(0);
}
