/*
 * Turns raw mouse and keyboard reports from the window system into the controls' events, and keeps
 * all pointer state in one program-wide TInput. Each mouse report first records the held buttons
 * and the screen position. A running system move or a started drag then takes the report;
 * otherwise it reaches the capturing control in client coordinates. A drag runs StartDrag, then
 * DragTo on each move, then either Drop or LeaveTarget and EndDrag. Every control pointer is a
 * TRef listed in refs_, which ControlGone nulls, so code that runs after a handler checks its TRef
 * before touching the control again.
 */
#include "forms/input.h"

#include <algorithm>
#include <cstdlib>

#include "forms/form.h"
#include "forms/library_access.h"
#include "forms/messages.h"
#include "forms/safecall.h"
#include "forms/toolkit.h"
#include "forms/wincontrol.h"

namespace forms {

namespace {

constexpr TShiftState kButtons = ssLeft | ssMiddle | TShiftState(ssRight);

TShiftStateFlag ButtonFlag(TMouseButton button) {
    switch (button) {
        case mbLeft:
            return ssLeft;
        case mbRight:
            return ssRight;
        case mbMiddle:
            return ssMiddle;
    }
    return ssLeft;
}

TShiftState ButtonsOf(TShiftState shift) {
    return TShiftState::FromBits(shift.Bits() & kButtons.Bits());
}

// The 8-bit characters a key types (UTF-8), from its code, the shift state and the keyboard's
// text; empty for a key that types nothing.
std::string TypedChars(WORD vk, TShiftState shift, const std::string& text) {
    // Alt combinations go to the menus, not to the text.
    if (shift.Contains(ssAlt)) return {};
    // Ctrl with a letter gives that letter minus 'A' plus one, so Ctrl+C gives 3; other Ctrl keys
    // give a fixed code or nothing.
    if (shift.Contains(ssCtrl)) {
        if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk - 'A' + 1));
        switch (vk) {
            case VK_RETURN:
                return "\n";
            case VK_BACK:
                return "\x7f";
            case 0xDB:
                return "\x1b";
            case 0xDC:
                return "\x1c";
            case 0xDD:
                return "\x1d";
            default:
                break;
        }
        if (shift.Contains(ssShift) && vk == '6') return "\x1e";
        if (shift.Contains(ssShift) && vk == 0xBD) return "\x1f";
        return {};
    }
    // Without Ctrl these keys type their control character, whether or not the keyboard sent text.
    switch (vk) {
        case VK_RETURN:
            return "\r";
        case VK_BACK:
            return "\b";
        case VK_TAB:
            return "\t";
        case VK_ESCAPE:
            return "\x1b";
        default:
            break;
    }
    // Keys that move, edit or switch type nothing, whatever text the keyboard attaches.
    const bool typing = vk == 0 || vk == VK_SPACE || (vk >= '0' && vk <= '9') ||
                        (vk >= 'A' && vk <= 'Z') || (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) ||
                        vk >= 0xBA;
    // Any other key types the keyboard's text unchanged, unless that text is empty or starts with
    // a control character.
    if (!typing || text.empty()) return {};
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x20 || first == 0x7f) return {};
    return text;
}

}  // namespace

TInput& Input() {
    static TInput* input = new TInput();  // lives as long as the program
    return *input;
}

// The ref registers itself so ControlGone can null it. refs_ is declared before every TRef member,
// so it is built before them and destroyed after them.
TInput::TRef::TRef(TInput& input) : input_(input) {
    input_.refs_.push_back(this);
}

TInput::TRef::~TRef() {
    std::erase(input_.refs_, this);
}

TInput::TInput() = default;

void TInput::ControlGone(const TControl* control) {
    if (control == source_.get()) {
        // The drag ends with its source.
        target_ = nullptr;
        EndDrag();
    }
    // Every reference to the control is nulled, members and the local guards of running handlers
    // alike; this is how those guards see the control go.
    for (TRef* ref : refs_) {
        if (ref->control_ == control) ref->control_ = nullptr;
    }
}

// The cursor is restored only if a started drag had changed it.
void TInput::Reset() {
    if (started_) Toolkit().SetOverrideCursor(crDefault);
    for (TRef* ref : refs_) ref->control_ = nullptr;
    buttons_ = {};
    started_ = false;
    accepted_ = false;
    pressMoved_ = false;
    pressTookFocus_ = false;
}

TPoint TInput::ClientPoint(const TControl& control, TPoint screen) const {
    return Toolkit().ScreenToClient(control, screen);
}

