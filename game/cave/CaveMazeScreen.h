#pragma once
// The first-person maze of one cave level. The entrance builds it once and, for every
// level, sets the cave number, the level, the floor seeds and the door, pushes it and
// reads levelWon when it pops. The screen shows the visor with compass, map, clue list
// and back button over the tunnel view; the child walks by keys or by clicking zones
// of the view, opens puzzle objects by their markers and follows the clues to the gem.
// Moves, turns and stair fades run to their end in busy waits that keep the stage
// ticking.
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "game/cave/CaveView.h"
#include "game/cave/model/CaveMaze.h"
#include "game/framework/Screen.h"

class AnimatedImage;
class AnimSprite;
class Caption;
class CaveMap;
class Drawable;
class DrawableSprite;
class FillRect;
class FrameSprite;
class GlowAnimSprite;
class ImageButton;
class KeyMap;

// The maze's own events.
enum CaveMazeEvent : u32 {
    kCaveAmbientEvent = 200,
    kCaveWanderEvent = 202,
    kCaveOpeningTick = 204,
    kCaveOpeningEnd = 205,
    kCaveCreatureEvent = 206,
    kCaveCreatureDone = 207,
    kCaveVisorEvent = 208,
    kCaveBackCommand = 1100,
};

// What the voice line now playing was for.
enum CaveVoiceStep : u32 {
    kCaveVoiceNone = 0,
    kCaveVoiceClosing = 2,
    kCaveVoiceCompass = 3,
    kCaveVoiceMap = 4,
    kCaveVoiceClue = 5,
    kCaveVoiceWander = 6,
    kCaveVoiceIntro = 8,  // 8 to 11, one per introduction line
};

// Cursor zones over the view.
constexpr i16 kCaveZoneNone = -1;
constexpr i16 kCaveZoneRight = 4;
constexpr i16 kCaveZoneLeft = 5;
constexpr i16 kCaveZoneBack = 6;
constexpr i16 kCaveZoneForward = 7;
constexpr i16 kCaveZoneObject = 1000;

constexpr u32 kCaveClueLines = 10;
constexpr u32 kCaveCreatures = 8;
constexpr u32 kCaveMaxPieces = 3;
constexpr i16 kCaveNoOpening = -99;

struct CaveOpeningPiece {
    FrameSprite* sprite = nullptr;  // the stage's, not owned by it
    i16 dx = 0;
    i16 dy = 0;
};

class CaveMazeScreen : public Screen {
  public:
    CaveMazeScreen();
    ~CaveMazeScreen() override;
    CaveMazeScreen(const CaveMazeScreen&) = delete;
    CaveMazeScreen& operator=(const CaveMazeScreen&) = delete;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseMoved(Point* where) override;
    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    void Enter() override;
    void Leave() override;
    bool HelpForItemAt(Point* where) override;

    // The entrance's fields, set before every push.
    void SetLevel(u32 caveNumber, u32 level, const u32 seeds[kCaveFloors]);

    // Walking.
    void StepForward();
    void StepBack();
    // 7 turns right, anything else left.
    void Turn(u16 code);
    void StairsFadeOut();
    void StairsFadeIn(i16 oldFacing, i16 newFacing);

    // Puzzle objects.
    void BuildHiliteMarkers();
    void ActOnObjectAhead(Point click);
    void OpenObject();
    void EndObjectOpening();

    // The clue list.
    void CheckClue();
    void ShowClues();

    // The current floor from its file and seed, with markers, clues and view.
    void LoadCave();
    // The markers, the clue lines' font, the clues and the view of a floor just read.
    void FloorLoaded();
    void DrawCaveView();

    CaveMaze maze;
    u32 level = 0;
    u8 levelWon = 0;
    u8 hasTurned = 0;
    u32 voiceStep = kCaveVoiceNone;
    i16 cursorZone = kCaveZoneNone;

    // Timers of the maze's events; 0 when none is pending.
    u16 ambientTimer = 0;
    u16 wanderTimer = 0;
    u16 creatureTimer = 0;
    u16 visorTimer = 0;
    u16 openingTimer = 0;  // 204, then 205

