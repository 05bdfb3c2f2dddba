#include "forms/qt/msgbox.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "forms/qt/factory.h"
#include "forms/qt/keys.h"
#include "forms/qt/text.h"

namespace forms::qt {

namespace {

QStyle::StandardPixmap IconOf(TMsgDlgType type) {
    switch (type) {
        case mtWarning:
            return QStyle::SP_MessageBoxWarning;
        case mtError:
            return QStyle::SP_MessageBoxCritical;
        case mtInformation:
            return QStyle::SP_MessageBoxInformation;
        case mtConfirmation:
            return QStyle::SP_MessageBoxQuestion;
        case mtCustom:
            break;
    }
    return QStyle::SP_CustomBase;
}

// Hands the box's keys to the library, which says which of them press a button (a button's
// underlined letter, alone or with Alt). It sees them before the toolkit's own shortcuts do,
// so Alt+letter is answered the same way and at once.
class KeyAnswers : public QObject {
  public:
    KeyAnswers(QDialog& box, const TMessageBoxInfo& info) : QObject(&box), box_(box), info_(info) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        const TModalResult result =
            MessageBoxKeyResult(info_, VirtualKey(key), KeyShift(key, true));
        if (result == mrNone) return false;
        // Claimed here, the shortcut does not run and the key press comes instead.
        event->accept();
        if (event->type() == QEvent::KeyPress) box_.done(result);
        return true;
    }

  private:
    QDialog& box_;
    const TMessageBoxInfo& info_;
};

}  // namespace

TModalResult RunMessageBox(const TMessageBoxInfo& info) {
    EnsureApplication();
    QDialog box(QApplication::activeWindow(),
                Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    box.setObjectName("MessageBox");
    box.setWindowTitle(ToQt(info.Caption));
    box.setModal(true);

    auto* body = new QHBoxLayout;
    if (IconOf(info.Type) != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(&box);
        icon->setObjectName("icon");
        icon->setPixmap(box.style()->standardIcon(IconOf(info.Type)).pixmap(32, 32));
        body->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* text = new QLabel(ToQt(info.Text), &box);
    text->setObjectName("text");
    text->setTextFormat(Qt::PlainText);
    body->addWidget(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (TMsgDlgBtn b : info.Buttons) {
        auto* button = new QPushButton(ToQt(ButtonCaption(b)), &box);
        button->setObjectName(ToQt(ButtonCaption(b)));
        const TModalResult result = ButtonResult(b);
        button->setAutoDefault(true);
        if (result == info.EnterResult) {
            button->setDefault(true);
            button->setFocus();
        }
        // A button without a result (Help) answers nothing: done(0) would read as Esc.
        if (result != mrNone)
            QObject::connect(button, &QPushButton::clicked, &box,
                             [&box, result] { box.done(result); });
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(body);
    layout->addLayout(buttons);
    box.adjustSize();
    const TRect screen = ScreenRect();
    box.move(screen.Left + (screen.Width() - box.width()) / 2,
             screen.Top + (screen.Height() - box.height()) / 2);

    box.installEventFilter(new KeyAnswers(box, info));
    // Esc and the close box reject the box; that is the escape answer.
    const int result = box.exec();
    return result == QDialog::Rejected ? info.EscapeResult : result;
}

}  // namespace forms::qt
