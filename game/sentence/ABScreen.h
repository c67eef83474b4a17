#pragma once
// The sentence activity's top screen. Twenty stories in four levels of five are chosen
// on the thumbnail view; on the puzzle view the child builds a story sentence by
// sentence by dragging words from a bank into letter-shape slots; the story view shows
// the whole story and reads it. Progress lives in the player's 'ABTR' record.
#include <memory>

#include "engine/core/String.h"
#include "game/framework/Screen.h"
#include "game/sentence/model/StoryProgress.h"

class ABEstablishScreen;
class ABThumbButton;
class AnimSprite;
class AnimatedImage;
class Caption;
class DrawableImage;
class DrawableSprite;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class SequenceSprite;
class ShapeFont;
class ShapeSentence;
class WordBank;

enum ABView : u32 {
    kViewThumbnails = 0,
    kViewPuzzle = 1,
    kViewStory = 2,
};

// What the line that plays was started for; VoiceDone acts on it when the line ends.
enum ABVoiceState : u32 {
    kVoiceNone = 0,
    kVoiceSentence = 1,
    kVoiceReading = 2,
    kVoiceWholeStory = 3,
    kVoiceComment = 4,
    kVoiceWord = 5,
    kVoiceTitle = 6,
    kVoiceEntryIntro = 9,
    kVoiceIntro3 = 10,
    kVoiceIntro4 = 11,
    kVoiceIntro5 = 12,
    kVoiceReminderIntro = 13,
    kVoiceIntro7 = 14,
    kVoiceIntro8 = 15,
    kVoiceFirstSentenceIntro = 16,
    kVoiceIntro11 = 17,
    kVoiceIntro12 = 18,
    kVoiceIntro15 = 21,
    kVoiceIntro16 = 22,
    kVoiceStoryIntro = 23,
    kVoiceIntro21 = 24,
    kVoiceIntro22 = 25,
    kVoiceIntro23 = 26,
    kVoicePrintColour = 29,
    kVoicePrintBlackWhite = 30,
    kVoiceNoMove = 31,
    kVoiceNoSentence = 28,
    kVoiceBadShape = 34,
    kVoiceBadSentence = 35,
    kVoiceLeaving = 36,
    kVoiceReturning = 37,
};

// The screen's own events.
enum ABEvent : u32 {
    kABSoundEnded = 100,
    kABRevealStep = 700,
    kABSlideIn = 701,
    kABSlideOver = 702,
    kABReminder = 706,
    kABIdleCheck = 707,
    kABRobotMove = 708,
    kABRobotTurnBack = 709,
    kABViewChanged = 710,
    kABFirstThumbnail = 711,
    kABPrintButton = 741,
    kABReplayButton = 742,
    kABBackToThumbnails = 753,
    kABVoiceButton = 754,
    kABRobotDone = 801,
    kABPrintColour = 857,
    kABPrintBlackWhite = 858,
    kABPrintCancel = 859,
};

struct StoryTexts {
    const char* title = "";
    const char* whole = "";
    const char* sentences[StoryProgress::kSentences] = {"", "", "", ""};
};

class ABScreen : public Screen {
  public:
    static constexpr u32 kMaxPlacedWords = 25;

    ABScreen();
    ~ABScreen() override;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseUp(Point* where) override;
    void MouseMoved(Point* where) override;
    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    void SetDifficulty(u32 level) override;
    void Enter() override;
    void Leave() override;
    void ChildReturned(i32 result) override;
    void StopVoice() override;
    bool HelpForItemAt(Point* where) override;
    // Help for the point clicked in help mode: true when an answer was given.
    bool Help(Point* where) { return HelpForItemAt(where); }
    virtual void Load();

    void EstablishingDone(i32 result);
    void ShowView(u32 newView);
    void LoadStoryTexts();
    // Spoken through the robot; waits while its head is turned.
    void PlayLine(const char* key, u8 kind);
    void PlayRobotSound();
    bool AllStoriesDone() const { return progress.AllStoriesDone(); }
    // The stored level, kept inside the four levels: the tables it indexes have four
    // entries, and a damaged file may hold anything.
    u32 Level() const;
    bool IsBusy() const { return slideTimer != 0 || viewSnapshot != nullptr; }
    bool IsActive() const { return inputEnabled != 0; }

