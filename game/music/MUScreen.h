#pragma once
// The music activity: one screen, the band room, in which the child picks one of 32 song
// requests, plays it back on a ten-key keyboard or with six chord buttons, replays and
// sings along with solved songs, prints them, and plays and records freely. It shows
// one of five sub-screens at a time (its mode) and is the host of the keyboard, the
// recorder and the staff. The difficulty level is the level whose eight songs the
// Index page shows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/display/Palette.h"
#include "game/framework/Screen.h"
#include "game/music/model/MusicHost.h"
#include "game/music/tables/RandomRequest.h"
#include "game/music/tables/SongTables.h"
#include "game/music/tables/StaffTables.h"

class AfcSound;
class AnimSprite;
class AnimatedImage;
class Caption;
class DrawableImage;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class KeyMap;
class MUEstablishScreen;
class MUThumbButton;
class MUTransportButton;
class MusicKeyboard;
class MusicRecording;
class SequenceSprite;
class SoundFkt;
class TalkingSprite;

constexpr u32 kMusicModeCount = 5;
constexpr u32 kMusicLevels = 4;
constexpr u32 kThumbSlots = 32;
constexpr u32 kBandPlayers = 3;
constexpr u32 kBackButtonCount = 3;
constexpr u32 kDifficultyKey = FourCC("DFMU");
constexpr u16 kAmbienceSoundId = 24109;

// The stage layers of the chord and key pictures, which the mouse and help look through.
constexpr u16 kFirstChordLayer = 1100;
constexpr u16 kLastChordLayer = 1199;
constexpr u16 kFirstKeyLayer = 1200;
constexpr u16 kLastKeyLayer = 1299;

// The screen's voice states that this part of the screen acts on.
constexpr u32 kVoiceSkivNoteName = 1;
constexpr u32 kVoiceSpokenRequest = 2;
constexpr u32 kVoiceIntro = 5;
constexpr u32 kVoiceIndexHint = 9;
constexpr u32 kVoiceScaleIntro = 12;
constexpr u32 kVoiceRequestIntro = 13;
constexpr u32 kVoiceSolvedIntro = 17;
constexpr u32 kVoiceFreeIntro = 22;
constexpr u32 kVoiceReturn = 33;
constexpr u32 kVoiceLeave = 34;

// The screen's commands and timed events.
enum MusicScreenEvent : u32 {
    kMusicPlayKeyCommand = 100,
    kMusicStopKeyCommand = 101,
    kMusicRecordKeyCommand = 102,
    kMusicSkivStep = 104,
    kMusicSkivIdle = 106,
    kMusicHintTimer = 107,
    kMusicTipStep = 109,
    kMusicTipIdle = 110,
    kMusicBandStep = 111,
    kMusicBandTimer = 112,
    kMusicRequestNotice = 113,
    kMusicCheck = 115,
    kMusicPellorStep = 116,
    kMusicRevealNote = 117,
    kMusicGlideOut = 119,
    kMusicGlideIn = 120,
    kMusicFadeDone = 121,
    kMusicIdle = 122,
    kMusicFreePlayCommand = 141,
    kMusicFirstThumbCommand = 142,
    kMusicPlayCommand = 177,
    kMusicRecordCommand = 178,
    kMusicStopCommand = 179,
    kMusicPrintCommand = 182,
    kMusicReplayCommand = 183,
    kMusicBackCommand = 184,
    kMusicSingCommand = 185,
    kMusicHintCommand = 186,
};

// The record of solved slots: one byte a slot, non-zero when solved.
constexpr u32 kSolvedKey = FourCC("MUUI");
constexpr u32 kBeenThereKey = FourCC("MUBT");
constexpr u32 kFirstTimeKey = FourCC("MUFT");

class MUScreen : public Screen, public MusicHost {
  public:
    MUScreen();
    ~MUScreen() override;

    bool HandleEvent(Event* event) override;
    // The band room takes every press, on an item or not.
    bool Contains(Point* where) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool KeyUp(u16 key, u32 modifiers) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    void MouseUp(Point* where) override;
    void MouseMoved(Point* where) override;
    bool HelpForItemAt(Point* where) override;
    void StopVoice() override;
    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    // The stored level, then the marker on it.
    void SetDifficulty(u32 level) override;
    void Enter() override;
    void Leave() override;
    // The establishing scene popped itself: the band room loads.
    void ChildReturned(i32 result) override;

