// Telvo on the hub: a line that waits for him to come to rest, his idles by the time
// since his last line, the overlay of his eyes through his animations, his blink, and
// the timers that drive them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SystemUtil.h"
#include "engine/drawables/TalkingSprite.h"
#include "tests/shell/HubTestSupport.h"

namespace {

// Follows Telvo through lines, clicks and timed events by comparing the sequence he plays with the
// one he is asked for. A request can be outstanding while the rest sequence still plays, so he
// counts as at rest only when both are kTelvoRest. The tests put the hub in a known state, fix the
// next draw where it matters, send the event directly and then run the driver until the animation
// has gone its way. The timer test instead lets the hub run by itself and measures when its events
// arrive.
bool AtRest(TalkingSprite& telvo) {
    return telvo.GetPlayingSequence() == kTelvoRest && telvo.GetWantedSequence() == kTelvoRest;
}

TEST(HubMentorTest, ALineAskedForDuringTheLongIdleWaitsUntilTelvoRests) {
    HubRun run;
    run.OpenQuiet();
    ActivitySelectScreen& hub = *run.hub;
    TalkingSprite& telvo = *hub.telvo;
    hub.PlayVoice("ASRtrn1", 243, 0, kCaptionByOption);
    telvo.RequestSequence(kTelvoLongIdle);
    // The line has to be asked for in the hold, where Telvo is furthest from being able to speak:
    // the end sequence must still play before he rests.
    ASSERT_TRUE(run.driver.RunUntil([&] { return telvo.GetPlayingSequence() == kTelvoLongIdleHold; }));
    EXPECT_EQ(telvo.GetFrame(), 55u);
    hub.SayLine("ASRtrn2", nullptr);
    // No voice is heard at this point; the new key is only kept in pendingLine until he can speak.
    EXPECT_FALSE(hub.IsVoicePlaying());
    EXPECT_EQ(hub.pendingLine, "ASRtrn2");
    std::vector<u16> seen;
    ASSERT_TRUE(run.driver.RunUntil([&] {
        // Only a change is noted, so a sequence that lasts many passes gives one entry and the
        // list shows the order alone.
        if (seen.empty() || seen.back() != telvo.GetPlayingSequence()) seen.push_back(telvo.GetPlayingSequence());
        return telvo.talking != 0;
    }));
    EXPECT_EQ(seen, (std::vector<u16>{kTelvoLongIdleHold, kTelvoLongIdleEnd, kTelvoRest}));
    EXPECT_EQ(run.log.keys.back(), "ASRtrn2");
    EXPECT_TRUE(hub.pendingLine.empty());
}

TEST(HubMentorTest, TheIdleFollowsTheTimeSinceTheLastLineAndTheDraw) {
    struct Case {
        const char* what;
        bool longAgo;
        bool clickFirst;
        u32 draw;
        u16 wanted;
        bool overlayShown;
    };
    const Case cases[] = {
        {"16 s after the last line", true, false, 0, kTelvoLongIdle, false},
        {"soon after, draw 0", false, false, 0, kTelvoShortIdle, true},
        {"soon after, draw 1", false, false, 1, kTelvoStretch, false},
        {"16 s after, but Telvo was clicked", true, true, 0, kTelvoShortIdle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HubRun run;
        run.OpenQuiet();
        ActivitySelectScreen& hub = *run.hub;
        // Moving the time of the last line back stands in for 16 seconds of silence without
        // running them.
        if (c.longAgo) hub.lastLineTime = GetSeconds() - 16.0;
        if (c.clickFirst) {
            const Point at = run.TelvoCentre();
            run.driver.Click(at.x, at.y);
            run.driver.Step();
            EXPECT_EQ(hub.telvo->GetWantedSequence(), kTelvoClicked);
            // The click's animation must be over before the idle event is sent, or the result
            // would show the moving Telvo and not the choice of idle. This case starts from the
            // same 16 seconds as the first, yet expects the short idle.
            ASSERT_TRUE(run.driver.RunUntil([&] { return AtRest(*hub.telvo) && hub.overlay->IsShown(); }));
        }
        // Seeded only now, since the passes run after a click could draw too. Draw 0 gives the
        // long idle after 16 seconds but the short one soon after a line, so the elapsed time is
        // decided before the draw counts.
        gRandomSeed = SeedForFirstDraw(2, c.draw);
        SendHubEvent(hub, kHubIdle);
        EXPECT_EQ(hub.telvo->GetWantedSequence(), c.wanted);
        // Read without a step in between: the overlay must be hidden by the request itself, not
        // once the animation starts.
        EXPECT_EQ(hub.overlay->IsShown(), c.overlayShown);
    }
}

TEST(HubMentorTest, TheOverlayHidesWhileTelvoMovesAndComesBackAtTheEnd) {
    struct Case {
        const char* what;
        std::function<void(HubRun&)> start;
        std::set<u16> played;  // from the end of start on
        int clickRounds;       // how often the click answer starts meanwhile
    };
    auto click = [](HubRun& run) {
        const Point at = run.TelvoCentre();
        run.driver.Click(at.x, at.y);
        run.driver.Step();
    };
    auto idle = [](HubRun& run, bool longAgo, u32 draw) {
        if (longAgo) run.hub->lastLineTime = GetSeconds() - 16.0;
        gRandomSeed = SeedForFirstDraw(2, draw);
        SendHubEvent(*run.hub, kHubIdle);
    };
    const Case cases[] = {
        {"a click at rest", click, {9, 10, 11}, 1},
        {"a second click during 10",
         [&](HubRun& run) {
             click(run);
             // A failed ASSERT inside this lambda leaves only the lambda, so the test body goes on
             // after it.
             ASSERT_TRUE(run.driver.RunUntil([&] { return run.hub->telvo->GetPlayingSequence() == 10; }));
             // Recording begins after this click, when the first round has already reached 10.
             // Finding 9 in the set therefore means that the answer went round again.
             click(run);
         },
         {9, 10, 11},
         1},
        {"the long idle",
         [&](HubRun& run) {
             idle(run, true, 0);
             ASSERT_TRUE(run.driver.RunUntil([&] { return run.hub->telvo->GetPlayingSequence() == 13; }));
             // The sequence 13 is a hold, so the rest is asked for here to send him on through 14.
             run.hub->telvo->RequestSequence(kTelvoRest);
         },
         {13, 14},
         0},
        {"the idle 15", [&](HubRun& run) { idle(run, false, 1); }, {15, 16, 17}, 0},
        {"the idle 8", [&](HubRun& run) { idle(run, false, 0); }, {8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HubRun run;
        run.OpenQuiet();
        ActivitySelectScreen& hub = *run.hub;
        std::set<u16> played;
        int clickRounds = 0;
        // Starting from rest makes a click answer that already plays at the first look count as
        // one round.
        u16 last = kTelvoRest;
        c.start(run);
        ASSERT_TRUE(run.driver.RunUntil([&] {
            const u16 now = hub.telvo->GetPlayingSequence();
            if (now != kTelvoRest) played.insert(now);
            if (now == kTelvoClicked && last != kTelvoClicked) ++clickRounds;
            last = now;
            // Hidden from the moment a moving animation is asked for.
            auto still = [](u16 sequence) { return sequence == kTelvoRest || sequence == kTelvoShortIdle; };
            // The wanted sequence counts as well as the playing one, because the overlay must be
            // gone as soon as a move is requested, while the rest still plays.
            const bool moving = !still(now) || !still(hub.telvo->GetWantedSequence());
            EXPECT_EQ(hub.overlay->IsShown(), !moving) << now;
            // Rest alone would end the wait at once if the animation had not begun, so something
            // else must have played first.
            return now == kTelvoRest && !played.empty();
        }));
        EXPECT_EQ(played, c.played);
        EXPECT_TRUE(hub.overlay->IsShown());
        EXPECT_EQ(clickRounds, c.clickRounds);
    }
}

TEST(HubMentorTest, TelvoBlinksOnlyAtRest) {
    HubRun run;
    run.OpenQuiet();
    ActivitySelectScreen& hub = *run.hub;
    // A moving Telvo must leave the blink unanswered: the overlay's wanted sequence stays at rest
    // until he has finished, and the same event then starts the blink.
    hub.telvo->RequestSequence(kTelvoClicked);
    run.driver.Step();
    SendHubEvent(hub, kHubBlink);
    EXPECT_EQ(hub.overlay->GetWantedSequence(), kTelvoRest);
    ASSERT_TRUE(run.driver.RunUntil([&] { return AtRest(*hub.telvo); }));
    SendHubEvent(hub, kHubBlink);
    EXPECT_EQ(hub.overlay->GetWantedSequence(), kOverlayBlink);
}

// A hub that notes when each of its timed events arrives.
class WatchedHub : public ActivitySelectScreen {
  public:
    WatchedHub() : ActivitySelectScreen(kScreenTitle, 0) {}
    // Notes the time first and then hands the event on, so the hub still acts on it as usual;
    // swallowing it would keep the hub from posting the next one.
    bool HandleEvent(Event* event) override {
        if (event->type == kHubBlink || event->type == kHubIdle || event->type == kHubShipPass) {
            arrivals[event->type].push_back(GetSeconds());
        }
        return ActivitySelectScreen::HandleEvent(event);
    }
    // Arrival times in seconds by event type, in the order they came.
    std::map<u32, std::vector<double>> arrivals;
};

TEST(HubMentorTest, TimersArePostedAgainWithinTheirRanges) {
    HubRun run;
    auto* hub = new WatchedHub;
    run.OpenLoaded(true, false, hub);
    const double loaded = GetSeconds();
    // Long enough for the slowest timer: a first ship by 5 s and gaps of at most 15 s give
    // arrivals by 5, 20, 35, 50, 65 and 80 s, more than the four required.
    run.driver.RunFor(90.0);
    struct Case {
        u32 type;
        double firstMin, firstMax, min, max;
    };
    // Seconds. An equal first minimum and maximum means a fixed first delay, as with the blink at
    // 1.0, while later gaps range from 2 to 4.
    const Case cases[] = {
        {kHubBlink, 1.0, 1.0, 2.0, 4.0}, {kHubIdle, 5.0, 5.0, 5.0, 10.0}, {kHubShipPass, 3.0, 5.0, 8.0, 15.0}};
    // Slack on both sides, since an event is noticed only when the driver makes a pass.
    constexpr double kPass = 0.03;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<double>& at = hub->arrivals[c.type];
        ASSERT_GE(at.size(), 4u);
        EXPECT_GE(at[0] - loaded, c.firstMin - kPass);
        EXPECT_LE(at[0] - loaded, c.firstMax + kPass);
        std::set<long> gaps;
        for (size_t i = 1; i < at.size(); ++i) {
            const double gap = at[i] - at[i - 1];
            EXPECT_GE(gap, c.min - kPass);
            EXPECT_LE(gap, c.max + kPass);
            // Rounded to whole seconds so that small timing differences do not count as variety:
            // gaps of 2.01 and 2.02 are one value, 2.01 and 3.98 are two. At least two values show
            // that the delay is not constant.
            gaps.insert(std::lround(gap));
        }
        EXPECT_GT(gaps.size(), 1u);
    }
}

}  // namespace
