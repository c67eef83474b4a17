/*
 * Loads and unloads the puzzle activity and routes its commands. Enter reads the saved progress,
 * then either calls Load at once or pushes the opening scene, whose return comes through
 * ChildReturned and EstablishingDone to the same Load. Load sets up fonts, palettes and sounds,
 * fills the stage with the items of all views, most of them hidden, and then fades in. After that
 * HandleEvent turns button commands, timers and voice ends into view changes and other actions,
 * most of which wait while IsBusy holds or input is off. Leave undoes Load in order: timers, the
 * base screen, owned objects, then palettes and fonts.
 */
#include "game/puzzle/TNScreen.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/StringList.h"
#include "engine/core/TextReader.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/Blitter8.h"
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
#include "game/framework/App.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/WrapText.h"
#include "game/puzzle/TNEstablishScreen.h"
#include "game/puzzle/model/TangramPiece.h"
#include "game/shell/ActivitySelectScreen.h"
#include "game/shell/SceneSupport.h"
#include "game/shell/ShowCertificateScreen.h"

namespace {

constexpr u32 kLevelKey = FourCC("DFTN");
constexpr u32 kBeenHereKey = FourCC("TGBT");
constexpr u32 kFirstTimeKey = FourCC("TNFT");
constexpr u32 kMaxLevel = 3;
// The test in Enter is "less than": with nine puzzles solved firstVisits is still 1, with ten it
// is 0.
constexpr u32 kFewSolved = 10;

constexpr u16 kMusicId = 24108;
constexpr u32 kRecentSounds = 4;
// Load loads these and ReleaseSlotsAndFonts removes them. The label and text fonts below must stay
// in the list, because GetFont is asked for them while the stage is built.
constexpr u32 kScreenFonts[] = {4, 21, 23};
constexpr u32 kLabelFont = 21;
constexpr u32 kTextFont = 23;

constexpr u32 kScreenSlot = 1;
constexpr u32 kLevelSlot = 2;
constexpr u32 kOutlineSlot = 6;
constexpr u32 kChooserSlot = 7;
constexpr u32 kGlowSlot = 97;
// A row of kPalettes. Loading and releasing both walk that table, so a row added there is released
// as well.
struct ScreenPalette {
    u32 slot;
    const char* name;
};
constexpr ScreenPalette kPalettes[] = {{kScreenSlot, "TN_Screen.act"},
                                       {kLevelSlot, "TN_LevelSel.act"},
                                       {3, "TN_Thumbnail.act"},
                                       {kOutlineSlot, "TN_Outline.act"},
                                       {kChooserSlot, "TN_Print_chooser.act"}};

constexpr u8 kDragBlendLevel = 24;

constexpr u16 kFrameLayer = 31890;
constexpr u16 kViewLayer = 811;
constexpr u16 kLevelBackgroundLayer = 31891;
// The four level selectors take layers 31892 to 31895, which fills the gap between the level
// background and this mark; a fifth would land on the mark's layer.
constexpr u16 kLevelMarkLayer = 31896;
constexpr u16 kLevelLabelLayer = 31897;
constexpr u16 kChooserLayer = 876;
constexpr u16 kGlowLayer = 31995;
constexpr u16 kRotateCursorLayer = 32000;
constexpr u8 kGlowLow = 16;
constexpr u8 kGlowHigh = 32;

constexpr Rect kLevelLabelRect{277, 431, 349, 448};
constexpr u8 kLabelColour = 8;
constexpr Rect kLeftPage{37, 30, 320, 420};
constexpr Rect kRightPage{320, 30, 604, 420};
constexpr u8 kTextColour = 17;
constexpr u8 kLeftPageLayout = 0;
constexpr u8 kRightPageLayout = 2;

constexpr u32 kIntroState = 3;
constexpr double kReturningFade = 0.5;

// Null without an app or a player file. PlayerHas then answers false, so such a run counts as a
// first visit and gets the opening scene.
PlayerDataFile* Player() { return TheApp() ? TheApp()->playerFile : nullptr; }
bool PlayerHas(u32 key) { return Player() && Player()->Has(key); }

}  // namespace

