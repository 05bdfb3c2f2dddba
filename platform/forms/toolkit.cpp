#include "forms/toolkit.h"

#include "forms/control.h"

namespace forms {

namespace {

class TNoToolkit final : public TToolkit {
  public:
    TControl* ControlAt(TPoint) override { return nullptr; }
    TPoint ScreenToClient(const TControl& control, TPoint screen) override {
        return control.ScreenToClient(screen);
    }
    void SetOverrideCursor(TCursor) override {}
    void GrabMouse(TControl&) override {}
    void ReleaseMouse() override {}
    void MoveFocus(const TControl&, bool) override {}
    void WaitUntil(const std::function<bool()>&) override {}
};

TNoToolkit noToolkit;
TToolkit* installed = &noToolkit;

}  // namespace

TToolkit& Toolkit() {
    return *installed;
}

void SetToolkit(TToolkit* toolkit) {
    installed = toolkit != nullptr ? toolkit : &noToolkit;
}

}  // namespace forms
