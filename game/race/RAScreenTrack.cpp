// The race itself: who rides which rider, the search for a fair race, the track's
// drawables and the start.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/AnimatedImage.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/GlowSprite.h"
#include "game/race/FairRace.h"
#include "game/race/RAScreen.h"
#include "game/race/RaceScreenParts.h"
#include "game/race/model/Racer.h"

namespace {

constexpr u8 kPathGlowLow = 10;
constexpr u8 kPathGlowHigh = 32;
constexpr u32 kFallsLastTrackArt = 4;
constexpr Point kNyFromStart{10, 10};
constexpr Point kBOFromStart{-20, -20};
// StartRace takes any voice state from 18 to 32 for an introduction line and cuts it off, so the
// introduction's states must stay within this range.
constexpr u32 kFirstIntroState = 18;
constexpr u32 kLastIntroState = 32;
constexpr u32 kStartLines = 5;

// The layer follows the sprite's top edge, so a sprite further down the picture gets a higher
// layer: a top of 120 gives 1120 before the clamp to the obstacle layers.
i16 DepthLayer(Sprite* sprite) {
    const i32 top = sprite->GetVisibleBounds()->top;
    return i16(std::clamp(kLayerDepthBase + top, i32(kObstacleFirstLayer), i32(kObstacleLastLayer)));
}

// Art 3 with "Track.amc" gives "RA_3Track.amc".
std::string TrackName(u32 art, const char* rest) { return "RA_" + std::to_string(art) + rest; }

}  // namespace

bool RAScreen::PlayerRidesNy() const { return PlayerRidesNyAt(Level(), race); }

// The done events follow the role, not the rider: whichever racer the player rides reports as
// kPlayerRacerEvent. The roles depend on the level and race, so this has to run again whenever
// either changes.
void RAScreen::AssignRiders() {
    const bool ny = PlayerRidesNy();
    playerRacer = ny ? nyRacer : boRacer;
    computerRacer = ny ? boRacer : nyRacer;
    playerRacer->doneEvent.type = kPlayerRacerEvent;
    computerRacer->doneEvent.type = kComputerRacerEvent;
    for (Racer* r : {nyRacer, boRacer}) r->doneEvent.target = this;
}

// Builds the race from its stored seed and, while the two best routes' costs are not fair for the
// level, draws another seed and tries again. The track's sprites are not touched, so callers free
// the old track first and call BuildTrackSprites afterwards.
void RAScreen::BuildFairRace() {
    const u32 level = Level();
    for (u32 tries = 1;; ++tries) {
        AssignRiders();
        // A reference into the progress record, so assigning a new seed below changes what
        // StoreProgress saves and what the next visit to this race rebuilds.
        u32& seed = progress.Seed(level, race);
        // Loading sets the shared random seed and PlaceObstacles draws on from there, and the
        // routes are costed over those terrains, so these steps must keep their order.
        map.LoadRaceMap(level, race, seed);
        map.PlaceObstacles();
        playerRacer->ChooseRoute();
        computerRacer->ChooseRoute();
        ++racesBuilt;
        // A refused map leaves a racer without a route; such a race is never fair.
        const bool routes = playerRacer->bestRoute.pathCount != 0 && computerRacer->bestRoute.pathCount != 0;
        if (routes && IsFairRace(playerRacer->bestRoute.cost, computerRacer->bestRoute.cost, level)) return;
        // The 64th try returns before a new seed is drawn, so the stored seed still belongs to the
        // map that stands.
        if (tries == kMaxFairRaceTries) {
            DebugPrintf("No fair race after %u tries: level %u race %u stands with seed %u\n", tries, level, race,
                        seed);
            return;
        }
        seed = RandomBelow(1u << 31);
        StoreProgress(progress);
    }
}

// The sprite draws from an image owned by the screen, which must therefore outlive it. Listing it
// in trackSprites is what lets FreeTrack take it off the stage.
AnimSprite* RAScreen::AddSharedFrame(AnimatedImage* image, u32 frame, i16 layer) {
    auto* sprite = new AnimSprite(image, false, nullptr, layer);
    sprite->SetFrame(frame);
    stage->AddDrawable(sprite, 1);
    trackSprites.push_back(sprite);
    return sprite;
}

void RAScreen::AddTrackPicture(AnimatedImage* image, u32 frame, i16 layer) {
    AnimSprite* sprite = AddSharedFrame(image, frame, layer);
    // Only the picture given the base layer is sorted by depth; the ground and the top keep their
    // fixed layers beneath and above the riders.
    if (layer == kLayerDepthBase) sprite->SetLayer(DepthLayer(sprite));
}