    // The band room, in its order: every picture, animation, item, sound, timer and
    // record (MUScreenLoad.cpp).
    void Load();

    // What a sub-screen shows besides the band room, shown or hidden together.
    void ShowSubScreen(u32 mode, bool shown);
    // The sub-screens (MUScreenModes.cpp): on a fast machine the old one fades out over
    // the new one, and the switch ends with event 121.
    void SwitchMode(u32 newMode);
    // The stage below the cursors and captions as one picture, the fading sprite.
    void TakeSnapshot();
    void LeaveMode(u32 which);
    void EnterMode(u32 which);
    void ModeEntered();
    // A click on a level's sprite: the old page glides out, then the new one in.
    void ChangeLevel(u32 level);
    void GlideOutThumbnails();
    void ShowSongTitle();
    void SingSongTitle();

    // The song requests on the staff (MUScreenRequest.cpp): a new attempt at the
    // current request, its presentation note by note, and its recording, the sing-along
    // (full) or the solved celebration.
    void LoadRequest(u32 entry);
    void StartRequest();
    void PresentRequest();
    void ShowRequestOutline();
    void SayNextNote();
    // Event 117: the next request note on the staff.
    void RevealNextNote();
    void ShowRestOfRequest();
    // Event 115: the spoken feedback the attempt has earned.
    void CheckAttempt();
    void PlayRequest(bool full);
    // The count-in ended: the recording starts, and in Sing the wave sings along.
    void StartRequestRecording();
    // Event 113, the recording's notification.
    void OnRequestNotice(const Event& event);
    void StopRequest();
    bool IsRequestShown() const { return requestShown != 0; }
    // The current level's eight thumbnails at home, the others parked off the picture;
    // then which can be chosen, which are solved and where the glow goes.
    void PlaceThumbnails();
    void UpdateThumbnails();
    // The certificate button once every slot is solved; with send, the certificate at once.
    void CheckAllSolved(bool send);

    // The current song's sheet, and its second sheet when it has one, on the default
    // printer; a failure is reported to the child.
    void PrintSong();

    // The Skiv and its two parts (MUScreenCharacters.cpp).
    void CreateSkiv();
    void SetSkivSequence(i16 sequence);
    // The Skiv speaks once it rests (sequence 1) or has readied itself for a file (3 or 4).
    void SkivSayLine(const char* key);
    void SkivSayFile(const char* name);
    // The tip and its shadow, and the three players, ask for the sequence.
    void SetTipSequence(i16 sequence);
    void SetBandSequence(i16 sequence);
    void ArmBandTimer(u32 player, i16 kind);
    void OnSkivStep();
    void OnSkivIdle();
    void OnTipStep();
    void OnTipIdle();
    void OnBandStep(const Event& event);
    void OnBandTimer(const Event& event);
    void OnPellorStep();
    // The Skiv stops talking and waits, after a line or when the sub-screen changes.
    void SettleSkiv();

    // A voice line ended or was skipped (event 10002).
    void VoiceDone(const Event& event);
    // An introduction cut short is not heard again.
    void CommitIntroFlags() override;
    // A sub-screen's introduction on its first visit; Scale without one starts its request.
    void SayFirstVisitLine();
    // Event 107: the Index page's hint again, unless the child is busy with help or a line.
    void OnHintTimer();

    // The host side of the keyboard and the recorder.
    EventHandler* Handler() override { return this; }
    void ShowKeyPicture(i16 note, bool shown) override;
    void ShowChordPicture(i16 chord, bool shown) override;
    MusicStaff* Staff() override { return staff; }
    void RefreshStage() override;
    void CheckSolved() override;
    bool RequestLoaded() override { return requestSound != nullptr; }
    MusicMode Mode() override { return MusicMode(mode); }
    bool InputEnabled() override { return inputEnabled != 0; }
    bool Busy() override { return glideTimerId != 0 || fadeSprite != nullptr; }
    i16 RequestedSequence(BandRoomActor actor) override;
    void SetSequence(BandRoomActor actor, i16 sequence) override;
    void ShowInstrument(i16 number) override;
    void PlayButtonClick() override;
    void LightTransport(TransportButton button, bool lit) override;
    void WaitForPlaybackCue() override;
    void CancelMouse() override;
    void ShowMessage(u16 stringIndex) override;

