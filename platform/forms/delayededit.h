#pragma once
// The caption edit that a click on the selected item's caption asks for, in the list view and
// the tree view: it begins once the double-click time has passed (a second click within it makes
// a double click instead), unless a key is pressed or a modal window opens in the meantime. The
// control drops it when it is pressed again or loses the focus.

#include <functional>
#include <memory>

namespace forms {

class TToolkitTimer;

class TDelayedEdit {
  public:
    TDelayedEdit();
    ~TDelayedEdit();
    TDelayedEdit(const TDelayedEdit&) = delete;
    TDelayedEdit& operator=(const TDelayedEdit&) = delete;

    // Waits the double-click time on the toolkit's clock, then runs edit; a wait under way is
    // dropped.
    void Start(std::function<void()> edit);
    void Drop();
    bool Pending() const { return timer_ != nullptr; }

  private:
    std::unique_ptr<TToolkitTimer> timer_;
    unsigned long keyPresses_ = 0;
    unsigned long modalLoops_ = 0;
};

}  // namespace forms
