// Help on the race screen as a table of what lies under the point: the riders, the
// flag bearers, the announcer, the race buttons and the levels, then the track's
// finish, obstacles, intersections and paths, a path's glow looked through.
#include <gtest/gtest.h>

#include "engine/drawables/ImageButton.h"
#include "engine/drawables/Stage.h"
#include "engine/drawables/TalkingSprite.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/GlowAnimSprite.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/race/RaceScreenParts.h"
#include "tests/race/RaceScreenRun.h"

namespace {

Point Middle(const Rect& r) { return {i16((r.left + r.right) / 2), i16((r.top + r.bottom) / 2)}; }

// The help line's key shown for the point, checked by its caption; empty for none.
std::string HelpAt(RAScreen* r, Point p) {
    r->StopHelp();
    if (!r->HelpForItemAt(&p)) return "";
    return r->helpCaption ? r->helpCaption->GetText() : "?";
}

std::string Caption(const char* key) { return VoiceLines->GetText(key); }

// An obstacle of the track with that terrain, or null.
Sprite* Obstacle(RAScreen* r, u32 terrain) {
    for (Sprite* s : r->trackSprites) {
        if (s->GetLayer() >= 1000 && s->GetLayer() <= 1480 && s->GetUserValue() == terrain) return s;
    }
    return nullptr;
}

TEST(RaceHelpTest, EachThingOnTheScreenHasItsLine) {
    for (const u32 level : {0u, 1u}) {
        SCOPED_TRACE(level);
        RacePlayer player;
        player.level = level;
        RaceRun run(player);
        run.Enter();
        RAScreen* r = run.Race();
        const RaceMap& map = r->map;
        struct Case {
            const char* what;
            Point at;
            const char* key;
        };
        std::vector<Case> cases = {
            {"the Ny rider", Middle(*r->nyRacer->GetVisibleBounds()), "RAHNyee"},
            {"the BO rider", Middle(*r->boRacer->GetVisibleBounds()), "RAHBolb"},
            {"the announcer", Middle(*r->announcer->GetVisibleBounds()), "MUHSpeak"},
            {"next", Middle(*r->nextButton->GetBounds()), "RAHRndU"},
            {"previous", Middle(*r->previousButton->GetBounds()), "RAHRndD"},
            {"Go", Middle(*r->goButtons[level]->GetBounds()), "RAHStrt"},
            {"a level tab", Middle(*r->levelTabs[2]->GetBounds()), "RAHLevl"},
            {"the finish", NodePoint(map, map.FinishNode()), "RAHFini"},
        };
        SequenceSprite* bearer = r->nyBearer->IsShown() ? r->nyBearer : r->boBearer;
        cases.push_back(
            {"the bearer shown", Middle(*bearer->GetVisibleBounds()), bearer == r->nyBearer ? "RAHFlgN" : "RAHFlgB"});
        const char* pathLine = r->PlayerRidesNy() ? "RAHPthN" : "RAHPthB";
        for (u32 n = 1; n + 1 < map.nodeCount; ++n) cases.push_back({"an intersection", NodePoint(map, n), pathLine});
        for (u32 i = 0; i < map.pathCount; ++i) {
            const RacePath& p = map.paths[i];
            if (p.placeA == kNoPlace && p.placeB == kNoPlace) cases.push_back({"a path", PathMiddle(map, i), pathLine});
        }
        const char* terrains[] = {"", "RAHFrst", "RAHLake", "RAHMnts", "RAHSwmp"};
        for (u32 t = kTerrainForest; t <= kTerrainSwamp; ++t) {
            if (Sprite* s = Obstacle(r, t))
                cases.push_back({"an obstacle", Middle(*s->GetVisibleBounds()), terrains[t]});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y));
            EXPECT_EQ(HelpAt(r, c.at), Caption(c.key));
        }
        // The back arrow is the base's.
        EXPECT_EQ(HelpAt(r, Middle(*r->backButton->GetBounds())), Caption("TNIntro8"));
        run.CheckNoMisses();
    }
}

TEST(RaceHelpTest, AGlowingPathIsLookedThrough) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    run.GoAndSkipStartLine();
    const u32 path = r->map.nodes[0].paths[0];
    ASSERT_TRUE(r->pathGlows[path]->IsShown()) << "the paths at the start glow";
    const Point p = PathMiddle(r->map, path);
    Point at = p;
    ASSERT_EQ(r->stage->FindDrawableAt(&at, 0, 4000), static_cast<Sprite*>(r->pathGlows[path]))
        << "the glow lies on top";
    // What the glow covers answers, as it does once the glow is gone.
    const std::string throughGlow = HelpAt(r, p);
    EXPECT_NE(throughGlow, "");
    r->pathGlows[path]->StopGlow();
    EXPECT_EQ(HelpAt(r, p), throughGlow);
}

TEST(RaceHelpTest, TheHiddenBearerAndTheBareGroundHaveNoLine) {
    RaceRun run;
    run.Enter();
    RAScreen* r = run.Race();
    SequenceSprite* hidden = r->nyBearer->IsShown() ? r->boBearer : r->nyBearer;
    const std::string under = HelpAt(r, Middle(*hidden->GetBounds()));
    EXPECT_NE(under, Caption(hidden == r->nyBearer ? "RAHFlgN" : "RAHFlgB"));
    // The top corner of the track holds nothing with help.
    EXPECT_EQ(HelpAt(r, {2, 2}), "");
}

}  // namespace
