// The peers of panels and labels: widgets that paint their own frame and text.

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "forms/label.h"
#include "forms/panel.h"
#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/style.h"
#include "forms/qt/text.h"

namespace forms::qt {

namespace {

// Draws width nested one-pixel frames, each inside the last, with the top-left and bottom-right
// edges in different colours. The rect is shrunk in place, so the caller carries on inside the
// bevel: width 2 turns a 100x50 rect into 96x46. bvNone returns before shrinking anything, and a
// cut that is neither raised nor lowered uses the face colour on both sides.
void DrawBevel(QPainter& painter, QRect& rect, TBevelCut cut, int width) {
    if (cut == bvNone) return;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor dark = ToQColor(clBtnShadow);
    const QColor topLeft =
        cut == bvLowered ? dark : (cut == bvRaised ? light : ToQColor(clBtnFace));
    const QColor bottomRight =
        cut == bvLowered ? light : (cut == bvRaised ? dark : ToQColor(clBtnFace));
    for (int i = 0; i < width; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
        painter.setPen(bottomRight);
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
        rect.adjust(1, 1, -1, -1);
    }
}

// Any value other than the three cases falls back to left alignment.
Qt::Alignment ToQAlignment(TAlignment alignment) {
    switch (alignment) {
        case taLeftJustify:
            return Qt::AlignLeft;
        case taRightJustify:
            return Qt::AlignRight;
        case taCenter:
            return Qt::AlignHCenter;
    }
    return Qt::AlignLeft;
}

class PanelWidget : public QWidget {
  public:
    explicit PanelWidget(TPanel& panel) : panel_(panel) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect rect = this->rect();
        // The outer bevel comes first, then a gap of the border width, then the inner bevel; the
        // caption is drawn in whatever rectangle is left.
        DrawBevel(painter, rect, panel_.BevelOuter(), panel_.BevelWidth());
        rect.adjust(panel_.BorderWidth(), panel_.BorderWidth(), -panel_.BorderWidth(),
                    -panel_.BorderWidth());
        DrawBevel(painter, rect, panel_.BevelInner(), panel_.BevelWidth());
        if (panel_.Caption().empty()) return;
        // The caption is centred vertically, with its access-key marks removed.
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(rect,
                         static_cast<int>(ToQAlignment(panel_.Alignment()) | Qt::AlignVCenter),
                         WithoutAccessKeys(panel_.Caption()));
    }

  private:
    TPanel& panel_;
};

class PanelPeer : public TQtPeer {
  public:
    explicit PanelPeer(TPanel& panel) : TQtPeer(panel, new PanelWidget(panel)) { Initialize(); }

  protected:
    // Painting reads the panel every time, so a change only needs a repaint.
    void ApplyText() override { Widget()->update(); }
    void ApplyState() override { Widget()->update(); }
};

class LabelPeer : public TQtPeer {
  public:
    explicit LabelPeer(TLabel& label) : TQtPeer(label, new QLabel()), label_(label) {
        Initialize();
    }

  protected:
    // The constructor always gives this peer a QLabel, so this cast holds.
    QLabel& Label() const { return *static_cast<QLabel*>(Widget()); }
    void ApplyText() override { Label().setText(WithoutAccessKeys(label_.Caption())); }
    void ApplyState() override {
        Label().setAlignment(ToQAlignment(label_.Alignment()) | Qt::AlignTop);
        Label().setWordWrap(label_.WordWrap());
    }
    void ApplyColor() override {
        // A transparent label fills no background, so its parent shows through; otherwise the base
        // fills the label with the control's colour.
        if (label_.Transparent())
            Widget()->setAutoFillBackground(false);
        else
            TQtPeer::ApplyColor();
    }

  private:
    TLabel& label_;
};

}  // namespace

std::unique_ptr<TControlPeer> NewPanelPeer(TPanel& panel) {
    return std::make_unique<PanelPeer>(panel);
}
std::unique_ptr<TControlPeer> NewLabelPeer(TLabel& label) {
    return std::make_unique<LabelPeer>(label);
}

// Measures text as a label shows it: the width without access-key marks and the font's line
// height. The application is ensured first so that font metrics are available.
TPoint TextExtent(const TFont& font, const std::string& text) {
    EnsureApplication();
    const QFontMetrics metrics(ToQFont(font));
    const QString shown = WithoutAccessKeys(text);
    return {metrics.horizontalAdvance(shown), metrics.height()};
}

}  // namespace forms::qt
