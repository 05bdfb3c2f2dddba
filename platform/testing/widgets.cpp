/*
 * Finds the native widget that shows a form control and maps client coordinates to screen points
 * and to the widget under them. PeerOf comes first in both other functions: it makes a window for
 * the control, or for its parent, when no peer exists yet. GlobalPoint and WidgetAt then work from
 * that peer's client widget.
 */
#include "testing/widgets.h"

#include "forms/library_access.h"
#include "forms/wincontrol.h"
#include "rtl/exceptions.h"

namespace driver::detail {

using forms::TControl;
using forms::TWinControl;
using forms::qt::TQtPeer;

TQtPeer& PeerOf(const TControl& c) {
    auto& control = const_cast<TControl&>(c);
    if (control.Peer(forms::kPeerKey) == nullptr) {
        // A control without a window of its own gets its peer once its parent has a handle.
        if (auto* win = dynamic_cast<TWinControl*>(&control))
            win->HandleNeeded();
        else if (control.Parent() != nullptr)
            control.Parent()->HandleNeeded();
    }
    auto* peer = dynamic_cast<TQtPeer*>(control.Peer(forms::kPeerKey));
    if (peer == nullptr || peer->Widget() == nullptr) {
        throw rtl::Exception(control.Name() + " has no window to act on");
    }
    return *peer;
}

QPoint GlobalPoint(const TControl& control, std::optional<forms::TPoint> at) {
    TQtPeer& peer = PeerOf(control);
    QWidget* client = peer.ClientWidget();
    // With no point given, the centre is used: the 6 by 300 panel gives (3, 150).
    const forms::TPoint p =
        at.value_or(forms::TPoint{control.ClientWidth() / 2, control.ClientHeight() / 2});
    return client->mapToGlobal(QPoint(p.x, p.y));
}

QWidget* WidgetAt(const TControl& control, QPoint global) {
    QWidget* client = PeerOf(control).ClientWidget();
    QWidget* top = client->window();
    QWidget* hit = top->childAt(top->mapFromGlobal(global));
    // childAt gives null when the point hits the window itself or falls outside it; the window is
    // returned then.
    return hit != nullptr ? hit : top;
}

}  // namespace driver::detail