    std::unique_ptr<MusicKeyboard> keyboard;
    std::unique_ptr<MusicRecording> recording;

    SequenceSprite* tipSprite = nullptr;
    SequenceSprite* tipShadowSprite = nullptr;
    u16 tipTimerId = 0;
    SequenceSprite* pellorASprite = nullptr;
    AnimSprite* pellorBSprite = nullptr;
    SequenceSprite* bandSprites[kBandPlayers] = {};
    u16 bandTimerIds[kBandPlayers] = {};
    MusicStaff* staff = nullptr;
    Sprite* keySprites[kNoteCount] = {};
    Sprite* chordSprites[kChordCount] = {};
    Sprite* playButtonSprite = nullptr;
    MUTransportButton* playButton = nullptr;
    Sprite* recButtonSprite = nullptr;
    MUTransportButton* recButton = nullptr;
    Sprite* stopButtonSprite = nullptr;
    Sprite* eraserCursor = nullptr;  // owned, never on the stage
    AnimSprite* instrumentSelSprite = nullptr;
    AnimSprite* instrumentsSprite = nullptr;
    u16 skivTimerId = 0;
    SequenceSprite* skivSprite = nullptr;
    TalkingSprite* skivTalkSprite = nullptr;
    SequenceSprite* skivExtraSprite = nullptr;
    // Copies: the buffers they are built in do not outlive the wait for the Skiv.
    String pendingSkivLine;
    String pendingSkivFile;
    AfcSound* skivVoice = nullptr;     // its channel's, on the voice id
    SoundFkt* requestSound = nullptr;  // owned
    SoundFkt* sungSound = nullptr;     // owned
    u16 checkTimerId = 0;
    RandomRequest request;
    u8 requestShown = 0;
    u32 requestNotesShown = 0;
    u8 attemptOver = 0;
    u32 voiceState = 0;
    u32 mode = kMusicIndex;
    u32 nextMode = kMusicIndex;
    // Index, Scale, Solved, Sing, Free: Sing comes before Free here.
    Sprite* modePictures[kMusicModeCount] = {};
    u32 currentSlot = 0;
    u32 songEntry;
    ImageButton* printButton = nullptr;
    Sprite* printButtonSprite = nullptr;
    ImageButton* replayButton = nullptr;
    Sprite* replayButtonSprite = nullptr;
    ImageButton* hintButton = nullptr;
    Sprite* hintButtonSprite = nullptr;
    ImageButton* singButton = nullptr;
    Sprite* singButtonSprite = nullptr;
    ImageButton* backButtons[kBackButtonCount] = {};
    Sprite* backButtonSprites[kBackButtonCount] = {};
    Caption* titleCaption = nullptr;
    Sprite* titleCaptionSprite = nullptr;
    Caption* singCaption = nullptr;
    Sprite* singCaptionSprite = nullptr;
    ImageButton* freePlayButton = nullptr;
    Sprite* freePlayButtonSprite = nullptr;
    TalkingSprite* waveSprite = nullptr;
    AnimatedImage* levelFaces[kMusicLevels] = {};  // owned
    AnimatedImage* questionMark = nullptr;         // owned
    DrawableImage* solvedThumb = nullptr;          // owned
    AnimatedImage* levelSelectImage = nullptr;     // owned
    AnimSprite* levelSprites[kMusicLevels] = {};
    AnimSprite* levelMarker = nullptr;
    Sprite* levelCover = nullptr;
    Caption* nameCaption = nullptr;
    Sprite* nameCaptionSprite = nullptr;
    GlowAnimSprite* introGlow = nullptr;
    GlowSprite* thumbGlow = nullptr;
    GlowSprite* fadeSprite = nullptr;
    MUThumbButton* thumbButtons[kThumbSlots] = {};
    Sprite* thumbSprites[kThumbSlots] = {};
    u32 layoutLevel = 0;
    u16 glideTimerId = 0;
    u16 idleTimerId = 0;
    u8 solved[kThumbSlots] = {};
    u8 novice = 0;
    u8 indexHintsOn = 0;
    u8 hintPending = 0;  // the hint runs on through its two further lines
    u16 hintTimerId = 0;
    SoundFkt* ambience = nullptr;                  // owned
    MUEstablishScreen* establishScreen = nullptr;  // owned while pushed
    KeyMap* keyMap = nullptr;                      // owned

