/*
 * Implements form windows: frame sizes and the client area, a horizontal scroll bar that shifts
 * the content, showing and hiding, closing, the modal loop, focus tracking and dialog keys.
 * TControlScrollBar reaches its form through form_, which the form's constructor sets, and reports
 * each change back through ScrollBarChanged, which re-sends state and bounds to the peer and
 * realigns. While a resource loads, designed client sizes and visibility are only stored. Loaded
 * and InitializeNewForm apply them afterwards, so OnCreate runs before the form is first shown.
 */
#include "forms/form.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/formclass.h"
#include "forms/library_access.h"
#include "forms/menus.h"
#include "forms/safecall.h"
#include "forms/toolkit.h"
#include "rtl/exceptions.h"

namespace forms {

// TControlScrollBar

void TControlScrollBar::SetRange(int value) {
    // The range is kept between 0 and kMaxCoordinate, so a negative width means no scrolling.
    value = std::clamp(value, 0, kMaxCoordinate);
    if (value == range_) return;
    range_ = value;
    // Without a form there is no client width to check the position against, so only the range is
    // stored.
    if (form_ == nullptr) return;
    // A shorter range pulls the position back within it: nothing stays scrolled out of reach.
    SetPosition(position_);
    form_->ScrollBarChanged();
}

void TControlScrollBar::SetPosition(int value) {
    // Without a form the position is stored unclamped and no control is moved.
    if (form_ == nullptr) {
        position_ = value;
        return;
    }
    // Example: range 500 with client width 300 allows positions 0 to 200; a range below the client
    // width allows only 0.
    value = std::clamp(value, 0, std::max(0, range_ - form_->ClientWidth()));
    if (value == position_) return;
    // Scrolling back from 120 to 40 gives delta 80, shifting each free control 80 pixels right.
    const int delta = position_ - value;
    position_ = value;
    // Scrolling moves the content: every control that keeps its own place moves with it.
    for (int i = 0; i < form_->ControlCount(); ++i) {
        TControl* c = form_->Controls(i);
        // Aligned controls are left for the Realign that ScrollBarChanged triggers.
        if (c->Align() == alNone) c->SetLeft(c->Left() + delta);
    }
    form_->ScrollBarChanged();
}

bool TControlScrollBar::IsScrollBarVisible() const {
    if (form_ == nullptr) return false;
    // This is measured from the width and frames, not from ClientRect, because ClientRect itself
    // asks this method.
    return range_ > form_->Width() - form_->FrameLeft() - form_->FrameRight();
}

// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // Links the bar to this form; until then its setters skip clamping and notification.
    horzScrollBar_.form_ = this;
    icon_.OnChange = [this] { PeerChanged(TPeerChange::State); };
    // The control-level setter is used so the form's own SetVisible, which would create the window
    // and place it, does not run during construction.
    TControl::SetVisible(false);
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm() {
    // BeforeDestruction may already have run; destroyed_ keeps OnDestroy to a single call.
    BeforeDestruction();
    // Clears the application's active form so that it no longer refers to this form.
    if (Application->ActiveForm() == this) TLibraryAccess::SetActiveForm(nullptr, false);
}

void TCustomForm::BeforeDestruction() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) SafeCall([this] { OnDestroy(this); });
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == borderStyle_) return;
    borderStyle_ = value;
    PeerChanged(TPeerChange::State);
    // The border style changes FrameLeft and FrameTop, and so the client rect that aligned
    // controls fill.
    Realign();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (value == borderIcons_) return;
    borderIcons_ = value;
    PeerChanged(TPeerChange::State);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    menu_ = menu;
    PeerChanged(TPeerChange::State);
    // The menu bar adds kMenuBar to FrameTop, so the client area and bounds change too.
    PeerChanged(TPeerChange::Bounds);
    Realign();
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    // The control is remembered even when it cannot take focus now; Activate drops it later if it
    // still cannot.
    if (control == nullptr || !Visible() || control->ParentForm() != this || !control->CanFocus())
        return;
    // The control's peer must exist before it can be focused.
    control->HandleNeeded();
    if (control->peer_ != nullptr) control->peer_->SetFocus();
}

void TCustomForm::FocusChangedTo(TPeerKey, TWinControl* control) {
    // The old control gets DoExit before the new one gets DoEnter; a report naming the current
    // control raises neither.
    if (control == activeControl_) return;
    TWinControl* old = activeControl_;
    activeControl_ = control;
    if (old != nullptr) old->DoExit();
    if (control != nullptr) control->DoEnter();
}

