// The maze's keys, cursor zones, clicks and help.
#include "engine/core/KeyMap.h"
#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/cave/CaveMap.h"
#include "game/cave/CaveMazeScreen.h"
#include "game/cave/CaveScreenSupport.h"
#include "game/cave/FrameSprite.h"
#include "game/framework/App.h"
#include "game/framework/SharedAssets.h"

namespace {

// These four numbers are the commands that the key map loaded from CV_Keys.txt returns, so the two
// must agree.
constexpr u16 kTurnLeftCommand = 28;
constexpr u16 kTurnRightCommand = 29;
constexpr u16 kForwardCommand = 30;
constexpr u16 kBackCommand = 31;
constexpr u16 kLeftTurn = 6;
constexpr u16 kRightTurn = 7;

constexpr Rect kClueList{8, 117, 135, 405};
constexpr Rect kView{151, 73, 488, 453};
constexpr Rect kHelpView{151, 73, 488, 418};
constexpr Rect kCompassClick{482, 33, 612, 202};
constexpr Rect kCompassHelp{461, 59, 602, 158};
constexpr Rect kMapClick{492, 202, 630, 438};
constexpr Rect kDoorCaption{0, 0, 640, 60};
constexpr i16 kStepBackBelow = 380;
constexpr i16 kTurnLeftBefore = 240;
constexpr i16 kTurnRightFrom = 410;
constexpr u32 kFacingCursorCave = 27;
// The forward cursor's frame by facing in the later caves.
constexpr u32 kFacingFrames[4] = {0, 2, 1, 3};
constexpr u8 kLineColour = 243;
constexpr u8 kClueCaptionMode = 2;

bool Inside(const Rect& r, Point p) { return PointInRect(&p, &r); }

}  // namespace

// Returns true only when the base screen took the key; a key that moved the player still gives
// false. Without a key map the lookup counts as 0, which is no command.
bool CaveMazeScreen::KeyDown(u16 key, u32 modifiers) {
    if (Screen::KeyDown(key, modifiers)) return true;
    if (!inputEnabled) return false;
    switch (keys ? keys->Lookup(key, modifiers) : 0) {
        case kTurnLeftCommand:
            Turn(kLeftTurn);
            break;
        case kTurnRightCommand:
            Turn(kRightTurn);
            break;
        case kForwardCommand:
            StepForward();
            stage->Refresh(1);
            break;
        case kBackCommand:
            StepBack();
            stage->Refresh(1);
            break;
        default:
            break;
    }
    AfterMove();
    return false;
}

// A move changes what lies ahead even if the mouse stays still, so the zone is worked out again
// before the next click relies on it. The cursor comes first because CheckClue may switch input
// off, after which UpdateCursorAt does nothing.
void CaveMazeScreen::AfterMove() {
    UpdateCursor();
    CheckClue();
}

void CaveMazeScreen::UpdateCursor() {
    if (App* app = TheApp()) UpdateCursorAt(app->lastPointer);
}

void CaveMazeScreen::MouseMoved(Point* where) {
    Screen::MouseMoved(where);
    if (!inputEnabled || !where) return;
    UpdateCursorAt(*where);
}

// The tests run from strongest to weakest. A drawable in layers 40 to 42, where the nearest door,
// the lizards, the spiders and the markers are, wins over everything. Then come the bottom rows,
// whatever the x, then the two sides. So (300, 400) steps back, while (300, 200) goes forward
// unless an object closes the side ahead.
i16 CaveMazeScreen::ZoneAt(Point p) {
    if (stage->FindDrawableAt(&p, 40, 42)) return kCaveZoneObject;
    if (p.y >= kStepBackBelow) return kCaveZoneBack;
    if (p.x < kTurnLeftBefore) return kCaveZoneLeft;
    if (p.x >= kTurnRightFrom) return kCaveZoneRight;
    return IsObjectSide(maze.SideAhead()) ? kCaveZoneObject : kCaveZoneForward;
}

void CaveMazeScreen::UpdateCursorAt(Point p) {
    if (!inputEnabled || !stage) return;
    if (Inside(kClueList, p)) {
        // With no zone, MouseDown passes the click to ClickOutsideZones, which is how the clue
        // list gets its clicks.
        cursorZone = kCaveZoneNone;
        SetAppCursor(TalkCursor);
    } else if (!Inside(kView, p) || pauseCount != 0) {
        cursorZone = kCaveZoneNone;
        SetAppCursor(NormalCursor);
    } else {
        cursorZone = ZoneAt(p);
        if (cursorZone == kCaveZoneObject) {
            SetAppCursor(NormalCursor);
        } else {
            const bool byFacing = cursorZone == kCaveZoneForward && maze.caveNumber >= kFacingCursorCave;
            // In general the zone's own value is the cursor frame. From cave 27 on the forward
            // cursor depends on the facing instead, so facing 1 shows frame 2; the mask keeps the
            // index within the four entries.
            mazeCursor->SetFrame(byFacing ? kFacingFrames[maze.facing & 3] : u32(cursorZone));
            SetAppCursor(mazeCursor);
        }
    }
    stage->Refresh(1);
}

