// What help mode says over each part of the rhythm screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/drawables/AnimSprite.h"
#include "engine/drawables/Caption.h"
#include "engine/drawables/DrawableSprite.h"
#include "engine/drawables/SequenceSprite.h"
#include "engine/drawables/Stage.h"
#include "engine/sound/VoiceTable.h"
#include "game/framework/SharedAssets.h"
#include "game/framework/TextBox.h"
#include "game/rhythm/RobotTally.h"
#include "game/rhythm/TRRobot.h"
#include "tests/rhythm/RhythmRoundWorld.h"

namespace {

// Asks the rhythm screen for help at points found on its sprites and compares the caption that
// appears with one built from the same voice table, font and anchor. A test brings the screen up
// and finds a point, then takes the result from HelpAt and the wanted caption from Expected.
// HelpAt reports the screen's answer apart from the caption, because a point can be answered with
// no words at all. The beat's call flag silences help, so two of the tests set it by hand.
class HelpWorld : public RoundWorld {
  public:
    // The help caption shown for the point: its text and its place; nullopt when none.
    struct Said {
        std::string text;
        Rect bounds;
    };
    std::optional<Said> HelpAt(Point p, bool* answered = nullptr) {
        // A caption left by an earlier call would otherwise be read as this call's result.
        s->StopHelp();
        const bool answer = s->HelpForItemAt(&p);
        if (answered) *answered = answer;
        if (!s->helpCaption) return std::nullopt;
        return Said{s->helpCaption->GetText(), *s->helpCaption->GetBounds()};
    }
    // The caption a key gets beside `rect`.
    Said Expected(const char* key, const Rect& rect) {
        const char* text = VoiceLines->GetText(key);
        // The probe lays out the same text in the same font at the same anchor, so the expected
        // bounds follow a change in the voice table without an edit here.
        const TextBox probe(text, kItemHelpFont, rect, 0);
        return Said{text, *const_cast<TextBox&>(probe).GetBounds()};
    }
};

// Joins the round label, the selected marker and the selectors into one rectangle. Help over a
// selector is expected beside this whole area, not beside the selector that was hit.
Rect LevelArea(TRScreen* s) {
    Rect area = *s->roundLabel->GetBounds();
    UnionRect(&area, s->selectedMarker->GetBounds(), &area);
    for (AnimSprite* selector : s->selectors) UnionRect(&area, selector->GetBounds(), &area);
    return area;
}

TEST(TRHelpTest, EachPartOfTheScreenHasItsLineBesideItsPlace) {
    HelpWorld w;
    ASSERT_TRUE(w.Settled());
    TRScreen* s = w.s;
    struct Case {
        const char* name;
        Sprite* sprite;
        const char* key;
        Rect rect;
    };
    // The rectangle is the anchor wanted for the caption, which is not in every row the sprite's
    // own: a drum is answered beside drumArea and a selector beside the whole level area.
    const Case cases[] = {
        {"water trap", s->defences[kWaterTrap], "TRHTrap", *s->defences[kWaterTrap]->GetBounds()},
        {"slingshot", s->defences[kSlingshot], "TRHTrap", *s->defences[kSlingshot]->GetBounds()},
        {"a drum", s->drums[1], "TRHDrum", s->drumArea},
        {"the woodpecker", s->woodpecker, "TRHBird", *s->woodpecker->GetBounds()},
        {"the start button", s->startButtonSprites[s->Level()], "TRHStrt",
         *s->startButtonSprites[s->Level()]->GetBounds()},
        {"previous round", s->previousButtonSprite, "TRHRndD", *s->previousButtonSprite->GetBounds()},
        {"next round", s->nextButtonSprite, "TRHRndU", *s->nextButtonSprite->GetBounds()},
        {"a level selector", s->selectors[2], "TRHLevl", LevelArea(s)},
        {"the tally", s->tally, "TRHDisp", *s->tally->GetBounds()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Point> p = w.PointOn(c.sprite, 0, 31990);
        ASSERT_TRUE(p.has_value());
        bool answered = false;
        const auto said = w.HelpAt(*p, &answered);
        EXPECT_TRUE(answered);
        ASSERT_TRUE(said.has_value());
        const auto expected = w.Expected(c.key, c.rect);
        EXPECT_EQ(said->text, expected.text);
        EXPECT_EQ(said->bounds, expected.bounds);
    }
}

TEST(TRHelpTest, TheRobotsAreNamedByKindAcrossTheTop) {
    for (const u32 kind : {u32(kBattleRobots), u32(kDestroyer)}) {
        SCOPED_TRACE(kind);
        HelpWorld w;
        ASSERT_TRUE(w.Ready(kind, 3, 1));
        ASSERT_TRUE(w.RunUntil([&] { return w.PointOn(w.s->robot, 0, 31990).has_value(); }, 2000));
        // A call in progress would make help answer with no caption, and there would be no text to
        // tell the robot's kind by.
        w.s->beat.callInProgress = 0;
        const auto said = w.HelpAt(*w.PointOn(w.s->robot, 0, 31990));
        ASSERT_TRUE(said.has_value());
        // The anchor is a fixed rectangle and not the robot's bounds, so the expected place does
        // not depend on where the robot had got to.
        const auto expected = w.Expected(kind == kDestroyer ? "TRHDSer" : "TRHBSer", Rect{0, 0, 640, 0});
        EXPECT_EQ(said->text, expected.text);
        EXPECT_EQ(said->bounds, expected.bounds);
    }
}

TEST(TRHelpTest, TheNetHighUpCountsAsTheBridgeOnlyWhereTheBridgeIsDrawn) {
    HelpWorld w;
    ASSERT_TRUE(w.Settled());
    TRScreen* s = w.s;
    // The net set where it covers the top of the bridge, as its picture does in the
    // wide art.
    const Rect bridge = *s->defences[kBridge]->GetBounds();
    s->defences[kNet]->Show(true);
    s->defences[kNet]->MoveTo(bridge.left, i16(bridge.top - 20));
    std::optional<Point> onBridge;
    std::optional<Point> offBridge;
    const Rect net = *s->defences[kNet]->GetBounds();
    for (i16 y = net.top; y < std::min<i16>(net.bottom, 320); ++y) {
        for (i16 x = net.left; x < net.right; ++x) {
            const Point p{x, y};
            // Only points where the stage finds the net are of use; those are then split by
            // whether the bridge is hit there too.
            if (s->stage->FindDrawableAt(&p, 0, 31990) != s->defences[kNet]) continue;
            if (s->defences[kBridge]->HitTest(&p)) {
                if (!onBridge) onBridge = p;
            } else if (!offBridge) {
                offBridge = p;
            }
        }
    }
    ASSERT_TRUE(onBridge.has_value());
    const auto said = w.HelpAt(*onBridge);
    ASSERT_TRUE(said.has_value());
    const auto expected = w.Expected("TRHTrap", *s->defences[kBridge]->GetBounds());
    EXPECT_EQ(said->bounds, expected.bounds);
    // The net may have no such point, so this half runs only when one was found. Points in the
    // level area or over the tally are passed over because they have help lines of their own.
    if (offBridge) {
        const Rect level = LevelArea(s);
        const Rect* tally = s->tally->GetBounds();
        if (!PointInRect(&*offBridge, &level) && !PointInRect(&*offBridge, tally)) {
            bool answered = true;
            EXPECT_FALSE(w.HelpAt(*offBridge, &answered).has_value());
            EXPECT_FALSE(answered);
        }
    }
}

TEST(TRHelpTest, WhileAPatternIsCalledHelpAnswersWithoutAWord) {
    HelpWorld w;
    ASSERT_TRUE(w.Settled());
    const std::optional<Point> p = w.PointOn(w.s->drums[0], 0, 31990);
    ASSERT_TRUE(p.has_value());
    w.s->beat.callInProgress = 1;
    bool answered = false;
    EXPECT_FALSE(w.HelpAt(*p, &answered).has_value());
    EXPECT_TRUE(answered);
    w.s->beat.callInProgress = 0;
    // Nothing of the screen's under the point: no answer.
    answered = true;
    EXPECT_FALSE(w.HelpAt(Point{2, 2}, &answered).has_value());
    EXPECT_FALSE(answered);
}

}  // namespace
