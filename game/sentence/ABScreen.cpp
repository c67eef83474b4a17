// The screen's life: entering (with or without the establishing scene), loading every
// view at once with only the thumbnails shown, and leaving, which frees each thing
// exactly once because the destructor leaves a second time.
#include "game/sentence/ABScreen.h"

#include "engine/core/Random.h"
#include "engine/core/StringList.h"
#include "engine/core/TimerQueue.h"
#include "engine/display/BlitterRegistry.h"
#include "engine/display/DirtyBitmap.h"
#include "engine/display/Display.h"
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
#include "engine/sound/SoundPlayList.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/App.h"
#include "game/framework/AppStrings.h"
#include "game/framework/CompoundAnimation.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/PlayerDataFile.h"
#include "game/framework/SharedAssets.h"
#include "game/sentence/ABEstablishScreen.h"
#include "game/sentence/ABScreenLayout.h"
#include "game/sentence/ABThumbButton.h"
#include "game/sentence/model/SentenceTables.h"
#include "game/sentence/model/ShapeFont.h"
#include "game/sentence/model/ShapeSentence.h"

using namespace ab_layout;

namespace {

struct SlotPalette {
    u32 slot;
    const char* name;
};
// LoadPalettes and ReleasePalettes both walk this table, so an entry added here is loaded and
// released without further code.
constexpr SlotPalette kPalettes[] = {{1, "AB_Palette.act"},
                                     {kBackgroundSlot, "AB_Background.act"},
                                     {kSelectedSlot, "AB_Selected.act"},
                                     {kStoryScreenSlot, "AB_StoryScreen.act"},
                                     {kPuzzleScreenSlot, "AB_PuzzleScreen.act"},
                                     {kThumbBoxSlot, "AB_ThumbBoxes.act"},
                                     {kThumbnailScreenSlot, "AB_ThumbnailScreen.act"},
                                     {kChooserSlot, "AB_PrintChooser.act"},
                                     {kRobotSlot, "AB_K2VO_InGame.act"}};

constexpr const char* kThumbFaceNames[kStoryLevels] = {"AB_GreenThumb.amc", "AB_YellowThumb.amc", "AB_OrangeThumb.amc",
                                                       "AB_RedThumb.amc"};
// LoadFonts loads these and FreeOwnedObjects removes them; the shape font is handled apart because
// it is built from a face name.
constexpr u32 kScreenFonts[] = {kThumbFont, kLevelFont, kTextFont, kTitleFont};

constexpr u16 kMusicId = 24100;
constexpr u32 kRecentSounds = 4;
constexpr double kReturnFadeSeconds = 0.5;

PaletteManager* Palettes() { return DisplayPaletteManager(); }

PlayerDataFile* Player() { return TheApp() ? TheApp()->playerFile : nullptr; }

// Reads as false when there is no app or player file, so Enter then takes the path through the
// establishing scene.
bool PlayerHas(u32 key) { return Player() && Player()->Has(key); }

}  // namespace

ABScreen::ABScreen() = default;

ABScreen::~ABScreen() { ABScreen::Leave(); }

u16 ABScreen::GetScreenId() { return kScreenSentence; }

u32 ABScreen::GetDifficultyKey() { return FourCC("DFWK"); }

// A difficulty of kStoryLevels or more counts as the last level, which keeps the result usable as
// a frame number for the level mark.
u32 ABScreen::Level() const { return difficulty < kStoryLevels ? difficulty : kStoryLevels - 1; }

// A slot is a position among the thumbnails and a story is the number StoryOrder gives for it; the
// modulo keeps the lookup inside the table.
u32 ABScreen::CurrentStory() const { return StoryOrder[currentSlot % kStorySlots]; }

String ABScreen::StoryName(const char* pattern) const { return StoryPattern(pattern, CurrentStory()); }

// The base class is still called for what it does with the point, but its answer is dropped: the
// screen claims every point.
bool ABScreen::Contains(Point* where) {
    Screen::Contains(where);
    return true;
}

