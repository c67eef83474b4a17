#pragma once
// The interface pieces every screen shares, made once after the display mode is set
// and released at shut-down.
class AnimatedImage;
class DrawableSprite;
class KeyMap;
class ResourceImage;
class SoundPlayList;
class VoiceTable;

extern DrawableSprite* NormalCursor;
extern DrawableSprite* HelpCursor;
extern DrawableSprite* TalkCursor;
extern AnimatedImage* BackArrowFace;
extern AnimatedImage* HelpButtonFace;
extern ResourceImage* RolloverLeftCap;
extern ResourceImage* RolloverMiddle;
extern ResourceImage* RolloverRightCap;
extern VoiceTable* VoiceLines;
extern SoundPlayList* InterfaceSounds;
extern KeyMap* SharedKeys;

void LoadSharedAssets();
void ReleaseSharedAssets();

// The shared palette slots, in loading order.
constexpr unsigned kTextPaletteSlot = 99;
constexpr unsigned kCursorPaletteSlot = 96;
constexpr unsigned kButtonPaletteSlot = 98;
constexpr unsigned kRolloverPaletteSlot = 93;
