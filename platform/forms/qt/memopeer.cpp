// The peer of a memo: a QPlainTextEdit that holds the text once the memo has its window. The
// memo's byte and line questions are answered from its document and layout (MemoText).

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>

#include "forms/memo.h"
#include "forms/qt/factory.h"
#include "forms/qt/memo_text.h"
#include "forms/qt/peerbase.h"

namespace forms::qt {

namespace {

// The longest start of text (breaks as '\n') that takes at most room bytes of the memo's
// text, a break counting as its two bytes CR LF.
QString Fitting(const QString& text, int room) {
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString c = text.mid(i, pair ? 2 : 1);
        used += c == u"\n" ? 2 : static_cast<int>(c.toUtf8().size());
        if (used > room) break;
        i += c.size();
    }
    return text.left(i);
}

// The edit area. Typing and pasting stop at the memo's limit, counted in bytes; Enter, with
// Shift too, makes a hard break; and it takes no drops of its own, as an edit control takes
// none: a file dropped on it goes to the window that accepts files.
class MemoEdit : public QPlainTextEdit {
  public:
    explicit MemoEdit(TMemo& memo) : memo_(memo), text_(*this) {
        setAcceptDrops(false);
        viewport()->setAcceptDrops(false);
        setTabChangesFocus(true);
    }

    MemoText& Text() { return text_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const bool typing = enter || (!event->text().isEmpty() && event->text().at(0).isPrint());
        if (!typing || isReadOnly() ||
            (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QPlainTextEdit::keyPressEvent(event);
            return;
        }
        const QString typed = enter ? QStringLiteral("\n") : event->text();
        if (Fitting(typed, Room()).size() < typed.size()) return;  // over the limit: refused
        if (enter) {
            textCursor().insertText(QStringLiteral("\n"));
            ensureCursorVisible();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }

    void insertFromMimeData(const QMimeData* source) override {
        textCursor().insertText(Fitting(ToWidgetText(source->text().toStdString()), Room()));
        ensureCursorVisible();
    }

  private:
    // Bytes that may still go in place of the selection.
    int Room() const {
        const int limit = memo_.MaxLength() > 0 ? memo_.MaxLength() : kMemoCapacity;
        int start = 0, end = 0;
        text_.GetSelection(start, end);
        return limit - (text_.Length() - (end - start));
    }

    TMemo& memo_;
    MemoText text_;
};

class MemoPeer : public TQtPeer, public TMemoWindow {
  public:
    explicit MemoPeer(TMemo& memo) : TQtPeer(memo, new MemoEdit(memo)), memo_(memo) {
        WatchInput(Edit().viewport());
        // The control's text until now: the window holds it from here on.
        Edit().setPlainText(ToWidgetText(memo.TWinControl::GetText()));
        Initialize();
    }

    AnsiString Text() const override { return Edit().Text().Text(); }
    void SetText(std::string_view text) override { Edit().setPlainText(ToWidgetText(text)); }
    int LineCount() const override { return Edit().Text().LineCount(); }
    int LineFromChar(int index) const override { return Edit().Text().LineFromByte(index); }
    int LineIndex(int line) const override { return Edit().Text().LineIndex(line); }
    AnsiString Line(int line) const override { return Edit().Text().Line(line); }
    void GetSelection(int& start, int& end) const override {
        Edit().Text().GetSelection(start, end);
    }
    int Caret() const override { return Edit().Text().CaretByte(); }
    void SetSelection(int start, int end) override { Edit().Text().SetSelection(start, end); }
    void ReplaceSelection(std::string_view text) override {
        MemoText& memoText = Edit().Text();
        int start = 0, end = 0;
        memoText.GetSelection(start, end);
        const int room = kMemoCapacity - (memoText.Length() - (end - start));
        memoText.ReplaceSelection(Fitting(ToWidgetText(text), room));
    }

  protected:
    MemoEdit& Edit() const { return *static_cast<MemoEdit*>(Widget()); }

    // The text area paints with the base colour, not the widget's background.
    void ApplyColor() override {
        TQtPeer::ApplyColor();
        QPalette palette = Edit().palette();
        palette.setColor(QPalette::Base, palette.color(Edit().backgroundRole()));
        Edit().setPalette(palette);
    }

    void ApplyState() override {
        MemoEdit& edit = Edit();
        edit.setReadOnly(memo_.ReadOnly());
        // Read-only still lets the user move the caret and select, as in an edit control.
        if (memo_.ReadOnly())
            edit.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit.setLineWrapMode(memo_.WrapsLines(kPeerKey) ? QPlainTextEdit::WidgetWidth
                                                        : QPlainTextEdit::NoWrap);
        const TScrollStyle bars = memo_.ScrollBars();
        const bool vertical = bars == ssVertical || bars == ssBoth;
        const bool horizontal = bars == ssHorizontal || bars == ssBoth;
        edit.setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit.setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    }

  private:
    TMemo& memo_;
};

}  // namespace

std::unique_ptr<TControlPeer> NewMemoPeer(TMemo& memo) {
    return std::make_unique<MemoPeer>(memo);
}

}  // namespace forms::qt
