#pragma once
// Where the sentence screen puts things: palette slots, layers, fonts, rectangles and
// colours, and the per-story names.
#include "engine/core/Geometry.h"
#include "engine/core/String.h"
#include "engine/core/Types.h"

namespace ab_layout {

// Palette slots.
constexpr u32 kBackgroundSlot = 2;
constexpr u32 kSelectedSlot = 3;
constexpr u32 kStoryScreenSlot = 4;
constexpr u32 kPuzzleScreenSlot = 5;
constexpr u32 kThumbBoxSlot = 6;
constexpr u32 kThumbnailScreenSlot = 7;
constexpr u32 kChooserSlot = 8;
constexpr u32 kRobotSlot = 9;
constexpr u32 kBlackWhiteSlot = 20;
constexpr u32 kStoryPaletteBase = 21;  // plus the story number
constexpr u32 kGlowSlot = 97;

// Layers.
constexpr u16 kViewLayer = 710;
constexpr u16 kSelectorCoverLayer = 743;
constexpr u16 kFirstSelectorLayer = 744;
constexpr u16 kLastSelectorLayer = 747;
constexpr u16 kLevelMarkLayer = 748;
constexpr u16 kTitleLayer = 749;
constexpr u16 kStoryTextLayer = 750;
constexpr u16 kSentenceLayer = 751;
constexpr u16 kSentenceLabelLayer = 755;
constexpr u16 kBankLayer = 770;
constexpr u16 kPlacedWordLayer = 790;
constexpr u16 kDraggedWordLayer = 791;
constexpr u16 kBackdropLayer = 800;
constexpr i16 kRobotLayer = 801;
constexpr u16 kChooserLayer = 856;
constexpr u16 kSnapshotTopLayer = 31900;
constexpr i16 kSnapshotLayer = 31980;
constexpr i16 kGlowLayer = 31989;

// Fonts.
constexpr u32 kShapeFontNumber = 2;
constexpr u32 kThumbFont = 3;
constexpr u32 kLevelFont = 20;
constexpr u32 kTextFont = 22;
constexpr u32 kTitleFont = 28;

// Strings of the application's list.
constexpr u32 kLevelLabelString = 0;
constexpr u32 kFirstSentenceLabelString = 7;

// Rectangles.
constexpr Rect kWholeScreen{0, 0, 640, 480};
constexpr Rect kLevelLabelRect{190, 432, 269, 454};
constexpr Rect kTitleRect{47, 35, 396, 53};
constexpr Rect kSentenceLabelRect{132, 178, 310, 197};
constexpr Rect kStoryTextRect{58, 62, 384, 377};
constexpr Rect kSentenceRect{66, 60, 381, 175};
constexpr Rect kBankRect{58, 208, 387, 410};

// Colours.
constexpr u8 kLevelLabelColour = 8;
constexpr u8 kTitleColour = 15;
constexpr u8 kSentenceLabelColour = 8;
constexpr u8 kStoryTextColour = 11;
constexpr u8 kDraggedWordColour = 13;
constexpr u8 kPlacedWordColour = 11;
constexpr u8 kIntroColour = 243;
constexpr u8 kRobotColour = 248;
constexpr int kRobotCaptionPlace = 2;

// The glow's pulse.
constexpr u8 kGlowLow = 16;
constexpr u8 kGlowHigh = 32;
constexpr i32 kGlowStep = 2;
constexpr i32 kSnapshotFadeStep = 4;

// Sounds of the play list.
constexpr u16 kSoundBankDrop = 501;
constexpr u16 kSoundWordDrop = 502;
constexpr u16 kSoundSolved = 511;
constexpr u16 kSoundBankShown = 515;
constexpr u16 kSoundSlotsShown = 516;
constexpr u16 kSoundClick = 517;
constexpr u16 kSoundViewChange = 518;
constexpr u16 kSoundSlide = 519;
constexpr u16 kSoundStoryChosen = 520;
constexpr u16 kSoundFirstLevel = 4000;  // plus the level chosen

// Timings.
constexpr double kRevealStepSeconds = 0.125;
constexpr double kReadingPauseSeconds = 1.0;
constexpr double kFirstIdleCheckSeconds = 20.0;
constexpr double kCertificateAfterComment = 0.5;
constexpr double kCertificateAfterPrepare = 6.0;
// The old level's thumbnails leave, then the new level's come in; one glide step a
// frame at twelve frames a second, so each glide is over before its wait ends.
constexpr u32 kSlideGlideSteps = 7;
constexpr double kSlideOutSeconds = 11.0 / 12.0;
constexpr double kSlideInSeconds = 7.0 / 12.0;

constexpr u16 kRevealSlotsPerStep = 2;
constexpr u32 kRandomLines = 10;
constexpr u32 kLeaveLines = 6;
constexpr u32 kReturnLines = 4;

// The four sentences' voice keys.
constexpr const char* kSentenceKeys[4] = {"ABSentA^0", "ABSentB^0", "ABSentC^0", "ABSentD^0"};

// The pattern with "^0" replaced by the story's two-digit tag ("01" to "20").
String StoryPattern(const char* pattern, u32 story);

}  // namespace ab_layout
