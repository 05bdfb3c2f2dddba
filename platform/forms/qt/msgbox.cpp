#include "forms/qt/msgbox.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "forms/qt/factory.h"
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

    // Esc and the close box reject the box; that is the escape answer.
    const int result = box.exec();
    return result == QDialog::Rejected ? info.EscapeResult : result;
}

}  // namespace forms::qt
