/*
 * Runs an introductory scene in which animated characters move at random while a voice line plays,
 * and the end of that line closes the screen. Enter builds the stage, fades it in and starts the
 * voice; AddCharacter gives each sprite a run-end event that comes back to HandleEvent. For seven
 * of the eight characters StepCharacter passes it to a step method, which looks at the playing
 * sequence and may pick the next one by chance. The sprite pointers are set in Enter and cleared
 * in Leave.
 */
#include "game/music/MUEstablishScreen.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/display/PaletteManager.h"
#include "engine/drawables/DrawableImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/framework/App.h"
#include "game/music/MusicDrawing.h"
#include "game/music/MusicSceneSequences.h"
#include "game/shell/SceneSupport.h"

namespace {

constexpr u16 kMusicId = 24110;
constexpr u32 kRecentSounds = 4;
constexpr const char* kFadePalette = "MU_Establish.act";
// Enter loads this table and Leave releases the same one, so an added palette is covered by both.
constexpr ScenePalette kCharacterPalette[] = {{1, "MU_Est_anim.act"}};
constexpr u32 kCharacterSlot = 1;
constexpr u16 kBackdropLayer = 190;
constexpr double kFadeSeconds = 0.5;
constexpr u8 kLineColour = 243;
constexpr i32 kStandardCaptionArea = 3;
constexpr i32 kLineEnded = -2;
constexpr u32 kGestures = 5;

// The characters' sequences the steps act on.
constexpr u16 kSkivStill = 0;
constexpr u16 kSkivLastPause = 4;
constexpr u16 kSkivLooksAround = 9;
constexpr u16 kSkivWaves = 7;
constexpr u16 kGrundaWalks = 1;
constexpr u16 kGrundaLeaves = 2;
constexpr u16 kOstavelBows = 0;
constexpr u16 kOstavelStands = 2;
constexpr u16 kOstavelLeaves = 3;
constexpr u16 kOstavelTurns = 4;
constexpr u16 kOstavelTurnsBack = 5;
constexpr u16 kOstavelNods = 1;
constexpr u16 kTenticalStill = 1;
constexpr u16 kTenticalWaves = 3;
constexpr u16 kK2VOFirstReturn = 11;
// The returns 11 to 15 stand for the gestures 1 to 5 in order, so this range must be as long as
// kGestures.
constexpr u16 kK2VOLastReturn = 15;
constexpr u16 kHammerStill = 0;
constexpr u16 kHammerLifts = 1;
constexpr u16 kHammerLowers = 2;
constexpr u16 kPockettClosed = 0;
constexpr u16 kPockettOpen = 1;
constexpr u16 kPockettOpens = 2;
constexpr u16 kPockettCloses = 3;

// Play r when the draw below `below` is at most `upTo`, else `otherwise`.
u16 ByChance(u32 below, u32 upTo, u16 r, u16 otherwise) { return RandomBelow(below) <= upTo ? r : otherwise; }

}  // namespace

// Covers a screen destroyed while still entered; otherwise the IsEntered test in Leave makes this
// do nothing.
MUEstablishScreen::~MUEstablishScreen() { MUEstablishScreen::Leave(); }

u16 MUEstablishScreen::GetScreenId() { return kScreenMusic; }

void MUEstablishScreen::Enter() {
    SkippableScreen::Enter();
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "MU_Exterior.afc", nullptr);
    soundList = new SoundPlayList(soundManager, "MU_Sounds.txt", kRecentSounds);
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours(kFadePalette, nullptr);
    stage->SetBackground(nullptr, 0, 1);
    stage->ResumeUpdates();
    auto* backdrop = new DrawableImage(FourCC("BMPC"), "MU_Establish.bmc");
    backdropSprite = stage->AddSprite(backdrop, 1, kBackdropLayer);
    LoadScenePalettes(kCharacterPalette);
    AddCharacters();
    app->CrossFadeMusic();
    // The picture is complete, characters included, before the fade shows it. The voice comes
    // last, since its end closes the screen.
    DrawStageAtOnce(stage);
    FadeIn(colours.data(), kFadeSeconds);
    PlayVoice("MUIntro1", kLineColour, kStandardCaptionArea, kCaptionByOption);
}

