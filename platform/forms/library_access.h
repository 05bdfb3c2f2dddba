#pragma once
// The form library's own way into what its program-facing classes keep from programs: the
// application's bookkeeping (active form, modal loops, posted messages, its reset), the key to
// the controls' peer-facing members (kPeerKey) and the hooks through which a test driver
// answers boxes and file dialogs. The library's classes, the toolkit backend, the test driver
// and the benchmarks include it; programs never do (a test of the build checks it).

#include <functional>
#include <optional>
#include <vector>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/filedialogs.h"
#include "forms/peer.h"

namespace forms {

class TLibraryAccess {
  public:
    // The key that the controls' peer-facing members take (forms/peer.h).
    static constexpr TPeerKey PeerKey() { return {}; }
    // The form that has the focus now; raiseEvents runs OnDeactivate and OnActivate.
    static void SetActiveForm(TCustomForm* form, bool raiseEvents) {
        Application->SetActiveForm(form, raiseEvents);
    }
    // Marks a modal loop (form, box, menu, mouse tracking) for as long as it runs: the
    // modal-start hook runs from inside it once it has started.
    class TModalLoop {
      public:
        TModalLoop() { TLibraryAccess::ModalLoopStarted(); }
        ~TModalLoop() { TLibraryAccess::ModalLoopEnded(); }
        TModalLoop(const TModalLoop&) = delete;
        TModalLoop& operator=(const TModalLoop&) = delete;
    };
    static void ModalLoopStarted() { Application->ModalLoopStarted(); }
    static void ModalLoopEnded() { Application->ModalLoopEnded(); }
    // How many modal loops have started so far: what waits for a time sees whether one came.
    static unsigned long ModalLoopsStarted() { return Application->modalLoopsStarted_; }
    // The modal loops running now, innermost last, each by its number in the order they started.
    static const std::vector<unsigned long>& ModalLoops() { return Application->modalLoops_; }
    // A message posted to the application, as the running loop takes it out of the queue.
    static void DeliverPosted(TMsg& msg) { Application->DeliverPosted(msg); }
    // Runs from inside each modal loop once that loop has started (a test driver acts there).
    static void SetModalStartHook(std::function<void()> hook) {
        Application->modalStart_ = std::move(hook);
    }
    // Releases the forms and clears the hooks, so that a test or a benchmark starts afresh.
    static void ResetApplication() { Application->Reset(); }
};

inline constexpr TPeerKey kPeerKey = TLibraryAccess::PeerKey();

// Answers a box in place of the user: return a result to skip showing it, or nullopt to show
// it. Pass nullptr to remove the hook.
using TMessageBoxHook = std::function<std::optional<TModalResult>(const TMessageBoxInfo&)>;
void SetMessageBoxHook(TMessageBoxHook hook);

// Answers a file dialog in place of the user: return an answer to skip showing it, or nullopt
// to show it. Pass nullptr to remove the hook.
using TFileDialogHook = std::function<std::optional<TFileDialogAnswer>(const TFileDialogInfo&)>;
void SetFileDialogHook(TFileDialogHook hook);

}  // namespace forms
