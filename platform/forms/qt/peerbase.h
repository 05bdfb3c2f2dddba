#pragma once
// TQtPeer: the part every peer shares. It owns the control's widget, places it inside the
// parent's widget, mirrors bounds, visibility, enabling, font, colour and cursor, and reports
// the widget's mouse and key input to the library's input handling (forms/input.h), which
// raises the control's events. A peer for a new kind of control derives from it, makes its
// widget, and overrides Changed() for what is particular to its control.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "forms/control.h"
#include "forms/input.h"
#include "forms/library_access.h"
#include "forms/peer.h"

class QKeyEvent;
class QMouseEvent;

namespace forms::qt {

class TQtPeer : public QObject, public TControlPeer {
  public:
    // Takes the widget; it is placed inside the parent control's widget at once.
    TQtPeer(TControl& control, QWidget* widget);
    ~TQtPeer() override;

    TControl& Control() const { return control_; }
    QWidget* Widget() const { return widget_; }
    // The widget that holds the widgets of child controls.
    virtual QWidget* ClientWidget() const { return widget_; }
    // The peer of the control a widget shows, looking through its parents.
    static TQtPeer* FromWidget(const QWidget* widget);
    // The control a widget shows, or nullptr.
    static TControl* ControlOf(const QWidget* widget);

    void Changed(TPeerChange what) override;
    void SetFocus() override;
    bool Focused() const override;
    void Update() override;
    void Invalidate() override;

  protected:
    // Applies every aspect once, after the derived peer has set its widget up.
    void Initialize();
    virtual void ApplyBounds();
    virtual void ApplyVisible();
    virtual void ApplyParent();
    virtual void ApplyFont();
    virtual void ApplyColor();
    virtual void ApplyText() {}
    virtual void ApplyState() {}
    virtual void ApplyZOrder();
    virtual void ApplyTabOrder() {}
    // Watches another widget's input too (a scroll area's viewport, a combo box's editor).
    void WatchInput(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Reports a key press or release; true keeps it from the widget.
    virtual bool KeyPressed(QKeyEvent& event);
    virtual bool KeyReleased(QKeyEvent& event);
    // Types into the widget what the key handlers left of a key's characters (8-bit text).
    virtual void TypeText(QWidget& source, const std::string& text);
    // Reports a mouse event of a watched widget; true keeps it from the widget.
    virtual bool MouseEvent(QWidget* source, QMouseEvent& event);
    TMouseResult ReportMouse(QMouseEvent& event);

  private:
    TControl& control_;
    QPointer<QWidget> widget_;
    bool forwarding_ = false;
    std::optional<std::string> forwardText_;
};

}  // namespace forms::qt
