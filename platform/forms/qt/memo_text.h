#pragma once
// The text of a memo's QPlainTextEdit as the programs count it: bytes of UTF-8, a hard line
// break counted as its two bytes CR LF, and lines as displayed, so that a paragraph that wraps
// gives one line per piece. Qt keeps a paragraph per block with no break character; these
// routines map between the two, through an index of the blocks that each edit keeps up to date,
// so that no question walks the whole document.

#include <optional>
#include <string>
#include <string_view>

#include <QFont>
#include <QMetaObject>
#include <QString>
#include <QTextBlock>

#include "forms/qt/memo_index.h"

class QPlainTextEdit;

namespace forms::qt {

// Program text to the widget's: every CR LF, lone CR and lone LF becomes one '\n'; the text
// ends at its first NUL.
QString ToWidgetText(std::string_view text);

class MemoText {
  public:
    // Follows every change of the edit's document from here on.
    explicit MemoText(QPlainTextEdit& edit);
    ~MemoText();
    MemoText(const MemoText&) = delete;
    MemoText& operator=(const MemoText&) = delete;

    std::string Text() const;
    int Length() const;  // bytes

    // Byte index to document position and back. A byte inside a character or inside a CR LF
    // stands for the start of that character or the end of its paragraph.
    int PositionOf(int byte) const;
    int ByteOf(int position) const;

    // Displayed lines, laid out at the widget's present width.
    int LineCount() const;
    int LineFromByte(int byte) const;  // the last line for a byte past the end
    int LineIndex(int line) const;     // the byte where the line begins; -1 past the last line
    std::string Line(int line) const;  // without its break; "" past the last line

    // The selection as bytes, start <= end whichever way the user selected; the caret.
    void GetSelection(int& start, int& end) const;
    int CaretByte() const;
    void SetSelection(int start, int end);  // the caret goes to end
    // Replaces the selection with the widget's form of a text as one step the user can undo,
    // and leaves the caret after it.
    void ReplaceSelection(const QString& text);

  private:
    // What the lines were measured with; when any of it changes, every block is laid out anew.
    struct LayoutKey {
        bool wraps = false;
        int width = 0;
        QFont font;
        bool operator==(const LayoutKey&) const = default;
    };

    // A displayed line: its block, the byte where the block begins, and the line's range of
    // offsets into the block's text.
    struct Piece {
        QTextBlock block;
        int start = 0;
        int from = 0;
        int to = 0;
    };

    void Changed(int from, int added);
    std::optional<Piece> PieceOf(int line) const;
    QTextBlock Block(int number) const;
    int LinesOf(const QTextBlock& block) const;
    // The index with every block's lines measured at the present layout.
    const BlockIndex& Measured() const;
    LayoutKey PresentLayout() const;
    // The displayed line of a block that holds a position in it, and a line's range there.
    int LineInBlock(const QTextBlock& block, int lines, int offset) const;
    void LineRange(const QTextBlock& block, int lines, int line, int& from, int& to) const;

    QPlainTextEdit& edit_;
    mutable BlockIndex index_;
    mutable LayoutKey measuredWith_;
    QMetaObject::Connection changes_;
};

}  // namespace forms::qt
