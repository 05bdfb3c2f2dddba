// Files dropped from the desktop on a window that DragAcceptFiles named. The window takes a
// drag that carries local files, wherever on it the drag is, child controls included, before
// any child can take the drag for itself; the drop becomes a drop handle and a WM_DROPFILES
// message posted to that window. Drags with no local file are refused.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include "forms/messages.h"
#include "forms/qt/peerbase.h"
#include "forms/wincontrol.h"
#include "shell/dragdrop_host.h"

namespace forms::qt {

namespace {

constexpr const char* kAcceptFilesProperty = "kestrowAcceptFiles";

// The widget, itself or in its window above it, of a control that accepts files.
QWidget* AcceptingWidget(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->property(kAcceptFilesProperty).toBool()) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

void PostDrop(QWidget* accepting, std::vector<std::string> names) {
    auto* control = dynamic_cast<TWinControl*>(TQtPeer::ControlOf(accepting));
    if (control == nullptr) return;
    const shell::HDROP drop = shell::CreateDrop(std::move(names));
    if (!PostMessage(control->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0))
        shell::DragFinish(drop);
}

// The host paths of the local files that a drag carries. The URI list is read as bytes: a name
// that is not UTF-8 arrives as the bytes it has on disk, not as a text decoded from them.
std::vector<std::string> LocalFiles(const QMimeData& data) {
    const QByteArray list = data.data(QStringLiteral("text/uri-list"));
    return shell::LocalFilesOfUriList(
        std::string_view(list.constData(), static_cast<std::size_t>(list.size())));
}

// Sees the drag events of every widget, since a child that takes drags of its own (an edit)
// would otherwise keep the files from the window.
class FileDropFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        QWidget* accepting = AcceptingWidget(qobject_cast<QWidget*>(watched));
        if (accepting == nullptr) return false;
        auto& drag = static_cast<QDropEvent&>(*event);
        std::vector<std::string> names = shell::DroppedFileNames(LocalFiles(*drag.mimeData()));
        if (names.empty()) {
            drag.ignore();
            return true;
        }
        drag.setDropAction(Qt::CopyAction);
        drag.accept();
        if (type == QEvent::Drop) PostDrop(accepting, std::move(names));
        return true;
    }
};

void AcceptFiles(win::HWND window, bool accept) {
    TWinControl* control = FindControl(window);
    auto* peer = control == nullptr ? nullptr : dynamic_cast<TQtPeer*>(control->Peer(kPeerKey));
    if (peer == nullptr || peer->Widget() == nullptr) return;
    static QPointer<FileDropFilter> filter;
    if (!filter) {
        filter = new FileDropFilter(QApplication::instance());
        QApplication::instance()->installEventFilter(filter);
    }
    peer->Widget()->setProperty(kAcceptFilesProperty, accept);
    peer->Widget()->setAcceptDrops(accept);
}

}  // namespace

void InstallFileDrops() {
    shell::SetAcceptFilesHandler(&AcceptFiles);
}

}  // namespace forms::qt
