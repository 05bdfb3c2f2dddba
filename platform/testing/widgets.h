#pragma once
// What the driver's parts share: the widget that shows a control, and points on it.

#include <QPoint>
#include <QWidget>
#include <optional>

#include "forms/control.h"
#include "forms/qt/peerbase.h"

namespace driver::detail {

// The control's peer; its window is made when it has none yet.
forms::qt::TQtPeer& PeerOf(const forms::TControl& control);
// The global point of a point in the control's client area (its centre when none is given).
QPoint GlobalPoint(const forms::TControl& control, std::optional<forms::TPoint> at);
// The widget a point falls on: the deepest visible widget under it in the control's window.
QWidget* WidgetAt(const forms::TControl& control, QPoint global);

}  // namespace driver::detail
