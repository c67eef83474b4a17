// The entrance's events, input, help and the returns of the screens it pushes.
#include <string>

#include "engine/display/BlitterRleBlended.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/SoundPlayList.h"
#include "game/cave/CVEstablishScreen.h"
#include "game/cave/CVScreen.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/CaveScreenSupport.h"
#include "game/cave/GemDoorScreen.h"
#include "game/framework/App.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/PaletteFillRect.h"
#include "game/shell/ShowCertificateScreen.h"

namespace {

// Serves both as the click target that enters the maze and as the area the general cave help
// refers to.
constexpr Rect kCaveMouth{250, 200, 370, 405};
constexpr Rect kWholeScreen{0, 0, 640, 480};
// Must match the selector layers used when the entrance is built; the distance from the first one
// is the door number.
constexpr u16 kSelectorFirstLayer = 3501;
constexpr u16 kSelectorLastLayer = 3504;
// Spans closed doors, gem lights, doorway glows and relics, which all carry their door as user
// value. The eye glows on 3404 are left out because they carry none.
constexpr u16 kDoorFirstLayer = 3400;
constexpr u16 kDoorLastLayer = 3403;
constexpr u16 kHelpLastLayer = 3598;
constexpr i16 kRelicLayer = 3403;
constexpr i16 kClosedDoorLayer = 3400;
constexpr i16 kSlideLayer = 3403;
constexpr i16 kCoverLayer = 32000;
constexpr u8 kCoverColour = 247;
constexpr u32 kSlideSlot = 6;
// The door number is added, giving 3024 to 3027; kDoorSound works the same way.
constexpr u16 kSlideSound = 3024;
constexpr u16 kNextSound = 3040;
constexpr u16 kPreviousSound = 3041;
constexpr u16 kDoorSound = 4000;
constexpr u8 kFadeStep = 4;
// The level before the last step of a fade from 0 to 32 in fours. It has to agree with kFadeStep
// and with the eight events SwitchDoor posts, or the fade would not end.
constexpr u8 kFadeLastBefore = 28;
constexpr double kFirstHint = 20.0;
constexpr double kHintAgain = 40.0;
constexpr double kFadeSeconds = 0.5;
constexpr u16 kStartKey = 3;
constexpr u16 kReturnKey = 13;

// The rectangle the caption of a line said beside a drawable takes.
Rect VisibleRect(Sprite* s) { return s ? *s->GetVisibleBounds() : Rect{0, 0, 0, 0}; }

Rect UnionOf(const Rect& a, const Rect& b) {
    Rect r{0, 0, 0, 0};
    UnionRect(&a, &b, &r);
    return r;
}

}  // namespace

// The base class has the first say, so the cases below see just what it did not take. Most input
// cases test inputEnabled here because an event can arrive after input was turned off.
bool CVScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    switch (event->type) {
        case kScreenVoiceEnded:
            // Other parameters are swallowed without touching voiceStep, so the sequence stays
            // where it is.
            if (i32(event->param) == -2) VoiceEnded();
            return true;
        case kEntranceHint:
            IdleHint();
            return true;
        case kEntranceFadeStep:
            FadeStep();
            return true;
        case kEntranceOpenCloseUp:
            // The test keeps a second event from overwriting the pointer to a close-up that is
            // still in use.
            if (!gemDoorScreen) OpenGemDoor(difficulty, i32(level));
            return true;
        case kEntranceSlideEnded:
            SlideEnded();
            return true;
        case kEntranceStart:
            if (inputEnabled) EnterCave();
            return true;
        case kEntrancePrevious:
            if (inputEnabled && level > 0) {
                PlaySound(kPreviousSound);
                SelectLevel(level - 1);
            }
            return true;
        case kEntranceNext:
            if (inputEnabled && level < progress.gems[difficulty]) {
                PlaySound(kNextSound);
                SelectLevel(level + 1);
            }
            return true;
        case kScreenBackPressed:
            if (inputEnabled) GoBack();
            return true;
        case kScreenCertificatePressed:
            return Certificate(true);
        case kEntranceCertificate:
            return Certificate(false);
        default:
            return false;
    }
}

bool CVScreen::Certificate(bool checkInput) {
    // A button press is consumed without effect while input is off, but the entrance's own
    // certificate event goes ahead regardless.
    if (checkInput && !inputEnabled) return true;
    certificateTimer = 0;
    if (PlayerDataFile* player = TheApp()->playerFile) player->Remove(FourCC("CVFT"));
    return ShowCertificateScreen(*this, {}, checkInput);
}

void CVScreen::GoBack() {
    StopHelp();
    DisableInput();
    FadeOut();
    TheApp()->ReplaceScreen(new ActivitySelectScreen(kScreenCave, 0), 0);
}