bool ABScreen::KeyDown(u16 key, u32 modifiers) { return Screen::KeyDown(key, modifiers); }

// Takes one of two paths. Either the views are loaded at once, or the establishing scene is pushed
// and Load waits until that scene returns through ChildReturned.
void ABScreen::Enter() {
    Screen::Enter();
    ReadProgress();
    firstVisits = progress.StoriesDone() < kStoriesPerLevel;
    // Loading at once needs the first key present and the second absent; any other combination
    // plays the establishing scene.
    if (PlayerHas(FourCC("ABBT")) && !PlayerHas(FourCC("ABFT"))) {
        Load();
        return;
    }
    // Input stays off while the pushed scene runs, and EstablishingDone turns it on again.
    if (inputEnabled) DisableInput();
    establishScene = new ABEstablishScreen(firstVisits);
    TheApp()->PushScreen(establishScene);
}

// The stored progress counts only if a player file exists, Get returns 0 and the bytes are
// accepted by Read. If any of these fails, the progress is cleared and written back, so the next
// read finds a valid record.
void ABScreen::ReadProgress() {
    u8 bytes[StoryProgress::kSize] = {};
    PlayerDataFile* player = Player();
    if (player && player->Get(StoryProgress::kKey, bytes, sizeof bytes) == 0 && progress.Read(bytes, sizeof bytes)) {
        return;
    }
    progress.Clear();
    WriteProgress();
}

void ABScreen::WriteProgress() {
    u8 bytes[StoryProgress::kSize];
    progress.Write(bytes);
    // Without a player file nothing is stored, and the progress lives only in memory.
    if (PlayerDataFile* player = Player()) player->Put(StoryProgress::kKey, bytes, sizeof bytes);
}

void ABScreen::ChildReturned(i32 result) { EstablishingDone(result); }

void ABScreen::EstablishingDone(i32 result) {
    // The pointer is cleared right after the delete because FreeOwnedObjects deletes it too, for
    // the case where the screen is left before the scene has returned.
    delete establishScene;
    establishScene = nullptr;
    Screen::ChildReturned(result);
    inputEnabled = 1;
    // Load comes last, after the base class has handled the return and input is on again.
    Load();
}

// The order matters: palettes, texts and fonts must be in place before the sprites are built,
// since thumbnails take their titles from storyTexts and captions ask the app for their fonts. The
// views are then drawn in full before StartEntryLines fades them in.
void ABScreen::Load() {
    App* app = TheApp();
    const bool beenHere = PlayerHas(FourCC("ABBT"));
    // RandomBelow(2) gives 0 or 1, so about half the entries pass "#1" and the rest pass null.
    app->PlayMusic(kMusicId, FourCC("SOUN"), "AB_Music.afc", RandomBelow(2) == 0 ? "#1" : nullptr);
    LoadPalettes();
    soundList = new SoundPlayList(soundManager, "AB_Sounds.txt", kRecentSounds);
    soundList->endEvent.target = this;
    soundList->sendEndEvent = 1;
    LoadStoryTexts();
    LoadFonts();
    stage->SetBackground(nullptr, 0, 0);
    stage->ResumeUpdates();
    // Tells the leaving code that fonts and palettes were taken. A screen left during the
    // establishing scene has it false and gives none back.
    loaded_ = true;
    AddRobot();
    AddBackgrounds();
    AddButtons();
    AddPrintChooser();
    AddLevelChoice();
    AddThumbnails();
    PlaceThumbnails();
    UpdateThumbnails();
    AddCaptions();
    CreateStandardButtons(true, true);
    AddGlow();
    stage->InvalidateRect(&kWholeScreen);
    stage->Refresh(1);
    app->CrossFadeMusic();
    // Drops the rectangles still pending after the full refresh, before the fade-in starts.
    if (Display* display = AppDisplay(); display && display->GetScreen()) display->GetScreen()->ClearDirtyRects();
    StartEntryLines(beenHere);
    if (AllStoriesDone()) CreateCertificateButton();
    SetAppCursor(NormalCursor);
}

