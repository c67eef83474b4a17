/*
 * Runs the hub from entry to departure and routes its input and events. Enter either loads the
 * picture at once or pushes the establishing scene, in which case ChildReturned loads it; Leave
 * undoes both cases. HandleEvent passes timer and done events to small handlers that start the
 * next movement, which is how ships, clouds, scan and buttons keep going. A click on a button
 * leads to Launch and one on the door to Exit, and both shut off input before anything is said.
 * The shared lineState decides what happens when a voice line ends, and two player keys decide
 * whether the intro runs.
 */
#include "game/shell/ActivitySelectScreen.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/display/BlitterRleBlended.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/RolloverTip.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/ActivitySelectEstablishingScreen.h"
#include "game/shell/SceneSupport.h"
#include "game/shell/TitleScreen.h"

// The row order is the activity index, which kActivityScreenIds, kHomePoints and the tour's button
// numbers also use, so rows cannot be moved here alone.
const HubActivity kHubActivities[kActivityCount] = {
    {"AS_MU_Button.amc", 9, "AS_MU_Button.act", 114, "ASIntro8"},
    {"AS_TR_Button.amc", 12, "AS_TR_Button.act", 115, "ASIntro4"},
    {"AS_CV_Button.amc", 8, "AS_CV_Button.act", 116, "ASIntro3"},
    {"AS_AB_Button.amc", 7, "AS_AB_Button.act", 117, "ASIntro6"},
    {"AS_RA_Button.amc", 10, "AS_RA_Button.act", 118, "ASIntro7"},
    {"AS_TN_Button.amc", 11, "AS_TN_Button.act", 119, "ASIntro5"},
};

namespace {

// Covers the slots Load fills: the scenery and effects, the ships and the six button palettes.
constexpr u32 kFirstHubSlot = 1;
constexpr u32 kLastHubSlot = 14;
constexpr u16 kShipSoundA = 3002;
constexpr u16 kShipSoundB = 3003;
constexpr u16 kButtonPressSound = 3001;
constexpr double kScanPause = 3.0;
constexpr double kPressSeconds = 0.1;
constexpr u32 kButtonFrameNormal = 0;
constexpr u32 kButtonFrameLit = 1;
constexpr u32 kButtonFramePressed = 2;
// The buttons float about these points, each step two frames long.
constexpr Point kHomePoints[kActivityCount] = {{60, 140}, {205, 0}, {10, 10}, {420, 200}, {230, 210}, {370, 70}};
constexpr u32 kFloatStepDelay = 1;
const char* const kExitHelpLine = "ASHBack";
const char* const kQuitLine = "ASQuit";

// The right and bottom edges are outside: (639, 479) is on the screen, (640, 479) is not.
bool InsideScreen(const Point& p) { return p.x >= 0 && p.y >= 0 && p.x < 640 && p.y < 480; }

double ShipPassDelay() { return 8.0 + RandomBelow(8); }

}  // namespace

ActivitySelectScreen::ActivitySelectScreen(u16 from, u8 skip) : fromScreenId(from), skipIntro(skip) {
    // Starts the long idle's clock at creation, so that Telvo does not count as having been silent
    // since time zero.
    lastLineTime = GetSeconds();
}

// Leave returns at once if the screen is not entered, so a hub that was never shown can be
// destroyed too.
ActivitySelectScreen::~ActivitySelectScreen() { ActivitySelectScreen::Leave(); }

u16 ActivitySelectScreen::GetScreenId() { return kScreenHub; }

bool ActivitySelectScreen::Contains(Point*) { return true; }

bool ActivitySelectScreen::HasPlayerKey(u32 key) {
    App* app = TheApp();
    return app && app->playerFile && app->playerFile->Has(key);
}

void ActivitySelectScreen::Enter() {
    Screen::Enter();
    PlayerDataFile* player = TheApp()->playerFile;
    // There are three outcomes. A player who has been here and has no first-time key loads
    // directly; one with both keys sees the scene with fullIntro 0; one without the been-there key
    // sees it with fullIntro 1.
    bool been = HasPlayerKey(kHubBeenThereKey);
    if (skipIntro) {
        if (player) player->Remove(kHubFirstTimeKey);
        been = true;
    }
    if (been && !HasPlayerKey(kHubFirstTimeKey)) {
        Load();
        return;
    }
    // No pointer moves reach the hub while its scene runs.
    ++dragOff;
    scene = new ActivitySelectEstablishingScreen;
    scene->fullIntro = been ? 0 : 1;
    TheApp()->PushScreen(scene);
}