// Steps through the introduction: voiceStep names the line that has just ended, and each case says
// the next line and stores its step. It is cleared first, so a case that stores nothing ends the
// sequence.
void CVScreen::VoiceEnded() {
    const u32 step = voiceStep;
    voiceStep = 0;
    Rect beside{0, 0, 0, 0};
    switch (step) {
        case 1:
            Say("CVIntro2", nullptr);
            if (totalGems >= 10) hintPlaying = 0;
            voiceStep = totalGems >= 10 ? 6 : 2;
            return;
        case 2:
            Say("CVIntro3", nullptr);
            voiceStep = 3;
            return;
        case 3:
            introGlows->SetFrame(0);
            introGlows->StartGlow(1);
            beside = VisibleRect(introGlows);
            Say("CVIntro4", &beside);
            voiceStep = 4;
            return;
        case 4:
        case 5:
            beside = VisibleRect(introGlows);
            Say(step == 4 ? "CVIntro5" : "CVIntro6", &beside);
            voiceStep = step + 1;
            return;
        case 6:
            introGlows->StopGlow();
            startGlow->StartGlow(3);
            beside = VisibleRect(startGlow);
            Say("CVIntro7", &beside);
            voiceStep = 7;
            return;
        case 7:
            if (hintPlaying) {
                startGlow->StopGlow(1);
                introGlows->SetFrame(4);
                introGlows->StartGlow(1);
                beside = VisibleRect(introGlows);
                Say("CVIntro8", &beside);
                voiceStep = 8;
            } else {
                hintTimer = PostCaveEvent(this, kEntranceHint, kFirstHint);
                if (PlayerDataFile* player = TheApp()->playerFile) {
                    // Reached when the introduction was heard to its end. From now on Enter skips
                    // the scene; a child who starts the maze earlier does not get this mark here.
                    player->Remove(FourCC("CVFT"));
                    player->Put(FourCC("CVBT"), nullptr, 0);
                }
            }
            return;
        case 8:
            introGlows->SetFrame(3);
            beside = VisibleRect(introGlows);
            Say("CVIntro9", &beside);
            voiceStep = 9;
            return;
        case 9:
            introGlows->StopGlow();
            startGlow->StartGlow(3);
            hintPlaying = 0;
            // A finished hint repeats after 40 seconds, while the first one, or one put off, waits
            // 20.
            hintTimer = PostCaveEvent(this, kEntranceHint, kHintAgain);
            return;
        default:
            return;
    }
}

void CVScreen::IdleHint() {
    // A hint event posted earlier may still arrive after the child has started something; the
    // cleared hintArmed makes it do nothing and post no successor.
    if (!hintArmed || !inputEnabled) return;
    // Help or another line is in progress, so the hint is put off and not dropped.
    if (helpMode || voiceStep != 0) {
        hintTimer = PostCaveEvent(this, kEntranceHint, kFirstHint);
        return;
    }
    hintPlaying = 1;
    // Enters the spoken sequence at its shared step, with hintPlaying telling VoiceEnded to
    // continue with the hint lines.
    voiceStep = 7;
    const Rect beside = VisibleRect(startGlow);
    Say("CVIntro7", &beside);
}

// One step of the cross-fade. The old face goes 32, 28, 24 down to 0 while the new one goes 0, 4,
// 8 up to 32.
void CVScreen::FadeStep() {
    const u8 before = startBlends[difficulty] ? startBlends[difficulty]->level : 0;
    if (startBlends[previousDoor]) {
        const u8 old = startBlends[previousDoor]->level;
        SetFaceLevel(previousDoor, u8(old > kFadeStep ? old - kFadeStep : 0));
    }
    SetFaceLevel(difficulty, u8(before + kFadeStep));
    // This was the eighth step, 28 to 32. Clearing the timer id lets selector and door clicks
    // through again.
    if (before == kFadeLastBefore) {
        SetFaceShown(previousDoor, false);
        doorFadeTimer = 0;
    }
}

bool CVScreen::KeyDown(u16 key, u32 modifiers) {
    const bool handled = Screen::KeyDown(key, modifiers);
    if (key != kStartKey && key != kReturnKey) return handled;
    // Goes through HandleEvent and not directly to EnterCave, so that the key obeys the same input
    // lock as the button.
    Event start = MakeEvent(this, this, kEntranceStart);
    HandleEvent(&start);
    return true;
}

