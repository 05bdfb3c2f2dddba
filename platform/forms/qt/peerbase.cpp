/*
 * TQtPeer ties a library control to the toolkit widget that shows it. The constructor names the
 * widget, stores the peer's address in a widget property and filters the widget's events;
 * FromWidget walks up the parents to find the nearest peer. Initialize pushes every property once,
 * in a fixed order, and Changed later pushes a single kind of change. The event filter passes
 * keys, mouse events, context menus and focus changes to the library's input handling. A shared
 * handledEvent lets an event seen again by an ancestor's filter pass through untouched. The
 * destructor detaches the widget and deletes it later.
 */
#include "forms/qt/peerbase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/menus.h"
#include "forms/qt/factory.h"
#include "forms/qt/keys.h"
#include "forms/qt/style.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"
#include "forms/wincontrol.h"

namespace forms::qt {

namespace {

// Name of the widget property that holds the peer's address; FromWidget reads it and the
// destructor clears it.
constexpr const char* kPeerProperty = "kestrowPeer";

// The input event being handled, so that a parent widget that sees it again does nothing.
const QEvent* handledEvent = nullptr;

// Only the left, right and middle buttons map; for any other button this returns false and the
// caller passes the event on.
bool ToButton(Qt::MouseButton qtButton, TMouseButton& button) {
    switch (qtButton) {
        case Qt::LeftButton:
            button = mbLeft;
            return true;
        case Qt::RightButton:
            button = mbRight;
            return true;
        case Qt::MiddleButton:
            button = mbMiddle;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Unhandled mouse events stop here instead of reaching parent widgets. With tracking on, moves
// arrive even when no button is held.
TQtPeer::TQtPeer(TControl& control, QWidget* widget) : control_(control), widget_(widget) {
    widget->setObjectName(ToQt(control.Name()));
    widget->setProperty(kPeerProperty, QVariant::fromValue(static_cast<void*>(this)));
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

TQtPeer::~TQtPeer() {
    if (!widget_) return;
    // The subclass is gone already: a signal the widget sends while it hides (a focus leaving a
    // line edit reports its selection) must not reach the subclass's handlers.
    QObject::disconnect(widget_.data(), nullptr, this, nullptr);
    widget_->removeEventFilter(this);
    // With the property cleared, FromWidget no longer finds this peer through the widget.
    widget_->setProperty(kPeerProperty, QVariant());
    if (auto* view = qobject_cast<QAbstractItemView*>(widget_.data())) {
        // Until it is deleted an item view asks its model from timers, and the model speaks for
        // the control, which is going away: the view keeps no model from here on.
        const QSignalBlocker blockView(view);
        const QSignalBlocker blockSelection(view->selectionModel());
        // Signals are blocked so that dropping the model fires no selection or view handlers.
        view->setModel(nullptr);
    }
    // Hidden now, because the deletion itself is deferred.
    widget_->hide();
    // The widget may be in the middle of handling its own event; it goes once that is over.
    widget_->deleteLater();
}

// Returns the peer of the widget or of its nearest ancestor that has one, so inner widgets such as
// a view's viewport resolve to their peer; returns null when no ancestor has one.
TQtPeer* TQtPeer::FromWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant v = w->property(kPeerProperty);
        if (v.isValid()) return static_cast<TQtPeer*>(v.value<void*>());
    }
    return nullptr;
}

TControl* TQtPeer::ControlOf(const QWidget* widget) {
    TQtPeer* peer = FromWidget(widget);
    return peer == nullptr ? nullptr : &peer->Control();
}

// The parent comes first so that ApplyVisible, run last, can see the parent widget; the widget
// appears only after its bounds, font, colour, text and state are set. Enabled and cursor go
// through Changed because they have no Apply method.
void TQtPeer::Initialize() {
    ApplyParent();
    ApplyBounds();
    ApplyFont();
    ApplyColor();
    ApplyText();
    ApplyState();
    Changed(TPeerChange::Enabled);
    Changed(TPeerChange::Cursor);
    ApplyVisible();
}

// With the widget gone, every change is ignored. Each kind maps to one step, and subclasses
// override the Apply methods they need.
void TQtPeer::Changed(TPeerChange what) {
    if (!widget_) return;
    switch (what) {
        case TPeerChange::Bounds:
            ApplyBounds();
            break;
        case TPeerChange::Visible:
            ApplyVisible();
            break;
        case TPeerChange::Enabled:
            widget_->setEnabled(control_.Enabled());
            break;
        case TPeerChange::Parent:
            ApplyParent();
            break;
        case TPeerChange::Font:
            ApplyFont();
            break;
        case TPeerChange::Color:
            ApplyColor();
            break;
        case TPeerChange::Cursor:
            if (control_.Cursor() == crDefault)
                widget_->unsetCursor();
            else
                widget_->setCursor(ToQCursor(control_.Cursor()));
            break;
        case TPeerChange::Text:
            ApplyText();
            break;
        case TPeerChange::State:
            ApplyState();
            break;
        case TPeerChange::ZOrder:
            ApplyZOrder();
            break;
        case TPeerChange::TabOrder:
            ApplyTabOrder();
            break;
    }
}

void TQtPeer::ApplyBounds() {
    const TRect bounds = control_.ShownBounds(kPeerKey);
    // A negative width or height is clamped to zero.
    widget_->setGeometry(bounds.Left, bounds.Top, std::max(0, bounds.Width()),
                         std::max(0, bounds.Height()));
}

void TQtPeer::ApplyVisible() {
    // A control's widget shows only inside its parent's: the toolkit would show a widget
    // without a parent as a window of its own. Forms have their own peer.
    widget_->setVisible(control_.Visible() && widget_->parentWidget() != nullptr);
}

void TQtPeer::ApplyParent() {
    TWinControl* parent = control_.Parent();
    auto* parentPeer = parent == nullptr ? nullptr : dynamic_cast<TQtPeer*>(parent->Peer(kPeerKey));
    // The widget is reparented only when the parent changed; a parent without a TQtPeer leaves the
    // widget where it is.
    if (parentPeer != nullptr && widget_->parentWidget() != parentPeer->ClientWidget()) {
        widget_->setParent(parentPeer->ClientWidget());
    }
}

void TQtPeer::ApplyFont() {
    widget_->setFont(ToQFont(control_.Font()));
    const TColor color = control_.Font().Color();
    QPalette palette = widget_->palette();
    palette.setColor(widget_->foregroundRole(), ToQColor(color));
    // The Text role gets the font colour too, which is the role editing widgets use for typed
    // text.
    palette.setColor(QPalette::Text, ToQColor(color));
    widget_->setPalette(palette);
}

void TQtPeer::ApplyColor() {
    QPalette palette = widget_->palette();
    palette.setColor(widget_->backgroundRole(), ToQColor(control_.EffectiveColor(kPeerKey)));
    widget_->setPalette(palette);
    // Without auto-fill the background role's colour would not be painted.
    widget_->setAutoFillBackground(true);
}

void TQtPeer::ApplyZOrder() {
    // The widget goes just below the first sibling above it in the parent's order, else on top.
    if (TWinControl* parent = control_.Parent()) {
        bool above = false;
        // Example: with siblings in the order A, this, B, C, where B has no peer under the same
        // parent widget, the widget goes under C. If no later sibling qualifies, it is raised.
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* sibling = parent->Controls(i);
            if (sibling == &control_) {
                above = true;
                continue;
            }
            auto* peer = above ? dynamic_cast<TQtPeer*>(sibling->Peer(kPeerKey)) : nullptr;
            if (peer != nullptr && peer->widget_ &&
                peer->widget_->parentWidget() == widget_->parentWidget()) {
                widget_->stackUnder(peer->widget_);
                return;
            }
        }
    }
    widget_->raise();
}

// Gives an inner widget the same setup as the constructor, so its events also reach eventFilter.
void TQtPeer::WatchInput(QWidget* widget) {
    widget->setAttribute(Qt::WA_NoMousePropagation);
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

void TQtPeer::SetFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

bool TQtPeer::Focused() const {
    if (!widget_) return false;
    const QWidget* focus = QApplication::focusWidget();
    // When the application has no focus widget, such as when the window is inactive, the window's
    // own focus widget is used. The FromWidget check makes this false when focus sits in a nested
    // widget that belongs to another peer.
    if (focus == nullptr) focus = widget_->window()->focusWidget();
    return focus != nullptr && (focus == widget_ || widget_->isAncestorOf(focus)) &&
           FromWidget(focus) == this;
}

void TQtPeer::Update() {
    // repaint paints at once, while Invalidate's update schedules a paint.
    if (widget_) widget_->repaint();
}

void TQtPeer::Invalidate() {
    if (widget_) widget_->update();
}

bool TQtPeer::eventFilter(QObject* watched, QEvent* event) {
    auto* source = qobject_cast<QWidget*>(watched);
    if (source == nullptr) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key event already being handled further out, or the replacement event that
            // TypeText sends while forwarding_ is set, goes to the widget untouched.
            if (event == handledEvent || forwarding_) return false;
            // The outer value is restored afterwards, so nested handling keeps the right event.
            const QEvent* outer = handledEvent;
            handledEvent = event;
            // The handlers may destroy this peer. self then becomes null, the event is swallowed,
            // and the code touches no member.
            QPointer<TQtPeer> self(this);
            auto& key = static_cast<QKeyEvent&>(*event);
            bool swallow = false;
            if (event->type() == QEvent::KeyPress) {
                swallow = KeyPressed(key);
                // KeyPressed sets forwardText_ from the input result. When it holds text, the
                // original key is swallowed and replaced with a typing event carrying only that
                // text.
                if (self && forwardText_.has_value()) {
                    // The widget types what the handlers left of the key's characters.
                    const std::string text = *forwardText_;
                    forwardText_.reset();
                    forwarding_ = true;
                    TypeText(*source, text);
                    // The flag is reset only if the peer survived the typing.
                    if (self) forwarding_ = false;
                    swallow = true;
                }
            } else {
                swallow = KeyReleased(key);
            }
            handledEvent = outer;
            // If the peer is gone, returning true keeps the widget from handling the event.
            return !self || swallow;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto& mouse = static_cast<QMouseEvent&>(*event);
            if (event == handledEvent) return false;
            const QEvent* outer = handledEvent;
            handledEvent = event;
            QPointer<TQtPeer> self(this);
            const bool swallow = MouseEvent(source, mouse);
            handledEvent = outer;
            return !self || swallow;
        }
        case QEvent::ContextMenu: {
            // With no popup menu, the widget's own context-menu handling runs. Otherwise the
            // control is recorded as the popup's component, the menu pops up at the screen point,
            // and true keeps any menu of the widget's own from showing.
            TPopupMenu* menu = control_.PopupMenu();
            if (menu == nullptr) return false;
            const QPoint global = static_cast<QContextMenuEvent*>(event)->globalPos();
            menu->SetPopupComponent(&control_);
            SafeCall([&] { menu->Popup(global.x(), global.y()); });
            return true;
        }
        case QEvent::FocusIn: {
            auto* win = dynamic_cast<TWinControl*>(&control_);
            // Focus gained through a mouse press is reported to the input handling. The form is
            // then told of the change, unless the control is the form itself.
            if (win != nullptr &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                Input().FocusTakenByPress(*win);
            }
            TCustomForm* form = control_.ParentForm();
            if (win != nullptr && form != nullptr && form != win) {
                SafeCall([&] { form->FocusChangedTo(kPeerKey, win); });
            }
            // Always false, so the widget still takes the focus.
            return false;
        }
        default:
            return false;
    }
}

bool TQtPeer::KeyPressed(QKeyEvent& event) {
    auto* win = dynamic_cast<TWinControl*>(&control_);
    if (win == nullptr) return false;
    // Taken decides whether the key is swallowed; Type is the text still to be typed, which
    // eventFilter sends to the widget.
    const TKeyResult result =
        Input().KeyDown(*win, VirtualKey(event), KeyShift(event, true), FromQt(event.text()));
    forwardText_ = result.Type;
    return result.Taken;
}

void TQtPeer::TypeText(QWidget& source, const std::string& text) {
    QKeyEvent replacement = TypingEvent(text);
    QCoreApplication::sendEvent(&source, &replacement);
}

bool TQtPeer::KeyReleased(QKeyEvent& event) {
    auto* win = dynamic_cast<TWinControl*>(&control_);
    // Auto-repeat releases are skipped, so held keys report no key-up between repeats. The method
    // always returns false, so the widget still gets the release.
    if (win == nullptr || event.isAutoRepeat()) return false;
    Input().KeyUp(*win, VirtualKey(event), KeyShift(event, false));
    return false;
}

TMouseResult TQtPeer::ReportMouse(QMouseEvent& event) {
    const QPoint global = event.globalPosition().toPoint();
    const TPoint screen{global.x(), global.y()};
    const TShiftState shift = MouseShift(event.modifiers(), event.buttons());
    TMouseButton button{};
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A double click is reported as a MouseDown with its double flag set; unmapped buttons
            // are passed on.
            if (!ToButton(event.button(), button)) return TMouseResult::Passed;
            return Input().MouseDown(control_, button, shift, screen,
                                     event.type() == QEvent::MouseButtonDblClick);
        case QEvent::MouseButtonRelease:
            if (!ToButton(event.button(), button)) return TMouseResult::Passed;
            return Input().MouseUp(control_, button, shift, screen);
        case QEvent::MouseMove:
            return Input().MouseMove(control_, shift, screen);
        default:
            return TMouseResult::Passed;
    }
}

bool TQtPeer::MouseEvent(QWidget*, QMouseEvent& event) {
    // The base swallows an event only when the input handling reports it as Taken.
    return ReportMouse(event) == TMouseResult::Taken;
}

}  // namespace forms::qt
