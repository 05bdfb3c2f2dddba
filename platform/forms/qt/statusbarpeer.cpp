// The peer of a status bar: one sunken label per panel, each as wide as its panel, or one
// label across the bar for the simple text.

#include <QLabel>
#include <QWidget>
#include <vector>

#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/text.h"
#include "forms/statusbar.h"

namespace forms::qt {

namespace {

class StatusBarPeer final : public TQtPeer {
  public:
    explicit StatusBarPeer(TStatusBar& bar) : TQtPeer(bar, new QWidget()), bar_(bar) {
        Initialize();
    }

  protected:
    void ApplyBounds() override {
        TQtPeer::ApplyBounds();
        Layout();
    }

    void ApplyState() override {
        const bool simple = bar_.SimplePanel();
        const int wanted = simple ? 1 : bar_.Panels()->Count();
        while (static_cast<int>(labels_.size()) > wanted) {
            delete labels_.back();
            labels_.pop_back();
        }
        while (static_cast<int>(labels_.size()) < wanted) {
            auto* label = new QLabel(Widget());
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setIndent(2);
            label->setTextFormat(Qt::PlainText);
            label->setObjectName(QStringLiteral("Panel%1").arg(labels_.size()));
            label->show();
            labels_.push_back(label);
        }
        for (int i = 0; i < wanted; ++i) {
            const AnsiString& text = simple ? bar_.SimpleText() : bar_.Panels()->Items(i)->Text();
            labels_[static_cast<std::size_t>(i)]->setText(ToQt(text));
        }
        Layout();
    }

  private:
    // Panels stand side by side from the left, each as wide as it says, 2 pixels apart; the
    // simple text takes the whole bar.
    void Layout() {
        const int height = std::max(0, bar_.Height() - 2);
        int left = 0;
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            const int width = bar_.SimplePanel()
                                  ? bar_.Width()
                                  : bar_.Panels()->Items(static_cast<int>(i))->Width();
            labels_[i]->setGeometry(left, 2, std::max(0, width - 2), height);
            left += width;
        }
    }

    TStatusBar& bar_;
    std::vector<QLabel*> labels_;
};

}  // namespace

std::unique_ptr<TControlPeer> NewStatusBarPeer(TStatusBar& bar) {
    return std::make_unique<StatusBarPeer>(bar);
}

}  // namespace forms::qt
