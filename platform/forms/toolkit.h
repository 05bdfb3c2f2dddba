#pragma once
// The window system as the library's own code sees it: what it answers about the screen and the
// services it lends to the input handling. The toolkit backend installs one when it starts;
// until then an inert one answers (no window anywhere, nothing to wait for).

#include <functional>

#include "forms/types.h"

namespace forms {

class TControl;

class TToolkit {
  public:
    TToolkit() = default;
    TToolkit(const TToolkit&) = delete;
    TToolkit& operator=(const TToolkit&) = delete;
    virtual ~TToolkit() = default;

    // The control the user sees at a point of the screen: the program's windows are looked at in
    // their stacking order, the one in front first. nullptr over no control of the program.
    virtual TControl* ControlAt(TPoint screen) = 0;
    // A point of the screen in the control's client coordinates, as its window lays them out.
    virtual TPoint ScreenToClient(const TControl& control, TPoint screen) = 0;
    // The pointer's shape over every window of the program; crDefault gives each window its own.
    virtual void SetOverrideCursor(TCursor cursor) = 0;
    // All pointer input goes to the control's window until ReleaseMouse.
    virtual void GrabMouse(TControl& control) = 0;
    virtual void ReleaseMouse() = 0;
    // Moves the keyboard focus from the control to the next (or previous) control of its window
    // in tab order.
    virtual void MoveFocus(const TControl& from, bool forward) = 0;
    // Handles events until done() holds; checked after every event.
    virtual void WaitUntil(const std::function<bool()>& done) = 0;
};

TToolkit& Toolkit();
// Installs the toolkit; nullptr puts the inert one back.
void SetToolkit(TToolkit* toolkit);

}  // namespace forms
