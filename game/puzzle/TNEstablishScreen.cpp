/*
 * Plays a short scene in two parts, driven by timed events and by the ends of spoken lines. Enter
 * builds the stage, fades in, speaks the opening line and starts the ship growing. When that line
 * ends, LineEnded swaps the stars for the interior, and from then on it uses step to pick the next
 * line or to pop the screen. Body movements run beside the speech: a move event requests a
 * sequence, its end comes back as another event, and the answer adjusts the mouth and extra
 * sprites. Each character's three sprites draw from one image the screen owns, so Leave frees the
 * images after the base class has left.
 */
#include "game/puzzle/TNEstablishScreen.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/display/DisplayLink.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/AfcSound.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/framework/GlowSprite.h"
#include "game/puzzle/model/PuzzleTables.h"
#include "game/shell/SceneSupport.h"

namespace {

// The values 805 to 810 sit in gaps of TNScreenEvent, so none of them equals an event of TNScreen.
// The numbers 31891 to 31893 also serve as sprite layers below; the two uses have nothing to do
// with each other.
enum SceneEvent : u32 {
    kBoTurnsAway = 805,
    kNyMoves = 806,
    kShipGrows = 807,
    kBoMoves = 810,
    kNyRunEnded = 31891,
    kBoRunEnded = 31892,
    kBlink = 31893,
};

// Loaded from the last slot down to the first.
constexpr ScenePalette kPalettes[] = {{9, "TN_EstScreen.act"}, {8, "TN_RedOrb.act"},        {7, "TN_BlueDot.act"},
                                      {6, "TN_GreenDot.act"},  {5, "TN_BO_Intro.act"},      {4, "TN_Ny_Intro.act"},
                                      {3, "TS_Stars.act"},     {2, "TN_Ship_Interior.act"}, {1, "TN_Establish.act"}};

constexpr u16 kMusicId = 24108;
constexpr u32 kRecentSounds = 4;
constexpr double kShipStepSeconds = 1.0 / 12.0;
// Added to the scale at each step: twelve steps a second make 0.036 a second.
constexpr double kShipGrowth = 0.003;
// The ship grows about a point left of the screen's middle.
constexpr i32 kShipCentreX2 = 490;
// Both centre values are doubled so that GrowShip can subtract the size and halve once; 490 and
// 480 mean the point (245, 240).
constexpr i32 kShipCentreY2 = 480;
constexpr double kFirstBlink = 0.5;
constexpr double kBlinkEvery = 1.0;
constexpr i32 kOrbGlowStep = 4;
constexpr u8 kIntroColour = 243;
constexpr u8 kNyColour = 245;
constexpr u8 kBoColour = 242;
constexpr u32 kReturnLines = 8;
// The order matters: LineEnded gives the first four keys to Bo and the last four to Ny, and picks
// two of Ny's by index for Bo's turn.
constexpr const char* kReturnKeys[kReturnLines] = {"TNRtrn1", "TNRtrn2", "TNRtrn3", "TNRtrn4",
                                                   "TNRtrn5", "TNRtrn6", "TNRtrn7", "TNRtrn8"};
constexpr u32 kOpeningStep = 2;
// Return line r plays as step 25 + r, so 25 to 32 are taken and must stay clear of the first-visit
// steps 20 to 23.
constexpr u32 kFirstReturnStep = 25;
constexpr u32 kBoBlitter = 10000;

DrawableSprite* AddPicture(Stage* stage, const char* name, u32 slot, u16 layer) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name);
    picture->SetPaletteSlot(slot);
    return stage->AddSprite(picture, 1, layer);
}

// The grid and the table go in before SetFrame, so that the frame is set with the new table in
// place. The table and frame belong together: NyMouthA goes with 16 and NyMouthB with 22, BoMouthA
// with 55 and BoMouthB with 66.
void SetMouth(TalkingSprite* mouth, u32 rows, const i32* table, u32 frame) {
    mouth->columns = kMouthColumns;
    mouth->rows = rows;
    mouth->frameTable = table;
    mouth->SetFrame(frame);
    mouth->Show(true);
}

}  // namespace

TNEstablishScreen::TNEstablishScreen(bool first) : firstVisit(first ? 1 : 0) {}

TNEstablishScreen::~TNEstablishScreen() { TNEstablishScreen::Leave(); }

u16 TNEstablishScreen::GetScreenId() { return kScreenPuzzle; }

void TNEstablishScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "TN_Music.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "TN_Sounds.txt", kRecentSounds);
    LoadScenePalettes(kPalettes);
    stage->SetBackground(nullptr, 0, 1);
    stage->ResumeUpdates();
    AddPictures();
    AddCharacters();
    app->CrossFadeMusic();
    // The stage is drawn before the fade starts, so the picture is already there when its colours
    // come up.
    DrawStageAtOnce(stage);
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("TN_Palette.pal", nullptr);
    FadeIn(colours.data(), 0.5);
    step = kOpeningStep;
    PlayVoice("TNIntro1", kIntroColour, 3, kCaptionByOption);
    PostToSelf(this, kShipGrows, kShipStepSeconds);
}

void TNEstablishScreen::AddPictures() {
    stars = AddPicture(stage, "TS_Stars.bmc", 3, 31890);
    ship = AddPicture(stage, "TN_Ship.bmc", 1, 31891);
    // The unscaled bounds must be read before the first GrowShip changes them, since each later
    // size is worked out from this rectangle.
    shipStart = *ship->GetBounds();
    // Set again here so that a second Enter starts from the small ship and not from the last scale
    // reached.
    shipScale = 0.7;
    interior = AddPicture(stage, "TN_Ship_Interior.bmc", 2, 31890);
    interior->Hide(true);
    // Run once before anything is drawn, so the ship first appears at scale 0.703 and not at its
    // full size.
    GrowShip();
    const auto dot = [this](const char* name, u32 slot, u16 layer) {
        auto* sprite = new DrawableSprite(FourCC("BMPC"), name, nullptr, i16(layer), false);
        sprite->SetPaletteSlot(slot);
        sprite->Hide(true);
        stage->AddDrawable(sprite, 1);
        return sprite;
    };
    greenDot = dot("TN_GreenDot.bmc", 6, 31893);
    blueDot = dot("TN_BlueDot.bmc", 7, 31894);
    // Unlike the dots and screenAnim, the orb is not hidden here; ShowInterior starts its glow.
    redOrb = new GlowSprite(FourCC("BMPC"), "TN_RedOrb.bmc", nullptr, 31895, false);
    redOrb->SetPaletteSlot(8);
    stage->AddDrawable(redOrb, 1);
    screenAnim = new AnimSprite(FourCC("ANMC"), "TN_EstScreen.amc", nullptr, 31896);
    screenAnim->SetPaletteSlot(9);
    screenAnim->Hide(true);
    stage->AddDrawable(screenAnim, 1);
}

// Builds both characters the same way: one image, with body, mouth and extra sprites over it. All
// six sprites start hidden, with their first sequence or mouth frame already set, and wait for
// ShowInterior.
void TNEstablishScreen::AddCharacters() {
    nyImage = new AnimatedImage(FourCC("ANMC"), "TN_Ny_Intro.amc");
    nyImage->SetPaletteSlot(4);
    nyExtra = new SequenceSprite(NyExtraSequences, nyImage, false, nullptr, 31893);
    nyExtra->Hide(true);
    nyExtra->PlaySequence(0);
    nyMouth = new TalkingSprite(MouthSequences, nyImage, false, nullptr, 31892, kMouthColumns, kNyMouthRows, NyMouthA);
    nyMouth->SetFrame(16);
    nyMouth->Hide(true);
    nyBody = new SequenceSprite(NyBodySequences, nyImage, false, nullptr, 31891);
    // The end of a body run comes back through HandleEvent as this event. It does not carry the
    // sequence, so NyRunEnded asks the body which one is playing.
    nyBody->doneEvent.type = kNyRunEnded;
    nyBody->doneEvent.target = this;
    nyBody->Hide(true);
    nyBody->PlaySequence(0);
    for (Sprite* s : {static_cast<Sprite*>(nyBody), static_cast<Sprite*>(nyMouth), static_cast<Sprite*>(nyExtra)})
        stage->AddDrawable(s, 1);

    boImage = new AnimatedImage(FourCC("ANMC"), "TN_BO_Intro.amc");
    boImage->SetPaletteSlot(5);
    boImage->SetFrameBlitterNumber(kBoBlitter);
    boBody = new SequenceSprite(BoBodySequences, boImage, false, nullptr, 31892);
    boBody->doneEvent.type = kBoRunEnded;
    boBody->doneEvent.target = this;
    boBody->Hide(true);
    boBody->PlaySequence(0);
    boMouth = new TalkingSprite(MouthSequences, boImage, false, nullptr, 31893, kMouthColumns, kBoMouthRows, BoMouthA);
    boMouth->SetFrame(55);
    boMouth->Hide(true);
    boExtra = new SequenceSprite(BoExtraSequences, boImage, false, nullptr, 31894);
    boExtra->Hide(true);
    boExtra->RequestSequence(1);
    for (Sprite* s : {static_cast<Sprite*>(boBody), static_cast<Sprite*>(boMouth), static_cast<Sprite*>(boExtra)})
        stage->AddDrawable(s, 1);
}

