/*
 * Runs an edit callback once the double-click time has passed, unless the key-press or modal-loop
 * count has moved in between; Start records both counts and starts one timer, whose callback
 * compares them again.
 */
#include "forms/delayededit.h"

#include "forms/input.h"
#include "forms/library_access.h"
#include "forms/toolkit.h"

namespace forms {

TDelayedEdit::TDelayedEdit() = default;
TDelayedEdit::~TDelayedEdit() = default;

void TDelayedEdit::Start(std::function<void()> edit) {
    Drop();
    keyPresses_ = Input().KeyPresses();
    modalLoops_ = TLibraryAccess::ModalLoopsStarted();
    timer_ = Toolkit().StartTimer(Toolkit().DoubleClickTime(), [this, edit = std::move(edit)] {
        // Moving the timer out first makes Pending false before edit runs, so edit may call Start
        // again; the old timer goes when the callback ends.
        const std::unique_ptr<TToolkitTimer> done = std::move(timer_);
        if (Input().KeyPresses() != keyPresses_ ||
            TLibraryAccess::ModalLoopsStarted() != modalLoops_) {
            return;
        }
        edit();
    });
}

void TDelayedEdit::Drop() {
    timer_.reset();
}

}  // namespace forms
