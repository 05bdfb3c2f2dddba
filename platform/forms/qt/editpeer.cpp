// The peer of a one-line edit: the widget holds what the user types; the control is told of
// every change, in bytes, and decides what of it stays (MaxLength).

#include <QLineEdit>
#include <algorithm>

#include "forms/edit.h"
#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

class EditPeer : public TQtPeer {
  public:
    explicit EditPeer(TEdit& edit) : TQtPeer(edit, new QLineEdit()), edit_(edit) {
        QLineEdit& line = Line();
        line.setFrame(true);
        // textEdited fires only for the user's edits, not for setText, so the text that ApplyText
        // writes is not reported back to the control.
        QObject::connect(&line, &QLineEdit::textEdited, this, [this](const QString& text) {
            SafeCall([&] { edit_.TextEdited(kPeerKey, FromQt(text)); });
        });
        QObject::connect(&line, &QLineEdit::selectionChanged, this, [this] { ReportSelection(); });
        QObject::connect(&line, &QLineEdit::cursorPositionChanged, this,
                         [this] { ReportSelection(); });
        Initialize();
    }

  protected:
    QLineEdit& Line() const { return *static_cast<QLineEdit*>(Widget()); }

    void ApplyText() override {
        const QString text = ToQt(edit_.Text());
        if (Line().text() != text) {
            // setText moves the cursor and emits cursorPositionChanged; applying_ keeps
            // ReportSelection from sending that move to the control as if the user had made it.
            applying_ = true;
            Line().setText(text);
            applying_ = false;
        }
    }

    void ApplyState() override {
        applying_ = true;
        QLineEdit& line = Line();
        line.setReadOnly(edit_.ReadOnly());
        line.setEchoMode(edit_.PasswordChar() != 0 ? QLineEdit::Password : QLineEdit::Normal);
        const QString text = line.text();
        // The control's selection is in bytes, while the line edit counts QChars, so both ends are
        // converted against the current text.
        const int start = QtIndexOfByte(text, edit_.SelStart());
        const int end = QtIndexOfByte(text, edit_.SelStart() + edit_.SelLength());
        // A selection of length 0 gives end equal to start, so only the cursor is placed.
        if (end > start)
            line.setSelection(start, end - start);
        else
            line.setCursorPosition(start);
        applying_ = false;
    }

    // The widget types only printable characters; a byte that is not UTF-8, which a key handler
    // left, goes in as it is.
    void TypeText(QWidget& source, const std::string& text) override {
        const QString typed = ToQt(text);
        // ToQt gives a low surrogate for such a stray byte. Text holding one, typed into this
        // writable widget, is inserted as it is; all other text goes the base peer's way.
        const bool stray =
            std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isLowSurrogate(); });
        if (stray && &source == Widget() && !Line().isReadOnly())
            Line().insert(typed);
        else
            TQtPeer::TypeText(source, text);
    }

  private:
    void ReportSelection() {
        if (applying_) return;
        const QLineEdit& line = Line();
        const QString text = line.text();
        // With no selection, the edit is a length of 0 at the cursor; selectionStart is the
        // selection's left end whichever way it was dragged.
        int start = line.cursorPosition();
        int length = 0;
        if (line.hasSelectedText()) {
            start = line.selectionStart();
            length = line.selectedText().size();
        }
        // Both ends are converted and subtracted, since a length in QChars is not a length in
        // bytes.
        const int byteStart = ByteIndexOfQt(text, start);
        edit_.SelectionMoved(kPeerKey, byteStart, ByteIndexOfQt(text, start + length) - byteStart);
    }

    TEdit& edit_;
    bool applying_ = false;
};

}  // namespace

std::unique_ptr<TControlPeer> NewEditPeer(TEdit& edit) {
    return std::make_unique<EditPeer>(edit);
}

}  // namespace forms::qt
