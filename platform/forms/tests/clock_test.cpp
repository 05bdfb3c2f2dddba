// The toolkit's clock: timers on the system's clock run from the event loop; a clock in a test
// driver's hand moves only when told, and runs what falls due on the way.

#include "forms/qt/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/qt/factory.h"

namespace {

using forms::qt::Timer;

TEST(Clock, OnTheSystemClockATimerRunsFromTheEventLoopUnlessReleased) {
    forms::qt::EnsureApplication();
    std::vector<std::string> ran;
    auto released = Timer::Start(0, [&] { ran.push_back("released"); });
    const auto kept = Timer::Start(0, [&] { ran.push_back("kept"); });
    EXPECT_TRUE(ran.empty());
    released.reset();
    // The released timer fell due no later than the kept one, so it would have run first.
    forms::qt::WaitUntil([&] { return !ran.empty(); });
    EXPECT_EQ(ran, (std::vector<std::string>{"kept"}));
}

TEST(Clock, InHandTimePassesOnlyWhenLetAndEachTimerRunsAtItsTime) {
    forms::qt::EnsureApplication();
    forms::qt::TakeClockInHand();
    const unsigned long start = forms::qt::TickCount();
    std::vector<std::string> ran;
    auto note = [&](const char* name) {
        ran.push_back(name + (" at " + std::to_string(forms::qt::TickCount() - start)));
    };
    std::unique_ptr<Timer> started;
    const auto second = Timer::Start(200, [&] { note("second"); });
    const auto first = Timer::Start(100, [&] {
        note("first");
        started = Timer::Start(50, [&] { note("started by first"); });
    });
    const auto beyond = Timer::Start(400, [&] { note("beyond"); });
    forms::qt::ProcessEvents();
    EXPECT_TRUE(ran.empty());
    forms::qt::LetTimePass(300);
    EXPECT_EQ(ran, (std::vector<std::string>{"first at 100", "started by first at 150",
                                             "second at 200"}));
    EXPECT_EQ(forms::qt::TickCount() - start, 300u);
}

}  // namespace