TNScreen::TNScreen() : pieces(PieceGoesAfter) {}

TNScreen::~TNScreen() { Leave(); }

u16 TNScreen::GetScreenId() { return kScreenPuzzle; }

u32 TNScreen::GetDifficultyKey() { return kLevelKey; }

bool TNScreen::KeyDown(u16 key, u32 modifiers) { return Screen::KeyDown(key, modifiers); }

// Every point counts as inside; the argument is not looked at.
bool TNScreen::Contains(Point*) { return true; }

void TNScreen::Enter() {
    Screen::Enter();
    // A damaged player file must not reach past the four pages; the stored value stays
    // until the child picks a level.
    if (difficulty > kMaxLevel) difficulty = kMaxLevel;
    ReadOffsets();
    ReadProgress();
    firstVisits = progress.SolvedCount() < kFewSolved ? 1 : 0;
    // Three cases follow. A known player without the first-time flag goes straight to Load. A new
    // player gets the opening scene in its first-visit form, and a known player with the flag gets
    // the scene with one of the return lines.
    const bool beenHere = PlayerHas(kBeenHereKey);
    if (beenHere && !PlayerHas(kFirstTimeKey)) {
        Load();
        return;
    }
    establishScene = new TNEstablishScreen(!beenHere);
    // Nothing is loaded yet at this point. Load runs when the scene pops, by way of
    // EstablishingDone.
    TheApp()->PushScreen(establishScene);
}

void TNScreen::ReadOffsets() {
    TextReader reader(FourCC("TOFS"), "TN_Offsets.txt");
    for (Point& offset : offsets) {
        // An entry that cannot be read becomes (0, 0) and the loop goes on, so each puzzle has a
        // defined offset.
        if (reader.ReadPoint(&offset) != 0) offset = Point{0, 0};
    }
}

// Takes the stored progress only if there is a player, the record can be fetched and Read accepts
// it.
void TNScreen::ReadProgress() {
    u8 bytes[PuzzleProgress::kSize] = {};
    PlayerDataFile* player = Player();
    if (player && player->Get(PuzzleProgress::kKey, bytes, sizeof bytes) == 0 && progress.Read(bytes, sizeof bytes)) {
        return;
    }
    // In every other case the child starts with nothing solved, and the empty record is stored at
    // once, replacing one that Read refused. Without a player file it lives in memory only.
    progress.Clear();
    progress.Write(bytes);
    if (player) player->Put(PuzzleProgress::kKey, bytes, sizeof bytes);
}

void TNScreen::EstablishingDone(i32 result) {
    delete establishScene;
    establishScene = nullptr;
    // The call must name Screen: this class's own ChildReturned leads back here, so an unqualified
    // call would recurse without end.
    Screen::ChildReturned(result);
    Load();
}