    // Built once.
    std::unique_ptr<KeyMap> keys;
    AnimatedImage* tunnels[5] = {};
    AnimatedImage* mirroredTunnels[5] = {};
    AnimatedImage* darkness = nullptr;
    AnimatedImage* sideWall = nullptr;
    AnimatedImage* connector = nullptr;
    GlowAnimSprite* darknessGlow = nullptr;
    std::vector<AnimSprite*> lizards;
    std::vector<AnimSprite*> spiders;
    DrawableSprite* pedestal = nullptr;
    DrawableSprite* visor = nullptr;
    AnimSprite* mazeCursor = nullptr;
    Caption* clueCaptions[kCaveClueLines] = {};
    DrawableSprite* clueLines[kCaveClueLines] = {};
    String visorTexts[3];
    AnimSprite* visorLines[3] = {};
    CaveMap* map = nullptr;
    AnimatedImage* backButtonFace = nullptr;
    GlowAnimSprite* introGlow = nullptr;
    AnimSprite* creatures[kCaveCreatures] = {};

    // Built per visit.
    AnimatedImage* doors[4] = {};
    AnimatedImage* mirroredDoors[4] = {};
    AnimatedImage* wayOut = nullptr;
    AnimatedImage* stairsDown = nullptr;
    AnimatedImage* stairsUp = nullptr;
    AnimatedImage* gems = nullptr;
    FrameSprite* pieceSprites[kCaveDepths] = {};
    FrameSprite* doorSprites[kCaveDepths] = {};
    FrameSprite* gemSprite = nullptr;
    std::unique_ptr<CaveView> view;
    AnimSprite* needle = nullptr;
    DrawableSprite* compassLetters[4] = {};
    ImageButton* backItem = nullptr;  // the stage's
    Rect glowRect{0, 0, 0, 0};
    std::vector<AnimSprite*> markers;

    // The opening of an object.
    Point openingCell{kCaveNoOpening, kCaveNoOpening};
    CaveOpeningPiece pieces[kCaveMaxPieces];
    i16 pieceCount = 0;
    i32 openingTicks = 0;  // signed: the last tick takes it below 0
    u8 lizardsWereShown = 0;
    u8 spidersWereShown = 0;
    u16 closingCounter = 0;
    AnimSprite* gemMagic = nullptr;

  private:
    // Construction and the visit.
    void LoadPalettes();
    void LoadStaticArt();
    void LoadVisor();
    void LoadCreatures();
    void LoadVisitArt();
    void ReleaseVisitArt();
    void BuildFrameSprites();
    void AddStaticSprites();
    void BuildCompass();
    void StartTimers();
    void CancelTimers();
    void PlayEnterMusic();
    void FadeInFromBlack();
    void CallViewChanged();
    CavePieces Pieces() const;
    CaveViewSprites ViewSprites();

    // Input.
    void UpdateCursor();
    void UpdateCursorAt(Point p);
    i16 ZoneAt(Point p);
    bool ClickOutsideZones(Point p);
    bool ShowHelpOf(const char* key, const Rect& rect);
    bool IsNearestDoorOrCreature(Sprite* s);
    void AfterMove();

    // Events.
    void AmbientEvent();
    i16 AmbientPan();
    void WanderEvent();
    void CreatureEvent();
    void CreatureDone(u32 index);
    void VisorEvent();
    void VoiceEnded();
    void LeaveMaze();
    void OpeningTick();
    void ClosingTick();
    void PlaySound(u16 id);
    void Say(const char* key, CaptionPosition position);
    void PostOnce(u32 type, double seconds, u16* timer);
    void CancelTimer(u16* timer);

    // Walking.
    void TakeStairs(i16 delta);
    void PresentStep(i16 dirOfMove, bool viewFirst);
    void WaitUntil(double t);
    void ShowFacingWord();
    void SetVisorLine(u32 line, const char* text, u32 frames);
    void PlayNeedle(u32 first, u32 last, bool forward);
    void FadeFrames();
    std::vector<FrameSprite*> CopyView();
    std::vector<Drawable*> StepOverlays();

    // Objects.
    bool GuardsTheGem();
    void MakeGemMagic();
    void StartPieces(AnimatedImage* picture, i16 layer, u8 code);
    void HideMarkers();
    void RemoveMarkers();
};

// The rectangle of the frame a sprite shows, shown or not (its bounds span every
// frame of the animation it shares).
Rect ShownFrameRect(AnimSprite* sprite);

// "CVOnPath3" and the like: the key with its last digit, or its last two, replaced by n.
String NumberedKey(const char* key, u32 n);