void TNEstablishScreen::Leave() {
    // The destructor calls Leave too, so a screen already left must pass through here without
    // freeing anything twice.
    if (!IsEntered()) return;
    SkippableScreen::Leave();
    stars = ship = interior = greenDot = blueDot = nullptr;
    redOrb = nullptr;
    screenAnim = nullptr;
    nyBody = nyExtra = boBody = boExtra = nullptr;
    nyMouth = boMouth = nullptr;
    // Deleted after the base Leave because the sprites on the stage draw from these images.
    delete nyImage;
    delete boImage;
    nyImage = boImage = nullptr;
    ReleaseScenePalettes(kPalettes);
}

bool TNEstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kShipGrows:
            // Hiding the ship in ShowInterior ends the growth: this event then posts no successor.
            // The null test covers a screen that has been left.
            if (ship && ship->IsShown()) {
                GrowShip();
                PostToSelf(this, kShipGrows, kShipStepSeconds);
            }
            stage->Refresh(1);
            return true;
        case kBlink:
            Blink();
            return true;
        case kScreenVoiceEnded:
            // Other values of the parameter are taken as handled but do not move the scene on.
            if (event->ParamI32() == -2) LineEnded();
            return true;
        case kNyRunEnded:
            NyRunEnded();
            return true;
        case kBoRunEnded:
            BoRunEnded();
            return true;
        case kNyMoves:
            NyMoves();
            return true;
        case kBoMoves:
            BoMoves();
            return true;
        case kBoTurnsAway:
            BoTurnsAway();
            return true;
        default:
            return false;
    }
}

// Scales from shipStart and not from the current bounds, so rounding errors do not add up. A ship
// 200 wide at scale 0.703 gets w = 140 and left = (490 - 140) / 2 = 175, which keeps its middle at
// x = 245.
void TNEstablishScreen::GrowShip() {
    shipScale += kShipGrowth;
    const i32 w = i32((shipStart.right - shipStart.left) * shipScale);
    const i32 h = i32((shipStart.bottom - shipStart.top) * shipScale);
    const i16 left = i16((kShipCentreX2 - w) / 2);
    const i16 top = i16((kShipCentreY2 - h) / 2);
    ship->SetBounds(Rect{left, top, i16(left + w), i16(top + h)});
}

// The green dot's state decides the swap, so just one dot shows after each call. ShowInterior
// shows green first; blue replaces it after half a second, then they change every second.
void TNEstablishScreen::Blink() {
    const bool green = greenDot->IsShown();
    if (green) {
        greenDot->Hide(true);
        blueDot->Show(true);
    } else {
        greenDot->Show(true);
        blueDot->Hide(true);
    }
    PostToSelf(this, kBlink, kBlinkEvery);
}

void TNEstablishScreen::LineEnded() {
    nyMouth->StopTalking();
    boMouth->StopTalking();
    const u32 s = step;
    // Cleared before the switch, so a further end event with no new line started falls to the
    // default case and does nothing; in particular the screen is not popped twice.
    step = 0;
    switch (s) {
        case kOpeningStep:
            ShowInterior();
            if (firstVisit) {
                step = 20;
                Say(false, "TNInt10");
                // Bo starts to move one and a half seconds into his own line.
                PostToSelf(this, kBoMoves, 1.5);
                return;
            }
            {
                const u32 r = RandomBelow(kReturnLines);
                step = kFirstReturnStep + r;
                Say(r >= 4, kReturnKeys[r]);
                // Bo turns away one second into two of Ny's lines. For r = 5 the step is 30, Ny
                // says TNRtrn6 and Bo gets the event.
                if (r == 5 || r == 7) PostToSelf(this, kBoTurnsAway, 1.0);
            }
            return;
        case 20:
            step = 21;
            Say(true, "TNInt11");
            PostToSelf(this, kNyMoves, 0.5);
            return;
        case 21:
            step = 22;
            Say(true, "TNInt12");
            return;
        case 22:
            step = 23;
            Say(false, "TNInt13");
            return;
        default:
            // Step 23 is the last line of a first visit, and 25 to 32 are the single line of a
            // return visit; both end the scene.
            if (s == 23 || (s >= kFirstReturnStep && s < kFirstReturnStep + kReturnLines)) TheApp()->PopScreen(0);
            return;
    }
}

