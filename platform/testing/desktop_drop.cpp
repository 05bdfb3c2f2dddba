#include "testing/desktop_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

#include "testing/widgets.h"

namespace driver {

namespace {

constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Sends the event to the widget as the window system's drag would; the application passes it
// up to the first widget that takes drags.
bool Deliver(QWidget* target, QDropEvent& event) {
    QApplication::sendEvent(target, &event);
    return event.isAccepted();
}

}  // namespace

bool DropUris(forms::TControl& control, const std::vector<std::string>& uris,
              std::optional<forms::TPoint> at) {
    const QPoint global = detail::GlobalPoint(control, at);
    QPointer<QWidget> target = detail::WidgetAt(control, global);
    // The list goes as the bytes given, as another program's drag sends it.
    QByteArray list;
    for (const std::string& uri : uris)
        list.append(uri.data(), static_cast<qsizetype>(uri.size())).append("\r\n");
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), list);
    const QPointF local = target->mapFromGlobal(QPointF(global));

    QDragEnterEvent enter(local.toPoint(), kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    bool taken = Deliver(target, enter);
    QDragMoveEvent move(local.toPoint(), kOffered, &data, Qt::LeftButton, Qt::NoModifier);
    if (taken && target) taken = Deliver(target, move);
    if (!target) return false;
    if (!taken) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(local, kOffered, &data, Qt::NoButton, Qt::NoModifier);
    return Deliver(target, drop);
}

bool DropFiles(forms::TControl& control, const std::vector<std::string>& hostPaths,
               std::optional<forms::TPoint> at) {
    // Each byte of the path as it stands, whatever the name's encoding, as file managers send it.
    std::vector<std::string> uris;
    for (const std::string& path : hostPaths) {
        const QByteArray encoded =
            QByteArray(path.data(), static_cast<qsizetype>(path.size())).toPercentEncoding("/");
        uris.push_back("file://" + encoded.toStdString());
    }
    return DropUris(control, uris, at);
}

}  // namespace driver