  private:
    void ReadSolved();
    // The commands and timed events of the band room; false for a type not its own.
    bool HandleScreenEvent(Event* event);
    bool HandleCommand(u32 type);
    bool SubScreensOpen();
    void ThumbnailChosen(u32 slot);
    void GlideInThumbnails();
    // The level's eight thumbnails glide by its offset, away (1) or home (-1).
    void GlidePage(u32 level, i16 direction);
    void GlideDone();
    // The event to the screen after the delay; the timer's id, 0 without a queue.
    u16 PostLater(u32 type, double delay, i32 data = 0);
    void CancelLater(u16& id);
    void IdleMoment();
    void PostIdle();
    void FinishSwitch();
    // The Skiv's voice played owned on the voice id; false when the data has no such line.
    bool PlaySkivVoice(const char* file);
    // Mouse notes and chords, the eraser and the cursor (MUScreenInput.cpp).
    bool PressKeyboard(const Point& where);
    bool HeldChordAt(const Point& where);
    bool EraseAt(const Point& where);
    bool OverEraser(const Point& where);
    void SlideMouseNote(Point* where);
    void NextInstrument();
    bool OnSprite(Sprite* sprite, const Point& where);
    // The sub-screen's own help answers (MUScreenHelp.cpp), and one answer said.
    bool ModeHelpAt(const Point& where);
    bool SayHelp(const char* key, const Rect& rect);
    Rect EraserArea();
    // The exits: back to the hub (at once, or after a leave line) and the certificate.
    void BackPressed();
    void LeaveForHub();
    void StopGlows();
    // The introductions' lines (MUScreenVoice.cpp): at a place, or the standard slot
    // without one; at the intro glow.
    void FollowLine(u32 ended);
    void SayIntro(u32 state, const char* key, const Rect* place);
    void SayGlowIntro(u32 state, const char* key);
    void SayIndexHint();
    void StartIntroGlow(u32 frame);
    void ShowIntroGlowFrame(u32 frame);
    void StopIntroGlow();

    // Load's parts, in their order.
    void LoadSounds();
    void LoadPalettes();
    void AddBackdrop();
    void AddModePictures();
    void AddButtons();
    void AddThumbnails();
    void AddLevelButtons();
    void AddCaptions();
    void AddWave();
    void AddTip();
    void AddBand();
    void AddPellor();
    void AddStaffAndCursor();
    void AddInstruments();
    void AddChordsAndKeys();
    void AddTransport();
    void AddIntroGlow();
    void StartAmbience();
    void ShowFirstFrame();
    void StartLines(bool firstVisit);
    void StartTimers();

    // The tip's requested sequence is 0 while no playing sub-screen is up.
    bool TipAtRest();
    void SayFeedback(u32 state, const std::string& key);
    // The ambience back at its own volume and pan.
    void FadeAmbienceBack();

    // Leave's parts.
    void CancelTimers();
    void ReleaseRequest();
    void DeleteOwned();

    // A picture of the screen's on the stage, owned, in the palette slot.
    Sprite* AddPicture(const char* name, u32 slot, u16 layer);
    ImageButton* AddButton(u32 command, const char* face, u32 slot, Sprite** sprite);
    // An item added by its number, with the sprite that holds it on the stage.
    Sprite* AddNumberedItem(Hilite* item);
    // The visible thumbnail glow marks the slot after the last solved one.
    void PlaceThumbGlow();

    bool loaded_ = false;
    bool solvedRead_ = false;
    // The screen's colours for the fade-in, read at the start of Load.
    std::vector<PaletteEntry> screenColours_;
};
