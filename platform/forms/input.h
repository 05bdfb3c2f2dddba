#pragma once
// The pointer and the keyboard as the controls see them. The window system reports raw input
// here (which control's window it reached, where on the screen, which key with which text), and
// this turns it into the controls' events, the same for every window of the program:
// - a press gives the control the mouse (capture): moves and the release go to it, in its own
//   client coordinates, until the last button is up;
// - a left press and release on the same control is its click, when the release is inside it
//   (and, for controls that detect drags themselves, the pointer has not moved to start one);
//   the second press of a double click raises OnDblClick before OnMouseDown with ssDouble;
// - a key goes to the menus' shortcuts, then Tab to the next control, Enter and Esc to the
//   form's default and cancel buttons, then OnKeyDown (the key by reference: 0 skips the
//   control's own handling of it), then OnKeyPress for each typed 8-bit character (0 drops it);
//   every release raises OnKeyUp, the modifier keys' included;
// - a drag of a control begins at once or once the pointer has moved 5 pixels with a button
//   held; each control under the pointer (the one the user sees, in whichever window) is asked
//   through DragOver; a left release over a control that accepts drops the source there, in
//   the exception guard; Esc or another button's release ends the drag without a drop;
// - the system move of a control (WM_SYSCOMMAND SC_MOVE) moves it with the pointer until the
//   release, in front of its siblings while it moves.

#include <optional>
#include <string>
#include <vector>

#include "forms/types.h"

namespace forms {

class TControl;
class TWinControl;

// What became of a mouse event: the window goes on with it, it was a click (the window goes on
// with it too), or the library took it (a drag or a system move is under way).
enum class TMouseResult { Passed, Clicked, Taken };

// What became of a key press: Taken keeps it from the window; Type is the text that the window
// types instead of the key's own (set only when Taken).
struct TKeyResult {
    bool Taken = false;
    std::optional<std::string> Type;
};

class TInput {
  public:
    // How far the pointer moves with a button held before a deferred drag starts.
    static constexpr int kDragThreshold = 5;

    TInput();
    TInput(const TInput&) = delete;
    TInput& operator=(const TInput&) = delete;

    // Raw input from the window system: the control whose window the event reached and the
    // pointer's place on the screen. Shift holds the buttons down after the event.
    TMouseResult MouseDown(TControl& control, TMouseButton button, TShiftState shift, TPoint screen,
                           bool doubleClick = false);
    TMouseResult MouseMove(TControl& control, TShiftState shift, TPoint screen);
    TMouseResult MouseUp(TControl& control, TMouseButton button, TShiftState shift, TPoint screen);
    // A key pressed in the control's window: its virtual-key code (0: none) and the text the
    // keyboard gives for it (UTF-8).
    TKeyResult KeyDown(TWinControl& control, WORD key, TShiftState shift, const std::string& text);
    void KeyUp(TWinControl& control, WORD key, TShiftState shift);
    // The window system gave the control the focus for the press it is about to report.
    void FocusTakenByPress(TWinControl& control);
    // Whether the press being reported gave its control the focus (a click that brings the
    // focus does not edit a caption).
    bool PressTookFocus() const { return pressTookFocus_; }
    // How many keys have been pressed so far: what waits for a time sees whether one came.
    unsigned long KeyPresses() const { return keyPresses_; }

    // The control that has the mouse, or nullptr.
    TControl* Capture() const { return capture_.get(); }
    void ReleaseCapture();

    void BeginDrag(TControl& control, bool immediate);
    // Begun, started or not.
    bool Dragging(const TControl* control) const;
    // Moves the control with the pointer until the button is released.
    void TrackMove(TControl& control);

    // A control going away: the input forgets it.
    void ControlGone(const TControl* control);
    // Forgets everything (a test starts afresh).
    void Reset();

  private:
    // A control the input refers to; cleared when the control goes away.
    class TRef {
      public:
        explicit TRef(TInput& input);
        ~TRef();
        TRef(const TRef&) = delete;
        TRef& operator=(const TRef&) = delete;
        TRef& operator=(TControl* control) {
            control_ = control;
            return *this;
        }
        TControl* get() const { return control_; }
        explicit operator bool() const { return control_ != nullptr; }

      private:
        friend class TInput;
        TInput& input_;
        TControl* control_ = nullptr;
    };

    TPoint ClientPoint(const TControl& control, TPoint screen) const;
    bool MovedFrom(TPoint from, TPoint to) const;
    void StartDrag();
    void DragTo(TPoint screen);
    void Drop(TPoint screen);
    void LeaveTarget();
    void EndDrag();

    std::vector<TRef*> refs_;
    TShiftState buttons_;
    TPoint pos_;
    TRef capture_{*this};
    // The press that may become a click.
    TRef pressed_{*this};
    TPoint pressPos_;
    bool pressMoved_ = false;
    TRef focusedByPress_{*this};
    bool pressTookFocus_ = false;
    unsigned long keyPresses_ = 0;
    // The drag.
    TRef source_{*this};
    TPoint dragStart_;
    bool started_ = false;
    TRef target_{*this};
    TPoint targetPoint_;
    bool accepted_ = false;
    // The system move.
    TRef tracking_{*this};
    TPoint trackStart_;
    TPoint trackOrigin_;
};

TInput& Input();

}  // namespace forms
