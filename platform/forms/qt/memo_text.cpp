/*
 * Maps between the program's view of a memo's text, UTF-8 bytes with CR LF per break and displayed
 * lines, and positions in the QPlainTextEdit's document. The constructor indexes every block and
 * connects to contentsChange, so each edit replaces the blocks it touched in the BlockIndex with
 * their new byte lengths, marked stale. Byte questions go straight to the index; line questions go
 * through Measured, which remeasures every block when wrap mode, viewport width or font changed
 * since the last measuring and otherwise only stale ones, laying out single blocks with
 * QTextLayout.
 */
#include "forms/qt/memo_text.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "forms/qt/text.h"

namespace forms::qt {

namespace {

int Bytes(const QString& text) {
    // The block's byte length, as ByteIndexOfQt at the end of its text.
    return ByteIndexOfQt(text, static_cast<int>(text.size()));
}

QTextLayout* LaidOut(const QTextBlock& block) {
    // A QPlainTextDocumentLayout may not have laid a block out yet; ensureBlockLayout makes
    // lineCount and lineAt reflect it before they are read.
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(block.document()->documentLayout()))
        layout->ensureBlockLayout(block);
    return block.layout();
}

}  // namespace

QString ToWidgetText(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\0'));
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            joined += '\n';
            // An LF right after a CR is skipped so the pair gives one '\n': "a\r\n\rb\nc" becomes
            // "a\n\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            joined += text[i];
        }
    }
    return QString::fromStdString(joined);
}

MemoText::MemoText(QPlainTextEdit& edit) : edit_(edit) {
    QTextDocument* document = edit.document();
    // Indexes the whole document into the empty index: a position past the last character finds no
    // block, so end is the last block and none are counted as replaced.
    Changed(0, document->characterCount());
    changes_ = QObject::connect(document, &QTextDocument::contentsChange, &edit,
                                [this](int from, int, int added) { Changed(from, added); });
}

MemoText::~MemoText() {
    // The lambda holds this, so the connection is cut before MemoText goes away.
    QObject::disconnect(changes_);
}

// The blocks from the one that holds `from` to the one that holds the end of what was added
// are new or changed; the change of the block count says how many blocks they replace.
void MemoText::Changed(int from, int added) {
    // The count of removed characters is not used; how many blocks are replaced follows from how
    // the block count changed.
    const QTextDocument* document = edit_.document();
    const int last = document->blockCount() - 1;
    const QTextBlock firstBlock = document->findBlock(from);
    const QTextBlock lastBlock = document->findBlock(from + added);
    // A position past the document's end finds no valid block, and the last block stands in.
    const int first = firstBlock.isValid() ? firstBlock.blockNumber() : last;
    const int end = lastBlock.isValid() ? lastBlock.blockNumber() : last;
    std::vector<BlockIndex::Block> blocks;
    blocks.reserve(static_cast<std::size_t>(end - first + 1));
    QTextBlock b = Block(first);
    for (int number = first; number <= end; ++number, b = b.next())
        blocks.push_back({Bytes(b.text())});
    // With 3 blocks indexed, a paste splitting block 1 into blocks 1 to 3 gives last 4 and
    // replaced = 3 - (5 - 3) = 1; a deletion joining blocks 1 to 3 of 5 gives replaced = 1 - (3 -
    // 5) = 3.
    const int replaced = static_cast<int>(blocks.size()) - (last + 1 - index_.Count());
    index_.Replace(first, replaced, blocks);
}

QTextBlock MemoText::Block(int number) const {
    return edit_.document()->findBlockByNumber(number);
}

// The edit lays its text out at the width of its viewport.
MemoText::LayoutKey MemoText::PresentLayout() const {
    return {edit_.lineWrapMode() != QPlainTextEdit::NoWrap, edit_.viewport()->width(),
            edit_.document()->defaultFont()};
}

// Without wrapping a paragraph is one line, unless it holds a line separator.
int MemoText::LinesOf(const QTextBlock& block) const {
    // Reads measuredWith_, which Measured sets to the present layout before it measures.
    if (!measuredWith_.wraps && !block.text().contains(QChar::LineSeparator)) return 1;
    // A layout reporting no lines still counts as one line.
    return std::max(1, LaidOut(block)->lineCount());
}

const BlockIndex& MemoText::Measured() const {
    const LayoutKey present = PresentLayout();
    // A change of any of wraps, width or font makes every block stale; the mutable members allow
    // this from const questions.
    if (!(present == measuredWith_)) {
        measuredWith_ = present;
        index_.MarkAllStale();
    }
    if (index_.HasStale()) index_.MeasureStale([this](int block) { return LinesOf(Block(block)); });
    return index_;
}

