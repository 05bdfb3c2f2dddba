#pragma once
// TButton: a push button. A click sets the form's ModalResult to the button's own, when it has
// one, before OnClick runs. The default button takes Enter and the cancel button Esc.

#include "forms/graphics.h"
#include "forms/wincontrol.h"

namespace forms {

class TButton : public TWinControl {
  public:
    explicit TButton(TComponent* AOwner);

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }

    void Click() override;

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    bool ClicksItself() const override { return true; }
    bool PressedByDialogKey(WORD key) override;
    // Enter presses the focused button itself.
    bool WantsReturns() const override { return true; }

  private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
using enum TButtonLayout;

enum class TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};
using enum TBitBtnKind;

// TBitBtn: a button with a picture beside or above its caption. A kind other than bkCustom
// gives the button its standard caption and modal result.
class TBitBtn : public TButton {
  public:
    explicit TBitBtn(TComponent* AOwner);

    TBitmap& Glyph() { return glyph_; }
    const TBitmap& Glyph() const { return glyph_; }
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout value);
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind value);
    int Margin() const { return margin_; }
    void SetMargin(int value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);

    void Click() override;

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;

  private:
    TBitmap glyph_;
    TButtonLayout layout_ = blGlyphLeft;
    TBitBtnKind kind_ = bkCustom;
    int margin_ = -1;
    int spacing_ = 4;
};

}  // namespace forms
