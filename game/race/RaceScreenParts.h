#pragma once
// What the race screen's files share: its fonts, palette slots, layers, sounds and
// timings, and small steps over the App's services.
#include <string>

#include "engine/core/Types.h"

class EventHandler;
struct RAProgress;

constexpr u32 kRaceLabelFont = 26;
constexpr u32 kRaceButtonFont = 27;
constexpr u32 kRaceFirstSlot = 1;
constexpr u32 kRaceLastSlot = 17;

// Palette slots of the screen's pictures.
enum RaceSlot : u32 {
    kSlotInterface = 1,
    kSlotLevels = 2,
    kSlotSelect = 3,
    kSlotLevelGlow = 4,
    kSlotMouth = 5,
    kSlotPathGlow = 6,
    kSlotGrass = 7,
    kSlotForest = 8,
    kSlotNy = 9,
    kSlotBO = 10,
    kSlotBOFlag = 11,
    kSlotNyFlag = 12,
    kSlotFinish = 13,
    kSlotFalls = 14,
    kSlotBOTalk = 15,
    kSlotNyTalk = 16,
    kSlotLevelShown = 17,
    kSlotIntroGlows = 97,
    kSlotText = 99,
};

// Layers, which also tell what a click fell on.
enum RaceLayer : i16 {
    kLayerTrackGround = 2,
    kLayerFalls = 3,
    kLayerPaths = 100,
    kLayerDepthBase = 1000,
    kLayerPathGlows = 1500,
    kLayerIntersections = 1600,
    kLayerFinishLine = 2000,
    kLayerBORacer = 2001,
    kLayerNyRacer = 2002,
    kLayerTrackTop = 3499,
    kLayerInterface = 3500,
    kLayerFirstTab = 3501,
    kLayerLastTab = 3504,
    kLayerLevelShown = 3509,
    kLayerBearers = 3512,
    kLayerAnnouncer = 3513,
    kLayerHeads = 4500,
    kLayerLevelGlow = 3599,
    kLayerIntroGlows = 31995,
};

enum RaceSound : u16 {
    kSoundGo = 3000,
    kSoundLevelChosen = 3001,
    kSoundRaceStart = 3002,
    kSoundHeadPops = 3003,
    kSoundFlagRaised = 3030,
    kSoundFlagLowered = 3031,
    kSoundPlayerWins = 3032,
    kSoundComputerWins = 3033,
    kSoundNextRace = 3040,
    kSoundPreviousRace = 3041,
    kSoundFirstTab = 4000,
};

constexpr u16 kCrowdMusic = 24106;
constexpr u16 kCheerMusic = 24107;
constexpr const char* kCrowdMusicFile = "RA_CrowdIdle.afc";
constexpr const char* kCheerMusicFile = "RA_CrowdCheer.afc";

// Flag bearer sequences.
enum BearerSequence : u16 {
    kBearerStanding = 1,
    kBearerRaising = 2,
    kBearerWaving = 3,
    kBearerFlourish = 4,
    kBearerLowering = 5,
};

// Caption colours of the spoken lines.
constexpr u8 kAnnouncerColour = 249;
constexpr u8 kIntroColour = 243;
constexpr u8 kNyHeadColour = 245;
constexpr u8 kBOHeadColour = 242;

// Glow speeds: the intro glows', the level glow's.
constexpr i32 kIntroGlowStep = 2;
constexpr i32 kLevelGlowStep = 3;

constexpr double kRebuildDelay = 0.5;
constexpr double kRebuildRetry = 1.0;
constexpr double kAfterWinnerRebuild = 7.0;
constexpr double kLevelFadeStep = 1.0 / 12.0;
constexpr u32 kLevelFadeSteps = 8;
constexpr u8 kLevelFadeBy = 4;
constexpr u32 kCloseFinish = 50;
// The most races the fair-race search builds before it lets the last one stand.
constexpr u32 kMaxFairRaceTries = 64;

// A line's key from one whose trailing "0" or "00" stands for a number of that many
// digits (more when the number needs them).
std::string NumberedLine(const char* key, u32 n);

// Stores the record under 'RAUI' in the current player's file.
void StoreProgress(const RAProgress& progress);
// An event of the type, param 0, to the handler after the delay (repeated `repeat`
// times); the timer id.
u16 PostRaceEvent(EventHandler* handler, u32 type, double delay, u16 repeat = 1);
void CancelRaceTimer(u16 id);
double RaceNow();