void ABScreen::LoadPalettes() {
    if (PaletteManager* palettes = Palettes()) {
        for (const SlotPalette& p : kPalettes) palettes->LoadPalette(p.slot, p.name);
    }
}

void ABScreen::LoadStoryTexts() {
    // A key without a caption reads as an empty text, so that no title, caption or
    // sentence is ever null.
    auto text = [](const char* pattern, u32 story) {
        const String key = StoryPattern(pattern, story);
        const char* found = VoiceLines ? VoiceLines->GetText(key.CStr()) : nullptr;
        return found ? found : "";
    };
    // storyTexts is indexed by slot while the caption keys are built from the story number, so
    // readers must index it with a slot.
    for (u32 s = 0; s < kStorySlots; ++s) {
        const u32 story = StoryOrder[s];
        StoryTexts& t = storyTexts[s];
        t.title = text("ABTitle^0", story);
        t.whole = text("ABTotal^0", story);
        for (u32 k = 0; k < StoryProgress::kSentences; ++k) t.sentences[k] = text(kSentenceKeys[k], story);
    }
}

void ABScreen::LoadFonts() {
    App* app = TheApp();
    StringList names("FontNames.str");
    const char* face = nullptr;
    // The shape font exists only if the string list yields a face name; otherwise shapeFont stays
    // as it was and the other fonts still load.
    if (names.GetStringPtr(u16(kShapeFontNumber), &face) == 0 && face) {
        shapeFont = new ShapeFont(kShapeFontNumber, face);
        // The app keeps the font from here on, so leaving removes it by number and does not delete
        // it through shapeFont.
        app->AddFont(shapeFont);
    }
    for (u32 number : kScreenFonts) app->LoadFont(number);
}

// Builds the picture, sets its palette slot and hands it to the stage. The returned sprite is for
// showing, hiding or moving it later; pictures of views not yet open start hidden.
DrawableSprite* ABScreen::AddPicture(const char* name, u32 slot, u16 layer, bool hidden) {
    auto* picture = new DrawableImage(FourCC("BMPC"), name);
    picture->SetPaletteSlot(slot);
    DrawableSprite* sprite = stage->AddSprite(picture, 1, layer);
    if (hidden) sprite->Hide(true);
    return sprite;
}

void ABScreen::AddRobot() {
    auto* parts = new CompoundAnimation(FourCC("ANMC"), "AB_2VO_HeadTurns.amc", "AB_2VO_Talk1_1.amc",
                                        "AB_2VO_Talk1_2.amc", "AB_2VO_Talk1_3.amc");
    parts->SetFrameBlitterNumber(kBlitterRleRemap);
    robot = new SequenceSprite(RobotSequenceTable, parts, true, nullptr, kRobotLayer);
    robot->SetPaletteSlot(kRobotSlot);
    robot->doneEvent.type = kABRobotDone;
    robot->doneEvent.target = this;
    stage->AddDrawable(robot, 1);
    // The done event is filled in before this first request, so the end of the first sequence is
    // already reported to the screen.
    robot->RequestSequence(0);
}

void ABScreen::AddBackgrounds() {
    AddPicture("AB_Background.bmc", kBackgroundSlot, kBackdropLayer, false);
    // The three view pictures share one layer and only this one starts visible, so a change of
    // view has to hide one and show another.
    thumbnailBackground = AddPicture("AB_ThumbnailScreen.bmc", kThumbnailScreenSlot, kViewLayer, false);
    puzzleBackground = AddPicture("AB_PuzzleScreen.bmc", kPuzzleScreenSlot, kViewLayer, true);
    storyBackground = AddPicture("AB_StoryScreen.bmc", kStoryScreenSlot, kViewLayer, true);
}

