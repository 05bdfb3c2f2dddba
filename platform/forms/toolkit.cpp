#include "forms/toolkit.h"

#include "forms/control.h"

namespace forms {

namespace {

TToolkit* installed = nullptr;

}  // namespace

TPoint TToolkit::ScreenToClient(const TControl& control, TPoint screen) {
    return control.ScreenToClient(screen);
}

TToolkit& Toolkit() {
    return installed != nullptr ? *installed : DefaultToolkit();
}

void SetToolkit(TToolkit* toolkit) {
    installed = toolkit;
}

}  // namespace forms
