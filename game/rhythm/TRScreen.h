#pragma once
// The rhythm activity's top screen: a landscape scrolling over three views with four
// defences, three drums the child plays, BO at each defence and in close-up, a
// woodpecker pecking the back beat, the level and round controls and a tally of the
// round's robots. While a round runs the robots march past the defences; at each one
// the screen calls the defence's drum pattern and the child answers it on the drums.
#include <string>

#include "engine/core/Geometry.h"
#include "game/framework/Screen.h"
#include "game/rhythm/model/BeatTiming.h"
#include "game/rhythm/model/RhythmLevels.h"
#include "game/rhythm/model/RhythmProgress.h"

class AIFFSoundFkt;
class AfcSound;
class AnimSprite;
class AnimatedImage;
class BlitterRleBlended;
class Caption;
class CompoundAnimation;
class DrawableSprite;
class GlowAnimSprite;
class GlowSprite;
class ImageButton;
class KeyMap;
class RobotTally;
class SequenceSprite;
class SoundFkt;
class TalkingSprite;
class TRRobot;

// The screen's own events.
enum TREvent : u32 {
    kTRRobotDone = 300,
    kTRMarch = 301,
    kTRDefenceReset = 302,
    kTRDefenceDone = 303,
    kTRBeatSound = 304,
    kTRHalfBeat = 306,
    kTRBeat = 307,
    kTRDrumDone = 308,
    kTRPeckDone = 309,
    kTRViewCue = 310,
    kTRZoneCue = 311,
    kTRFire = 312,
    kTRLevelChosen = 313,
    kTRForgetCrossFade = 314,
    kTRMusicNotice = 315,
    kTRCrossFadeStep = 316,
    kTRReminder = 318,
    kTRTimeUp = 319,
    kTRFeedback = 322,
    kTRPendingVoice = 323,
    kTRAmbient = 325,
    kTRRoundResultLine = 326,
    kTRRoundResult = 327,
    kTRRoundResultOver = 328,
    kTRDeferredScroll = 329,
    kTRStart = 20305,
    kTRPreviousRound = 20306,
    kTRNextRound = 20307,
};

// Sound ids of the screen's own sounds.
enum TRSound : u16 {
    kTRBeatSoundId = 6,
    kTRMusicId = 10,
    kTRSilenceId = 5000,
};

constexpr u32 kTRViewCount = 3;
// The blend level of a start button at full strength; 0 is not seen at all.
constexpr u8 kStartButtonFullBlend = 32;
constexpr u32 kNoRobotsBuilt = 2;

class TRScreen : public Screen {
  public:
    TRScreen();
    ~TRScreen() override;

