#pragma once
// Dragging one control onto another control of the program (not the system's drag and drop
// between programs): the press that began it keeps the mouse, the pointer's moves ask the
// control beneath, and the release over a control that accepts drops the source there.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "forms/control.h"
#include "forms/qt/peerbase.h"

namespace forms::qt {

class TQtDragManager : public QObject, public TDragManager {
public:
    // How far the pointer moves with the button held before a deferred drag starts.
    static constexpr int kThreshold = 5;

    void BeginDrag(TControl* control, bool immediate) override;
    bool Dragging(const TControl* control) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveTo(QPoint global);
    void Drop(QPoint global);
    void Cancel();  // ends the drag without a drop
    void Leave();   // tells the control under the pointer that the drag has left it
    void Finish();

    // Peers rather than controls, so that a control that goes away mid-drag is noticed.
    QPointer<TQtPeer> source_;
    QPoint start_;
    bool started_ = false;
    QPointer<TQtPeer> target_;
    QPoint targetPoint_;
    bool accepted_ = false;
};

// The manager of the program's drags; installed when the window system starts.
TQtDragManager& DragManagerInstance();

}  // namespace forms::qt