void RAScreen::AddObstacles() {
    for (u32 i = 0; i < map.placeCount; ++i) {
        const u32 terrain = map.places[i];
        if (terrain == kTerrainNone) continue;
        // Each place has its own picture file, numbered from 1: place 0 on art 2 loads
        // "RA_21Obstacles.amc".
        const std::string name = TrackName(map.trackArt, (std::to_string(i + 1) + "Obstacles.amc").c_str());
        auto* obstacle = new AnimSprite(FourCC("ANMC"), name.c_str(), nullptr, kLayerDepthBase);
        // An empty place was skipped above, so terrains 1 to 4 map to frames 0 to 3; the user
        // value keeps the terrain itself.
        obstacle->SetFrame(terrain - 1);
        obstacle->SetUserValue(terrain);
        obstacle->SetLayer(DepthLayer(obstacle));
        stage->AddDrawable(obstacle, 1);
        trackSprites.push_back(obstacle);
    }
}

// Turns the current map into drawables, so BuildFairRace must have filled the map and FreeTrack
// must have cleared the previous sprites. Each picture file is loaded once and its frames are
// shared out among the sprites, with artFrame choosing the frame for a node or path.
void RAScreen::BuildTrackSprites() {
    AssignRiders();
    const u32 art = map.trackArt;
    trackImage = std::make_unique<AnimatedImage>(FourCC("ANMC"), TrackName(art, "Track.amc").c_str());
    trackImage->SetPaletteSlot(kSlotForest);
    AddTrackPicture(trackImage.get(), 0, kLayerTrackTop);
    AddTrackPicture(trackImage.get(), 1, kLayerDepthBase);
    AddTrackPicture(trackImage.get(), 2, kLayerTrackGround);
    if (art <= kFallsLastTrackArt) {
        auto* falls = new AnimSprite(FourCC("ANMC"), TrackName(art, "_Falls.amc").c_str(), nullptr, kLayerFalls);
        falls->SetPaletteSlot(kSlotFalls);
        // With no image the frame count is 0, and the check keeps the unsigned frames - 1 from
        // wrapping to a huge last frame.
        const u32 frames = falls->GetImage() ? falls->GetImage()->GetFrameCount() : 0;
        falls->Play(0, frames ? frames - 1 : 0, 0, kPlayLoop);
        stage->AddDrawable(falls, 1);
        trackSprites.push_back(falls);
    }
    AddObstacles();
    intersectionsImage = std::make_unique<AnimatedImage>(FourCC("ANMC"), TrackName(art, "Intersections.amc").c_str());
    for (u32 i = 0; i < map.nodeCount; ++i) {
        intersections[i] = AddSharedFrame(intersectionsImage.get(), map.nodes[i].artFrame, kLayerIntersections);
        // The node's index travels with its sprite, so a sprite found on the stage can be traced
        // back to its node.
        intersections[i]->SetUserValue(i);
    }
    pathsImage = std::make_unique<AnimatedImage>(FourCC("ANMC"), TrackName(art, "Paths.amc").c_str());
    for (u32 i = 0; i < map.pathCount; ++i) AddSharedFrame(pathsImage.get(), map.paths[i].artFrame, kLayerPaths);
    glowsImage = std::make_unique<AnimatedImage>(FourCC("ANMC"), TrackName(art, "Hilites.amc").c_str());
    glowsImage->SetPaletteSlot(kSlotPathGlow);
    for (u32 i = 0; i < map.pathCount; ++i) {
        auto* glow = new GlowAnimSprite(glowsImage.get(), false, nullptr, kLayerPathGlows);
        glow->SetPaletteSlot(kSlotPathGlow);
        glow->glow.low = kPathGlowLow;
        glow->glow.high = kPathGlowHigh;
        glow->SetFrame(map.paths[i].artFrame);
        stage->AddDrawable(glow, 1);
        trackSprites.push_back(glow);
        // Glows are kept under the same index as map.paths, so a path's number finds its glow
        // directly.
        pathGlows[i] = glow;
    }
    for (u32 i = 0; i < map.pathCount; ++i) pathGlows[i]->StopGlow();
}

// The sprites leave the stage before the shared images are released, since they draw from those
// images. The intersection and glow arrays only point at sprites in trackSprites and are cleared
// with them.
void RAScreen::FreeTrack() {
    for (Sprite* s : trackSprites) stage->RemoveDrawable(s, 1);
    trackSprites.clear();
    std::fill(std::begin(intersections), std::end(intersections), nullptr);
    std::fill(std::begin(pathGlows), std::end(pathGlows), nullptr);
    // The racers may still name an obstacle of the old track.
    for (Racer* r : {nyRacer, boRacer}) r->obstacle = nullptr;
    trackImage.reset();
    intersectionsImage.reset();
    pathsImage.reset();
    glowsImage.reset();
}