bool CVScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    Screen::MouseDown(where, button, modifiers, clickCount);
    if (!inputEnabled || !where || !stage) return false;
    // Tested from the most specific target to the widest: selectors, then door art, then the cave
    // mouth. Layer 3503 means door 2.
    if (Sprite* selector = stage->FindDrawableAt(where, kSelectorFirstLayer, kSelectorLastLayer)) {
        DoorSelectorClicked(u32(selector->GetLayer() - kSelectorFirstLayer));
        return true;
    }
    if (Sprite* door = stage->FindDrawableAt(where, kDoorFirstLayer, kDoorLastLayer)) {
        // A gem of -1 opens the close-up just for looking. During a door change the click is
        // consumed but ignored.
        if (doorFadeTimer == 0) OpenGemDoor(door->GetUserValue(), -1);
        return true;
    }
    if (PointInRect(where, &kCaveMouth)) {
        EnterCave();
        return true;
    }
    return false;
}

void CVScreen::DoorSelectorClicked(u32 newDoor) {
    // One fade at a time, since previousDoor can remember a single old face.
    if (doorFadeTimer != 0 || newDoor == difficulty) return;
    PlaySound(u16(kDoorSound + newDoor));
    // Has to come before SetDifficulty, which overwrites the door being remembered.
    RememberDoor();
    SetDifficulty(newDoor);
    SwitchDoor(true);
}

void CVScreen::StopEverythingForChild() {
    StopHelp();
    DisableInput();
    if (startGlow) startGlow->StopGlow(1);
    hintArmed = 0;
    // Cleared before the voice is stopped, so a voice-ended event that follows finds step 0 and
    // starts no further line.
    voiceStep = 0;
    StopVoice();
}

// Does not test inputEnabled itself; its callers do.
void CVScreen::EnterCave() {
    StopEverythingForChild();
    FadeOut();
    RemoveDoorArt();
    // A fade cut short is settled at its final levels. The flag makes MazeReturned hide the old
    // face, which FadeStep would have done at its last step.
    if (doorFadeTimer != 0) {
        CancelCaveEvent(&doorFadeTimer);
        SetFaceLevel(previousDoor, 0);
        SetFaceLevel(difficulty, 32);
        fadeInterrupted = 1;
    }
    stage->ResumeUpdates();
    // Levels are numbered across all doors and each takes three places in the seeds. Door 2, level
    // 4 is number 24: its seeds start at 72 and the maze gets level number 31.
    const u32 first = (difficulty * kCaveLevelsPerDoor + level) * 3;
    mazeScreen->SetLevel(difficulty * kCaveLevelsPerDoor + level + 7, level, &progress.seeds[first]);
    mazeScreen->SetDifficulty(difficulty);
    TheApp()->PushScreen(mazeScreen);
}

void CVScreen::OpenGemDoor(u32 door, i32 gem) {
    StopEverythingForChild();
    // A gem already in the door is not placed again: with 4 gems, level 4 brings a new one and
    // level 2 becomes -1. The cast keeps the comparison signed, so -1 stays below any count.
    if (gem < i32(progress.gems[door])) gem = -1;
    gemDoorScreen = new GemDoorScreen(progress.gems[door], door, gem);
    TheApp()->PushScreen(gemDoorScreen);
}

void CVScreen::ChildReturned(i32 result) {
    Screen::ChildReturned(result);
    // The pointers tell which child came back, so each has to be cleared when its screen is
    // deleted. The maze is kept for reuse and is therefore the remaining case.
    if (establishingScene) {
        delete establishingScene;
        establishingScene = nullptr;
        Load();
    } else if (gemDoorScreen) {
        CloseUpReturned(result);
    } else {
        MazeReturned();
    }
}

void CVScreen::MazeReturned() {
    BuildDoorArt();
    if (fadeInterrupted) {
        SetFaceShown(previousDoor, false);
        fadeInterrupted = 0;
    }
    BuildIntroGlows();
    const bool won = mazeScreen && mazeScreen->levelWon;
    // Replaying a level won before earns no gem and just moves on to the next: with 4 gems,
    // winning level 2 selects level 3. Winning level 4 instead falls through to the close-up.
    if (won && level < progress.gems[difficulty]) {
        SelectLevel(level + 1);
    } else if (won) {
        StopHelp();
        DisableInput();
        SetAppCursor(nullptr);
        // Hides the rebuilt entrance until the close-up returns, and its presence later tells
        // CloseUpReturned that a gem was at stake.
        auto* fill = new PaletteFillRect(kWholeScreen, kCoverColour);
        fill->SetPaletteSlot(kTextPaletteSlot);
        cover = new DrawableSprite(fill, true, nullptr, kCoverLayer, false);
        stage->AddDrawable(cover, 1);
        Event open = MakeEvent(this, this, kEntranceOpenCloseUp);
        // Handled at once and not queued, so the close-up is pushed before this method returns.
        HandleEvent(&open);
        return;
    }
    NormalReturn();
}

