/*
 * Implements the library's toolkit interface on Qt through one object reached by QtToolkit. It
 * builds peers from a table keyed by control class and hands event-loop, timer, dialog and
 * measuring calls to the qt helpers. It handles hit tests, cursor overrides, mouse grabs and focus
 * moves itself. Hit tests follow the window order that WindowRaised keeps, so that must be called
 * when a window is raised or activated; windows never raised come after those that were. The
 * override-cursor flag and the grabbed widget are the only state the object holds.
 */
#include "forms/qt/qttoolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <algorithm>
#include <map>
#include <vector>

#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/drivecombo.h"
#include "forms/edit.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/listbox.h"
#include "forms/listview.h"
#include "forms/memo.h"
#include "forms/panel.h"
#include "forms/qt/clock.h"
#include "forms/qt/factory.h"
#include "forms/qt/msgbox.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/style.h"
#include "forms/qt/text.h"
#include "forms/statusbar.h"
#include "forms/treeview.h"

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
    // A QPointer turns null when its widget is deleted, so closed windows drop out here before the
    // order is built.
    std::erase_if(stack, [](const QPointer<QWidget>& w) { return w.isNull(); });
    // The front window is last in the stack, so the stack is read backwards.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) order.push_back(it->data());
    // Windows never raised follow in the toolkit's own order, and the find keeps any window from
    // appearing twice.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (std::find(order.begin(), order.end(), w) == order.end()) order.push_back(w);
    }
    return order;
}

using TPeerMaker = std::unique_ptr<TControlPeer> (*)(TControl&);

// Fits a maker that takes the concrete class to the one signature the table holds; the cast needs
// the control to be a T or derived from one.
template <class T, std::unique_ptr<TControlPeer> (*make)(T&)>
std::unique_ptr<TControlPeer> Make(TControl& control) {
    return make(static_cast<T&>(control));
}

// The peer of each class of control, by the class that asks for it (MakePeer).
const std::map<std::type_index, TPeerMaker>& PeerMakers() {
    // Lookup is by exact type, not by inheritance, so a class missing from this table gets no peer
    // even if its base is listed.
    static const std::map<std::type_index, TPeerMaker> makers = {
        {typeid(TCustomForm), &Make<TCustomForm, NewFormPeer>},
        {typeid(TPanel), &Make<TPanel, NewPanelPeer>},
        {typeid(TLabel), &Make<TLabel, NewLabelPeer>},
        {typeid(TButton), &Make<TButton, NewButtonPeer>},
        {typeid(TBitBtn), &Make<TBitBtn, NewBitBtnPeer>},
        {typeid(TCheckBox), &Make<TCheckBox, NewCheckBoxPeer>},
        {typeid(TEdit), &Make<TEdit, NewEditPeer>},
        {typeid(TMemo), &Make<TMemo, NewMemoPeer>},
        {typeid(TListView), &Make<TListView, NewListViewPeer>},
        {typeid(TCustomListBox), &Make<TCustomListBox, NewListBoxPeer>},
        {typeid(TTreeView), &Make<TTreeView, NewTreeViewPeer>},
        {typeid(TStatusBar), &Make<TStatusBar, NewStatusBarPeer>},
        {typeid(TDriveComboBox), &Make<TDriveComboBox, NewDriveComboBoxPeer>},
    };
    return makers;
}

class TQtToolkit final : public TToolkit {
  public:
    std::unique_ptr<TControlPeer> NewPeer(std::type_index kind, TControl& control) override {
        const auto it = PeerMakers().find(kind);
        // An unknown kind gives nullptr rather than an error.
        return it == PeerMakers().end() ? nullptr : it->second(control);
    }

    void Start() override {
        EnsureApplication();
        InstallFileDrops();
    }
    void Shutdown() override { ShutdownApplication(); }
    void ProcessEvents() override { qt::ProcessEvents(); }
    void WaitForEvents() override { qt::WaitForEvents(); }
    void WaitUntil(const std::function<bool()>& done) override { qt::WaitUntil(done); }
    void ReleaseDeadWidgets() override { qt::ReleaseDeadWidgets(); }
    void PostToQueue(const TMsg& msg) override { qt::PostToQueue(msg); }
    void RunSoon(std::function<void()> action) override { qt::RunSoon(std::move(action)); }
    unsigned long TickCount() override { return qt::TickCount(); }
    std::unique_ptr<TToolkitTimer> StartTimer(unsigned ms, std::function<void()> action) override {
        return Timer::Start(ms, std::move(action));
    }
    unsigned DoubleClickTime() override {
        return static_cast<unsigned>(QApplication::doubleClickInterval());
    }