    bool HandleEvent(Event* event) override;
    bool KeyDown(u16 key, u32 modifiers) override;
    bool Contains(Point* where) override;
    bool MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) override;
    bool HelpForItemAt(Point* where) override;
    u16 GetScreenId() override;
    u32 GetDifficultyKey() override;
    void SetDifficulty(u32 level) override;
    void Enter() override;
    void Leave() override;
    void ChildReturned(i32 result) override;
    // The figures talking with the line stop with it: its sound is gone.
    void StopVoice() override;
    virtual void Load();

    // Levels, rounds and views.
    void RememberLevel();
    // A click on level selector `level` (played, remembered, cross-faded to).
    void ChooseLevel(u32 level);
    void LevelChosen(bool onlyIfChanged);
    void CrossFadeStep();
    void PreviousRound();
    void NextRound();
    void SelectRound(u32 round);
    void RefreshRound();
    void DisableRoundButtons();
    void ClearRound();
    void StartRound();
    void EndRound();
    void ScrollToView(u32 view);

    // The beat, the calls and the drums.
    void BeatTick();
    void StartPatternCall(u32 defence, u32 level, u32 round, u32 flag);
    void PatternCallStep(u32 kind);
    void PlayDrum(u32 drum);
    void DrumHit(u32 drum);

    // Robots and defences.
    void CreateRobots();
    void FreeRobots();
    void SetRobotCues(u32 group);
    void RobotSequenceDone(Event* event);
    void FireDefence(u32 defence);
    void DefenceSequenceDone(Event* event);

    // BO's lines and the round's result.
    void SayFeedback(Event* event);
    void SayRoundResult(Event* event);
    // Once every BO figure is away, the close-up comes to say the result.
    void RoundResult();
    void RoundResultOver();
    void VoiceDone(Event* event);

    // The introduction, its reminders and the ambient sounds.
    void EnterPendingVoice();
    void Remind();
    void AmbientSound();

    // The level's index into the tables: a damaged file's level above 3 counts as 3.
    u32 Level() const;
    const DrumPattern& AnsweredPattern() const;
    // A line of the introduction is playing (voice states 15 to 33).
    bool IntroductionLinePlays() const { return voiceState >= 15 && voiceState <= 33; }

    LevelTable levels{};
    RoundRecord round{};
    TRProgress progress;
    u32 roundIndex = 0;
    u32 previousLevel = 0;
    bool fewRoundsPlayed = false;

    u8 roundRunning = 0;
    u32 robotsToCome = 0;
    u32 robotsToStop = 0;
    u32 builtKind = kNoRobotsBuilt;

    u16 currentView = 0;
    i16 viewOffsets[kTRViewCount] = {0, -208, -416};
    i32 pendingView = -1;
    bool robotFrozen = false;
    u16 savedSequence = 0;
    u32 savedFirst = 0;
    u32 savedLast = 0;
    u32 savedDelay = 0;
    i32 savedMode = 0;

    u16 crossFadeTimer = 0;
    u16 marchTimer = 0;
    u16 beatTimer = 0;
    u16 reminderTimer = 0;

    BeatTiming beat;
    u32 voiceState = 0;
    u32 pendingVoiceState = 0;
    u8 remindersActive = 0;
    u8 reminderPass = 0;

    Screen* establishScreen = nullptr;
    KeyMap* keyMap = nullptr;
    AIFFSoundFkt* drumSounds[kDrumCount] = {};
    AIFFSoundFkt* beatSound = nullptr;
    AfcSound* music = nullptr;
    AnimatedImage* closeUpImage = nullptr;
    AnimatedImage* selectorImage = nullptr;
    CompoundAnimation* robotAnimation = nullptr;
    BlitterRleBlended* startBlitters[kRhythmLevelCount] = {};

    SequenceSprite* defences[kDefenceCount] = {};
    AnimSprite* drums[kDrumCount] = {};
    Rect drumArea{0, 0, 0, 0};
    DrawableSprite* drumGlow = nullptr;
    TalkingSprite* bo[kDefenceCount] = {};
    SequenceSprite* closeUp = nullptr;
    SequenceSprite* closeUpMouth = nullptr;
    TalkingSprite* closeUpTalker = nullptr;
    AnimSprite* closeUpStill = nullptr;
    AnimSprite* woodpecker = nullptr;
    DrawableSprite* levelPanel = nullptr;
    Caption* roundLabel = nullptr;
    AnimSprite* selectors[kRhythmLevelCount] = {};
    AnimSprite* selectedMarker = nullptr;
    ImageButton* startButtons[kRhythmLevelCount] = {};
    DrawableSprite* startButtonSprites[kRhythmLevelCount] = {};
    GlowSprite* startGlow = nullptr;
    ImageButton* previousButton = nullptr;
    ImageButton* nextButton = nullptr;
    DrawableSprite* previousButtonSprite = nullptr;
    DrawableSprite* nextButtonSprite = nullptr;
    RobotTally* tally = nullptr;
    GlowAnimSprite* introGlows = nullptr;
    TRRobot* robot = nullptr;
    AnimSprite* sparks = nullptr;

  private:
    void AddLevelButton(u32 level, const char* name);
    void LoadPalettes();
    void AddLandscape();
    void MakeDrumSounds();
    void AddDefences();
    void AddDrums();
    void AddBoFigures();
    void AddCloseUp();
    void AddControls();
    void StartMusic();
    void StartSilence();
    void FreeLoaded();

    u16 Post(double delay, u16 repeat, u32 type, i32 param = 0, i32 data = 0);
    void Cancel(u16& timer);
    void PlayListSound(u16 id);
    void PlayFromStart(SoundFkt* sound);

    void March();
    void ShowDefence(u32 defence);
    void Fire(u32 defence, u32 sequence);
    void TimeUp();
    void ResumeRobot();
    void FreezeRobot();
    void EnableButton(ImageButton* button, bool on);
    void SetStartButtonShown(u32 level, bool shown);
    u8 StartButtonBlend(u32 level) const;
    void SetStartButtonBlend(u32 level, u8 blend);
    void SetTallyToRound();
    // No round runs and input is on: levels and rounds may be changed, a round started.
    bool RoundsSelectable() const;
    // A won round: the progress written and the next round, or the next level, selected.
    void AdvanceAfterWin();
    void WriteProgress();
    // BO at some defence comes to praise or stands praising.
    bool BoPraising() const;
    // Every BO figure standing after a line is sent away.
    void SendBoAway();
    void StopTalkers();
    // The failure line for the answer at the answered defence; sets the voice state.
    std::string FailureLine();
    // The glows and any call end as the screen is left.
    void EndForLeaving();
    void GoBack();
    void StartBeat();
    void HandleCallStep(const CallStep& step);
    void CallEnded();
    void Music(Event* event);
    bool HandleRoundEvent(Event* event);
    bool HandleLevelEvent(Event* event);
    bool HandleResultEvent(Event* event);
    bool HandleFieldEvent(Event* event);
    void SetBoSequence(u32 defence, u16 sequence);
    void StopGlows();

    bool HandleIntroductionEvent(Event* event);
    // What follows an introduction line that ended; false for any other line.
    bool IntroductionLineDone(u32 ended);
    bool LaterIntroductionLineDone(u32 ended);
    void SayIntroLine(u32 state, const char* key, CaptionPosition where);
    void SayAtGlows(u32 state, const char* key);
    void SayAtStartGlow();
    void ShowIntroGlow(u32 frame, bool pulse);
    void GlowsToStartButton();
    // BO calls the bridge's first pattern for the child to hear; `nextPending` follows its end.
    void CallForDemonstration(u32 nextPending);

    bool SayHelp(const char* key, const Rect* where);
    Rect LevelControlsArea() const;
    // The sprite help speaks of: the net high up counts only where the bridge is drawn.
    Sprite* HelpSpriteAt(Point* where);
};
