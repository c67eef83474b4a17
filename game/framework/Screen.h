#pragma once
// The base of every full-screen mode. From Enter to Leave a screen owns a stage (its
// layered display list, 12 frames a second) and an event dispatcher of its own, so
// that input goes to this screen's items; it pauses in nested pairs while another
// screen is pushed over it, and keeps its difficulty level in the player's file.
#include <string>

#include "engine/core/EventHandler.h"
#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

class AfcSound;
class AlphaDialog;
struct DrawPort;
struct PaletteEntry;
class Dialog;
class DrawableSprite;
class EventDispatcher;
class HelpButtonSprite;
class Hilite;
class RolloverTip;
class SoundChannelManager;
class SoundPlayList;
class Sprite;
class Stage;
class TextBox;

// Screen ids, the value of GetScreenId.
enum ScreenId : u16 {
    kScreenTitle = 0,  // also the logo
    kScreenSentence = 11,
    kScreenMusic = 21,
    kScreenPuzzle = 33,
    kScreenCave = 34,
    kScreenRace = 41,
    kScreenRhythm = 42,
    kScreenHub = 52,
};

// Event types of the screen layer.
enum ScreenEvent : u32 {
    kScreenItemCommand = 10,
    kScreenGiveHelp = 600,
    kScreenBackPressed = 10000,
    kScreenMusicNotice = 10001,
    kScreenVoiceEnded = 10002,
    kScreenSaveTimer = 10003,
    kScreenScrollStep = 10004,
    kScreenScrollDone = 10005,
    kScreenHelpPressed = 10006,
    kScreenCertificatePressed = 10007,
    kScreenVoiceFinished = 10008,
};

// The fixed sound ids of spoken lines.
constexpr u16 kVoiceSoundId = 25000;
constexpr u16 kHelpSoundId = 25001;
constexpr i16 kVoicePriority = 129;

// Where a caption box goes: one of the six standard anchors (0 to 5: 0 to 2 above the
// bottom strip across the screen, its left part and its right part; 3 to 5 the same at
// the top), or beside a caller's rectangle.
class CaptionPosition {
  public:
    constexpr CaptionPosition(int slot) : slot_(slot) {}
    CaptionPosition(const Rect* rect) : rect_(rect) {}
    // A slot outside 0 to 5 without a rectangle anchors at the whole screen.
    Rect Anchor() const;

  private:
    int slot_ = -1;
    const Rect* rect_ = nullptr;
};

// How a voice line decides on its caption box: always, by the captions option, or
// only without sound. A line without a playable sound always shows its caption.
enum CaptionMode : u8 {
    kCaptionByOption = 0,
    kCaptionAlways = 1,
    kCaptionWithoutSound = 2,
};

constexpr u16 kScreenFrameRate = 12;
constexpr u16 kMaxPauseCount = 32000;

class Screen : public EventHandler {
  public:
    Screen();
    // Leave, which finds nothing left once the screen has left.
    ~Screen() override;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    // The dispatcher never hands the screen itself a press.
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    // Every pointer move while nobody holds the capture reaches MouseMoved.
    void MouseDrag(Point* where) override;
    virtual void MouseMoved(Point* where);

    virtual u16 GetScreenId();
    // The player-file key of the screen's difficulty; 0 for none.
    virtual u32 GetDifficultyKey();
    virtual void SetDifficulty(u32 level);
    virtual void Enter();
    virtual void Leave();
    virtual void Pause(bool pause);
    // The program lost or regained the foreground.
    virtual void Suspend();
    virtual void Resume();
    // A screen this one pushed has popped with the result.
    virtual void ChildReturned(i32 result);
    virtual void StopVoice();
    virtual bool HelpForItemAt(Point* where);

    // The standard buttons at the interface layer, on the stage (so after Enter): the
    // help button with its tip, the back arrow and the certificate button (made once).
    void CreateStandardButtons(bool back, bool help);
    void CreateCertificateButton();
    // Only a hidden back button is shown, only a shown one hidden.
    void ShowBackButton();
    void HideBackButton();
    // The stage owns the item, at the layer of its number; its events carry that
    // number as their type. The item's stage sprite, which the screen moves, shows and
    // hides; null when there is no stage (the item is then deleted).
    DrawableSprite* AddItem(Hilite* item);

    // Help mode: the help cursor and spoken help for the item under the pointer.
    void EnterHelpMode();
    void ExitHelpMode();
    void StopHelp();
    // The caption box for an item, shown 0.2 s later with the key's voice (none when
    // the key is null); nothing changes while the same text already shows.
    void ShowHelpCaption(const char* text, const char* voiceKey, const Rect* rect);
    // Help stops first; input is turned on again by setting the flag.
    void DisableInput();
    void HideCursorAndStopHelp();

    // Voice lines: the key's sound on id 25000 with its caption box in the colour's frame
    // (0: no box), and event 10002 with param -2 when it ends or is skipped.
    AfcSound* PlayVoice(const char* key, u8 colour, CaptionPosition position, u8 mode);
    // A sound made by the caller (or none) said as the line of key.
    AfcSound* ShowVoiceLine(AfcSound* sound, const char* key, u8 colour, CaptionPosition position, u8 mode);
    bool IsVoicePlaying();