void TNEstablishScreen::ShowInterior() {
    stars->Hide(true);
    ship->Hide(true);
    // The casts give the list one element type, without which the loop would not compile.
    for (Sprite* s : {static_cast<Sprite*>(interior), static_cast<Sprite*>(nyBody), static_cast<Sprite*>(nyMouth),
                      static_cast<Sprite*>(nyExtra), static_cast<Sprite*>(boBody), static_cast<Sprite*>(boMouth),
                      static_cast<Sprite*>(boExtra), static_cast<Sprite*>(screenAnim)})
        s->Show(true);
    screenAnim->Play(0, 1000, 0, kPlayLoop);
    greenDot->Show(true);
    PostToSelf(this, kBlink, kFirstBlink);
    redOrb->StartGlow(kOrbGlowStep);
}

// Only the speaker's mouth is started, but LineEnded stops both, so it needs no record of who
// spoke.
void TNEstablishScreen::Say(bool ny, const char* key) {
    AfcSound* line = PlayVoice(key, ny ? kNyColour : kBoColour, 0, kCaptionByOption);
    (ny ? nyMouth : boMouth)->StartTalking(line);
}

// Keeps the mouth and extra sprites in step with the body. Sequences 1 and 5, the two that NyMoves
// requests, end with the mouth hidden; the end of 2 or 6 brings it back with the table for the new
// pose.
void TNEstablishScreen::NyRunEnded() {
    switch (nyBody->GetPlayingSequence()) {
        case 1:
        case 5:
            nyMouth->Hide(true);
            return;
        case 2:
            SetMouth(nyMouth, kNyMouthRows, NyMouthB, 22);
            return;
        case 3:
            nyExtra->PlaySequence(2);
            nyExtra->Show(true);
            // The way back starts by itself: two seconds later NyMoves finds a sequence other than
            // 0 and requests 5.
            PostToSelf(this, kNyMoves, 2.0);
            return;
        case 6:
            SetMouth(nyMouth, kNyMouthRows, NyMouthA, 16);
            return;
        case 7:
            nyExtra->PlaySequence(0);
            nyExtra->Show(true);
            return;
        default:
            return;
    }
}

// One event serves both directions: from sequence 0 it requests 1, from any other it requests 5.
// The extra sprite goes at once and returns when NyRunEnded sees the end of 3 or 7.
void TNEstablishScreen::NyMoves() {
    nyBody->RequestSequence(nyBody->GetPlayingSequence() == 0 ? 1 : 5);
    nyExtra->Hide(true);
}

void TNEstablishScreen::BoRunEnded() {
    switch (boBody->GetPlayingSequence()) {
        case 1:
            SetMouth(boMouth, kBoMouthRows, BoMouthB, 66);
            return;
        case 3:
            // The return move for Bo: by then the body is no longer at sequence 0, so BoMoves
            // requests 4.
            PostToSelf(this, kBoMoves, 2.0);
            return;
        case 4:
            boMouth->Hide(true);
            return;
        case 5:
            // Back to the table and frame that AddCharacters began with, and the extra sprite that
            // BoMoves hid returns.
            SetMouth(boMouth, kBoMouthRows, BoMouthA, 55);
            boExtra->Show(true);
            return;
        case 7:
            boMouth->Show(true);
            boExtra->Show(true);
            return;
        default:
            return;
    }
}

void TNEstablishScreen::BoMoves() {
    // Read once, before the request, since both the mouth and the choice of sequence depend on it.
    // From rest the mouth goes at once; on the way back it stays until BoRunEnded sees the end of
    // 4.
    const bool resting = boBody->GetPlayingSequence() == 0;
    boExtra->Hide(true);
    if (resting) boMouth->Hide(true);
    boBody->RequestSequence(resting ? 1 : 4);
}

// Mouth and extra stay hidden for the whole of sequence 7; BoRunEnded shows both again at its end.
void TNEstablishScreen::BoTurnsAway() {
    boBody->RequestSequence(7);
    boMouth->Hide(true);
    boExtra->Hide(true);
}