    TRect ScreenRect() override { return qt::ScreenRect(); }
    TPoint CursorPos() override { return qt::CursorPos(); }
    TPoint TextExtent(const TFont& font, const std::string& text) override {
        return qt::TextExtent(font, text);
    }
    std::optional<std::string> ReadResource(std::string_view path) override {
        return qt::ReadResource(path);
    }

    TModalResult RunMessageBox(const TMessageBoxInfo& info) override {
        return qt::RunMessageBox(info);
    }
    std::optional<std::string> RunFileDialog(const TFileDialogInfo& info) override {
        return qt::RunFileDialog(info);
    }
    void PopupMenu(TPopupMenu& menu, int x, int y) override { qt::PopupMenu(menu, x, y); }

    // FromQt turns ToQt's escapes back into their bytes, so text set by SetClipboardText reads
    // back byte for byte while the clipboard still holds it.
    std::string ClipboardText() override { return FromQt(QGuiApplication::clipboard()->text()); }
    void SetClipboardText(std::string_view text) override {
        // Losslessly: stray bytes and separators go as stand-ins and come back as they were.
        QGuiApplication::clipboard()->setText(ToQt(text));
    }

    TControl* ControlAt(TPoint screen) override {
        const QPoint global(screen.x, screen.y);
        // The first visible, unminimised window whose client area holds the point wins, even when
        // the window lies over others.
        for (QWidget* window : FrontToBack()) {
            if (!window->isVisible() || window->isMinimized()) continue;
            const QPoint local = window->mapFromGlobal(global);
            if (!window->rect().contains(local)) continue;
            // The window in front hides what lies behind it, also when it shows no control.
            QWidget* child = window->childAt(local);
            // childAt gives the deepest widget under the point, and ControlOf looks up through its
            // parents; the result is nullptr if none of them shows a control.
            return TQtPeer::ControlOf(child != nullptr ? child : window);
        }
        return nullptr;
    }

    TPoint ScreenToClient(const TControl& control, TPoint screen) override {
        auto* peer = dynamic_cast<TQtPeer*>(control.Peer(kPeerKey));
        QWidget* client = peer != nullptr ? peer->ClientWidget() : nullptr;
        // Without a Qt peer or client widget, the control's own conversion is used.
        if (client == nullptr) return control.ScreenToClient(screen);
        // Mapping goes through the client widget, not the outer one, so the point is relative to
        // where child controls sit, such as a scroll area's viewport.
        const QPoint p = client->mapFromGlobal(QPoint(screen.x, screen.y));
        return {p.x(), p.y()};
    }

    // Qt stacks override cursors; this keeps at most one pushed: the first cursor that is not
    // crDefault pushes, later ones replace it, and crDefault pops it. A second crDefault does
    // nothing.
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
        auto* peer = dynamic_cast<TQtPeer*>(control.Peer(kPeerKey));
        if (peer == nullptr || peer->Widget() == nullptr) return;
        // grabbed_ is a QPointer, so a widget deleted while it holds the grab reads as null in
        // ReleaseMouse.
        grabbed_ = peer->Widget();
        grabbed_->grabMouse();
    }

    void ReleaseMouse() override {
        if (grabbed_) grabbed_->releaseMouse();
        grabbed_ = nullptr;
        // Whatever widget holds the grab now is released too, even if it is not the one grabbed
        // here.
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    }

    void MoveFocus(const TControl& from, bool forward) override {
        auto* peer = dynamic_cast<TQtPeer*>(from.Peer(kPeerKey));
        // The search starts at the widget that has focus, and falls back to the widget of from
        // only when nothing has focus.
        QWidget* start = QApplication::focusWidget();
        if (start == nullptr && peer != nullptr) start = peer->Widget();
        if (start == nullptr) return;
        QWidget* w = start;
        do {
            w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
            // A candidate must be in the same window, take Tab focus, and be visible and enabled;
            // the loop ends once the chain comes back to start.
            if (w->window() == start->window() &&
                (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() &&
                w->isEnabled()) {
                w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        } while (w != start);
    }

  private:
    bool overridden_ = false;
    QPointer<QWidget> grabbed_;
};

}  // namespace

TToolkit& QtToolkit() {
    // Built on first use and shared by every caller.
    static TQtToolkit toolkit;
    return toolkit;
}

// Moves the window to the front (the end of the stack) and drops dead entries, so each window
// appears once: raising A in [A, B, C] gives [B, C, A].
void WindowRaised(QWidget& window) {
    auto& stack = Stack();
    std::erase_if(stack, [&](const QPointer<QWidget>& w) { return w.isNull() || w == &window; });
    stack.emplace_back(&window);
}

}  // namespace forms::qt