// Builds everything the three views need in one go; later view changes can then show and hide
// items. The palettes come first because the pictures refer to their slots, and the cursor made by
// AddRotateCursor is what tells Leave that the screen has loaded.
void TNScreen::Load() {
    const bool beenHere = PlayerHas(kBeenHereKey);
    App* app = TheApp();
    app->PlayMusic(kMusicId, FourCC("SOUN"), "TN_Music.afc", nullptr);
    for (u32 font : kScreenFonts) app->LoadFont(font);
    soundList = new SoundPlayList(soundManager, "TN_Sounds.txt", kRecentSounds);
    LoadPalettes();
    names = new StringList("TN_Puzzles.str");
    dragBlitter = new Blitter8Blended;
    dragBlitter->level = kDragBlendLevel;
    stage->SetBackground(nullptr, 0, 1);
    stage->ResumeUpdates();
    AddBackgrounds();
    printButton = AddButton(kTNPrint, "TN_PrintButton.amc", kScreenSlot);
    replayButton = AddButton(kTNReplay, "TN_ReplayButton.amc", kScreenSlot);
    // Both index buttons send kTNIndex, which leads to the thumbnails from either view.
    solvedIndexButton = AddButton(kTNIndex, "TN_IndexButton.amc", kScreenSlot);
    puzzleIndexButton = AddButton(kTNIndex, "TN_IndexButton.amc", kScreenSlot);
    AddTextBlocks();
    CreateThumbnails();
    PlaceThumbnails();
    UpdateThumbnails();
    AddLevelControls();
    AddPrintChooser();
    AddRotateCursor();
    CreateStandardButtons(true, true);
    AddGlow();
    stage->DrawToScreen(false, nullptr, true);
    app->CrossFadeMusic();
    // The first picture comes up by the fade alone.
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    FadeInAndIntroduce(beenHere);
    if (AllPuzzlesSolved()) CreateCertificateButton();
    SetAppCursor(NormalCursor);
}