    // Thumbnails and the level choice.
    void PlaceThumbnails();
    void UpdateThumbnails();
    // After a level change the old level's thumbnails leave the screen; the new
    // level's come in when they are gone.
    void SlideOutLevel();
    void SlideInLevel();

    // The puzzle view.
    void PrepareStory();
    void SetUpSentence();
    void SetSentenceLabel();
    void RemovePlacedWords();
    void SpeakTitle();
    // The story view's text at the bottom of the page, the picture in the largest
    // square above it, and the current story's three print previews.
    void ShowPrintPreviews();
    // Prints the current story, in colour or in black and white; reports failures.
    void Print(bool colour);

    // The story shown in the current slot and its two-digit tag.
    u32 CurrentStory() const;
    // A per-story name: "^0" replaced by the current story's tag.
    String StoryName(const char* pattern) const;

    // Views.
    ImageButton* printButton = nullptr;
    ImageButton* replayButton = nullptr;
    ImageButton* storyBackButton = nullptr;
    ImageButton* puzzleBackButton = nullptr;
    ImageButton* voiceButton = nullptr;
    DrawableSprite* printSprite = nullptr;
    DrawableSprite* replaySprite = nullptr;
    DrawableSprite* storyBackSprite = nullptr;
    DrawableSprite* puzzleBackSprite = nullptr;
    DrawableSprite* voiceSprite = nullptr;
    SequenceSprite* robot = nullptr;
    u8 robotTalking = 0;
    u32 lastGesture = 0;
    std::unique_ptr<String> pendingLine;
    u32 pendingLineKind = 0;
    Caption* levelLabel = nullptr;
    DrawableSprite* levelLabelSprite = nullptr;
    AnimSprite* levelSelectors[kStoryLevels] = {};
    AnimSprite* levelMark = nullptr;
    DrawableSprite* selectorCover = nullptr;
    GlowAnimSprite* glow = nullptr;
    Caption* storyTitle = nullptr;
    DrawableSprite* storyTitleSprite = nullptr;
    Caption* puzzleTitle = nullptr;
    DrawableSprite* puzzleTitleSprite = nullptr;
    Caption* sentenceLabel = nullptr;
    DrawableSprite* sentenceLabelSprite = nullptr;
    Caption* storyText = nullptr;
    DrawableSprite* storyTextSprite = nullptr;
    DrawableSprite* pictureSprite = nullptr;
    DrawableSprite* chooserBackground = nullptr;
    ImageButton* colourButton = nullptr;
    ImageButton* blackWhiteButton = nullptr;
    ImageButton* cancelButton = nullptr;
    DrawableSprite* colourSprite = nullptr;
    DrawableSprite* blackWhiteSprite = nullptr;
    DrawableSprite* cancelSprite = nullptr;
    DrawableSprite* colourPreviewSprite = nullptr;
    DrawableSprite* blackWhitePreviewSprite = nullptr;
    u32 view = kViewThumbnails;
    u32 targetView = kViewThumbnails;
    DrawableSprite* thumbnailBackground = nullptr;
    DrawableSprite* puzzleBackground = nullptr;
    DrawableSprite* storyBackground = nullptr;
    AnimatedImage* thumbFaces[kStoryLevels] = {};
    AnimatedImage* questionMark = nullptr;
    AnimatedImage* levelSelectorImage = nullptr;
    // Colour picture, black-and-white picture, black-and-white thumbnail.
    DrawableImage* previews[3] = {};
    GlowSprite* viewSnapshot = nullptr;
    ABThumbButton* thumbButtons[kStorySlots] = {};
    DrawableSprite* thumbItems[kStorySlots] = {};
    u32 levelAtHome = 0;
    u16 slideTimer = 0;

    // The puzzle.
    String sentenceText;
    ShapeSentence* sentence = nullptr;  // the stage's
    WordBank* wordBank = nullptr;       // the stage's
    ShapeFont* shapeFont = nullptr;     // the application's font list holds it
    DrawableSprite* dragged = nullptr;
    Point grabOffset{0, 0};
    Point dragOrigin{0, 0};
    u8 dragging = 0;
    DrawableSprite* placedWords[kMaxPlacedWords] = {};
    u16 placedCount = 0;

