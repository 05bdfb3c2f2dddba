#include "forms/qt/dragmanager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cstdlib>

#include "forms/application.h"
#include "forms/qt/style.h"

namespace forms::qt {

namespace {

// The control under a screen point, and that point in the control's client coordinates. The
// source's own window is looked at first: the drag is between the controls of one window.
TQtPeer* PeerAt(const QWidget* source, QPoint global, QPoint& client) {
    QWidget* top = source->window();
    const QPoint local = top->mapFromGlobal(global);
    QWidget* widget = nullptr;
    if (top->rect().contains(local)) {
        widget = top->childAt(local);
        if (!widget) widget = top;
    } else {
        widget = QApplication::widgetAt(global);
    }
    TQtPeer* peer = widget ? TQtPeer::FromWidget(widget) : nullptr;
    if (peer) {
        QWidget* area = peer->ClientWidget() ? peer->ClientWidget() : peer->Widget();
        client = area->mapFromGlobal(global);
    }
    return peer;
}

// The library is linked whole, so this runs in every program.
const bool installed = [] {
    SetDragManager(&DragManagerInstance());
    return true;
}();

}  // namespace

TQtDragManager& DragManagerInstance() {
    static TQtDragManager* manager = new TQtDragManager;  // lives as long as the program
    return *manager;
}

void TQtDragManager::BeginDrag(TControl* control, bool immediate) {
    if (source_ || !control) return;
    auto* peer = dynamic_cast<TQtPeer*>(control->Peer());
    if (!peer) return;
    // A deferred drag waits for the pointer to move with the button held; without one, never.
    if (!immediate && ButtonsDown() == Qt::NoButton) return;
    source_ = peer;
    start_ = LastMousePos();
    started_ = false;
    qApp->installEventFilter(this);
    if (immediate) {
        started_ = true;
        QGuiApplication::setOverrideCursor(ToQCursor(crNoDrop));
        MoveTo(start_);
    }
}

bool TQtDragManager::Dragging(const TControl* control) const {
    return source_ && &source_->Control() == control;
}

bool TQtDragManager::eventFilter(QObject* watched, QEvent* event) {
    // Each input event passes the window before the widget; the widget's turn is enough.
    if (!watched->isWidgetType()) return false;
    if (!source_) {
        Finish();
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseMove: {
            auto& mouse = static_cast<QMouseEvent&>(*event);
            const QPoint global = mouse.globalPosition().toPoint();
            if (started_) {
                MoveTo(global);
                return true;
            }
            if (mouse.buttons() == Qt::NoButton) {
                Finish();  // the button went up where nobody saw it
                return false;
            }
            const QPoint moved = global - start_;
            if (std::abs(moved.x()) < kThreshold && std::abs(moved.y()) < kThreshold) return false;
            started_ = true;
            QGuiApplication::setOverrideCursor(ToQCursor(crNoDrop));
            MoveTo(global);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!started_) {
                // Released before the drag started: an ordinary click of the control.
                Finish();
                return false;
            }
            auto& mouse = static_cast<QMouseEvent&>(*event);
            if (mouse.button() == Qt::LeftButton)
                Drop(mouse.globalPosition().toPoint());
            else
                Cancel();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return started_;
        case QEvent::KeyPress:
            if (started_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Cancel();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TQtDragManager::MoveTo(QPoint global) {
    if (!source_ || !source_->Widget()) {
        Cancel();
        return;
    }
    QPoint client;
    TQtPeer* peer = PeerAt(source_->Widget(), global, client);
    TObject* source = &source_->Control();
    if (peer != target_) {
        Leave();
        target_ = peer;
        accepted_ = false;
        if (peer)
            SafeCall([&] { accepted_ = peer->Control().DragOver(source, client.x(), client.y(), dsDragEnter); });
    } else if (peer) {
        accepted_ = false;
        SafeCall([&] { accepted_ = peer->Control().DragOver(source, client.x(), client.y(), dsDragMove); });
    }
    targetPoint_ = client;
    if (started_ && source_) QGuiApplication::changeOverrideCursor(ToQCursor(accepted_ ? crDrag : crNoDrop));
}

void TQtDragManager::Drop(QPoint global) {
    QPoint client;
    if (source_ && (PeerAt(source_->Widget(), global, client) != target_ || client != targetPoint_))
        MoveTo(global);
    QPointer<TQtPeer> target = target_;
    const bool accepted = accepted_ && target && source_;
    TObject* source = source_ ? &source_->Control() : nullptr;
    const QPoint p = targetPoint_;
    Leave();
    // The drag is over before the drop runs, so that the handler may open boxes and loops.
    Finish();
    if (accepted && target && source) SafeCall([&] { target->Control().DragDrop(source, p.x(), p.y()); });
}

void TQtDragManager::Cancel() {
    Leave();
    Finish();
}

void TQtDragManager::Leave() {
    QPointer<TQtPeer> target = target_;
    target_ = nullptr;
    accepted_ = false;
    if (!target || !source_) return;
    TObject* source = &source_->Control();
    const QPoint p = targetPoint_;
    SafeCall([&] { target->Control().DragOver(source, p.x(), p.y(), dsDragLeave); });
}

void TQtDragManager::Finish() {
    qApp->removeEventFilter(this);
    if (started_) QGuiApplication::restoreOverrideCursor();
    source_ = nullptr;
    target_ = nullptr;
    started_ = false;
    accepted_ = false;
}

}  // namespace forms::qt
