#include "forms/qt/memo_text.h"

#include <algorithm>

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "forms/qt/text.h"

namespace forms::qt {

namespace {

constexpr int kBreakBytes = 2;  // CR LF

int Bytes(const QString& text) {
    return ByteIndexOfQt(text, static_cast<int>(text.size()));
}

QTextLayout* LaidOut(const QTextBlock& block) {
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(block.document()->documentLayout()))
        layout->ensureBlockLayout(block);
    return block.layout();
}

int LinesOf(const QTextBlock& block) {
    return std::max(1, LaidOut(block)->lineCount());
}

// The displayed line of block that holds offset: the last one that starts at or before it.
int LineInBlock(const QTextBlock& block, int offset) {
    const QTextLayout* layout = LaidOut(block);
    int line = 0;
    for (int i = 1; i < layout->lineCount(); ++i)
        if (layout->lineAt(i).textStart() <= offset) line = i;
    return line;
}

// Displayed line `line` of block as a range of offsets into its text.
void LineRange(const QTextBlock& block, int line, int& from, int& to) {
    const QTextLayout* layout = LaidOut(block);
    const int length = block.length() - 1;
    if (layout->lineCount() == 0) {
        from = 0;
        to = length;
        return;
    }
    const QTextLine textLine = layout->lineAt(line);
    from = textLine.textStart();
    to = std::min(from + textLine.textLength(), length);
}

}  // namespace

QString ToWidgetText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            joined += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            joined += text[i];
        }
    }
    return QString::fromStdString(joined);
}

std::string MemoText::Text() const {
    std::string out;
    const QTextBlock first = edit_.document()->firstBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (b != first) out += "\r\n";
        out += b.text().toStdString();
    }
    return out;
}

int MemoText::Length() const {
    int bytes = -kBreakBytes;
    for (QTextBlock b = edit_.document()->firstBlock(); b.isValid(); b = b.next())
        bytes += Bytes(b.text()) + kBreakBytes;
    return bytes;
}

int MemoText::PositionOf(int byte) const {
    int start = 0;
    for (QTextBlock b = edit_.document()->firstBlock();; b = b.next()) {
        const QString text = b.text();
        const int length = Bytes(text);
        if (byte < start + length + kBreakBytes || !b.next().isValid())
            return b.position() + QtIndexOfByte(text, std::max(0, byte - start));
        start += length + kBreakBytes;
    }
}

int MemoText::ByteOf(int position) const {
    const QTextBlock target = edit_.document()->findBlock(position);
    int start = 0;
    for (QTextBlock b = edit_.document()->firstBlock(); b != target; b = b.next())
        start += Bytes(b.text()) + kBreakBytes;
    return start + ByteIndexOfQt(target.text(), position - target.position());
}

int MemoText::LineCount() const {
    int lines = 0;
    for (QTextBlock b = edit_.document()->firstBlock(); b.isValid(); b = b.next())
        lines += LinesOf(b);
    return lines;
}

int MemoText::LineFromByte(int byte) const {
    const int position = PositionOf(std::max(0, byte));
    const QTextBlock target = edit_.document()->findBlock(position);
    int line = 0;
    for (QTextBlock b = edit_.document()->firstBlock(); b != target; b = b.next())
        line += LinesOf(b);
    return line + LineInBlock(target, position - target.position());
}

int MemoText::LineIndex(int line) const {
    int first = 0;
    int start = 0;
    for (QTextBlock b = edit_.document()->firstBlock(); b.isValid() && line >= 0; b = b.next()) {
        const int lines = LinesOf(b);
        const QString text = b.text();
        if (line < first + lines) {
            int from = 0, to = 0;
            LineRange(b, line - first, from, to);
            return start + ByteIndexOfQt(text, from);
        }
        first += lines;
        start += Bytes(text) + kBreakBytes;
    }
    return -1;
}

std::string MemoText::Line(int line) const {
    int first = 0;
    for (QTextBlock b = edit_.document()->firstBlock(); b.isValid() && line >= 0; b = b.next()) {
        const int lines = LinesOf(b);
        if (line < first + lines) {
            int from = 0, to = 0;
            LineRange(b, line - first, from, to);
            return b.text().mid(from, to - from).toStdString();
        }
        first += lines;
    }
    return {};
}

void MemoText::GetSelection(int& start, int& end) const {
    const QTextCursor cursor = edit_.textCursor();
    start = ByteOf(cursor.selectionStart());
    end = ByteOf(cursor.selectionEnd());
}

int MemoText::CaretByte() const {
    return ByteOf(edit_.textCursor().position());
}

void MemoText::SetSelection(int start, int end) {
    QTextCursor cursor = edit_.textCursor();
    cursor.setPosition(PositionOf(start));
    cursor.setPosition(PositionOf(end), QTextCursor::KeepAnchor);
    edit_.setTextCursor(cursor);
}

void MemoText::ReplaceSelection(const QString& text) {
    QTextCursor cursor = edit_.textCursor();
    cursor.insertText(text);
    edit_.setTextCursor(cursor);
}

}  // namespace forms::qt