    // Busy waits that keep the stage drawing; no messages and no timed events meanwhile.
    void Wait(double seconds);
    // From black to the 256 colours over the time (0: at once), ending at the
    // brightness; FadeOut takes 0.5 s to black and holds the stage until the screen
    // is left.
    void FadeIn(const PaletteEntry* entries, double seconds);
    void FadeOut();
    // The background and the layers up to 16000 move towards x, at most 32 pixels a
    // step 24 times a second; event 10005 tells that they are there.
    void ScrollTo(i16 x);
    // The back and help buttons and the voice caption box drawn into a port, for a
    // screen that draws its own view picture.
    void DrawStandardButtons(DrawPort* port);

    // Dialogs over the screen. Every modal dialog runs between BeginModal and EndModal
    // (font 0: none), which suspend the screen, stop the timer queue's clock and show
    // the arrow cursor, and with PrepareDialog and RunDialog in between.
    void BeginModal(u32 fontNumber);
    void EndModal(u32 fontNumber);
    // The dialog draws into and invalidates this screen's stage, in the dialogs'
    // palette slot.
    void PrepareDialog(Dialog& dialog);
    // The dialog's run as a member of the stage; answers 40 or 41.
    u32 RunDialog(Dialog& dialog);
    // Yes ends the program. True unless the answer was No (41).
    bool ShowQuitDialog();
    // The quit dialog with its texts, prepared over this screen but not run; the
    // caller owns it.
    AlphaDialog* BuildQuitDialog();
    // One button; the answer is not used.
    void ShowMessageDialog(const char* title, const char* message);
    // The message of a nonzero error code from the printing paths.
    void ReportError(i16 code);
    // A box that takes no input and pauses nothing, until HideStatus or the next
    // ShowStatus.
    void ShowStatus(const char* title, const char* message);
    void HideStatus();
    // Set-up of the items of a dialog; an item that is missing, or not of the kind the
    // operation needs, is skipped.
    static void SetDialogItemLook(Dialog& dialog, u32 itemNumber);
    static void SetDialogItemText(Dialog& dialog, u32 itemNumber, u32 stringIndex);
    static void SetDialogButtonText(Dialog& dialog, u32 itemNumber, u32 stringIndex);

    bool IsEntered() const { return entered_; }

    Stage* stage = nullptr;  // owned, Enter to Leave
    SoundChannelManager* soundManager = nullptr;
    SoundPlayList* soundList = nullptr;  // owned; made by a subclass's loading
    u32 difficulty = 1;
    Sprite* backButton = nullptr;
    HelpButtonSprite* helpButton = nullptr;
    TextBox* helpCaption = nullptr;
    u16 helpTimer = 0;
    // A standard string, not the engine's: a screen may outlive the application's
    // allocator, which the engine's strings come from.
    std::string helpVoiceFile;
    RolloverTip* helpTip = nullptr;
    Sprite* certificateButton = nullptr;
    AfcSound* voiceSound = nullptr;  // owned
    TextBox* voiceCaption = nullptr;
    u16 captionTimer = 0;
    u8 inputEnabled = 1;
    u16 pauseCount = 0;
    EventDispatcher* previousDispatcher = nullptr;
    EventDispatcher* ownDispatcher = nullptr;  // owned, Enter to Leave
    u8 helpMode = 0;
    i16 scrollTarget = 0;
    u16 scrollTimer = 0;
    Sprite* statusBackdrop = nullptr;
    Sprite* statusItems = nullptr;

  private:
    // The events the base itself answers.
    bool GiveHelp();
    bool HelpPressed();
    bool VoiceFinished(Event* event);
    bool VoiceEnded(Event* event);
    void ScrollStep();
    // The help button's own line and caption.
    void StartGeneralHelp();
    void StopTalking();
    // The key's sound file: its base name in the voice table and ".afc"; empty for a
    // key not in the table.
    static std::string VoiceFileOf(const char* key);
    // A line of that file on the sound id at the priority, not yet playing; null when
    // the data files lack it or there is no sound.
    AfcSound* MakeVoiceSound(u16 id, const char* file, i16 priority);
    TextBox* MakeCaptionBox(const char* text, u32 fontNumber, const Rect& anchor, i16 layer, u32 frameSlot);
    void RemoveCaptionBox(TextBox*& box);
    void CreateHelpButton();
    void CreateBackButton();
    void RedrawAfterPause();
    // The stage's whole area redrawn and copied at once.
    void RedrawWhole();
    // The difficulty under GetDifficultyKey in the current player's file.
    void ReadDifficulty();
    void StoreDifficulty();

    bool entered_ = false;
};

// The start-up's drawing-speed measurement: render frame rate above 17, blend frame
// rate above 8.
bool IsFastRenderMachine();
bool IsFastAlphaMachine();
