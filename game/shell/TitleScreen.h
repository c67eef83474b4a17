#pragma once
// The title screen: the list of players on disk, the last player selected. Its play
// key starts play with the selected player, or asks for a new player while nobody is
// on disk; its new-player key asks for a name; the quit keys ask whether to end the
// program.
#include "engine/core/String.h"
#include "game/framework/Screen.h"

class DrawableSprite;
class KeyMap;
class PlayerDataFile;
class TitlePlayerList;

// The Options record of the player who last started playing: the name, a zero and
// zeros up to its full length.
constexpr u32 kLastPlayerKey = FourCC("PLAY");
constexpr u32 kLastPlayerSize = 256;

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

    // Asks for the new player's name; accepted, the player is made and play starts.
    void OpenNewPlayerDialog();

    TitlePlayerList* playerList = nullptr;  // the stage's
    DrawableSprite* playerListSprite = nullptr;
    u8 startFlag = 0;
    KeyMap* keyMap = nullptr;  // owned, Enter to Leave

  private:
    // The row whose text is the name of 'PLAY', or none.
    bool FindLastPlayer(u32& row);
    void RememberLastPlayer();
    // A name the New Player dialog refused: the message over the dialog.
    void ShowRefusedName(const Event& event);
};