// The start is the end at node 0 of node 0's first path. A map whose start has no
// path leaves the racers where they are.
void RAScreen::MoveRacersToStart() {
    if (map.nodeCount == 0 || map.nodes[0].pathCount == 0) return;
    const RacePath& first = map.paths[map.nodes[0].paths[0]];
    if (first.pointCount == 0) return;
    // A path may be stored in either direction: one running from node 3 to node 0 has the start at
    // its last point.
    const RacePoint& at = first.nodeA == 0 ? first.points[0] : first.points[first.pointCount - 1];
    // The offsets keep the riders apart: a start at (100, 200) puts one at (110, 210) and the
    // other at (80, 180).
    nyRacer->MoveTo(i16(at.x + kNyFromStart.x), i16(at.y + kNyFromStart.y));
    boRacer->MoveTo(i16(at.x + kBOFromStart.x), i16(at.y + kBOFromStart.y));
}

void RAScreen::PlaceRacers() {
    MoveRacersToStart();
    for (Racer* r : {nyRacer, boRacer}) {
        r->PlaySequence(kRacerStanding);
        r->ResetToStart();
    }
    finishLine->SetFrame(0);
}

bool RAScreen::HasRoutes() const {
    return playerRacer && computerRacer && playerRacer->bestRoute.pathCount != 0 &&
           computerRacer->bestRoute.pathCount != 0;
}

// Clears away the introduction and the heads, settles any rebuild or flag change still waiting,
// resets the race's counters and has the announcer speak. The computer's rider does not leave
// here: VoiceDone starts it when the start line ends.
void RAScreen::StartRace() {
    if (voiceState >= kFirstIntroState && voiceState <= kLastIntroState) {
        // Cleared before the voice stops, so an end reported for the cut line finds no
        // introduction state to carry on from.
        voiceState = kRaceNoLine;
        StopVoice();
    }
    introRunning = 0;
    // A head cut short sends no end, which would give the race buttons back mid-race.
    for (TalkingSprite* head : {boHead, nyHead}) {
        head->StopTalking();
        head->Stop();
        if (head->IsShown()) head->Hide(true);
    }
    poppingHead = nullptr;
    // Set before the track is touched: from here Rebuild refuses to run, so no late timer or flag
    // can replace the track. That is also why the rebuilds below call the building steps directly.
    racing = 1;
    StopGlows();
    DisableRaceButtons();
    bool rebuilt = false;
    if (rebuildPending) {
        rebuildPending = 0;
        FreeTrack();
        BuildFairRace();
        BuildTrackSprites();
        rebuilt = true;
    }
    // The flags change hands at once: a swap left to the lowering's end would rebuild
    // the race under the running riders.
    if (SequenceSprite* shown = ShownBearer(); shown && shown != PlayerBearer()) {
        SwapBearers();
        // A race already rebuilt above is not built a second time.
        if (!rebuilt) {
            FreeTrack();
            BuildFairRace();
            BuildTrackSprites();
        }
    }
    // The search can give up on a map without routes; the race is then called off and the buttons
    // are handed back.
    if (!HasRoutes()) {
        racing = 0;
        EnableRaceButtons();
        return;
    }
    winner = nullptr;
    raceStart = decisionStart = totalDecision = longestDecision = 0.0;
    // A tick left from the last race would talk over this one's start.
    CancelRaceTimer(commentaryTimer);
    commentaryTimer = 0;
    earlySaid = 0;
    // No terrain has the value -1, whereas 0 is kTerrainNone, a real value for a place.
    lastTerrain = -1;
    leader = nullptr;
    nyDistance = boDistance = 0;
    PlaceRacers();
    stage->Refresh(1);
    std::string line = "RAStart0";
    // Replaces the trailing 0 with a digit from 1 to 5, giving "RAStart1" to "RAStart5"; a single
    // character leaves room for nine lines at most.
    line.back() = char('1' + RandomBelow(kStartLines));
    AnnouncerSay(line.c_str());
    voiceState = kRaceStartLine;
}

void RAScreen::RebuildRace() {
    SequenceSprite* shown = ShownBearer();
    // When the raised flag is not the player's for the newly chosen race, it is lowered first and
    // the rebuild waits for the end of that lowering.
    if (shown && shown != PlayerBearer()) {
        LowerBearer(shown);
        return;
    }
    Rebuild();
}

void RAScreen::Rebuild() {
    // A rebuild can arrive from a timer or a flag's lowering after the race has begun, and must
    // not take the track from under the riders.
    if (racing) return;
    FreeTrack();
    BuildFairRace();
    BuildTrackSprites();
    PlaceRacers();
}
