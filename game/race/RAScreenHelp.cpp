// Help mode: the line for whatever lies under the point, from the riders and the
// panel's controls to the track's intersections, obstacles and paths.
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/SharedAssets.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

namespace {

constexpr i16 kHelpTop = 4000;
// Help knows the three buttons by layer, taking a button's layer to be equal to its item id.
constexpr i16 kLayerGo = i16(kRaceGoItem);
constexpr i16 kLayerPrevious = i16(kRacePreviousItem);
constexpr i16 kLayerNext = i16(kRaceNextItem);

const char* TerrainHelp(u32 terrain) {
    switch (terrain) {
        case kTerrainForest:
            return "RAHFrst";
        case kTerrainLake:
            return "RAHLake";
        case kTerrainMountains:
            return "RAHMnts";
        case kTerrainSwamp:
            return "RAHSwmp";
        default:
            return nullptr;
    }
}

}  // namespace

// Returns true so that callers can pass it straight on as help given. With no table or no text the
// caption is empty, but the key is still passed on.
bool RAScreen::ShowHelpOf(const char* key, const Rect& over) {
    const char* text = VoiceLines ? VoiceLines->GetText(key) : nullptr;
    ShowHelpCaption(text ? text : "", key, &over);
    return true;
}

// Asks the base screen first, then matches sprites by identity, buttons by layer and the level
// selector by area, and leaves the rest to TrackHelp.
bool RAScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (!where || !stage || !announcer) return false;
    const Point p = *where;
    Sprite* hit = stage->FindDrawableAt(&p, 0, kHelpTop);
    if (hit) {
        const Rect over = *hit->GetVisibleBounds();
        const i16 layer = hit->GetLayer();
        if (hit == nyRacer) return ShowHelpOf("RAHNyee", over);
        if (hit == boRacer) return ShowHelpOf("RAHBolb", over);
        if (hit == nyBearer) return ShowHelpOf("RAHFlgN", over);
        if (hit == boBearer) return ShowHelpOf("RAHFlgB", over);
        if (hit == announcer) return ShowHelpOf("MUHSpeak", over);
        if (layer == kLayerNext) return ShowHelpOf("RAHRndU", over);
        if (layer == kLayerPrevious) return ShowHelpOf("RAHRndD", over);
        if (layer == kLayerGo) return ShowHelpOf("RAHStrt", over);
    }
    // One box grows around the shown level, the label and the tabs, so a point in a gap between
    // them gets the level help too.
    Rect levels = *levelShown->GetBounds();
    UnionRect(&levels, levelLabel->GetBounds(), &levels);
    for (AnimSprite* tab : levelTabs) UnionRect(&levels, tab->GetBounds(), &levels);
    if (PointInRect(&p, &levels)) return ShowHelpOf("RAHLevl", levels);
    return TrackHelp(p);
}

bool RAScreen::TrackHelp(const Point& p) {
    Sprite* hit = stage->FindDrawableAt(&p, 0, kHelpTop);
    // The glow of a path lies over the track; what it shows is underneath.
    if (hit && hit->GetLayer() == kLayerPathGlows) hit = stage->FindDrawableAt(&p, 0, kLayerPathGlows - 1);
    // Here -1 stands for nothing hit; a path may still be found by its shape further down.
    const i16 layer = hit ? hit->GetLayer() : -1;
    // Tested before the general intersection case, or the finish would get the ordinary path line.
    if (layer == kLayerIntersections && hit->GetUserValue() == map.FinishNode()) {
        return ShowHelpOf("RAHFini", *hit->GetVisibleBounds());
    }
    if (layer >= i16(kObstacleFirstLayer) && layer <= i16(kObstacleLastLayer)) {
        // An obstacle carries its terrain as its user value. One without a help key falls through
        // to the path test.
        if (const char* key = TerrainHelp(hit->GetUserValue())) return ShowHelpOf(key, *hit->GetVisibleBounds());
    }
    if (layer == kLayerIntersections || layer == kLayerPaths || PathAtPoint(p) >= 0) {
        // PathAtPoint can match where no sprite was hit, so the caption gets a one-pixel box at
        // the point: 100, 50 gives 100, 50, 101, 51.
        const Rect pixel{p.x, p.y, i16(p.x + 1), i16(p.y + 1)};
        return ShowHelpOf(PlayerRidesNy() ? "RAHPthN" : "RAHPthB", pixel);
    }
    return false;
}