void ActivitySelectScreen::ChildReturned(i32 result) {
    stage->ResumeUpdates();
    delete scene;
    // Must be null before Load, since Leave takes a set scene as the sign that the hub has no
    // picture to clear.
    scene = nullptr;
    Screen::ChildReturned(result);
    // Balances the increment in Enter, so pointer moves reach the hub again.
    --dragOff;
    Load();
}

void ActivitySelectScreen::Leave() {
    if (!IsEntered()) return;
    // Comes before the deletes below because the stage's sprites draw from those images and the
    // blitter. The sprite pointers are just cleared, as the hub does not own them.
    Screen::Leave();
    for (AnimSprite*& b : buttons) b = nullptr;
    for (RolloverTip*& t : tips) t = nullptr;
    exitButton = cloudsA = cloudsB = nullptr;
    telvo = nullptr;
    overlay = nullptr;
    closeShipA = closeShipB = powerUp = beam = scan = nullptr;
    if (scene) {
        // Left while the scene was still pushed: the hub never loaded.
        delete scene;
        scene = nullptr;
        return;
    }
    delete telvoImage;
    telvoImage = nullptr;
    delete exitFace;
    exitFace = nullptr;
    delete cloudsImage;
    cloudsImage = nullptr;
    delete scanBlitter;
    scanBlitter = nullptr;
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (u32 slot = kFirstHubSlot; slot <= kLastHubSlot; ++slot) palettes->ReleasePalette(slot);
    }
}

bool ActivitySelectScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    const u32 type = event->type;
    // Six types, 1500 to 1505, one for each button; the other hub events lie outside this range.
    if (type >= kHubButtonFloatDone && type < kHubButtonFloatDone + kActivityCount) {
        FloatButton(type - kHubButtonFloatDone);
        return true;
    }
    switch (type) {
        case kHubBlink:
            Blink();
            return true;
        case kHubShipPass:
            PassShip();
            return true;
        case kHubCloudsDone:
            DriftClouds();
            return true;
        case kHubPowerUpDone:
            EndPowerUp();
            return true;
        case kHubIdle:
            Idle();
            return true;
        case kHubScanDone:
            // The scan repeats through two events: the end of a run posts kHubScanAgain after a
            // pause, and that starts the next run.
            PostToSelf(this, kHubScanAgain, kScanPause);
            return true;
        case kHubScanAgain:
            PlayAllFrames(scan, 0, kPlayOnce);
            return true;
        case kHubTelvoDone:
            TelvoRecordDone();
            return true;
        case kHubExit:
            Exit();
            return true;
        case kScreenVoiceEnded:
            AdvanceLineSequence(event);
            return true;
        default:
            return false;
    }
}

i16 ActivitySelectScreen::ButtonAt(Point where) {
    for (u32 i = 0; i < kActivityCount; ++i) {
        if (buttons[i] && buttons[i]->IsShown() && buttons[i]->HitTest(&where)) return i16(i);
    }
    return -1;
}

// The base class gets the click first, then Telvo, then the buttons, so where Telvo overlaps a
// button he takes the click unless he is talking.
bool ActivitySelectScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    if (Screen::MouseDown(where, button, modifiers, clickCount)) return true;
    if (!inputEnabled) return false;
    if (ClickTelvo(where)) return true;
    const i16 index = ButtonAt(*where);
    if (index < 0) return false;
    AnimSprite* pressed = buttons[index];
    pressed->SetFrame(kButtonFramePressed);
    // The stage is drawn before the wait because Wait holds up this method; without it the pressed
    // frame would be replaced before it was seen.
    stage->Refresh(1);
    Wait(kPressSeconds);
    pressed->SetFrame(kButtonFrameLit);
    stage->Refresh(1);
    if (soundList) soundList->PlaySound(kButtonPressSound, kCueVolume);
    Launch(index);
    return true;
}

void ActivitySelectScreen::MouseMoved(Point* where) {
    Screen::MouseMoved(where);
    // With input off the frames stay as they are, so the button just clicked remains lit while the
    // leave line is said.
    if (!inputEnabled) return;
    // A pointer off the screen or a paused hub counts as hovering over nothing, which closes the
    // tips and unlights the buttons, except the one being presented.
    const i16 hovered = InsideScreen(*where) && pauseCount == 0 ? ButtonAt(*where) : -1;
    for (u32 i = 0; i < kActivityCount; ++i) {
        if (!buttons[i]) continue;
        if (i16(i) == hovered) {
            buttons[i]->SetFrame(kButtonFrameLit);
            if (tips[i]) tips[i]->SetMode(kTipOpening);
            continue;
        }
        // The button the tour presents keeps its highlight.
        if (i16(i) != presentedIndex) buttons[i]->SetFrame(kButtonFrameNormal);
        if (tips[i]) tips[i]->SetMode(kTipClosing);
    }
}

