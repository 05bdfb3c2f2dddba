#pragma once
// The one seam between the form library and the window system. The controls, forms, boxes and
// the input handling ask the toolkit for what only a window system can do: a peer that shows a
// control, the event loop and its queue, the screen, message boxes and file dialogs, popup
// menus, text measures, resources and hit tests.
//
// A program gets the toolkit its executable links: kestrow_forms_qt names Qt Widgets as the
// default (SetDefaultToolkit) in every executable that links it. Each service has an inert
// default here (no window, no event, no answer), so that a toolkit of tests' own overrides only
// what it needs, and the library of controls links and runs without one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "forms/peer.h"
#include "forms/types.h"

namespace forms {

class TControl;
class TFont;
class TPopupMenu;
struct TMsg;
struct TMessageBoxInfo;
struct TFileDialogInfo;

// An action waiting on the toolkit's clock (TToolkit::StartTimer); releasing it first cancels it.
class TToolkitTimer {
  public:
    virtual ~TToolkitTimer() = default;
};

class TToolkit {
  public:
    TToolkit() = default;
    TToolkit(const TToolkit&) = delete;
    TToolkit& operator=(const TToolkit&) = delete;
    virtual ~TToolkit() = default;

    // ---- peers
    // The peer that shows a control of that class (the class the control names, see MakePeer);
    // nullptr for none.
    virtual std::unique_ptr<TControlPeer> NewPeer(std::type_index, TControl&) { return nullptr; }

    // ---- the event loop
    // Starts the window system, if not yet started; ends it.
    virtual void Start() {}
    virtual void Shutdown() {}
    // Handles what is pending and returns / waits for the next event first.
    virtual void ProcessEvents() {}
    virtual void WaitForEvents() {}
    // Handles events until done() holds; checked after every event.
    virtual void WaitUntil(const std::function<bool()>&) {}
    // Deletes the widgets of released peers; only where no widget's event is being handled.
    virtual void ReleaseDeadWidgets() {}
    // Puts a message in the queue: delivered by whatever loop runs, modal ones included.
    virtual void PostToQueue(const TMsg&) {}
    // Runs action once the next loop, modal or not, takes events.
    virtual void RunSoon(std::function<void()>) {}
    // Milliseconds since the system started.
    virtual unsigned long TickCount() { return 0; }
    // Runs action once, ms milliseconds from now on the toolkit's clock, from whatever loop runs,
    // unless the timer is released first. nullptr: the toolkit has no clock, the action never runs.
    virtual std::unique_ptr<TToolkitTimer> StartTimer(unsigned, std::function<void()>) {
        return nullptr;
    }
    // The longest time between the two clicks of a double click, in milliseconds.
    virtual unsigned DoubleClickTime() { return 500; }

    // ---- the screen
    // The screen's work area.
    virtual TRect ScreenRect() { return {0, 0, 800, 600}; }
    virtual TPoint CursorPos() { return {}; }
    // The control the user sees at a point of the screen: the program's windows are looked at in
    // their stacking order, the one in front first. nullptr over no control of the program.
    virtual TControl* ControlAt(TPoint) { return nullptr; }
    // A point of the screen in the control's client coordinates, as its window lays them out.
    virtual TPoint ScreenToClient(const TControl& control, TPoint screen);
    // The size a line of text takes in a font, "&" access-key marks not counted.
    virtual TPoint TextExtent(const TFont&, const std::string&) { return {}; }
    // A text resource embedded in the program, by path (":/..."); nullopt when absent.
    virtual std::optional<std::string> ReadResource(std::string_view) { return std::nullopt; }

    // ---- the pointer and the keyboard
    // The pointer's shape over every window of the program; crDefault gives each window its own.
    virtual void SetOverrideCursor(TCursor) {}
    // All pointer input goes to the control's window until ReleaseMouse.
    virtual void GrabMouse(TControl&) {}
    virtual void ReleaseMouse() {}
    // Moves the keyboard focus from the control to the next (or previous) control of its window
    // in tab order.
    virtual void MoveFocus(const TControl&, bool) {}

    // ---- the clipboard: its text, as the 8-bit text it was put there as
    virtual std::string ClipboardText() { return {}; }
    virtual void SetClipboardText(std::string_view) {}

    // ---- modal windows of the system
    // Shows a message box and waits for the answer (mrNone: none came).
    virtual TModalResult RunMessageBox(const TMessageBoxInfo&) { return mrNone; }
    // Shows a file dialog over the host's files: the host path of the file chosen (on a drive
    // or not: the library decides), or nullopt for Cancel.
    virtual std::optional<std::string> RunFileDialog(const TFileDialogInfo&) {
        return std::nullopt;
    }
    // Shows a popup menu at a screen point and waits until it closes.
    virtual void PopupMenu(TPopupMenu&, int, int) {}
};

// The toolkit the library talks to: the one installed, else the program's default, else an
// inert one.
TToolkit& Toolkit();
// Installs a toolkit in place of the default (tests); nullptr puts the default back.
void SetToolkit(TToolkit* toolkit);
// Names the program's default toolkit: done by the toolkit backend that the executable links.
void SetDefaultToolkit(TToolkit& (*source)());

// The peer for a control, by the class that calls it (from the class's CreatePeer).
template <class T>
std::unique_ptr<TControlPeer> MakePeer(T& control) {
    return Toolkit().NewPeer(typeid(T), control);
}

}  // namespace forms
