// What help mode says about the thing under the pointer.
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/SharedAssets.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "game/rhythm/TRScreen.h"

namespace {

// Picks the help line and the caption's place for whatever lies under the pointer. The base screen
// may answer first; then the sprite found there is matched against the defences, drums, bird,
// robots and buttons, and last come two plain areas, the level controls and the tally. A match
// ends in SayHelp, which looks up the text by its key.
constexpr u16 kMaxHelpLayer = 31990;
// Above this line the net's picture spreads over the bridge's.
constexpr i16 kNetTop = 320;
constexpr Rect kRobotCaption{0, 0, 640, 0};

template <typename T, size_t N>
bool OneOf(const Sprite* hit, T* const (&sprites)[N]) {
    for (T* sprite : sprites) {
        if (sprite && hit == sprite) return true;
    }
    return false;
}

}  // namespace

// Returns true so that callers can end with it. Without a voice table the caption gets no text,
// only the key.
bool TRScreen::SayHelp(const char* key, const Rect* where) {
    ShowHelpCaption(VoiceLines ? VoiceLines->GetText(key) : nullptr, key, where);
    return true;
}

// Joins the label, the marker and the selectors into one rectangle. All of them must exist, as
// none is tested here.
Rect TRScreen::LevelControlsArea() const {
    Rect area = *roundLabel->GetBounds();
    UnionRect(&area, selectedMarker->GetBounds(), &area);
    for (AnimSprite* selector : selectors) UnionRect(&area, selector->GetBounds(), &area);
    return area;
}

Sprite* TRScreen::HelpSpriteAt(Point* where) {
    Sprite* hit = stage->FindDrawableAt(where, 0, kMaxHelpLayer);
    // At y 319 a hit on the net is put to the bridge instead; at y 320 it stays the net's. If the
    // bridge is missed too, the answer is null and only the areas remain to be tried.
    if (hit && hit == defences[kNet] && where->y < kNetTop) {
        SequenceSprite* bridge = defences[kBridge];
        return bridge && bridge->HitTest(where) ? bridge : nullptr;
    }
    return hit;
}

bool TRScreen::HelpForItemAt(Point* where) {
    // The child listens while a pattern is called; help waits without a word.
    if (beat.callInProgress) return true;
    if (Screen::HelpForItemAt(where)) return true;
    if (!stage || !where || !tally) return false;
    Sprite* hit = HelpSpriteAt(where);
    if (hit) {
        if (OneOf(hit, defences)) return SayHelp("TRHTrap", hit->GetBounds());
        if (OneOf(hit, drums)) return SayHelp("TRHDrum", &drumArea);
        if (hit == woodpecker) return SayHelp("TRHBird", hit->GetBounds());
        if (robot && hit == robot) return SayHelp(builtKind == kDestroyer ? "TRHDSer" : "TRHBSer", &kRobotCaption);
        if (OneOf(hit, startButtonSprites)) return SayHelp("TRHStrt", hit->GetBounds());
        if (hit == previousButtonSprite) return SayHelp("TRHRndD", hit->GetBounds());
        if (hit == nextButtonSprite) return SayHelp("TRHRndU", hit->GetBounds());
    }
    // Tried after the sprites, so that a button inside this area gets its own line.
    const Rect levelArea = LevelControlsArea();
    if (PointInRect(where, &levelArea)) return SayHelp("TRHLevl", &levelArea);
    if (PointInRect(where, tally->GetBounds())) return SayHelp("TRHDisp", tally->GetBounds());
    return false;
}
