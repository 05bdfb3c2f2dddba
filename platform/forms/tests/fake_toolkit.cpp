#include "fake_toolkit.h"

using namespace forms;

namespace {

// The topmost visible child of parent at a point of its client area, looking inside windowed
// children; parent itself when none is there.
TControl* Deepest(TWinControl& parent, TPoint client) {
    for (int i = parent.ControlCount() - 1; i >= 0; --i) {
        TControl* child = parent.Controls(i);
        if (!child->Visible() || !child->BoundsRect().Contains(client)) continue;
        auto* win = dynamic_cast<TWinControl*>(child);
        if (win == nullptr) return child;
        return Deepest(*win, {client.x - child->Left(), client.y - child->Top()});
    }
    return &parent;
}

}  // namespace

TControl* TFakeToolkit::ControlAt(TPoint screen) {
    for (TCustomForm* form : windows) {
        const TPoint client = form->ScreenToClient(screen);
        if (form->ClientRect().Contains(client)) return Deepest(*form, client);
    }
    return nullptr;
}