// Left, right and bottom share one border width: 4 for sizeable styles, 0 for bsNone, 3 for all
// others.
int TCustomForm::FrameLeft() const {
    switch (borderStyle_) {
        case bsNone:
            return 0;
        case bsSizeable:
        case bsSizeToolWin:
            return metrics::kSizeableBorder;
        default:
            return metrics::kFixedBorder;
    }
}

int TCustomForm::FrameRight() const {
    return FrameLeft();
}
int TCustomForm::FrameBottom() const {
    return FrameLeft();
}

// Example: bsSingle with a menu gives 3 + 19 + 19 = 41; bsToolWindow without one gives 3 + 16 =
// 19.
int TCustomForm::FrameTop() const {
    int top = FrameLeft();
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin)
        top += metrics::kToolCaption;
    else if (borderStyle_ != bsNone)
        top += metrics::kCaption;
    if (menu_ != nullptr) top += metrics::kMenuBar;
    return top;
}

// Example: a bsSizeable 320 by 240 form without a menu gives 312 by 213, or 312 by 197 with the
// scroll bar shown; neither size drops below 0.
TRect TCustomForm::ClientRect() const {
    int w = Width() - FrameLeft() - FrameRight();
    int h = Height() - FrameTop() - FrameBottom();
    if (horzScrollBar_.IsScrollBarVisible()) h -= metrics::kScrollBar;
    return {0, 0, std::max(0, w), std::max(0, h)};
}

TPoint TCustomForm::ClientOrigin() const {
    return {Left() + FrameLeft(), Top() + FrameTop()};
}

// Example: range 600, client width 300 and position 100 turn 0..300 into -100..500.
void TCustomForm::AdjustClientRect(TRect& rect) const {
    // With a scroll range, the aligned controls spread over the whole range, from the scroll
    // position on.
    if (horzScrollBar_.Range() > rect.Width()) rect.Right = rect.Left + horzScrollBar_.Range();
    rect.Left -= horzScrollBar_.Position();
    rect.Right -= horzScrollBar_.Position();
}

void TCustomForm::ScrollBarChanged() {
    // The bar appearing or vanishing changes the client height, hence the new bounds and a
    // realign.
    PeerChanged(TPeerChange::State);
    PeerChanged(TPeerChange::Bounds);
    Realign();
}

void TCustomForm::SetDesignedClientWidth(int value) {
    // While loading, the menu may not be set yet, so the value waits for Loaded.
    if (Loading())
        designedClientWidth_ = value;
    else
        SetClientWidth(value);
}

void TCustomForm::SetDesignedClientHeight(int value) {
    if (Loading())
        designedClientHeight_ = value;
    else
        SetClientHeight(value);
}

void TCustomForm::Loaded() {
    // The client size needs the menu, which is known only now.
    if (designedClientWidth_ >= 0) SetClientWidth(designedClientWidth_);
    if (designedClientHeight_ >= 0) SetClientHeight(designedClientHeight_);
    // Reset so that a later call or load does not apply the designed size again.
    designedClientWidth_ = designedClientHeight_ = -1;
    TWinControl::Loaded();
}

void TCustomForm::Notification(TComponent* component, bool inserted) {
    TWinControl::Notification(component, inserted);
    // Only removals matter: the form drops any pointer to a menu or active control that leaves.
    if (inserted) return;
    if (component == menu_) {
        menu_ = nullptr;
        PeerChanged(TPeerChange::State);
    }
    if (component == activeControl_) activeControl_ = nullptr;
}

std::unique_ptr<TControlPeer> TCustomForm::CreatePeer() {
    return MakePeer(*this);
}

