/*
 * Keeps one process-wide clock and its pending timer actions in a map keyed by due time and then
 * start order, so the earliest action comes first and equal due times run in the order they were
 * started. On the system's clock, one single-shot QTimer in the event loop wakes the clock when
 * the first action falls due. Once taken in hand, that wake timer stays stopped, and only
 * LetTimePass runs due actions, each seeing its own due time as now. Each Timer holds only its key
 * and erases it when destroyed, which cancels the action if it has not run yet.
 */
#include "forms/qt/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <map>

#include "forms/application.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

class Clock {
  public:
    Clock() { system_.start(); }

    unsigned long Now() const {
        return inHand_ ? handTime_ : static_cast<unsigned long>(system_.elapsed());
    }

    Timer::Key Add(unsigned ms, std::function<void()> action) {
        // The start counter makes every key unique and breaks ties: two timers due at 1000 get
        // (1000,1) and (1000,2), so Remove erases only its own timer and the first one started
        // runs first.
        const Timer::Key key{Now() + ms, ++started_};
        pending_.emplace(key, std::move(action));
        Arm();
        return key;
    }

    void Remove(const Timer::Key& key) {
        pending_.erase(key);
        Arm();
    }

    void TakeInHand() {
        if (inHand_) return;
        handTime_ = Now();
        inHand_ = true;
        Arm();
    }

    void LetTimePass(unsigned ms) {
        const unsigned long end = Now() + ms;
        RunDue(end);
        // Hand time still ends at end when nothing fell due: at 500, LetTimePass(100) leaves 600.
        if (inHand_) handTime_ = end;
    }

  private:
    // Runs the timers due by `until`, earliest first; a timer's action sees its due time as now.
    void RunDue(unsigned long until) {
        while (!pending_.empty() && pending_.begin()->first.first <= until) {
            const auto first = pending_.begin();
            if (inHand_) handTime_ = first->first.first;
            // The action is moved out and erased before it runs, so it may start or remove timers,
            // and its Timer's later destructor finds nothing left to erase.
            const std::function<void()> action = std::move(first->second);
            pending_.erase(first);
            SafeCall(action);
        }
        Arm();
    }

    // On the system's clock, the event loop wakes the clock when the first timer falls due.
    void Arm() {
        if (inHand_ || pending_.empty()) {
            if (wake_) wake_->stop();
            return;
        }
        if (!wake_) {
            wake_ = new QTimer(QCoreApplication::instance());
            wake_->setSingleShot(true);
            QObject::connect(wake_, &QTimer::timeout, [this] { RunDue(Now()); });
        }
        const unsigned long due = pending_.begin()->first.first;
        const unsigned long now = Now();
        // A timer already past due wakes the loop at once, with a delay of 0.
        wake_->start(static_cast<int>(due > now ? due - now : 0));
    }

    QElapsedTimer system_;
    bool inHand_ = false;
    unsigned long handTime_ = 0;
    std::uint64_t started_ = 0;
    std::map<Timer::Key, std::function<void()>> pending_;
    QPointer<QTimer> wake_;
};

Clock& TheClock() {
    static Clock* clock = new Clock();  // lives until the process ends, past every timer
    return *clock;
}

}  // namespace

Timer::~Timer() {
    TheClock().Remove(key_);
}

std::unique_ptr<Timer> Timer::Start(unsigned ms, std::function<void()> action) {
    return std::unique_ptr<Timer>(new Timer(TheClock().Add(ms, std::move(action))));
}

unsigned long TickCount() {
    return TheClock().Now();
}

void TakeClockInHand() {
    TheClock().TakeInHand();
}

void LetTimePass(unsigned ms) {
    TheClock().LetTimePass(ms);
}

}  // namespace forms::qt
