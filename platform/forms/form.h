#pragma once
// Forms: top-level windows with a caption, border, menu bar and the form events. TForm is made
// from a form resource; each form class names its resource and its published fields and
// handlers (see forms/formclass.h).

#include "forms/graphics.h"
#include "forms/wincontrol.h"

namespace forms {

class TMainMenu;
class TFormClass;

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;

enum TBorderIcon : std::uint8_t { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = std::uint8_t;

enum class TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter,
};
using enum TPosition;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// A form's horizontal scroll bar: the width of the client area's content, as the program sets it,
// and how far it is scrolled. The bar shows when the range exceeds the client width.
class TControlScrollBar {
  public:
    int Range() const { return range_; }
    void SetRange(int value);
    int Position() const { return position_; }
    void SetPosition(int value);
    // How far a click on one of the bar's arrows scrolls; a click beside the thumb scrolls a
    // page, the client width.
    int Increment() const { return 8; }
    // Shown now: the range exceeds the client width.
    bool IsScrollBarVisible() const;

  private:
    friend class TCustomForm;
    class TCustomForm* form_ = nullptr;
    int range_ = 0;
    int position_ = 0;
};

class TCustomForm : public TWinControl {
  public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }

    // The icon in the window's title bar.
    TIcon& Icon() { return icon_; }
    const TIcon& Icon() const { return icon_; }

    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }

    TControlScrollBar& HorzScrollBar() { return horzScrollBar_; }

    // The outer frame around the client area: border, caption and menu bar.
    int FrameLeft() const;
    int FrameTop() const;
    int FrameRight() const;
    int FrameBottom() const;
    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;

    void SetVisible(bool value) override;
    void Show();
    void Hide() { SetVisible(false); }
    // Closes the form: the main form ends the program, another form is hidden, a modal form
    // ends its showing with mrCancel unless a handler has set a result.
    void Close();
    // Shows the form modally and returns its ModalResult once a handler sets one.
    virtual TModalResult ShowModal();
    bool Modal() const { return modal_; }
    bool Active() const { return active_; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Where the peer reports focus moving to a control of the form.
    void FocusChangedTo(TPeerKey, TWinControl* control);
    // Client size read from a resource before the menu is known; applied once loaded.
    void SetDesignedClientWidth(int value);
    void SetDesignedClientHeight(int value);

    void BeforeDestruction() override;
    // WM_CLOSE closes the form as its close box does.
    void WndProc(TMessage& message) override;

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void UpdatePeer() override {}
    void AdjustClientRect(TRect& rect) const override;
    TPoint ScrollOffset() const override { return {horzScrollBar_.Position(), 0}; }
    void Loaded() override;
    void Notification(TComponent* component, bool inserted) override;
    // The form's class description: resource and published members. nullptr: none.
    virtual const TFormClass* FormClass() const { return nullptr; }
    virtual void DoShow();
    virtual void DoHide();
    bool CloseQuery();
    // Activation as the application tracks it.
    virtual void Activate();
    virtual void Deactivate();
    // Enter and Esc that the focused control leaves to the form: the default and cancel
    // buttons. True when a button took the key.
    virtual bool DialogKey(WORD key, TShiftState shift);

  private:
    friend class TControlScrollBar;
    friend class TApplication;
    friend class TInput;
    // Reads the form's resource (when its class has one) and runs OnCreate; an exception that
    // leaves OnCreate goes to the error box and the form is made all the same.
    void InitializeNewForm();
    void ScrollBarChanged();
    void PlaceOnScreen();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TMainMenu* menu_ = nullptr;
    TIcon icon_;
    TWinControl* activeControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    TControlScrollBar horzScrollBar_;
    bool modal_ = false;
    bool active_ = false;
    bool placed_ = false;
    bool destroyed_ = false;
    bool showWhenMade_ = false;
    int designedClientWidth_ = -1;
    int designedClientHeight_ = -1;
};

class TForm : public TCustomForm {
  public:
    using TCustomForm::TCustomForm;
};

// Window frame sizes, as the original system measured them at 96 pixels per inch.
namespace metrics {
inline constexpr int kSizeableBorder = 4;
inline constexpr int kFixedBorder = 3;
inline constexpr int kCaption = 19;
inline constexpr int kToolCaption = 16;
inline constexpr int kMenuBar = 19;
inline constexpr int kScrollBar = 16;
}  // namespace metrics

}  // namespace forms