// Returns the button for its own settings and passes the sprite out through the last parameter for
// showing and hiding. Buttons made here start hidden, because none of them belongs to the
// thumbnail view.
ImageButton* ABScreen::AddButton(u32 item, const char* name, u32 slot, DrawableSprite** sprite) {
    auto* button = new ImageButton(item, this, 0, FourCC("ANMC"), name);
    button->SetPaletteSlot(slot);
    *sprite = AddItem(button);
    if (*sprite) (*sprite)->Hide(true);
    return button;
}

void ABScreen::AddButtons() {
    printButton = AddButton(kABPrintButton, "AB_PrintButton.amc", kStoryScreenSlot, &printSprite);
    replayButton = AddButton(kABReplayButton, "AB_ReplayButton.amc", kStoryScreenSlot, &replaySprite);
    storyBackButton = AddButton(kABBackToThumbnails, "AB_BackButton.amc", kStoryScreenSlot, &storyBackSprite);
    voiceButton = AddButton(kABVoiceButton, "AB_Voice.amc", kStoryScreenSlot, &voiceSprite);
    // Both back buttons carry the same item number, so the screen handles them alike; they are
    // separate sprites so that each view can show its own.
    puzzleBackButton = AddButton(kABBackToThumbnails, "AB_BackButton.amc", kStoryScreenSlot, &puzzleBackSprite);
}

// The chooser's picture and its three buttons are all built hidden and have to be shown together
// when printing is asked for.
void ABScreen::AddPrintChooser() {
    chooserBackground = AddPicture("AB_PrintChooser.bmc", kChooserSlot, kChooserLayer, true);
    colourButton = AddButton(kABPrintColour, "AB_PrintLeft.amc", kChooserSlot, &colourSprite);
    blackWhiteButton = AddButton(kABPrintBlackWhite, "AB_PrintRight.amc", kChooserSlot, &blackWhiteSprite);
    cancelButton = AddButton(kABPrintCancel, "AB_Print_Cancel.amc", kChooserSlot, &cancelSprite);
}

// One animation serves all the level selectors: the sprite for level n shows frame n on layer
// kFirstSelectorLayer + n. Since the image is shared, FreeOwnedObjects deletes it and not the
// sprites.
void ABScreen::AddLevelChoice() {
    selectorCover = AddPicture("AB_Selector_cover.bmc", kSelectedSlot, kSelectorCoverLayer, false);
    levelSelectorImage = new AnimatedImage(FourCC("ANMC"), "AB_Level_Selection.amc");
    levelSelectorImage->SetPaletteSlot(kSelectedSlot);
    for (u32 level = 0; level < kStoryLevels; ++level) {
        auto* selector = new AnimSprite(levelSelectorImage, false, nullptr, i16(kFirstSelectorLayer + level));
        selector->SetPaletteSlot(kSelectedSlot);
        selector->SetFrame(level);
        stage->AddDrawable(selector, 1);
        levelSelectors[level] = selector;
    }
    const String label = AppString(kLevelLabelString);
    levelLabel = new Caption(label.CStr(), TheApp()->GetFont(kLevelFont), &kLevelLabelRect, kJustifyCentre,
                             kLevelLabelColour, 0);
    levelLabel->SetPaletteSlot(kTextPaletteSlot);
    levelLabelSprite = stage->AddSprite(levelLabel, 1, kTitleLayer);
    levelMark = new AnimSprite(FourCC("ANMC"), "AB_Selected.amc", nullptr, kLevelMarkLayer);
    levelMark->SetPaletteSlot(kSelectedSlot);
    levelMark->SetFrame(Level());
    stage->AddDrawable(levelMark, 1);
}

