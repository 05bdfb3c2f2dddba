#pragma once
// The peer of a form: a top-level window holding the menu bar, the client area that holds the
// controls, and the horizontal scroll bar. The window's size is the client area's plus bar
// and menu; the border and caption are the window manager's.

#include <QMenuBar>
#include <QScrollBar>

#include "forms/form.h"
#include "forms/qt/peerbase.h"

namespace forms::qt {

class TFormPeer : public TQtPeer {
  public:
    explicit TFormPeer(TCustomForm& form);
    ~TFormPeer() override;

    QWidget* ClientWidget() const override { return client_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    QScrollBar* HorzScrollBar() const { return hscroll_; }
    TCustomForm& Form() const { return form_; }

  protected:
    void ApplyBounds() override;
    void ApplyVisible() override;
    void ApplyParent() override {}
    void ApplyText() override;
    void ApplyState() override;
    void ApplyZOrder() override;
    void ApplyTabOrder() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyMenu();
    QSize ExpectedSize() const;

    TCustomForm& form_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    QScrollBar* hscroll_;
    TMainMenu* shownMenu_ = nullptr;
    bool applying_ = false;
};

}  // namespace forms::qt
