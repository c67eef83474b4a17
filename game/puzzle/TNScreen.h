#pragma once
// The shape-puzzle activity's top screen. Forty tangram puzzles on four level pages:
// the thumbnail view (view 0) shows the page of the current level, the puzzle view
// (1) an outline with the seven pieces, the solved view (2) the finished picture with
// its two texts typed out. A view change dissolves a snapshot of the old view on a
// fast blending machine and is immediate elsewhere; a level change slides the old
// page out and the new one in.
#include <array>
#include <string>

#include "engine/core/Geometry.h"
#include "game/framework/Screen.h"
#include "game/framework/SortedList.h"
#include "game/puzzle/model/PuzzleProgress.h"
#include "game/puzzle/model/PuzzleTables.h"

class AnimSprite;
class AnimatedImage;
class Blitter8Blended;
class Caption;
class DrawableSprite;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class PuzzleOutline;
class StringList;
class TangramPiece;
class TNEstablishScreen;
class TNThumbButton;
class WrapText;
class DrawableImage;

// The events the screen sends itself and the commands of its items.
enum TNScreenEvent : u32 {
    kTNPictureLine = 800,
    kTNSlideIn = 801,
    kTNSlideOver = 802,
    kTNViewChanged = 803,
    kTNFirstTextShown = 804,
    kTNReminder = 808,
    kTNIdle = 809,
    kTNFirstThumbnail = 812,
    kTNLastThumbnail = 851,
    kTNPrint = 872,
    kTNReplay = 873,
    kTNIndex = 874,
    kTNColourPrint = 877,
    kTNBlackWhitePrint = 878,
    kTNPrintCancel = 879,
};

constexpr u16 kFirstPieceLayer = 899;
constexpr u16 kFirstLevelSelectorLayer = 31892;  // one a level
// Puzzle i's colours are in this slot plus i.
constexpr u32 kFirstPuzzlePaletteSlot = 20;
// The mentor's introduction lines: the green caption frame at the top.
constexpr u8 kTNIntroColour = 243;
constexpr u8 kTNIntroCaption = 3;

enum TNView : u32 { kTNThumbnailView = 0, kTNPuzzleView = 1, kTNSolvedView = 2 };

class TNScreen : public Screen {
  public:
    TNScreen();
    ~TNScreen() override;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    bool HelpForItemAt(Point* where) override;
    bool Help(Point* where);
    // A line's end moves its chain on to the next line.
    void VoiceDone(Event* event);
    void PlayPictureLine();
    // Now and then a word of praise for a placed piece.
    void MaybeEncourage();
    // The picture's line of puzzle `index`; null when it has none.
    static const char* PictureLineOf(u32 index);
    void MouseUp(Point* where) override;
    void MouseMoved(Point* where) override;
    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    void SetDifficulty(u32 level) override;
    void Enter() override;
    void Leave() override;
    void ChildReturned(i32 result) override { EstablishingDone(result); }
    virtual void EstablishingDone(i32 result);
    virtual void Load();

    void ShowView(u32 newView);
    void ShowViewItems(u32 which);
    void HideViewItems(u32 which);
    void FinishViewChange();
    void PlaceThumbnails();
    void UpdateThumbnails();
    void SlideOutLevel();
    void CreateOutline();
    void CreatePieces();
    void ClearPuzzle();
    // Fresh layers from the first piece layer up, in the pile's order, with nextLayer
    // above them all.
    void RenumberPieces();
    void PrepareSolvedView();
    // Text string `index` of a solved view: up to its first '|' on screen, with that
    // '|' a space on paper.
    static std::string PageText(u32 index, bool printed);
    void TogglePrintChooser();
    void CancelPrint();
    void PrintChosen(bool colour);
    void Print(bool colour);
    // The grabbed piece follows the pointer inside the play area, kept off the index
    // button, and is pulled onto the outline where it nearly fits.
    void DragPiece(Point where);
    // One 45-degree step whenever the pointer has swung far enough around the piece.
    void TurnPiece(Point where);
    void KeepPieceOnStage();
    // Puts the grabbed piece down on top of the pile, into the outline when it fits,
    // and solves the puzzle when the outline is covered.
    void DropPiece();
    bool IsPuzzleSolved() const;
    // The topmost piece with a pixel at the point, up to the layer.
    TangramPiece* PieceAt(Point where, u16 topLayer) const;
    // A name missing from the list counts as empty.
    std::string PuzzleName(u32 index) const;
    bool AllPuzzlesSolved() const { return progress.AllSolved(); }
    // A new layer glides or a view dissolves: clicks, commands and view changes wait.
    bool IsBusy() const { return slideTimer != 0 || viewSnapshot != nullptr; }