void TNScreen::LoadPalettes() {
    PaletteManager* palettes = DisplayPaletteManager();
    if (!palettes) return;
    for (const ScreenPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
}

void TNScreen::AddBackgrounds() {
    // The three view pictures share one layer, so no more than one should be visible at a time.
    // The thumbnail picture starts visible because view starts as kTNThumbnailView.
    auto add = [this](const char* name, u16 layer, bool hidden) {
        auto* picture = new DrawableImage(FourCC("BMPC"), name);
        picture->SetPaletteSlot(kScreenSlot);
        DrawableSprite* sprite = stage->AddSprite(picture, 1, layer);
        if (hidden) sprite->Hide(true);
        return sprite;
    };
    add("TN_Background.bmc", kFrameLayer, false);
    thumbnailBackground = add("TN_Index.bmc", kViewLayer, false);
    puzzleBackground = add("TN_InterfacePuzzle.bmc", kViewLayer, true);
    solvedBackground = add("TN_SolvedScreen.bmc", kViewLayer, true);
}

// The command is the event type that HandleEvent later receives. A button starts hidden, and the
// result is null when AddItem gives no item.
DrawableSprite* TNScreen::AddButton(u32 command, const char* face, u32 slot) {
    auto* button = new ImageButton(command, this, 0, FourCC("ANMC"), face);
    button->SetPaletteSlot(slot);
    DrawableSprite* item = AddItem(button);
    if (item) item->Hide(true);
    return item;
}

void TNScreen::AddTextBlocks() {
    Font* font = TheApp()->GetFont(kTextFont);
    // Both blocks start empty and are not put on the stage here; the screen keeps them and deletes
    // them in FreeOwnedParts.
    leftText = new WrapText("", font, &kLeftPage, kLeftPageLayout, kTextColour, 0);
    rightText = new WrapText("", font, &kRightPage, kRightPageLayout, kTextColour, 0);
    leftText->SetPaletteSlot(kTextPaletteSlot);
    rightText->SetPaletteSlot(kTextPaletteSlot);
}

void TNScreen::AddLevelControls() {
    auto* background = new DrawableImage(FourCC("BMPC"), "TN_LevelBackground.bmc");
    background->SetPaletteSlot(kLevelSlot);
    levelBackground = stage->AddSprite(background, 1, kLevelBackgroundLayer);
    levelSelectorImage = new AnimatedImage(FourCC("ANMC"), "TN_LevelButtonClick.amc");
    levelSelectorImage->SetPaletteSlot(kLevelSlot);
    for (u32 i = 0; i < kPuzzlePages; ++i) {
        // All selectors share one image and differ by frame and layer: level 0 gets frame 0 on
        // layer 31892, level 3 gets frame 3 on layer 31895.
        levelSelectors[i] = new AnimSprite(levelSelectorImage, false, nullptr, i16(kFirstLevelSelectorLayer + i));
        levelSelectors[i]->SetFrame(i);
        stage->AddDrawable(levelSelectors[i], 1);
    }
    const char* label = nullptr;
    // A missing string list or a failed lookup gives an empty label, so Caption gets a valid
    // pointer either way.
    if (!gApplication->strings || gApplication->strings->GetStringPtr(0, &label) != 0) label = "";
    levelLabel = new Caption(label, TheApp()->GetFont(kLabelFont), &kLevelLabelRect, kJustifyCentre, kLabelColour, 0);
    levelLabel->SetPaletteSlot(kTextPaletteSlot);
    levelLabelSprite = stage->AddSprite(levelLabel, 1, kLevelLabelLayer);
    levelMark = new AnimSprite(FourCC("ANMC"), "TN_LevelButton.amc", nullptr, i16(kLevelMarkLayer));
    levelMark->SetPaletteSlot(kLevelSlot);
    // Enter has limited the level to 0 to 3, so the frame stays within the four pages.
    levelMark->SetFrame(Level());
    stage->AddDrawable(levelMark, 1);
}

void TNScreen::AddPrintChooser() {
    auto* chooser = new DrawableImage(FourCC("BMPC"), "TN_Print_Chooser.bmc");
    chooser->SetPaletteSlot(kChooserSlot);
    printChooser = stage->AddSprite(chooser, 1, kChooserLayer);
    printChooser->Hide(true);
    colourPrintButton = AddButton(kTNColourPrint, "TN_Left_Print.amc", kChooserSlot);
    cancelButton = AddButton(kTNPrintCancel, "TN_Print_Cancel.amc", kChooserSlot);
    blackWhitePrintButton = AddButton(kTNBlackWhitePrint, "TN_Right_Print.amc", kChooserSlot);
}

void TNScreen::AddRotateCursor() {
    auto* picture = new DrawableImage(FourCC("BMPC"), "TN_RotateCursor.bmc");
    // This sprite is not added to the stage here, which is why FreeOwnedParts has to delete it.
    rotateCursor = new DrawableSprite(picture, true, nullptr, i16(kRotateCursorLayer), false);
    rotateCursor->SetPaletteSlot(kCursorPaletteSlot);
    const Rect r = *rotateCursor->GetBounds();
    // The picture centres on the pointer.
    rotateCursor->SetAnchor(Point{i16(-((r.right - r.left) / 2)), i16(-((r.bottom - r.top) / 2))});
}

void TNScreen::AddGlow() {
    auto* glows = new CompoundAnimation(FourCC("ANMC"), "TN_Intro_Glows.amc", "UI_Glows.amc", nullptr, nullptr);
    glows->SetPaletteSlot(kGlowSlot);
    glow = new GlowAnimSprite(glows, true, nullptr, i16(kGlowLayer));
    glow->glow.low = kGlowLow;
    glow->glow.high = kGlowHigh;
    stage->AddDrawable(glow, 1);
}

void TNScreen::FadeInAndIntroduce(bool beenHere) {
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("TN_Palette.pal", nullptr);
    // The same condition that made Enter push the opening scene, so the spoken introduction
    // follows the scene and the longer fade is for players who skipped it.
    if (!beenHere || PlayerHas(kFirstTimeKey)) {
        FadeIn(colours.data(), 0.0);
        // The state names the line being spoken, and VoiceDone moves on from it. While it is not
        // 0, HandleEvent ignores kTNPictureLine.
        voiceState = kIntroState;
        PlayVoice("TNIntro2", kTNIntroColour, kTNIntroCaption, kCaptionByOption);
        // A reminder is armed only after an introduction, and only while fewer than ten puzzles
        // are solved.
        reminderArmed = firstVisits;
    } else {
        FadeIn(colours.data(), kReturningFade);
    }
}

void TNScreen::Leave() {
    // The cursor doubles as the mark of a loaded screen: AddRotateCursor sets it and
    // FreeOwnedParts clears it. A second Leave, such as the destructor's after an ordinary one,
    // therefore ends here.
    if (!rotateCursor) {
        // Only the scene can be held before the screen has loaded.
        delete establishScene;
        establishScene = nullptr;
        return;
    }
    // Timers go first, so that none is left to fire into a screen whose parts are gone.
    CancelTimer(slideTimer);
    CancelTimer(reminderTimer);
    CancelTimer(idleTimer);
    // A dissolve may still be running. Its snapshot is taken off the stage before the base screen
    // leaves, and the cleared pointer keeps IsBusy from holding after the next Enter.
    if (viewSnapshot && stage) stage->RemoveDrawable(viewSnapshot, 1);
    viewSnapshot = nullptr;
    Screen::Leave();
    FreeOwnedParts();
    ReleaseSlotsAndFonts();
}

// Runs after Screen::Leave, so that images and texts are freed when the stage no longer draws from
// them. Pointers to things a sprite or the stage owns are only cleared; deleting them here would
// free them twice.
void TNScreen::FreeOwnedParts() {
    pieces.EraseRange(pieces.First(), pieces.Head());
    delete rotateCursor;
    rotateCursor = nullptr;
    outline = nullptr;
    outlineSprite = nullptr;
    grabbed = selected = nullptr;
    dragMode = 0;
    // The pile starts again from the first piece layer, as in a new screen.
    nextLayer = kFirstPieceLayer;
    solvedPicture = nullptr;
    colourPicture = nullptr;
    delete blackWhitePicture;
    blackWhitePicture = nullptr;
    delete blackWhiteThumb;
    blackWhiteThumb = nullptr;
    delete establishScene;
    establishScene = nullptr;
    delete leftText;
    delete rightText;
    leftText = rightText = nullptr;
    leftReveal = rightReveal = nullptr;
    for (AnimatedImage*& face : thumbFaces) {
        delete face;
        face = nullptr;
    }
    delete questionMark;
    questionMark = nullptr;
    delete levelSelectorImage;
    levelSelectorImage = nullptr;
    delete dragBlitter;
    dragBlitter = nullptr;
    // The stage took everything else with it.
    thumbnailBackground = puzzleBackground = solvedBackground = nullptr;
    printButton = replayButton = solvedIndexButton = puzzleIndexButton = nullptr;
    levelBackground = levelLabelSprite = nullptr;
    levelLabel = nullptr;
    levelMark = nullptr;
    levelSelectors.fill(nullptr);
    glow = nullptr;
    printChooser = colourPrintButton = blackWhitePrintButton = cancelButton = nullptr;
    colourPreview = blackWhitePreview = nullptr;
    thumbButtons.fill(nullptr);
    thumbItems.fill(nullptr);
    idleTimer = 0;
}

// Comes after the pictures and texts are gone, since those use the slots and fonts given back
// here.
void TNScreen::ReleaseSlotsAndFonts() {
    App* app = TheApp();
    for (u32 font : kScreenFonts) app->RemoveFont(font);
    if (PaletteManager* palettes = DisplayPaletteManager()) {
        for (const ScreenPalette& p : kPalettes) palettes->ReleasePalette(p.slot);
        // One slot per puzzle, from 20 up: forty puzzles take 20 to 59. The loop covers the whole
        // range and does not look at which puzzles were opened.
        for (u32 i = 0; i < kPuzzleCount; ++i) palettes->ReleasePalette(kFirstPuzzlePaletteSlot + i);
    }
    delete names;
    names = nullptr;
}

// The base screen sees each event first, and what it handles does not reach the cases below. The
// result tells the caller whether the event was used.
bool TNScreen::HandleEvent(Event* event) {
    if (Screen::HandleEvent(event)) return true;
    const u32 type = event->type;
    // The thumbnail commands form one unbroken range, 812 to 851, so they are tested here and not
    // listed as forty cases.
    if (type >= kTNFirstThumbnail && type <= kTNLastThumbnail) {
        ThumbnailPicked(type);
        return true;
    }
    switch (type) {
        case kScreenCertificatePressed:
            return ShowCertificateScreen(*this);
        case kScreenBackPressed:
            // With input off the press is still taken as handled, but no new screen is made.
            if (inputEnabled) LeaveFor(new ActivitySelectScreen(kScreenPuzzle, 0));
            return true;
        case kTNSlideIn:
            SlideIn();
            return true;
        case kTNSlideOver:
            // A zero timer is what ends the busy state after a level slide; until then IsBusy
            // refuses clicks and view changes.
            slideTimer = 0;
            return true;
        case kTNViewChanged:
            ViewChanged();
            return true;
        case kTNFirstTextShown:
            // The left text has finished typing, so the right one starts; the two pages are never
            // begun together from here.
            StartReveal(rightReveal);
            return true;
        case kTNIdle:
            IdleTick();
            return true;
        case kTNReminder:
            Remind();
            return true;
        case kTNPictureLine:
            // Dropped, not postponed, when another line's chain is still running.
            if (voiceState == 0) PlayPictureLine();
            return true;
        case kTNIndex:
            ButtonPressed(kTNThumbnailView);
            return true;
        case kTNPrint:
            TogglePrintChooser();
            return true;
        case kTNPrintCancel:
            CancelPrint();
            // Unlike its neighbours, this command is reported as not handled even though
            // CancelPrint has run.
            return false;
        case kTNColourPrint:
        case kTNBlackWhitePrint:
            PrintChosen(type == kTNColourPrint);
            return true;
        case kTNReplay:
            // The current puzzle is not changed, so replay opens the same one again.
            ButtonPressed(kTNPuzzleView);
            return true;
        case kScreenVoiceEnded:
            VoiceDone(event);
            return true;
        default:
            return false;
    }
}

// A thumbnail counts only in the thumbnail view, with input on and no slide or dissolve under way.
// A late click is dropped without a sound.
void TNScreen::ThumbnailPicked(u32 command) {
    if (IsBusy() || !inputEnabled || view != kTNThumbnailView) return;
    PlaySound(1241);
    reminderArmed = 0;
    // The command's distance from the first thumbnail is the puzzle's index: 815 gives 815 - 812 =
    // 3. A solved puzzle opens on its finished picture, any other on the pieces.
    current = command - kTNFirstThumbnail;
    ShowView(progress.IsSolved(current) ? kTNSolvedView : kTNPuzzleView);
}

void TNScreen::ButtonPressed(u32 nextView) {
    if (IsBusy() || !inputEnabled) return;
    PlaySound(1240);
    ShowView(nextView);
}

void TNScreen::LeaveFor(Screen* next) {
    StopHelp();
    // Switched off before the fade, so a second press on Back finds input off and does not create
    // another screen.
    inputEnabled = 0;
    FadeOut();
    TheApp()->ReplaceScreen(next, 0);
}

// Copies the text into a std::string, because the local String is gone once the method returns.
// Without a list the name is empty.
std::string TNScreen::PuzzleName(u32 index) const {
    String name;
    if (names) names->GetString(u16(index), &name);
    return name.CStr();
}

void TNScreen::PlaySound(u16 id) {
    // Does nothing until Load has made the sound list.
    if (soundList) soundList->PlaySound(id, -1);
}

// Takes the timer by reference and always sets it to 0, the value for "no timer", even when there
// is no app or queue to cancel it in. A repeated call is therefore harmless, and for slideTimer
// this also ends the busy state.
void TNScreen::CancelTimer(u16& timer) {
    if (timer && TheApp() && TheApp()->timerQueue) TheApp()->timerQueue->CancelEvent(timer);
    timer = 0;
}