// The threshold applies to each axis, not to the distance: a move of (4,4) stays under 5, and one
// of (5,0) passes it.
bool TInput::MovedFrom(TPoint from, TPoint to) const {
    return std::abs(to.x - from.x) >= kDragThreshold || std::abs(to.y - from.y) >= kDragThreshold;
}

// ---- the mouse

TMouseResult TInput::MouseDown(TControl& control, TMouseButton button, TShiftState shift,
                               TPoint screen, bool doubleClick) {
    // These are the buttons held besides this one: with left held and right pressed, others is
    // ssLeft. buttons_ always includes the pressed button.
    const TShiftState others = TShiftState::FromBits(ButtonsOf(shift).Bits() & ~ButtonFlag(button));
    buttons_ = ButtonsOf(shift) | TShiftState(ButtonFlag(button));
    pos_ = screen;
    // The buttons and position are recorded first, so a system move or drag in progress sees them
    // even though the press goes no further.
    if (tracking_ || started_) return TMouseResult::Taken;
    // The first button down gives the control the mouse; others go where the first went.
    if (others.Empty() || !capture_) capture_ = &control;
    TControl& target = *capture_.get();
    // This is true only when FocusTakenByPress named this target since the last press or key; the
    // record is then cleared, so it counts for one press only.
    pressTookFocus_ = focusedByPress_.get() == &target;
    focusedByPress_ = nullptr;
    // Only a left press can become a click, and it starts out unmoved.
    if (button == mbLeft) {
        pressed_ = &target;
        pressPos_ = screen;
        pressMoved_ = false;
    }
    const TPoint p = ClientPoint(target, screen);
    // If DblClick destroys the control, alive is nulled and the MouseDown with ssDouble is
    // skipped.
    TRef alive(*this);
    alive = &target;
    if (doubleClick && button == mbLeft) {
        SafeCall([&] { target.DblClick(); });
        if (alive) SafeCall([&] { target.MouseDown(button, shift | ssDouble, p.x, p.y); });
    } else {
        SafeCall([&] { target.MouseDown(button, shift, p.x, p.y); });
    }
    return TMouseResult::Passed;
}

TMouseResult TInput::MouseMove(TControl& control, TShiftState shift, TPoint screen) {
    buttons_ = ButtonsOf(shift);
    pos_ = screen;
    // The control follows the pointer's offset from where the move began: origin (10,20), start
    // (100,100) and pointer at (130,90) put it at (40,10), with its size unchanged.
    if (tracking_) {
        TControl& moving = *tracking_.get();
        SafeCall([&] {
            moving.SetBounds(trackOrigin_.x + screen.x - trackStart_.x,
                             trackOrigin_.y + screen.y - trackStart_.y, moving.Width(),
                             moving.Height());
        });
        return TMouseResult::Taken;
    }
    if (source_) {
        if (started_) {
            DragTo(screen);
            return TMouseResult::Taken;
        }
        // A deferred drag with no button held is dropped; otherwise it starts once the pointer is
        // the threshold away from dragStart_.
        if (buttons_.Empty()) {
            EndDrag();  // the button went up where no window of the program saw it
        } else if (MovedFrom(dragStart_, screen)) {
            StartDrag();
            return TMouseResult::Taken;
        }
    }
    // A press that moved this far loses its click on controls that detect drags.
    if (pressed_ && MovedFrom(pressPos_, screen)) pressMoved_ = true;
    // Capture lasts only while a button is held; with none held, the move goes to the control that
    // reported it.
    if (buttons_.Empty()) capture_ = nullptr;
    TControl& target = capture_ ? *capture_.get() : control;
    const TPoint p = ClientPoint(target, screen);
    SafeCall([&] { target.MouseMove(shift, p.x, p.y); });
    return TMouseResult::Passed;
}