bool CaveMazeScreen::MouseDown(Point* where, u16 button, u32 modifiers, u16 clickCount) {
    Screen::MouseDown(where, button, modifiers, clickCount);
    if (!inputEnabled || !where) return false;
    // Acts on the zone stored by the last cursor update and does not work it out from the click,
    // so the action matches the cursor on show.
    switch (cursorZone) {
        case kCaveZoneLeft:
            Turn(kLeftTurn);
            break;
        case kCaveZoneRight:
            Turn(kRightTurn);
            break;
        case kCaveZoneForward:
            StepForward();
            stage->Refresh(1);
            break;
        case kCaveZoneBack:
            StepBack();
            stage->Refresh(1);
            break;
        case kCaveZoneObject:
            ActOnObjectAhead(*where);
            break;
        default:
            // A click outside the zones moves nobody, so AfterMove is skipped. It is also ignored
            // while a voice is playing.
            return !IsVoicePlaying() && ClickOutsideZones(*where);
    }
    AfterMove();
    return true;
}

bool CaveMazeScreen::ClickOutsideZones(Point p) {
    if (maze.mazeLoaded && Inside(kCompassClick, p)) {
        // Set before the voice starts: any step other than none keeps WanderEvent from speaking,
        // and VoiceEnded sets it back to none.
        voiceStep = kCaveVoiceCompass;
        PlayVoice("CVHComp", kLineColour, CaptionPosition(&kCompassClick), 0);
        return true;
    }
    if (Inside(kClueList, p)) {
        for (u32 k = 0; k < kCaveClueLines; ++k) {
            const Rect r = *clueLines[k]->GetBounds();
            const char* text = clueCaptions[k]->Text().CStr();
            if (!Inside(r, p) || !text || !*text) continue;
            // A caption holds only the shown text, so the voice key is looked up backwards from
            // it. The click counts as used even if no key is found.
            const char* key = VoiceLines ? VoiceLines->FindKeyByText(text, 1) : nullptr;
            if (key) {
                voiceStep = kCaveVoiceClue;
                PlayVoice(key, kLineColour, CaptionPosition(&kClueList), kClueCaptionMode);
            }
            return true;
        }
    }
    if (Inside(kMapClick, p)) {
        voiceStep = kCaveVoiceMap;
        PlayVoice("CVHMapp", kLineColour, CaptionPosition(&kMapClick), 0);
        return true;
    }
    return false;
}

bool CaveMazeScreen::ShowHelpOf(const char* key, const Rect& rect) { return ShowCaveHelp(*this, key, rect); }

// The nearest door, the lizards and the spiders share one help line, so HelpForItemAt only needs a
// yes or no here. A null sprite, meaning nothing was under the pointer, gives no.
bool CaveMazeScreen::IsNearestDoorOrCreature(Sprite* s) {
    if (!s) return false;
    if (s == doorSprites[0]) return true;
    for (AnimSprite* c : lizards) {
        if (s == c) return true;
    }
    for (AnimSprite* c : spiders) {
        if (s == c) return true;
    }
    return false;
}

// The first match wins, and the base screen's own items come before all of these. The compass
// counts only on a loaded floor, since Enter builds it only then.
bool CaveMazeScreen::HelpForItemAt(Point* where) {
    if (Screen::HelpForItemAt(where)) return true;
    if (!where || !stage) return false;
    const Point p = *where;
    if (maze.mazeLoaded && Inside(kCompassHelp, p)) return ShowHelpOf("CVHComp", kCompassHelp);
    if (Inside(kClueList, p)) return ShowHelpOf("CVHDire", kClueList);
    const Rect mapRect = *map->GetBounds();
    if (Inside(mapRect, p)) return ShowHelpOf("CVHMapp", mapRect);
    if (Inside(kHelpView, p) && IsNearestDoorOrCreature(stage->FindDrawableAt(&p, 0, 99))) {
        return ShowHelpOf("CVHDoor", kDoorCaption);
    }
    if (backItem) {
        const Rect backRect = *backItem->GetBounds();
        if (Inside(backRect, p)) return ShowHelpOf("CVHExit", backRect);
    }
    // The gem sprite is created without an image, so it can be pointed at only once it has been
    // given one.
    if (gemSprite && gemSprite->GetImage()) {
        const Rect gemRect = *gemSprite->GetVisibleBounds();
        if (Inside(gemRect, p)) return ShowHelpOf("CVHGemC", gemRect);
    }
    return false;
}