void MUEstablishScreen::AddCharacters() {
    skivEstSprite = AddCharacter(kEstSkivSequences, "MU_SkivEst.amc", 501, kSceneSkivRunEnd);
    grundaSprite = AddCharacter(kEstGrundaSequences, "MU_Grunda.amc", 503, kSceneGrundaRunEnd);
    ostavelSprite = AddCharacter(kEstOstavelSequences, "MU_Ostavel.amc", 499, kSceneOstavelRunEnd);
    tenticalSprite = AddCharacter(kEstTenticalSequences, "MU_Tentical.amc", 502, kSceneTenticalRunEnd);
    k2voSprite = AddCharacter(kEstK2VOSequences, "MU_K2VO.amc", 510, kSceneK2VORunEnd);
    wimbrelSprite = AddCharacter(kEstWimbrelSequences, "MU_Wimbrel.amc", 504, kSceneWimbrelRunEnd);
    hammerSprite = AddCharacter(kEstHammerSequences, "MU_Hammer.amc", 500, kSceneHammerRunEnd);
    pockettSprite = AddCharacter(kEstPockettSequences, "MU_Pockett.amc", 505, kScenePockettRunEnd);
    skivEstSprite->PlaySequence(kSkivStill);
    grundaSprite->RequestSequence(0);
    ostavelSprite->RequestSequence(kOstavelStands);
    tenticalSprite->RequestSequence(kTenticalStill);
    k2voSprite->RequestSequence(u16(1 + RandomBelow(kGestures)));
    wimbrelSprite->RequestSequence(0);
    hammerSprite->RequestSequence(kHammerStill);
    pockettSprite->RequestSequence(kPockettClosed);
}

SequenceSprite* MUEstablishScreen::AddCharacter(const u16* table, const char* animation, u16 layer, u32 runEnd) {
    auto* sprite = new SequenceSprite(table, FourCC("ANMC"), animation, nullptr, i16(layer));
    UseRemapBlitter(sprite);
    sprite->SetPaletteSlot(kCharacterSlot);
    // The type is what tells the characters apart in HandleEvent, so each needs its own. It is set
    // before the sprite joins the stage, so that no run can end without a target.
    sprite->doneEvent.type = runEnd;
    sprite->doneEvent.target = this;
    stage->AddDrawable(sprite, 1);
    return sprite;
}

void MUEstablishScreen::Leave() {
    if (!IsEntered()) return;
    ReleaseScenePalettes(kCharacterPalette);
    SkippableScreen::Leave();
    // The sprites were handed to the stage, so the pointers are only forgotten here, not deleted.
    backdropSprite = nullptr;
    ostavelSprite = skivEstSprite = grundaSprite = tenticalSprite = nullptr;
    k2voSprite = wimbrelSprite = hammerSprite = pockettSprite = nullptr;
}

bool MUEstablishScreen::HandleEvent(Event* event) {
    if (SkippableScreen::HandleEvent(event)) return true;
    switch (event->type) {
        case kScreenVoiceEnded:
            // The event is taken whatever its parameter, but only -2 closes the screen.
            if (event->ParamI32() == kLineEnded) TheApp()->PopScreen(0);
            return true;
        case kSceneSkivRunEnd:
        case kSceneGrundaRunEnd:
        case kSceneOstavelRunEnd:
        case kSceneTenticalRunEnd:
        case kSceneK2VORunEnd:
        case kSceneHammerRunEnd:
        case kScenePockettRunEnd:
            StepCharacter(event->type);
            return true;
        default:
            return false;
    }
}

void MUEstablishScreen::StepCharacter(u32 type) {
    // The step methods use the sprite pointers unchecked, so none may run without a stage.
    if (!stage) return;
    switch (type) {
        case kSceneSkivRunEnd:
            return StepSkiv();
        case kSceneGrundaRunEnd:
            return StepGrunda();
        case kSceneOstavelRunEnd:
            return StepOstavel();
        case kSceneTenticalRunEnd:
            return StepTentical();
        case kSceneK2VORunEnd:
            return StepK2VO();
        case kSceneHammerRunEnd:
            return StepHammer();
        default:
            return StepPockett();
    }
}