bool ActivitySelectScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (exitButton && exitButton->IsShown() && exitButton->HitTest(where)) {
        ShowLineHelp(kExitHelpLine, exitButton->GetBounds());
        return true;
    }
    const i16 index = ButtonAt(*where);
    if (index < 0) return false;
    ShowLineHelp(kHubActivities[index].tourLine, buttons[index]->GetBounds());
    return true;
}

void ActivitySelectScreen::ShowLineHelp(const char* key, const Rect* rect) {
    // Without a voice table the caption text is null, but the key is still passed on.
    ShowHelpCaption(VoiceLines ? VoiceLines->GetText(key) : nullptr, key, rect);
}

void ActivitySelectScreen::PassShip() {
    if (soundList) soundList->PlaySound(nextShip == 0 ? kShipSoundA : kShipSoundB, kCueVolume);
    PlayAllFrames(nextShip == 0 ? closeShipA : closeShipB, 0, kPlayOnce);
    // Flips between 0 and 1, so ships A and B take turns, with sounds 3002 and 3003.
    nextShip = 1 - nextShip;
    PostToSelf(this, kHubShipPass, ShipPassDelay());
}

// When the glide ends, B stands where A began. Both show the same image, so putting them back to
// their starting places changes nothing on screen.
void ActivitySelectScreen::DriftClouds() {
    if (!cloudsA || !cloudsB) return;
    const Rect at = *cloudsImage->GetBounds();
    const i16 w = i16(at.right - at.left);
    cloudsA->MoveTo(0, at.top);
    cloudsB->MoveTo(w, at.top);
    cloudsA->StartGlide(Point{i16(-w), at.top}, u32(w), 0);
    cloudsB->StartGlide(Point{0, at.top}, u32(w), 0);
}

void ActivitySelectScreen::EndPowerUp() {
    if (powerUp) powerUp->Hide(true);
    if (beam) beam->Show(true);
    PlayAllFrames(beam, 0, kPlayLoop);
    if (scan) scan->Show(true);
    PlayAllFrames(scan, 0, kPlayOnce);
    for (AnimSprite* b : buttons) {
        if (b) b->Show(true);
    }
    // If the child chose the door during the power-up, the quit line goes on. Returning before the
    // keys change leaves the tour for the next visit.
    if (lineState != kHubNoLine) return;
    PlayerDataFile* player = TheApp()->playerFile;
    const bool been = HasPlayerKey(kHubBeenThereKey);
    if (!been || HasPlayerKey(kHubFirstTimeKey)) {
        // The key is stored now, but been keeps the earlier answer, so a first visit still gets
        // ASIntro2 and a returning player ASRtrn5.
        if (player) player->Put(kHubBeenThereKey, nullptr, 0);
        lineState = kHubTourStart;
        SayLine(been ? "ASRtrn5" : "ASIntro2", nullptr);
    }
    if (player) player->Remove(kHubFirstTimeKey);
}

// Sends the button to the other side of its home point, so it hovers there without drifting away.
// With home x 60, left 62 and dx 2 the target is 58. As dx is at least 1, the target differs from
// the current left edge.
void ActivitySelectScreen::FloatButton(u32 index) {
    AnimSprite* b = buttons[index];
    if (!b) return;
    const Point home = kHomePoints[index];
    const Rect at = *b->GetBounds();
    const i16 dx = i16(1 + RandomBelow(3));
    const i16 tx = at.left > home.x ? i16(home.x - dx) : i16(home.x + dx);
    const i16 dy = i16(RandomBelow(4));
    const i16 ty = at.top > home.y ? i16(home.y - dy) : i16(home.y + dy);
    const Point from = b->GetPosition();
    // The longer of the two distances sets the steps, so neither axis moves more than one pixel a
    // step: 4 across and 2 down take 4 steps.
    const u32 steps = u32(std::max(std::abs(tx - from.x), std::abs(ty - from.y)));
    b->StartGlide(Point{tx, ty}, steps, kFloatStepDelay);
}

void ActivitySelectScreen::Exit() {
    // Keeps a second click on the door, or one after a launch has begun, from starting the quit
    // line.
    if (!inputEnabled) return;
    DisableInput();
    HideCursorAndStopHelp();
    // Set before the line is said and replacing any tour state, so the end of this line leads
    // AdvanceLineSequence to the title and not to the next button.
    lineState = kHubQuitLine;
    SayLine(kQuitLine, nullptr);
}