void TCustomForm::PlaceOnScreen() {
    // Set first, so only the first showing places the form and later showings keep where it was
    // moved.
    placed_ = true;
    if (position_ != poScreenCenter && position_ != poDesktopCenter) return;
    const TRect screen = Toolkit().ScreenRect();
    // Example: a 1024 by 768 screen and a 320 by 240 form put the form at 352, 264.
    SetBounds(screen.Left + (screen.Width() - Width()) / 2,
              screen.Top + (screen.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::SetVisible(bool value) {
    if (Loading()) {
        // A form that its resource makes visible is shown once it has been made.
        showWhenMade_ = value;
        return;
    }
    if (value == Visible()) return;
    if (value) {
        // The window is created and placed before OnShow runs; the form becomes visible and active
        // only after it.
        HandleNeeded();
        if (!placed_) PlaceOnScreen();
        DoShow();
        TControl::SetVisible(true);
        TLibraryAccess::SetActiveForm(this, true);
    } else {
        DoHide();
        TControl::SetVisible(false);
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    // Raises the window even when it was already visible and SetVisible returned early.
    PeerChanged(TPeerChange::ZOrder);
}

void TCustomForm::DoShow() {
    // A failure in OnShow is reported, and the window is shown all the same.
    if (OnShow) SafeCall([this] { OnShow(this); });
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    // Closing is allowed unless OnCloseQuery clears the flag.
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (modal_) {
        // A modal form is not hidden here: a set result ends the wait in ShowModal, which hides
        // it. A result already set is kept.
        if (CloseQuery() && modalResult_ == mrNone) modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    // caNone cancels; any other action hides the form, and the main form also ends the program.
    if (action == caNone) return;
    if (this == Application->MainForm()) {
        Application->Terminate();
    }
    Hide();
}

TModalResult TCustomForm::ShowModal() {
    // Only a hidden form that is not already modal can be shown modally.
    if (Visible() || modal_) throw rtl::EInvalidOperation("Cannot make a visible window modal");
    // Remembered before Show makes this form active, so focus can be given back afterwards.
    TCustomForm* previous = Application->ActiveForm();
    modalResult_ = mrNone;
    modal_ = true;
    const TLibraryAccess::TModalLoop loop;
    try {
        PeerChanged(TPeerChange::State);
        Show();
        for (;;) {
            // Waits until a handler sets a result or the application terminates.
            Toolkit().WaitUntil(
                [this] { return modalResult_ != mrNone || Application->Terminated(); });
            if (Application->Terminated()) {
                // Termination ends the showing, with mrCancel unless a result was already set.
                if (modalResult_ == mrNone) modalResult_ = mrCancel;
                break;
            }
            TCloseAction action = caHide;
            if (OnClose) SafeCall([&] { OnClose(this, action); });
            if (action != caNone) break;
            // OnClose answered caNone: the result is cleared and the form stays up.
            modalResult_ = mrNone;
        }
    } catch (...) {
        // On an exception the form leaves modal state and is hidden before the exception passes
        // on.
        modal_ = false;
        Hide();
        throw;
    }
    modal_ = false;
    Hide();
    PeerChanged(TPeerChange::State);
    // The focus goes back to the form that had it, without a new activation.
    TLibraryAccess::SetActiveForm(previous, false);
    if (previous != nullptr && previous->Visible()) {
        previous->PeerChanged(TPeerChange::ZOrder);
        // Only to a control still shown on that form, else to the form itself.
        TWinControl* control = previous->ActiveControl();
        if (control != nullptr && control->ParentForm() == previous && control->CanFocus()) {
            previous->SetActiveControl(control);
        } else {
            previous->SetActiveControl(nullptr);
            previous->SetFocus();
        }
    }
    return modalResult_;
}

void TCustomForm::Activate() {
    // An active control that can no longer take focus is forgotten before OnActivate runs.
    if (activeControl_ == nullptr || !activeControl_->CanFocus()) {
        // The first control in tab order takes the focus.
        activeControl_ = nullptr;
    }
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

bool TCustomForm::DialogKey(WORD key, TShiftState shift) {
    // Only Enter or Esc with no shift state are handled.
    if (!shift.Empty() || (key != VK_RETURN && key != VK_ESCAPE)) return false;
    // The default or cancel button of the form, wherever it sits.
    std::vector<TWinControl*> stack{this};
    // Searches depth first with an explicit stack. A hidden or disabled control is skipped along
    // with everything inside it, and the first control that takes the key ends the search.
    while (!stack.empty()) {
        TWinControl* w = stack.back();
        stack.pop_back();
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl* c = w->Controls(i);
            if (!c->Visible() || !c->Enabled()) continue;
            if (c->PressedByDialogKey(key)) return true;
            if (auto* child = dynamic_cast<TWinControl*>(c)) stack.push_back(child);
        }
    }
    return false;
}

void TCustomForm::WndProc(TMessage& message) {
    if (message.Msg == WM_CLOSE) {
        // The close message goes through Close, so OnCloseQuery and OnClose run and may refuse.
        Close();
        return;
    }
    TWinControl::WndProc(message);
}

void TCustomForm::InitializeNewForm() {
    // Reading the resource may set showWhenMade_ through SetVisible while loading, so the form
    // appears only after OnCreate has run.
    if (const TFormClass* formClass = FormClass()) ReadFormResource(*this, *formClass);
    if (OnCreate) SafeCall([this] { OnCreate(this); });
    if (showWhenMade_) {
        showWhenMade_ = false;
        Show();
    }
}

}  // namespace forms