// The faces and the question mark are shared by many buttons, so the screen keeps them and frees
// them in FreeOwnedObjects. The picture is made anew for each button.
void ABScreen::AddThumbnails() {
    for (u32 level = 0; level < kStoryLevels; ++level) {
        thumbFaces[level] = new AnimatedImage(FourCC("ANMC"), kThumbFaceNames[level]);
    }
    questionMark = new AnimatedImage(FourCC("ANMC"), "AB_QMark.amc");
    questionMark->SetPaletteSlot(kStoryScreenSlot);
    PaletteManager* palettes = Palettes();
    Font* font = TheApp()->GetFont(kThumbFont);
    for (u32 s = 0; s < kStorySlots; ++s) {
        const u32 story = StoryOrder[s];
        const String palette = StoryPattern("AB_^0.act", story);
        // The palette slot follows the story number and not the thumbnail slot; ReleasePalettes
        // computes the same sum to give it back.
        if (palettes) palettes->LoadPalette(kStoryPaletteBase + story, palette.CStr());
        const String name = StoryPattern("AB_^0_t.bmc", story);
        auto* picture = new DrawableImage(FourCC("BMPC"), name.CStr());
        picture->SetPaletteSlot(kStoryPaletteBase + story);
        // Integer division groups the slots by level: the first kStoriesPerLevel slots get face 0,
        // the next group face 1, and so on.
        auto* button = new ABThumbButton(s, this, thumbFaces[s / kStoriesPerLevel], storyTexts[s].title, font, picture,
                                         questionMark);
        button->SetPaletteSlot(kThumbBoxSlot);
        // Progress is asked by slot, unlike the picture and palette names, which use the story
        // number.
        button->questionMarkShown = progress.IsStoryDone(s) ? 0 : 1;
        thumbButtons[s] = button;
        thumbItems[s] = AddItem(button);
    }
}

// Captions start empty and hidden; the view that uses one sets its text before showing it. All of
// them share the text palette slot and differ in font, colour and place.
Caption* ABScreen::AddCaption(u32 font, const Rect& rect, u8 justify, u8 colour, u16 layer, DrawableSprite** sprite) {
    auto* caption = new Caption("", TheApp()->GetFont(font), &rect, justify, colour, 0);
    caption->SetPaletteSlot(kTextPaletteSlot);
    *sprite = stage->AddSprite(caption, 1, layer);
    (*sprite)->Hide(true);
    return caption;
}

void ABScreen::AddCaptions() {
    storyTitle = AddCaption(kTitleFont, kTitleRect, kJustifyCentre, kTitleColour, kTitleLayer, &storyTitleSprite);
    // Same font, place and layer as the story title but a sprite of its own, so each view hides
    // and shows its title independently.
    puzzleTitle = AddCaption(kTitleFont, kTitleRect, kJustifyCentre, kTitleColour, kTitleLayer, &puzzleTitleSprite);
    sentenceLabel = AddCaption(kTextFont, kSentenceLabelRect, kJustifyCentre, kSentenceLabelColour, kSentenceLabelLayer,
                               &sentenceLabelSprite);
    storyText =
        AddCaption(kTextFont, kStoryTextRect, kJustifyStart, kStoryTextColour, kStoryTextLayer, &storyTextSprite);
    // The picture's sprite starts on the text and is given the story's picture when
    // the story view is shown.
    pictureSprite = new DrawableSprite(storyText, false, nullptr, kStoryTextLayer, false);
    pictureSprite->Hide(true);
    stage->AddDrawable(pictureSprite, 1);
}

void ABScreen::AddGlow() {
    auto* parts = new CompoundAnimation(FourCC("ANMC"), "AB_Intro_Glows.amc", "UI_Glows.amc", nullptr, nullptr);
    glow = new GlowAnimSprite(parts, true, nullptr, kGlowLayer);
    glow->SetPaletteSlot(kGlowSlot);
    // The two bounds are set before the sprite joins the stage, so it does not run there with
    // other limits.
    glow->glow.low = kGlowLow;
    glow->glow.high = kGlowHigh;
    stage->AddDrawable(glow, 1);
}

