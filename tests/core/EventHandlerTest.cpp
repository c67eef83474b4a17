/*
 * Tests what a handler is set up with and what it leaves behind when deleted. Probes registered
 * with a local dispatcher write what they hear to a shared log, while events without a target go
 * to the application and its own record. The timer queue belongs to the application, so timed
 * events can outlast the handler that posted them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventHandler.h"
#include "engine/core/TimerQueue.h"
#include "tests/core/HeadlessApp.h"
#include "tests/core/Probe.h"

namespace {

using Log = std::vector<std::string>;

TEST(EventHandler, StartsUnregisteredWithMovesOffAndTheAskedSwitches) {
    struct Case {
        bool clicks, hover, keys;
    };
    for (const Case& c :
         {Case{true, true, true}, Case{false, false, false}, Case{true, false, true}, Case{false, true, false}}) {
        // The priority needs more than 16 bits: cut to 16, 300000 would come back as 37856.
        EventHandler h(c.clicks, c.hover, c.keys, 7, 300000);
        // The switches count reasons for being off, so an argument of true becomes 0 and false
        // becomes 1.
        EXPECT_EQ(h.clicksOff, c.clicks ? 0 : 1);
        EXPECT_EQ(h.hoverOff, c.hover ? 0 : 1);
        EXPECT_EQ(h.keysOff, c.keys ? 0 : 1);
        EXPECT_EQ(h.dragOff, 1);
        EXPECT_EQ(h.moveOff, 1);
        EXPECT_EQ(h.eventsOff, 0);
        EXPECT_EQ(h.tabOrder, 7);
        EXPECT_EQ(h.priority, 300000u);
        EXPECT_EQ(h.dispatcher, nullptr);
    }
}

class EventHandlerTest : public ApplicationTest {
  protected:
    Log log;
    EventDispatcher dispatcher{16};
};

TEST_F(EventHandlerTest, HandlerWithEverythingOffHearsOnlyEvents) {
    Probe quiet("quiet", &log,
                {.area = {0, 0, 100, 100}, .clicks = false, .hover = false, .keys = false, .tabOrder = 1});
    dispatcher.AddHandler(&quiet);
    // Inside the handler's area, so only its switches can be what keeps the mouse calls away.
    Point p{10, 10};
    dispatcher.MouseMoved(&p);
    dispatcher.MouseDown(&p, 1, 0);
    dispatcher.MouseUp(&p, 1);
    dispatcher.KeyDown('a', 0);
    dispatcher.KeyDown(9, 0);
    dispatcher.KeyUp('a', 0);
    dispatcher.SetFocus(&quiet);
    Event e = MakeEvent(nullptr, nullptr, 10, 3);
    dispatcher.SendEvent(&e, nullptr);
    EXPECT_EQ(log, (Log{"quiet:event10"}));
}

TEST_F(EventHandlerTest, DeletingAHandlerCancelsItsTimedEventsButNotTheApplications) {
    auto doomed = std::make_unique<Probe>("doomed", &log, Probe::Options{});
    dispatcher.AddHandler(doomed.get());
    Event e = MakeEvent(nullptr, doomed.get(), 5);
    app->timerQueue->PostEvent(0.5, 0, &e, doomed.get());
    // Moves the first event from the waiting slots to the schedule. With the next one left
    // waiting, deletion has to cancel in both places.
    app->timerQueue->Update();                             // one scheduled
    app->timerQueue->PostEvent(0.5, 1, &e, doomed.get());  // one still waiting to be moved
    app->timerQueue->PostEvent(0.5, 1, &e, nullptr);       // for the application, from the doomed one
    doomed.reset();
    // Well past the due time of 0.5, so an event that escaped cancelling would be delivered now.
    SetSeconds(2);
    app->timerQueue->Update();
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(app->TakeCalls(), (std::vector<std::string>{"event 5"}));
}

}  // namespace
