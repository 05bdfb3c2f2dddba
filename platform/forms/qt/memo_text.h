#pragma once
// The text of a memo's QPlainTextEdit as the programs count it: bytes of UTF-8, a hard line
// break counted as its two bytes CR LF, and lines as displayed, so that a paragraph that wraps
// gives one line per piece. Qt keeps a paragraph per block with no break character; these
// routines map between the two.

#include <string>
#include <string_view>

#include <QString>

class QPlainTextEdit;

namespace forms::qt {

// Program text to the widget's: every CR LF, lone CR and lone LF becomes one '\n'; the text
// ends at its first NUL.
QString ToWidgetText(std::string_view text);

class MemoText {
  public:
    explicit MemoText(QPlainTextEdit& edit) : edit_(edit) {}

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
    QPlainTextEdit& edit_;
};

}  // namespace forms::qt
