#pragma once
// A window system of the tests' own, with no toolkit behind it: the forms it is given lie on
// the screen where their bounds say, the first one in front, and every control is where its
// bounds put it. It records the pointer's shape and the focus moves it is asked for; it makes
// no peers, so controls keep to their own state.

#include <vector>

#include "forms/form.h"
#include "forms/toolkit.h"

class TFakeToolkit final : public forms::TToolkit {
  public:
    TFakeToolkit() { forms::SetToolkit(this); }
    ~TFakeToolkit() override { forms::SetToolkit(nullptr); }

    // The windows on the screen, the one in front first.
    std::vector<forms::TCustomForm*> windows;
    forms::TCursor cursor = forms::crDefault;
    std::vector<bool> focusMoves;  // forward or not

    forms::TControl* ControlAt(forms::TPoint screen) override;
    void SetOverrideCursor(forms::TCursor value) override { cursor = value; }
    void MoveFocus(const forms::TControl&, bool forward) override { focusMoves.push_back(forward); }
};
