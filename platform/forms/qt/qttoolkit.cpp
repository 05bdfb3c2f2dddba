#include "forms/qt/qttoolkit.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/style.h"
#include "forms/toolkit.h"

namespace forms::qt {

namespace {

// The program's top-level windows, the one in front last. The window manager's stacking is not
// readable everywhere (the offscreen platform has none), so the program keeps its own: a
// window goes to the front when it is raised or activated.
std::vector<QPointer<QWidget>>& Stack() {
    static std::vector<QPointer<QWidget>> stack;
    return stack;
}

// The windows front to back: those raised, then any other top-level window.
std::vector<QWidget*> FrontToBack() {
    std::vector<QWidget*> order;
    auto& stack = Stack();
    std::erase_if(stack, [](const QPointer<QWidget>& w) { return w.isNull(); });
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) order.push_back(it->data());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (std::find(order.begin(), order.end(), w) == order.end()) order.push_back(w);
    }
    return order;
}

class TQtToolkit final : public TToolkit {
  public:
    TControl* ControlAt(TPoint screen) override {
        const QPoint global(screen.x, screen.y);
        for (QWidget* window : FrontToBack()) {
            if (!window->isVisible() || window->isMinimized()) continue;
            const QPoint local = window->mapFromGlobal(global);
            if (!window->rect().contains(local)) continue;
            // The window in front hides what lies behind it, also when it shows no control.
            QWidget* child = window->childAt(local);
            return TQtPeer::ControlOf(child != nullptr ? child : window);
        }
        return nullptr;
    }

    TPoint ScreenToClient(const TControl& control, TPoint screen) override {
        auto* peer = dynamic_cast<TQtPeer*>(control.Peer());
        QWidget* client = peer != nullptr ? peer->ClientWidget() : nullptr;
        if (client == nullptr) return control.ScreenToClient(screen);
        const QPoint p = client->mapFromGlobal(QPoint(screen.x, screen.y));
        return {p.x(), p.y()};
    }

    void SetOverrideCursor(TCursor cursor) override {
        if (cursor == crDefault) {
            if (overridden_) QGuiApplication::restoreOverrideCursor();
            overridden_ = false;
        } else if (overridden_) {
            QGuiApplication::changeOverrideCursor(ToQCursor(cursor));
        } else {
            QGuiApplication::setOverrideCursor(ToQCursor(cursor));
            overridden_ = true;
        }
    }

    void GrabMouse(TControl& control) override {
        auto* peer = dynamic_cast<TQtPeer*>(control.Peer());
        if (peer == nullptr || peer->Widget() == nullptr) return;
        grabbed_ = peer->Widget();
        grabbed_->grabMouse();
    }

    void ReleaseMouse() override {
        if (grabbed_) grabbed_->releaseMouse();
        grabbed_ = nullptr;
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    }

    void MoveFocus(const TControl& from, bool forward) override {
        auto* peer = dynamic_cast<TQtPeer*>(from.Peer());
        QWidget* start = QApplication::focusWidget();
        if (start == nullptr && peer != nullptr) start = peer->Widget();
        if (start == nullptr) return;
        QWidget* w = start;
        do {
            w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
            if (w->window() == start->window() &&
                (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() &&
                w->isEnabled()) {
                w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        } while (w != start);
    }

    void WaitUntil(const std::function<bool()>& done) override { qt::WaitUntil(done); }

  private:
    bool overridden_ = false;
    QPointer<QWidget> grabbed_;
};

}  // namespace

void InstallToolkit() {
    static TQtToolkit toolkit;
    SetToolkit(&toolkit);
}

void WindowRaised(QWidget& window) {
    auto& stack = Stack();
    std::erase_if(stack, [&](const QPointer<QWidget>& w) { return w.isNull() || w == &window; });
    stack.emplace_back(&window);
}

}  // namespace forms::qt