    SortedList<TangramPiece*> pieces;
    PuzzleOutline* outline = nullptr;  // owned by outlineSprite
    DrawableSprite* outlineSprite = nullptr;
    DrawableSprite* rotateCursor = nullptr;  // owned
    TangramPiece* grabbed = nullptr;
    TangramPiece* selected = nullptr;
    u8 dragMode = 0;  // 0 none, 1 moving, 2 turning
    Point grabPoint{0, 0};
    Point grabOffset{0, 0};       // the pointer from the grabbed piece's top-left corner
    StringList* names = nullptr;  // owned
    u32 voiceState = 0;
    u16 nextLayer = kFirstPieceLayer;
    u32 view = kTNThumbnailView;
    u32 pendingView = kTNThumbnailView;
    DrawableSprite* thumbnailBackground = nullptr;
    DrawableSprite* puzzleBackground = nullptr;
    DrawableSprite* solvedBackground = nullptr;
    u32 current = 0;
    DrawableSprite* printButton = nullptr;  // the items of the buttons
    DrawableSprite* replayButton = nullptr;
    DrawableSprite* solvedIndexButton = nullptr;
    DrawableSprite* puzzleIndexButton = nullptr;
    std::array<AnimatedImage*, kPuzzlePages> thumbFaces{};  // owned
    AnimatedImage* questionMark = nullptr;                  // owned
    DrawableSprite* levelBackground = nullptr;
    AnimatedImage* levelSelectorImage = nullptr;  // owned
    std::array<AnimSprite*, kPuzzlePages> levelSelectors{};
    AnimSprite* levelMark = nullptr;
    Caption* levelLabel = nullptr;
    DrawableSprite* levelLabelSprite = nullptr;
    GlowAnimSprite* glow = nullptr;
    DrawableSprite* printChooser = nullptr;
    DrawableSprite* colourPrintButton = nullptr;
    DrawableSprite* blackWhitePrintButton = nullptr;
    DrawableSprite* cancelButton = nullptr;
    DrawableSprite* colourPreview = nullptr;
    DrawableSprite* blackWhitePreview = nullptr;
    DrawableSprite* solvedPicture = nullptr;
    DrawableImage* colourPicture = nullptr;      // owned by solvedPicture
    DrawableImage* blackWhitePicture = nullptr;  // owned
    DrawableImage* blackWhiteThumb = nullptr;    // owned
    Rect colourRect{0, 0, 0, 0};
    Rect blackWhiteRect{0, 0, 0, 0};
    Rect blackWhiteThumbRect{0, 0, 0, 0};
    WrapText* leftText = nullptr;   // owned
    WrapText* rightText = nullptr;  // owned
    AnimSprite* leftReveal = nullptr;
    AnimSprite* rightReveal = nullptr;
    Blitter8Blended* dragBlitter = nullptr;  // owned
    GlowSprite* viewSnapshot = nullptr;
    std::array<TNThumbButton*, kPuzzleCount> thumbButtons{};
    std::array<DrawableSprite*, kPuzzleCount> thumbItems{};
    std::array<Point, kPuzzleCount> offsets{};
    u32 pageAtHome = 0;
    u16 slideTimer = 0;
    PuzzleProgress progress;
    u8 firstVisits = 0;
    u8 reminderArmed = 0;
    u8 reminderIntro = 0;
    u16 reminderTimer = 0;
    u16 idleTimer = 0;
    u8 childActed = 0;
    TNEstablishScreen* establishScene = nullptr;  // owned while pushed

  private:
    void ReadOffsets();
    void ReadProgress();
    void LoadPalettes();
    void AddBackgrounds();
    DrawableSprite* AddButton(u32 command, const char* face, u32 slot);
    void AddTextBlocks();
    void CreateThumbnails();
    void AddThumbnail(u32 page, u32 place);
    void AddLevelControls();
    void AddPrintChooser();
    void AddRotateCursor();
    void AddGlow();
    void FadeInAndIntroduce(bool beenHere);
    void FreeOwnedParts();
    void ReleaseSlotsAndFonts();

    void ThumbnailPicked(u32 command);
    void ButtonPressed(u32 view);
    void LeaveFor(Screen* next);
    void TakeSnapshot();
    void ViewChanged();
    void ShowPageItems(bool shown);
    void HideSolvedItems();
    void HidePrintChooser();
    void ChooseLevelAt(const Point& where);
    void GlidePage(u32 page, Point by);
    void SlideIn();
    void StartReveal(AnimSprite* reveal);
    void OpenPrintChooser();
    void StopChooserLine();
    // The last step of a print whatever its outcome: the status goes, the error shows.
    void EndPrint(i16 err);
    // Reveal of string `index` up to its first '|', over `text`.
    AnimSprite* MakeReveal(WrapText* text, u32 index, u32 doneEvent);
    bool PressOnPuzzle(Point where);
    void Grab(TangramPiece* piece, Point where);
    TangramPiece* PieceNearCorner(Point where, bool grab);
    void Select(TangramPiece* piece);
    void Deselect();
    void HoverAt(Point where);
    void SolvePuzzle();
    void PlaySound(u16 id);
    void PlayIntroLine(u32 state, const char* key);
    // The glow is set to `frame` (unless negative) and started when asked, then the
    // line is spoken beside it.
    void PlayAtGlow(u32 state, const char* key, i32 frame, bool start);
    void StopGlow();
    void IntroductionEnds();
    void StartSolvedIntro();
    void ArmReminder(double seconds);
    void Remind();
    void IdleTick();
    void ClickOnPicture(Point* where);
    void ShowHelpFor(const char* key, const Rect* rect);
    bool ThumbnailViewHelp(Point* where);
    bool PuzzleViewHelp(Point* where);
    bool SolvedViewHelp(Point* where);
    void CancelTimer(u16& timer);
    u32 Level() const { return difficulty; }
};
