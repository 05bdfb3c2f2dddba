#pragma once
// TButton: a push button. A click sets the form's ModalResult to the button's own, when it has
// one, before OnClick runs. The default button takes Enter and the cancel button Esc.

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
    // Enter presses the focused button itself.
    bool WantsReturns() const override { return true; }

protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

}  // namespace forms