TMouseResult TInput::MouseUp(TControl& control, TMouseButton button, TShiftState shift,
                             TPoint screen) {
    // buttons_ becomes the held set minus the released button, even if shift still lists that
    // button.
    buttons_ = TShiftState::FromBits(ButtonsOf(shift).Bits() & ~ButtonFlag(button));
    pos_ = screen;
    if (tracking_) {
        // A system move ends only once every button is up, which lets the wait in TrackMove
        // return.
        if (buttons_.Empty()) tracking_ = nullptr;
        return TMouseResult::Taken;
    }
    if (source_) {
        if (started_) {
            // Only a left release drops; any other button cancels the drag, and the target is told
            // the pointer left.
            if (button == mbLeft)
                Drop(screen);
            else {
                LeaveTarget();
                EndDrag();
            }
            if (buttons_.Empty()) capture_ = nullptr;
            pressed_ = nullptr;
            return TMouseResult::Taken;
        }
        // Released before the drag started: an ordinary release of the control.
        EndDrag();
    }
    // The target is chosen before capture is released, so the release reaches the control that had
    // the press.
    TControl& target = capture_ ? *capture_.get() : control;
    if (buttons_.Empty()) capture_ = nullptr;
    const TPoint p = ClientPoint(target, screen);
    bool click = false;
    if (button == mbLeft) {
        // A click needs the left press and release on the same control, the release inside its
        // client area, a control that does not click itself, and no move large enough to start a
        // drag on a control that detects drags.
        click = pressed_.get() == &target && !target.ClicksItself() && p.x >= 0 && p.y >= 0 &&
                p.x < target.ClientWidth() && p.y < target.ClientHeight() &&
                !(pressMoved_ && target.DetectsDrags());
        pressed_ = nullptr;
    }
    // Click runs only if the control survived its MouseUp handler.
    TRef alive(*this);
    alive = &target;
    SafeCall([&] { target.MouseUp(button, shift, p.x, p.y); });
    if (!alive || !click) return TMouseResult::Passed;
    SafeCall([&] { target.Click(); });
    return TMouseResult::Clicked;
}

void TInput::ReleaseCapture() {
    capture_ = nullptr;
    Toolkit().ReleaseMouse();
}

void ReleaseCapture() {
    Input().ReleaseCapture();
}

// ---- the keyboard

TKeyResult TInput::KeyDown(TWinControl& control, WORD vk, TShiftState shift,
                           const std::string& text) {
    TKeyResult result;
    // The key is counted before anything else, so a key that a drag or a menu takes counts too.
    ++keyPresses_;
    focusedByPress_ = nullptr;
    // Esc cancels only a started drag; during a deferred one it goes on as an ordinary key.
    if (started_ && vk == VK_ESCAPE) {
        LeaveTarget();
        EndDrag();
        result.Taken = true;
        return result;
    }
    TRef alive(*this);
    alive = &control;
    SafeCall([&] {
        // A modifier key alone and key 0 are never offered to the menus as shortcuts.
        const bool modifierKey = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
        if (!modifierKey && vk != 0 && control.IsMenuKey(vk, shift)) {
            result.Taken = true;
            return;
        }
        if (vk == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
            !control.WantsTabs()) {
            // Tab leaves the control, also one whose window would take it as text.
            Toolkit().MoveFocus(control, !shift.Contains(ssShift));
            result.Taken = true;
            return;
        }
        // Esc always goes to the form's dialog-key handling first, and so does Enter unless the
        // control wants it; if the form declines, the key reaches the control.
        if ((vk == VK_RETURN && !control.WantsReturns()) || vk == VK_ESCAPE) {
            TCustomForm* form = control.ParentForm();
            if (form != nullptr && form->DialogKey(vk, shift)) {
                result.Taken = true;
                return;
            }
        }
        // A handler that zeroes the key keeps the control from handling it; the character that
        // the key types comes all the same.
        WORD key = vk;
        // own tells whether the window goes on with the key itself. Key 0 has no OnKeyDown, and
        // only its characters are sent.
        const bool own = vk == 0 || control.KeyDown(key, shift);
        if (!alive) {
            result.Taken = true;
            return;
        }
        const std::string typed = TypedChars(vk, shift, text);
        std::string kept;
        for (char c : typed) {
            char k = c;
            control.KeyPress(k);
            if (!alive) {
                result.Taken = true;
                return;
            }
            if (k != 0) kept += k;
        }
        // The window handles the key itself only if KeyDown left it and every character came back
        // unchanged. Otherwise the key is taken and the kept text is typed in its place, e.g. 'a'
        // changed to 'b' gives Type "b".
        if (own && kept == typed) return;
        result.Taken = true;
        if (!kept.empty()) result.Type = kept;
    });
    return result;
}

void TInput::KeyUp(TWinControl& control, WORD key, TShiftState shift) {
    // Key 0 raises no OnKeyUp.
    if (key == 0) return;
    SafeCall([&] { control.KeyUp(key, shift); });
}

void TInput::FocusTakenByPress(TWinControl& control) {
    focusedByPress_ = &control;
}

