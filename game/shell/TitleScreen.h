#pragma once
// The title screen: the list of players on disk, the last player selected. Its play
// key starts play with the selected player, or asks for a new player while nobody is
// on disk; its new-player key asks for a name; the quit keys ask whether to end the
// program.
#include <string>

#include "engine/core/String.h"
#include "game/framework/Screen.h"

class AlphaDialog;
class AnimSprite;
class AnimatedImage;
class DrawableSprite;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class KeyMap;
class SequenceSprite;
class PlayerDataFile;
class TitlePlayerList;

// The Options record of the player who last started playing: the name, a zero and
// zeros up to its full length.
constexpr u32 kLastPlayerKey = FourCC("PLAY");
constexpr u32 kLastPlayerSize = 256;

// The title's items (their commands carry the number) and the events of its own steps.
enum TitleEvent : u32 {
    kTitleLogoDone = 10,
    kTitleEnterCommand = 90,
    kTitlePlayItem = 101,
    kTitleCrItem = 102,
    kTitleQuitItem = 103,
    kTitleRemovePlayerItem = 104,
    kTitleNewPlayerItem = 105,
    kTitleOptionsItem = 106,
    kTitleExitDone = 201,
    kTitleIntroDone = 202,
    kTitleFlairDone = 203,
    kTitleFirstPrompt = 500,
    kTitleStartIntro = 501,
    kTitleVolumeMoved = 502,
    kTitleBrightnessMoved = 503,
};

// The title's four dialogs, in the order of their panels.
enum TitleDialogKind : u32 {
    kNewPlayerDialog = 0,
    kRemovePlayerDialog = 1,
    kOptionsDialog = 2,
    kQuitDialog = 3,
};

class TitleScreen : public Screen {
  public:
    TitleScreen();
    ~TitleScreen() override;

    bool HandleEvent(Event* event) override;
    u16 GetScreenId() override;
    void Enter() override;
    void Leave() override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool HelpForItemAt(Point* where) override;

    void BuildMenu();
    // Every frame of the animation turned to the right edge of the screen: the draw
    // flags get (flags | 1) and a frame at x moves to 640 - (x + width).
    static void MirrorAnimation(AnimatedImage* image, u32 flags);
    // The logo and every part of the menu shown at once.
    void ShowMenu();
    // Every part of the menu hidden; the logo stays.
    void HideMenu();
    // Ends the spoken prompts and the glow that points with them.
    void StopIntroVoice();

    // Set at each start of the program and cleared once the introduction has played:
    // the introduction and the prompts come once a run.
    static u8 firstEntry;
    // Empties the list and fills it from the players folder; selects the last player,
    // or row 0.
    void FillPlayerList();
    // A new player's file with the records every player starts with; not yet saved.
    // The caller owns it.
    static PlayerDataFile* CreatePlayer(const char* name);
    // Play with the application's current player; newPlayer is 1 for one just made.
    void StartPlay(u8 newPlayer);
    // The selected row's player becomes the current player and play starts. False
    // when no row is selected.
    bool PlaySelected();
    // Makes the new player current and saves the file at once (a failed save beeps).
    void FinishNewPlayer(const char* name);

    // Each builds its dialog and starts the sweep; the dialog runs once the panel has
    // opened. New Player, accepted, makes the player and starts play; Remove Player,
    // accepted, deletes the player's file; Options changes the volume and brightness
    // while its sliders move; Quit, answered yes, ends the program.
    void OpenNewPlayerDialog();
    void OpenRemovePlayerDialog(const char* name);
    void OpenOptionsDialog();
    void OpenQuitDialog();
    // side 0 from the left, 2 from the right; the first half ends with doneEvent.
    void StartSweep(u32 side, u32 doneEvent);
    void FinishSweep();

    TitlePlayerList* playerList = nullptr;  // the stage's
    DrawableSprite* playerListSprite = nullptr;
    // The drawables below belong to the stage from Enter to Leave.
    GlowSprite* logo = nullptr;
    DrawableSprite* mainPicture = nullptr;
    ImageButton* playButton = nullptr;
    ImageButton* quitButton = nullptr;
    ImageButton* newPlayerButton = nullptr;
    ImageButton* removePlayerButton = nullptr;
    // The six buttons' sprites in creation order: CR, Options, Play, Quit, New Player,
    // Remove Player.
    DrawableSprite* buttonSprites[6] = {};
    DrawableSprite* listHeader = nullptr;
    DrawableSprite* leftCornerCaption = nullptr;
    DrawableSprite* rightCornerCaption = nullptr;
    GlowAnimSprite* promptGlow = nullptr;
    SequenceSprite* exitAnimation = nullptr;
    AnimSprite* introAnimation = nullptr;      // first entry only
    SequenceSprite* flairAnimation = nullptr;  // first entry only
    // 0 while no prompt plays, else the number of the prompt playing.
    u32 promptStep = 0;
    // The dialog between its open operation and the end of its run.
    AlphaDialog* currentDialog = nullptr;
    u32 dialogKind = kNewPlayerDialog;
    u32 dialogResult = 0;  // 40 or 41, until the next dialog
    u32 currentSweep = 0;
    std::string nameToRemove;
    // New Player, Remove Player, Options, Quit.
    AnimSprite* panels[4] = {};
    // 0..3 from the left, 4..7 the same mirrored to the right.
    AnimSprite* sweeps[8] = {};
    u8 startFlag = 0;
    KeyMap* keyMap = nullptr;  // owned, Enter to Leave

  private:
    void BuildPlayerList();
    void AddIntroAnimations();
    void BeginIntroduction();
    void StartIntroAnimation();
    void IntroAnimationEnded();
    void FlairEnded();
    void StartPrompts();
    void NextPrompt();
    void GlowPrompt(u32 frame, u32 step, const char* key);
    bool HandleIntroEvent(const Event& event);
    void PlayTitleSound(u16 id);
    void OpenRemoveForSelected();
    // The dialog's font comes before the dialog, whose items measure with it.
    void LoadTitleDialogFont(u32 kind);
    // Makes the dialog the current one, over the title's stage.
    void PrepareTitleDialog(AlphaDialog* dialog);
    void StartTitleDialog();
    // A dialog that was prepared but never ran (the program closed during a sweep).
    void DropPreparedDialog();
    void OpenPanel(u32 kind);
    void RunTitleDialog(u32 kind);
    void PanelEnded(u32 kind);
    bool HandleDialogEvent(const Event& event);
    void PrepareOptionsRun();
    void FinishOptionsRun(bool accepted);
    void SliderMoved(const Event& event);
    // The ship's flight out, the menu hiding and the logo's dissolve, then the hub.
    void StartExit();
    void ExitSequenceEnded();
    void LeaveForHub();
    // The menu's parts without the logo.
    void ShowMenuParts(bool shown);
    void AddPictures();
    void AddAnimations();
    AnimSprite* AddAnimation(AnimatedImage* image, i16 layer, u32 slot, u32 doneEvent);
    DrawableSprite* AddMenuCaption(u32 stringIndex, u32 font, const Rect& area, u8 colour);
    ImageButton* AddMenuButton(u32 item, const char* face, u32 stringIndex, u32 font, u32 slot);
    // The play button's flash when the list's Enter command or a double click acts.
    void PlayCommand();
    // The row whose text is the name of 'PLAY', or none.
    bool FindLastPlayer(u32& row);
    void RememberLastPlayer();
    // A name the New Player dialog refused: the message over the dialog.
    void ShowRefusedName(const Event& event);
};