void CVScreen::NormalReturn() {
    FadeInScreen(kFadeSeconds);
    StartEyeGlows();
    startGlow->StartGlow(3);
    stage->InvalidateRect(&kWholeScreen);
    inputEnabled = 1;
    SetAppCursor(NormalCursor);
}

void CVScreen::CloseUpReturned(i32 result) {
    delete gemDoorScreen;
    gemDoorScreen = nullptr;
    // After a visit by mouse click there is no cover and the progress is left alone. After a win
    // it is read again from the player file before the lights and the selected level are updated.
    if (cover) {
        stage->RemoveDrawable(cover, 1);
        cover = nullptr;
        GetCaveProgress(TheApp()->playerFile, &progress);
        SelectLevel(progress.gems[difficulty]);
    }
    startGlow->StartGlow(3);
    UpdateGemLights();
    if (result == 1) {
        const u32 door = difficulty;
        const std::string name = std::string("CV_") + CaveDoorColour(door) + "Door_Slide.amc";
        slideSprite = new AnimSprite(LoadCaveAnimation(name, kSlideSlot), true, nullptr, kSlideLayer);
        stage->AddDrawable(slideSprite, 1);
        // Set before Play so that the end of the animation can be reported; SlideEnded is what
        // gives input back.
        slideSprite->doneEvent = MakeEvent(this, slideSprite, kEntranceSlideEnded);
        slideSprite->SetUserValue(door);
        if (inputEnabled) {
            StopHelp();
            DisableInput();
        }
        // The closed door goes and the doorway glow comes on before the slide starts. The slide's
        // layer is above the glow, so the doorway is uncovered as the door moves.
        SetShown(doors[door], false);
        SetShown(doorGlows[door], true);
        StopEyeGlows();
        const u32 frames = slideSprite->GetImage() ? slideSprite->GetImage()->GetFrameCount() : 0;
        // The test for zero frames keeps the unsigned subtraction from wrapping round.
        slideSprite->Play(0, frames > 0 ? frames - 1 : 0, 0, kPlayOnce);
        PlaySound(u16(kSlideSound + door));
    } else {
        inputEnabled = 1;
        ShowAppCursor();
    }
    stage->InvalidateRect(&kWholeScreen);
}

// The relic appears once the slide is gone, and the eyes restart, now including the door just
// filled.
void CVScreen::SlideEnded() {
    const u32 door = slideSprite ? slideSprite->GetUserValue() : difficulty;
    if (slideSprite) stage->RemoveDrawable(slideSprite, 1);
    slideSprite = nullptr;
    if (door < kCaveDoors) SetShown(relics[door], true);
    StartEyeGlows();
    for (u32 d = 0; d < kCaveDoors; ++d) {
        // Moves on to the first door that still lacks gems: counts of 10, 3, 10 and 0 lead to door
        // 1, level 3. With all doors full the choice stays as it is.
        if (progress.gems[d] >= kCaveLevelsPerDoor) continue;
        RememberDoor();
        SetDifficulty(d);
        SelectLevel(progress.gems[d]);
        SwitchDoor(true);
        break;
    }
    inputEnabled = 1;
    ShowAppCursor();
}

// Tries the base class, then the drawable under the point, then the selector as a whole. A point
// that matches none of them gets the general cave help.
bool CVScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (!where || !stage) return false;
    if (HelpAtDrawable(stage->FindDrawableAt(where, 0, kHelpLastLayer))) return true;
    Rect levels = selectedMark ? *selectedMark->GetBounds() : Rect{0, 0, 0, 0};
    levels = UnionOf(levels, VisibleRect(selectorCaption));
    for (AnimSprite* s : doorSelectors) levels = UnionOf(levels, VisibleRect(s));
    if (PointInRect(where, &levels)) return ShowCaveHelp(*this, "CVHLevl", levels);
    return ShowCaveHelp(*this, "CVHCave", kCaveMouth);
}

bool CVScreen::HelpAtDrawable(Sprite* s) {
    if (!s) return false;
    const Rect bounds = VisibleRect(s);
    // Relics and closed doors are told apart by layer because there are several of each. The
    // remaining sprites are compared by pointer, and anything else, such as a gem light, returns
    // false so that the caller tries its wider areas.
    if (s->GetLayer() == kRelicLayer) return ShowCaveHelp(*this, "CVHRelc", bounds);
    if (s->GetLayer() == kClosedDoorLayer) return ShowCaveHelp(*this, "CVHRlcD", bounds);
    if (s == nextSprite) return ShowCaveHelp(*this, "CVHNext", bounds);
    if (s == previousSprite) return ShowCaveHelp(*this, "CVHPrev", bounds);
    for (Sprite* face : startSprites) {
        if (s == face) return ShowCaveHelp(*this, "CVHStrt", bounds);
    }
    return false;
}
