/*
 * Toolkit() returns the installed toolkit first, then whatever the registered default source hands
 * back, else a static inert toolkit; since each call checks afresh, installing and naming the
 * default need no fixed order.
 */
#include "forms/toolkit.h"

#include "forms/control.h"

namespace forms {

namespace {

TToolkit* installed = nullptr;
TToolkit& (*defaultSource)() = nullptr;

TToolkit& Inert() {
    static TToolkit inert;
    return inert;
}

}  // namespace

// The default leaves the mapping to the control itself.
TPoint TToolkit::ScreenToClient(const TControl& control, TPoint screen) {
    return control.ScreenToClient(screen);
}

TToolkit& Toolkit() {
    if (installed != nullptr) return *installed;
    return defaultSource != nullptr ? defaultSource() : Inert();
}

void SetDefaultToolkit(TToolkit& (*source)()) {
    defaultSource = source;
}

void SetToolkit(TToolkit* toolkit) {
    installed = toolkit;
}

}  // namespace forms