// The displayed line of block that holds offset: the last one that starts at or before it.
int MemoText::LineInBlock(const QTextBlock& block, int lines, int offset) const {
    if (lines == 1) return 0;
    const QTextLayout* layout = LaidOut(block);
    int line = 0;
    for (int i = 1; i < layout->lineCount(); ++i)
        if (layout->lineAt(i).textStart() <= offset) line = i;
    return line;
}

// Displayed line `line` of block as a range of offsets into its text.
void MemoText::LineRange(const QTextBlock& block, int lines, int line, int& from, int& to) const {
    // block.length() counts the block's separator too, so one less is the text's length.
    const int length = block.length() - 1;
    if (lines == 1) {
        from = 0;
        to = length;
        return;
    }
    const QTextLine textLine = LaidOut(block)->lineAt(line);
    from = textLine.textStart();
    to = std::min(from + textLine.textLength(), length);
}

std::string MemoText::Text() const {
    std::string out;
    const QTextBlock first = edit_.document()->firstBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // Breaks are written as CR LF, matching kBreakBytes in the index, so byte offsets into
        // this string agree with the index's.
        if (b != first) out += "\r\n";
        out += b.text().toStdString();
    }
    return out;
}

int MemoText::Length() const {
    // Byte counts do not depend on layout, so no measuring is needed.
    return index_.Bytes();
}

int MemoText::PositionOf(int byte) const {
    const int number = index_.BlockOfByte(byte);
    const QTextBlock b = Block(number);
    // The byte's offset from its block's first byte is turned into an offset in the block's text;
    // for blocks "ab" and "c", byte 3 lies in the first break, so block 0 with offset 3.
    return b.position() + QtIndexOfByte(b.text(), std::max(0, byte - index_.ByteOfBlock(number)));
}

int MemoText::ByteOf(int position) const {
    const QTextBlock b = edit_.document()->findBlock(position);
    // The block's first byte plus the bytes of its text before the position.
    return index_.ByteOfBlock(b.blockNumber()) + ByteIndexOfQt(b.text(), position - b.position());
}

int MemoText::LineCount() const {
    return Measured().Lines();
}

int MemoText::LineFromByte(int byte) const {
    // Measured first so LineOfBlock and LinesOf reflect the present layout; the byte goes to a
    // position and back to its block so LineInBlock gets an offset within that block's text.
    const BlockIndex& index = Measured();
    const int position = PositionOf(std::max(0, byte));
    const QTextBlock b = edit_.document()->findBlock(position);
    const int number = b.blockNumber();
    return index.LineOfBlock(number) +
           LineInBlock(b, index.LinesOf(number), position - b.position());
}

std::optional<MemoText::Piece> MemoText::PieceOf(int line) const {
    const BlockIndex& index = Measured();
    const int number = index.BlockOfLine(line);
    if (number < 0) return std::nullopt;
    Piece piece{Block(number), index.ByteOfBlock(number), 0, 0};
    // The line minus the block's first line is the displayed line within the block.
    LineRange(piece.block, index.LinesOf(number), line - index.LineOfBlock(number), piece.from,
              piece.to);
    return piece;
}

int MemoText::LineIndex(int line) const {
    const auto piece = PieceOf(line);
    if (!piece) return -1;
    // from is an offset in the block's QString; it becomes the bytes of the text before it.
    return piece->start + ByteIndexOfQt(piece->block.text(), piece->from);
}

std::string MemoText::Line(int line) const {
    const auto piece = PieceOf(line);
    if (!piece) return {};
    return piece->block.text().mid(piece->from, piece->to - piece->from).toStdString();
}

void MemoText::GetSelection(int& start, int& end) const {
    const QTextCursor cursor = edit_.textCursor();
    // Qt's selectionStart never exceeds selectionEnd, whichever way the user selected.
    start = ByteOf(cursor.selectionStart());
    end = ByteOf(cursor.selectionEnd());
}

int MemoText::CaretByte() const {
    return ByteOf(edit_.textCursor().position());
}

void MemoText::SetSelection(int start, int end) {
    QTextCursor cursor = edit_.textCursor();
    cursor.setPosition(PositionOf(start));
    // KeepAnchor leaves the anchor at start and puts the caret at end.
    cursor.setPosition(PositionOf(end), QTextCursor::KeepAnchor);
    edit_.setTextCursor(cursor);
}

void MemoText::ReplaceSelection(const QString& text) {
    QTextCursor cursor = edit_.textCursor();
    // The change arrives through the connection the constructor made, and Changed brings the index
    // up to date.
    cursor.insertText(text);
    edit_.setTextCursor(cursor);
}

}  // namespace forms::qt