// A player without the first key, or with the second, hears an introduction, chosen by
// firstVisits; anyone else hears a random return line. Enter's test is the exact opposite of this
// one, so the introduction follows the establishing scene and the return line follows a direct
// load.
void ABScreen::StartEntryLines(bool beenHere) {
    const std::vector<PaletteEntry> colours = PaletteManager::ReadColours("WK_Palette.pal", nullptr);
    if (!beenHere || PlayerHas(FourCC("ABFT"))) {
        FadeIn(colours.data(), 0.0);
        voiceState = firstVisits ? kVoiceEntryIntro : kVoiceReminderIntro;
        PlayVoice(firstVisits ? "ABIntro2" : "ABIntro6", kIntroColour, 0, kCaptionByOption);
        // Armed only along with the first-visit introduction; a returning player's branch leaves
        // the flag alone.
        reminderArmed = firstVisits;
    } else {
        FadeIn(colours.data(), kReturnFadeSeconds);
        PlayRandomLine("MUReturn", kReturnLines, kVoiceReturning);
    }
}

void ABScreen::StopVoice() {
    // Highlights are cleared only when the voice was reading the sentence, the one state in which
    // they follow the speech.
    if (voiceState == kVoiceReading && sentence) sentence->ClearHighlights();
    robotTalking = 0;
    // The waiting line is dropped before the base class stops the voice, so it cannot start as a
    // follow-up to the line being cut off.
    pendingLine.reset();
    Screen::StopVoice();
}

void ABScreen::Leave() {
    // Done ahead of the IsEntered test, so a pending slide timer is cancelled even if the screen
    // no longer counts as entered. The app and its queue are tested because the destructor also
    // comes this way.
    if (slideTimer && TheApp() && TheApp()->timerQueue) TheApp()->timerQueue->CancelEvent(slideTimer);
    slideTimer = 0;
    if (!IsEntered()) return;
    Screen::Leave();
    // Borrowed pointers, cleared without a delete.
    sentence = nullptr;
    wordBank = nullptr;
    // Runs after the base class has left, because sprites were built on these shared images, and
    // before ReleasePalettes, which resets the loaded_ flag that the font removal tests.
    FreeOwnedObjects();
    ReleasePalettes();
}

void ABScreen::FreeOwnedObjects() {
    // The stage took the sprites and items; what it does not own goes here.
    for (AnimatedImage*& face : thumbFaces) {
        delete face;
        face = nullptr;
    }
    delete questionMark;
    questionMark = nullptr;
    delete levelSelectorImage;
    levelSelectorImage = nullptr;
    pendingLine.reset();
    delete establishScene;
    establishScene = nullptr;
    // Fonts are removed only if Load got far enough to take them.
    if (App* app = TheApp(); app && loaded_) {
        app->RemoveFont(kShapeFontNumber);
        for (u32 number : kScreenFonts) app->RemoveFont(number);
    }
    shapeFont = nullptr;
    // Previews that were never made are null, and deleting null does nothing.
    for (DrawableImage*& preview : previews) {
        delete preview;
        preview = nullptr;
    }
}

void ABScreen::ReleasePalettes() {
    PaletteManager* palettes = Palettes();
    if (!palettes || !loaded_) return;
    // The story palettes were loaded one by one in AddThumbnails and are not in kPalettes, so they
    // need this loop of their own.
    for (u32 s = 0; s < kStorySlots; ++s) palettes->ReleasePalette(kStoryPaletteBase + StoryOrder[s]);
    // This palette has its own flag because Load does not load it, so it may be absent even when
    // loaded_ is true.
    if (blackWhiteLoaded_) palettes->ReleasePalette(kBlackWhiteSlot);
    for (const SlotPalette& p : kPalettes) palettes->ReleasePalette(p.slot);
    blackWhiteLoaded_ = false;
    // With the flag down, a second call returns early and no palette is released twice.
    loaded_ = false;
}