// ---- dragging a control onto another

void TInput::BeginDrag(TControl& control, bool immediate) {
    // One drag runs at a time: BeginDrag while a drag is begun does nothing.
    if (source_) return;
    // A deferred drag waits for the pointer to move with a button held; without one, never.
    if (!immediate && buttons_.Empty()) return;
    source_ = &control;
    // The threshold is measured from the pointer's last reported position.
    dragStart_ = pos_;
    started_ = false;
    if (immediate) StartDrag();
}

bool TInput::Dragging(const TControl* control) const {
    return control != nullptr && source_.get() == control;
}

void TInput::StartDrag() {
    // The cursor shows no-drop until a target accepts; DragTo asks the control under the pointer
    // at once.
    started_ = true;
    Toolkit().SetOverrideCursor(crNoDrop);
    DragTo(pos_);
}

void TInput::DragTo(TPoint screen) {
    // If ControlGone nulled the source mid-drag, the drag is cancelled.
    if (!source_) {
        LeaveTarget();
        EndDrag();
        return;
    }
    TControl* hit = Toolkit().ControlAt(screen);
    const TPoint p = hit != nullptr ? ClientPoint(*hit, screen) : TPoint{};
    TObject* source = source_.get();
    // A new control gets dsDragEnter after the previous one got dsDragLeave; the same control gets
    // dsDragMove.
    const bool entering = hit != target_.get();
    if (entering) {
        LeaveTarget();
        target_ = hit;
    }
    // Acceptance resets on each move, so a target must accept every DragOver; with no control
    // under the pointer, nothing is accepted.
    accepted_ = false;
    targetPoint_ = p;
    if (hit != nullptr) {
        SafeCall([&] {
            accepted_ = hit->DragOver(source, p.x, p.y, entering ? dsDragEnter : dsDragMove);
        });
    }
    if (started_) Toolkit().SetOverrideCursor(accepted_ && target_ ? crDrag : crNoDrop);
}

void TInput::Drop(TPoint screen) {
    TControl* hit = Toolkit().ControlAt(screen);
    // If the release lands anywhere other than the last move, the target is asked again, so
    // acceptance matches the drop point.
    if (hit != target_.get() || (hit != nullptr && ClientPoint(*hit, screen) != targetPoint_))
        DragTo(screen);
    // Target and source are held in guards because the leave handler may destroy either one.
    TRef target(*this);
    target = target_.get();
    TRef source(*this);
    source = source_.get();
    // These values are copied before LeaveTarget and EndDrag reset them.
    const bool accepted = accepted_;
    const TPoint p = targetPoint_;
    LeaveTarget();
    // The drag is over before the drop runs, so that the handler may open boxes and loops.
    EndDrag();
    if (accepted && target && source)
        SafeCall([&] { target.get()->DragDrop(source.get(), p.x, p.y); });
}

void TInput::LeaveTarget() {
    TControl* target = target_.get();
    target_ = nullptr;
    accepted_ = false;
    TObject* source = source_.get();
    if (target == nullptr || source == nullptr) return;
    const TPoint p = targetPoint_;
    SafeCall([&] { target->DragOver(source, p.x, p.y, dsDragLeave); });
}

void TInput::EndDrag() {
    // The cursor is restored only if the drag had started; a deferred drag never changed it.
    if (started_) Toolkit().SetOverrideCursor(crDefault);
    source_ = nullptr;
    target_ = nullptr;
    started_ = false;
    accepted_ = false;
}

// ---- the system move of a control

void TInput::TrackMove(TControl& control) {
    // A move needs a button held at the last mouse report, and no other move already running.
    if (buttons_.Empty() || tracking_) return;
    tracking_ = &control;
    trackStart_ = pos_;
    trackOrigin_ = {control.Left(), control.Top()};
    TRef moved(*this);
    moved = &control;
    // The control stays in front of its siblings while it moves, and goes back after.
    const int z = control.ZIndex();
    control.BringToFront();
    Toolkit().GrabMouse(control);
    // Runs a nested loop counted as modal; it returns once MouseUp with every button up, or
    // ControlGone, clears tracking_.
    const TLibraryAccess::TModalLoop loop;
    Toolkit().WaitUntil([this] { return !tracking_; });
    tracking_ = nullptr;
    Toolkit().ReleaseMouse();
    // The earlier stacking place is restored only if the control still exists.
    if (moved) moved.get()->SetZIndex(z);
}

}  // namespace forms