void MUEstablishScreen::StepSkiv() {
    const u16 current = skivEstSprite->GetPlayingSequence();
    if (current == kSkivStill) {
        const u32 r = RandomBelow(21);
        // Of the draws 0 to 20, 1 to 6 and 9 are sequence numbers played as drawn; the other
        // fourteen keep the character still. A 5 plays sequence 5, a 7 gives stillness.
        skivEstSprite->PlaySequence((r >= 1 && r <= 6) || r == kSkivLooksAround ? u16(r) : kSkivStill);
    } else if (current >= 1 && current <= kSkivLastPause) {
        const u32 r = RandomBelow(21);
        // Here only 0 to 4 are played as drawn, and 0 is itself the still sequence, so 17 of 21
        // draws return to rest.
        skivEstSprite->PlaySequence(r <= kSkivLastPause ? u16(r) : kSkivStill);
    } else if (current == kSkivLooksAround) {
        skivEstSprite->PlaySequence(RandomBelow(2) == 0 ? kSkivWaves : kSkivStill);
    }
}

void MUEstablishScreen::StepGrunda() {
    // Read once, before both tests: read again after the first PlaySequence, a walk just turned
    // into leaving would hide the sprite before it had left.
    const u16 current = grundaSprite->GetPlayingSequence();
    if (current == kGrundaWalks) grundaSprite->PlaySequence(RandomBelow(4) == 0 ? kGrundaLeaves : kGrundaWalks);
    if (current == kGrundaLeaves) grundaSprite->Hide(true);
}

void MUEstablishScreen::StepOstavel() {
    switch (ostavelSprite->GetPlayingSequence()) {
        case kOstavelStands: {
            const u32 r = RandomBelow(11);
            // Of eleven draws, 0 to 2 bow, 3 to 5 turn, 6 leaves and 7 to 10 nod, so leaving has
            // one chance in eleven.
            ostavelSprite->PlaySequence(r <= 2   ? kOstavelBows
                                        : r <= 5 ? kOstavelTurns
                                        : r == 6 ? kOstavelLeaves
                                                 : kOstavelNods);
            break;
        }
        case kOstavelLeaves:
            // Hidden only once the leaving run has ended; no step here shows the sprite again.
            ostavelSprite->Hide(true);
            break;
        case kOstavelTurns:
            ostavelSprite->PlaySequence(kOstavelTurnsBack);
            break;
        default:
            break;
    }
}

void MUEstablishScreen::StepTentical() {
    const u16 current = tenticalSprite->GetPlayingSequence();
    // One draw in sixteen starts sequence 0, and one in six, below, sequence 2; otherwise the same
    // sequence repeats.
    if (current == kTenticalStill) tenticalSprite->PlaySequence(RandomBelow(16) == 0 ? 0 : kTenticalStill);
    if (current == kTenticalWaves) tenticalSprite->PlaySequence(RandomBelow(6) == 0 ? 2 : kTenticalWaves);
}

void MUEstablishScreen::StepK2VO() {
    const u16 current = k2voSprite->GetPlayingSequence();
    // Only a return leads to a new gesture. The test also keeps the unsigned subtraction below
    // from going under zero.
    if (current < kK2VOFirstReturn || current > kK2VOLastReturn) return;
    // The gesture just ended is never the next one.
    const u32 last = current - kK2VOFirstReturn;
    // After sequence 13, last is 2: a draw of 2 is repeated, while a 4 requests sequence 5.
    // kGestures must stay above 1, or the loop would never end.
    u32 r = RandomBelow(kGestures);
    while (r == last) r = RandomBelow(kGestures);
    k2voSprite->RequestSequence(u16(r + 1));
}

void MUEstablishScreen::StepHammer() {
    switch (hammerSprite->GetPlayingSequence()) {
        case kHammerStill:
            hammerSprite->PlaySequence(RandomBelow(13) == 0 ? kHammerLifts : kHammerStill);
            break;
        case kHammerLifts:
            ostavelSprite->PlaySequence(kOstavelStands);
            break;
        case kHammerLowers:
            ostavelSprite->PlaySequence(kOstavelBows);
            break;
        default:
            break;
    }
}

void MUEstablishScreen::StepPockett() {
    switch (pockettSprite->GetPlayingSequence()) {
        case kPockettClosed:
            // ByChance includes its limit, so 0 and 1 both open: two chances in eleven, and the
            // same for closing below.
            pockettSprite->PlaySequence(ByChance(11, 1, kPockettOpens, kPockettClosed));
            break;
        case kPockettOpen:
            pockettSprite->PlaySequence(ByChance(11, 1, kPockettCloses, kPockettOpen));
            break;
        default:
            break;
    }
}
