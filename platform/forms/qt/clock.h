#pragma once
// The toolkit's clock and its timers. The clock is the system's unless a test driver takes it in
// hand: then time passes only when the driver lets it, and the timers that fall due on the way
// run in order, so that a test waits for nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "forms/toolkit.h"

namespace forms::qt {

// An action waiting for its time; releasing the timer before then cancels it.
class Timer final : public TToolkitTimer {
  public:
    using Key = std::pair<unsigned long, std::uint64_t>;  // due time, then the order started
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() override;

    // Runs action once, ms milliseconds from now, from the event loop; an exception goes to the
    // application's error box.
    static std::unique_ptr<Timer> Start(unsigned ms, std::function<void()> action);

  private:
    explicit Timer(Key key) : key_(key) {}
    Key key_;
};
// Milliseconds on the clock (since the system started), for TMsg.time.
unsigned long TickCount();

// For test drivers: from now on the clock moves only by LetTimePass, which moves it on by ms and
// runs the timers that fall due on the way.
void TakeClockInHand();
void LetTimePass(unsigned ms);

}  // namespace forms::qt
