#pragma once
// TWinControl: a control with a window of its own. It holds child controls, lays out the aligned
// ones, owns a window handle made on first need, takes the focus and raises the key events.

#include <vector>

#include "forms/control.h"

namespace forms {

namespace detail {
class TAlignBatch;
}

class TWinControl : public TControl {
  public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;

    // The window handle, made (with the parents' windows) on first use.
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value) { tabStop_ = value; }

    bool Focused() const;
    bool CanFocus() const;
    virtual void SetFocus();

    // Lays the aligned children out again.
    void Realign();

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    void WndProc(TMessage& message) override;

  protected:
    // Key input, as the library's input handling makes it from what the peer reports, in the
    // order the system gives it. KeyDown and KeyPress return false when a handler has zeroed
    // the key, which then goes no further.
    virtual bool KeyDown(WORD& key, TShiftState shift);
    virtual bool KeyPress(char& key);
    virtual void KeyUp(WORD& key, TShiftState shift);
    // Whether the control takes these keys itself rather than leaving them to the form.
    virtual bool WantsReturns() const { return false; }
    virtual bool WantsTabs() const { return false; }
    // A menu shortcut of the control's popup menus, its parents' or the form's menu: runs it.
    bool IsMenuKey(WORD key, TShiftState shift);
    // The focus comes to / leaves the control (the form tells it).
    virtual void DoEnter();
    virtual void DoExit();
    // The area in which aligned children are placed, in client coordinates.
    virtual void AdjustClientRect(TRect& rect) const;
    // How far the client area's content is scrolled to the left and up.
    virtual TPoint ScrollOffset() const { return {0, 0}; }
    virtual void AlignControls(TControl* changed);
    // Called once the window exists (the control's own window and its children's).
    virtual void CreateWnd() {}
    // Called before the window goes away.
    virtual void DestroyWnd() {}
    void UpdatePeer() override;
    void DestroyPeer() override;
    void BoundsChanged(bool resized) override;
    void ParentColorChanged() override;
    void Loaded() override;

  private:
    friend class TControl;
    friend class TCustomForm;
    friend class TInput;
    friend class TApplication;
    friend class detail::TAlignBatch;
    // Does every layout that waits for the end of a handler (see AlignFor); a failure in an
    // OnResize handler that it runs goes to the error box.
    static void PlaceWaitingControls() noexcept;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The aligned children are to be laid out again, since changed (nullptr: the parent itself)
    // has changed, or has joined. While a handler runs, a layout that no one reads waits, and is
    // done once when the handler returns, with the same result.
    void AlignFor(TControl* changed, bool joined = false);
    void AlignNow(TControl* changed);
    // Whether a control that joins keeps the order of the others: it goes first along its edge,
    // or stands along none.
    bool JoinsAtItsEdge(const TControl& control) const;
    void WaitToAlign();
    void StopWaiting();
    // Does the layout that waits, if any, without leaveOut (a control that is changing now).
    void PlaceWaiting(TControl* leaveOut = nullptr);
    // The same, the parents' first, as they may resize this control.
    void PlaceWaitingFromTop();
    void CreateHandle();
    void DestroyHandle();

    std::vector<TControl*> controls_;  // z-order: first at the bottom
    int windowedControls_ = 0;
    // Controls that joined at their edge while the layout waited, in the order they joined;
    // while the layout is done, those that it places first.
    std::vector<TControl*> joinersWaiting_;
    std::vector<TControl*> joinersPlacing_;
    TControl* leftOut_ = nullptr;
    bool alignWaiting_ = false;
    HWND handle_ = nullptr;
    int tabOrder_ = -1;
    bool tabStop_ = true;
    bool aligning_ = false;
    bool creatingHandle_ = false;
};

// The control that a window handle names, or nullptr.
TWinControl* FindControl(HWND handle);

}  // namespace forms
