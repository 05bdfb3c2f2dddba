#pragma once
// TCheckBox: a box the user ticks or clears. A change of Checked, by the user or by code,
// raises OnClick.

#include "forms/wincontrol.h"

namespace forms {

class TCheckBox : public TWinControl {
  public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    // The user's toggle (a click or Space).
    void Toggle() { SetChecked(!checked_); }

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    bool ClicksItself() const override { return true; }

  private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

}  // namespace forms
