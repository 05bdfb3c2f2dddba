// The peers of push buttons and check boxes: the widget reports the click.

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/picture.h"
#include "forms/qt/style.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

// Shows a TButton in a push button, and a click of the widget runs the button's Click through
// SafeCall.
class ButtonPeer : public TQtPeer {
  public:
    explicit ButtonPeer(TButton& button) : TQtPeer(button, new QPushButton()), button_(button) {
        auto* widget = static_cast<QPushButton*>(Widget());
        // Enter presses the focused button, as Space does.
        widget->setAutoDefault(true);
        QObject::connect(widget, &QPushButton::clicked, this,
                         [this] { SafeCall([this] { button_.Click(); }); });
        Initialize();
    }

  protected:
    void ApplyText() override {
        static_cast<QPushButton*>(Widget())->setText(ToQt(button_.Caption()));
    }
    // Only the Default flag is mirrored here; the caption goes through ApplyText.
    void ApplyState() override {
        static_cast<QPushButton*>(Widget())->setDefault(button_.Default());
    }

  private:
    TButton& button_;
};

class CheckBoxPeer : public TQtPeer {
  public:
    explicit CheckBoxPeer(TCheckBox& checkBox)
        : TQtPeer(checkBox, new QCheckBox()), checkBox_(checkBox) {
        auto* widget = static_cast<QCheckBox*>(Widget());
        // The toolkit emits clicked for user clicks but not for setChecked, so the setChecked in
        // ApplyState does not feed back into SetChecked.
        QObject::connect(widget, &QCheckBox::clicked, this, [this](bool checked) {
            SafeCall([&] { checkBox_.SetChecked(checked); });
        });
        Initialize();
    }

  protected:
    void ApplyText() override {
        static_cast<QCheckBox*>(Widget())->setText(ToQt(checkBox_.Caption()));
    }
    void ApplyState() override {
        auto* widget = static_cast<QCheckBox*>(Widget());
        widget->setChecked(checkBox_.Checked());
        // With right-to-left layout the toolkit draws the box after the text, so taLeftJustify
        // puts the box on the right and any other alignment keeps it on the left.
        widget->setLayoutDirection(checkBox_.Alignment() == taLeftJustify ? Qt::RightToLeft
                                                                          : Qt::LeftToRight);
    }

  private:
    TCheckBox& checkBox_;
};

// A button with a picture: the toolkit's tool button places it beside or above the text.
class BitBtnPeer : public TQtPeer {
  public:
    explicit BitBtnPeer(TBitBtn& button) : TQtPeer(button, new QToolButton()), button_(button) {
        auto* widget = static_cast<QToolButton*>(Widget());
        // The frame is drawn at all times, not only under the pointer, and StrongFocus lets both
        // Tab and a click focus the button.
        widget->setAutoRaise(false);
        widget->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(widget, &QToolButton::clicked, this,
                         [this] { SafeCall([this] { button_.Click(); }); });
        Initialize();
    }

  protected:
    void ApplyText() override {
        static_cast<QToolButton*>(Widget())->setText(ToQt(button_.Caption()));
    }
    void ApplyState() override {
        auto* widget = static_cast<QToolButton*>(Widget());
        // When ToQImage gives a null image the icon is cleared and only text shows. Otherwise the
        // icon is sized to the image, so it is not scaled.
        const QImage glyph = ToQImage(button_.Glyph());
        widget->setIcon(glyph.isNull() ? QIcon() : QIcon(QPixmap::fromImage(glyph)));
        if (!glyph.isNull()) widget->setIconSize(glyph.size());
        // Both blGlyphTop and blGlyphBottom put the text under the icon; every other layout puts
        // it beside the icon.
        const bool vertical = button_.Layout() == blGlyphTop || button_.Layout() == blGlyphBottom;
        widget->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly
                                                  : (vertical ? Qt::ToolButtonTextUnderIcon
                                                              : Qt::ToolButtonTextBesideIcon));
    }

  private:
    TBitBtn& button_;
};

}  // namespace

// Each factory builds the peer for one control kind. The peer keeps a reference to the control, so
// the control must outlive it.
std::unique_ptr<TControlPeer> NewBitBtnPeer(TBitBtn& button) {
    return std::make_unique<BitBtnPeer>(button);
}

std::unique_ptr<TControlPeer> NewButtonPeer(TButton& button) {
    return std::make_unique<ButtonPeer>(button);
}
std::unique_ptr<TControlPeer> NewCheckBoxPeer(TCheckBox& checkBox) {
    return std::make_unique<CheckBoxPeer>(checkBox);
}

}  // namespace forms::qt