    u32 voiceState = kVoiceNone;
    u8 firstVisits = 0;
    u8 reminderArmed = 0;
    u8 reminderIntro = 0;
    u16 reminderTimer = 0;
    u16 idleTimer = 0;
    u8 childActed = 0;
    StoryProgress progress;
    u32 currentSlot = 0;
    u32 currentSentence = 0;
    u32 readIndex = 0;
    StoryTexts storyTexts[kStorySlots];
    u8 replaying = 0;
    ABEstablishScreen* establishScene = nullptr;

  private:
    // Thumbnails and the level choice.
    void ChooseLevelAt(const Point& where);
    void GlideLevel(u32 level, Point by);

    // Lifecycle.
    void ReadProgress();
    void WriteProgress();
    void LoadPalettes();
    void LoadFonts();
    void AddRobot();
    void AddBackgrounds();
    void AddButtons();
    void AddPrintChooser();
    void AddLevelChoice();
    void AddThumbnails();
    void AddCaptions();
    void AddGlow();
    void StartEntryLines(bool beenHere);
    DrawableSprite* AddPicture(const char* name, u32 slot, u16 layer, bool hidden);
    ImageButton* AddButton(u32 item, const char* name, u32 slot, DrawableSprite** sprite);
    Caption* AddCaption(u32 font, const Rect& rect, u8 justify, u8 colour, u16 layer, DrawableSprite** sprite);
    void FreeOwnedObjects();
    void ReleasePalettes();

    // Views.
    void TakeViewSnapshot();
    void HideViewItems(u32 oldView);
    void ShowViewItems(u32 newView);
    void FinishViewChange();
    void EndViewChange();
    void SetTitleCaptions();
    void SetViewSprites(u32 whichView, bool shown);
    bool IsViewShown(u32 whichView) const;
    void CloseChooser();

    // Events.
    void ChooseStory(u32 slot);
    void Replay();
    void BackToThumbnails();
    void GoBack();
    void LeaveForHub();
    void ShowCertificate();
    void VoiceDone(Event* event);
    // The introduction chains and the chooser's lines; false for other states.
    bool NextIntroLine(u32 ended);
    void PlayIntro(const char* key, u32 state, bool atGlow);
    void Reminder();
    void IdleCheck();
    void RobotRunEnded();
    void RobotMoves();
    void RobotTurnsBack();
    void ToggleChooser();
    void StopChooserLines();
    void PrintChosen(bool colour);
    i16 PrintPage(DrawableImage& page, DrawableImage& picture, bool colour);
    // A timer event aimed at the screen; its id, or 0 without a timer queue.
    u16 PostSelf(u32 type, i32 param, double delay);
    bool ViewHelp(const Point& where);
    void ShowKeyHelp(const char* key, const Rect* rect);
    void StoryEnding();
    void CreateCertificateAndPost(double delay);

    // The puzzle.
    bool PuzzleMouseDown(const Point& where);
    void StoryMouseDown(const Point& where);
    bool PickFromBank(const Point& where);
    bool PickPlacedWord(const Point& where);
    void StartDrag(DrawableSprite* sprite, const char* word);
    void DropOnSlot(Point slotCorner, bool fromBank);
    void DropAway(const String& word, const Point& where, bool fromBank);
    void JudgeSentence();
    i32 PlacedIndexAt(const Point& corner, const DrawableSprite* except) const;
    void RemovePlacedAt(u32 index);
    void RevealStep();
    void SentenceSolved();
    void AfterSentenceLine();
    void ReadAloud();
    void ReadingStep();
    void PauseReading();
    void PlayRandomLine(const char* stem, u32 count, u32 state);
    void SpeakWord(const char* word);
    void UpdateCursor(const Point& where);
    // A word's caption sprite in the shape font.
    DrawableSprite* MakeWordSprite(const char* word, const Rect& rect);
    static Caption* CaptionOf(DrawableSprite* sprite);

    // Load ran: the palettes and fonts it took are the screen's to give back.
    bool loaded_ = false;
    bool blackWhiteLoaded_ = false;
};
