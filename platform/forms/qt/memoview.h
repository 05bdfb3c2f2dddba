#pragma once
// The window of a memo: a scroll area that keeps the memo's text as bytes, one string per
// paragraph, and lays it out by rules of its own on cached advances of its characters. The
// same rules give what is painted and what the line questions count, so the two always agree.
//
// Wrapping: a line breaks after the last blank (space or tab) that lets it fit the width;
// blanks stay at the end of their line even past the width; a word longer than the line
// breaks inside, after the last character that fits (a line holds one character at least).
// Bytes that are not valid UTF-8, control characters and the line and paragraph separators
// show as a box with their code, never as nothing.
//
// Paragraphs are measured when a question or the painting needs them: the first ones up to
// a byte or a line, or the ones in view; the rest count with an estimate meanwhile (the
// scroll bar's range), so that loading a large text or resizing costs what is shown.

#include <QAbstractScrollArea>
#include <QFont>
#include <QFontMetricsF>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "forms/qt/memo_index.h"

namespace forms::qt {

// A character or a mark as the memo lays it out, at a byte offset of a paragraph.
struct MemoUnit {
    enum Kind { Plain, Blank, Tab, Mark };
    int length = 1;  // bytes: a character with the combining marks that follow it
    Kind kind = Plain;
    char32_t code = 0;  // the character, or the byte or code a mark shows
};

// The unit at a byte offset of a paragraph.
MemoUnit MemoUnitAt(std::string_view text, std::size_t at);

// The advances of characters in one font, measured once each.
class MemoMetrics {
  public:
    explicit MemoMetrics(const QFont& font);
    const QFont& Font() const { return font_; }
    const QFont& MarkFont() const { return markFont_; }
    double Advance(char32_t c);
    double Ascii(unsigned char c) const { return ascii_[c]; }
    // The width of a unit of a paragraph that does not start a tab (tabs depend on the place).
    double Width(std::string_view text, std::size_t at, const MemoUnit& unit);
    double TabAdvance(double x) const;
    // The width of a unit that starts at x of its line.
    double WidthAt(std::string_view text, std::size_t at, const MemoUnit& unit, double x);
    static QString MarkText(char32_t code);
    double LineHeight() const { return lineHeight_; }
    double Ascent() const { return ascent_; }
    double AverageWidth() const { return average_; }

  private:
    QFont font_;
    QFont markFont_;
    QFontMetricsF metrics_;
    QFontMetricsF markMetrics_;
    double ascii_[128] = {};
    std::unordered_map<char32_t, double> others_;
    double tab_ = 64;
    double lineHeight_ = 16;
    double ascent_ = 12;
    double average_ = 8;
};

class MemoView : public QAbstractScrollArea {
  public:
    explicit MemoView(QWidget* parent = nullptr);
    ~MemoView() override;

    // ---- the text: bytes, a hard break between paragraphs as CR LF
    std::string Text() const;
    // The text with '\n' breaks, as it shows.
    std::string ShownText() const;
    // Replaces the whole text; the caret goes to its start.
    void SetText(std::string_view text);
    int Length() const { return index_.Bytes(); }
    std::string Slice(int start, int end) const;
    // Replaces the bytes from start to end (character boundaries) with text, whose breaks are
    // CR LF; the caret goes after it.
    void Replace(int start, int end, std::string_view text);
    // Replace at the end, the paragraphs added kept aside by the index until asked for.
    void Append(std::string_view text);
    bool LastParagraphEmpty() const { return paras_.back().empty(); }

    // ---- the displayed lines
    int LineCount();
    int LineFromByte(int byte);  // the last line for a byte past the end
    int LineIndex(int line);     // the byte where it begins; -1 past the last line
    std::string Line(int line);  // without its break
    // Every displayed line with the byte where it begins, laid out afresh (for the tests'
    // driver: not through the memo's index).
    std::vector<std::pair<std::string, int>> ShownLines();

    // ---- the selection, in bytes; the caret is at its moving end
    int Anchor() const { return anchor_; }
    int CaretByte() const { return caret_; }
    void Select(int anchor, int caret);

    // ---- settings
    void SetWraps(bool wraps);
    bool Wraps() const { return wraps_; }

    // Text that an input method has committed; a right click's menu, at a point of the screen.
    std::function<void(const std::string&)> onCommit;
    std::function<void(QPoint)> onContextMenu;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  private:
    struct Pos {
        int para = 0;
        int offset = 0;
    };
    // A displayed line: its paragraph and its number among the paragraph's lines.
    struct Row {
        int para = 0;
        int line = 0;
        bool operator==(const Row&) const = default;
        bool operator<(const Row& o) const {
            return para < o.para || (para == o.para && line < o.line);
        }
    };
    struct LayoutKey {
        bool wraps = true;
        double width = 0;
        QFont font;
        bool operator==(const LayoutKey&) const = default;
    };

    MemoMetrics& Metrics() const;
    double WrapWidth() const;
    // Measures everything again when the width, the wrapping or the font changed.
    void CheckLayout();
    // Where the lines of a paragraph begin (offsets), laid out afresh / from the cache.
    std::vector<int> Wrap(std::string_view text) const;
    struct Resync {
        const std::vector<int>* starts;  // the old layout
        int after;                       // where the edit ended in it
        int delta;                       // bytes the edit added
    };
    void WrapFrom(std::string_view text, std::size_t from, std::vector<int>& starts,
                  const Resync* resync) const;
    const std::vector<int>& StartsOf(int para);
    int LinesOf(int para);
    int MeasureLines(int para);
    int Estimate(int bytes) const;
    void Reindex(int first, int count, int added);

    Pos Locate(int byte) const;
    int ByteOf(Pos pos) const { return index_.ByteOfBlock(pos.para) + pos.offset; }
    int Snap(int byte) const;
    Row RowOf(Pos pos);
    // A row's offsets: where it begins and ends, and the last place the caret stands on it.
    void RowRange(Row row, int& from, int& to, int& caretEnd);
    bool NextRow(Row& row);
    bool PrevRow(Row& row);
    int VisibleRows() const;
    // x of an offset of a row, and the offset of the row nearest to an x.
    double XOf(Row row, int offset);
    int OffsetAtX(Row row, double x);

    // Caret moves.
    int NextPlace(int byte) const;
    int PrevPlace(int byte) const;
    int WordRight(int byte) const;
    int WordLeft(int byte) const;
    void WordAround(int byte, int& start, int& end) const;
    int VerticalMove(int byte, int rows);
    int PlaceAt(QPoint point);
    void MoveCaret(int caret, bool extend);

    // Scrolling.
    void RevealCaret();
    Row LastTop();
    void ScrollRows(int rows);
    void SyncBars();

    void PaintRow(QPainter& painter, Row row, double y, int selStart, int selEnd);

    std::vector<std::string> paras_;
    BlockIndex index_;
    mutable std::unique_ptr<MemoMetrics> metrics_;
    LayoutKey laidOutWith_;
    std::unordered_map<int, std::vector<int>> starts_;
    int anchor_ = 0;
    int caret_ = 0;
    double goalX_ = -1;
    Row top_;
    double xOffset_ = 0;
    double widest_ = 0;
    bool wraps_ = true;
    bool revealCaret_ = false;
    bool syncing_ = false;
    bool selecting_ = false;
    bool appendPainting_ = false;  // Append asked for a paint that has not come yet
    QRect caretRect_;
};

}  // namespace forms::qt
