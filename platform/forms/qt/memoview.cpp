/*
 * A scrolling multi-line text view that keeps its text as UTF-8 paragraphs split on CRLF, lays
 * them out into wrapped or unwrapped lines, and paints, selects and moves a caret over them.
 * MemoUnitAt cuts a paragraph into units: a character with its combining marks, a blank, a tab, or
 * a boxed mark for control or undecodable bytes. MemoMetrics gives each unit's width, and WrapFrom
 * turns those widths into per-paragraph line starts cached in starts_. A block index holds each
 * paragraph's byte size and line count; counts start as stale estimates and are measured only when
 * a line number, a line's start or the total is asked for. Positions are byte offsets into Text(),
 * with two bytes per break, and CheckLayout must run before layout is read so that a change of
 * width, font or wrapping drops cached starts.
 */
#include "forms/qt/memoview.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "forms/utf8.h"

namespace forms::qt {

namespace {

// Space around the text inside the viewport.
constexpr int kMargin = 3;
// Paragraphs whose line starts are kept at most (a text's worth of them is laid out again).
constexpr std::size_t kCachedParagraphs = 4096;
// A paragraph this long keeps its line starts once measured: the painting needs them next.
constexpr std::size_t kLongParagraph = 64 * 1024;

// True for the three Unicode mark categories. Such code points are folded into the unit before
// them by MemoUnitAt and stepped over by PrevPlace, so the caret never stands between a base
// character and its mark.
bool Combining(char32_t cp) {
    switch (QChar::category(cp)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return true;
        default:
            return false;
    }
}

// What a unit is for moving by words: 0 blank, 1 word, 2 punctuation.
int WordClass(const MemoUnit& unit) {
    // Blanks and tabs are class 0, so word moves skip runs of them. Marks and every non-ASCII
    // character fall through to class 1, so an accented letter such as 'é' stays part of the word
    // around it.
    if (unit.kind == MemoUnit::Blank || unit.kind == MemoUnit::Tab) return 0;
    // Among ASCII, only letters, digits and underscore are word characters; any other printable or
    // control ASCII unit is class 2, so "a,b" splits into three runs.
    if (unit.kind == MemoUnit::Plain && unit.code < 0x80) {
        const auto c = static_cast<char>(unit.code);
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        return word ? 1 : 2;
    }
    return 1;
}

// Splits on CRLF only, so a lone CR or LF stays inside a piece and is later shown as a mark. There
// is always at least one piece: empty text gives one empty piece, and "a\r\n" gives "a" and "".
// This keeps the paragraph count equal to the number of breaks plus one.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find("\r\n", from);
        if (at == std::string_view::npos) break;
        pieces.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace

// Precondition: at < text.size(). Returns the unit's byte length, its kind and the code shown or
// measured for it.
MemoUnit MemoUnitAt(std::string_view text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    // A tab is caught before decoding. Its width is not fixed; it comes from the tab stop at the x
    // where it starts.
    if (b == '\t') return {1, MemoUnit::Tab, 9};
    char32_t cp = 0;
    const int n = DecodeUtf8(text, at, cp);
    // An undecodable byte becomes a one-byte mark showing the byte's own value, so invalid UTF-8
    // is displayed and stepped over one byte at a time.
    if (n == 0) return {1, MemoUnit::Mark, b};
    // C0 and C1 controls, DEL and the line and paragraph separators are boxed instead of drawn.
    // For example, a lone LF left inside a paragraph becomes a box reading "0A".
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029)
        return {n, MemoUnit::Mark, cp};
    // Only U+0020 is a blank. Other spaces, such as U+00A0, are plain and give no break
    // opportunity.
    MemoUnit unit{n, cp == ' ' ? MemoUnit::Blank : MemoUnit::Plain, cp};
    // Combining marks go with the character before them.
    std::size_t next = at + static_cast<std::size_t>(n);
    // A combining mark never starts with an ASCII byte, so an ASCII byte ends the loop without any
    // decoding.
    while (next < text.size() && static_cast<unsigned char>(text[next]) >= 0x80) {
        char32_t mark = 0;
        const int k = DecodeUtf8(text, next, mark);
        if (k == 0 || !Combining(mark)) break;
        unit.length += k;
        // A space carrying a mark becomes plain. It is then drawn with its mark and no longer
        // offers a break opportunity.
        unit.kind = MemoUnit::Plain;
        next += static_cast<std::size_t>(k);
    }
    return unit;
}

// ---- MemoMetrics -------------------------------------------------------------------------------

namespace {

// The font for mark boxes is 70% of the text size, with a floor of 6 px or 5 pt. For example, a 13
// px font gives 9 px marks, and a 7 px font gives 6 px.
QFont MarkFontOf(const QFont& font) {
    QFont mark(font);
    if (font.pixelSize() > 0)
        mark.setPixelSize(std::max(6, font.pixelSize() * 7 / 10));
    else
        mark.setPointSizeF(std::max(5.0, font.pointSizeF() * 0.7));
    return mark;
}

}  // namespace

MemoMetrics::MemoMetrics(const QFont& font)
    : font_(font), markFont_(MarkFontOf(font)), metrics_(font_), markMetrics_(markFont_) {
    // Only entries 0x20 through 0x7E are filled. Advance and Ascii must only be asked about
    // printable ASCII through this table.
    for (int c = 0x20; c < 0x7F; ++c) ascii_[c] = metrics_.horizontalAdvance(QString(QChar(c)));
    // Rounded up, so every row sits at a whole-pixel step below the one before it.
    lineHeight_ = std::ceil(metrics_.lineSpacing());
    ascent_ = metrics_.ascent();
    // The mean width of the 52 ASCII letters. It sizes line estimates and the horizontal bar's
    // single step.
    average_ = metrics_.horizontalAdvance(
                   QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) /
               52;
    // Tab stops every eight average characters, as the system's multi-line edit sets them.
    tab_ = std::max(1.0, std::round(average_ * 8));
}

// Printable ASCII comes from the table. Any other code point is measured once and kept in others_
// for the life of this object; the whole object is dropped when the font changes.
double MemoMetrics::Advance(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return ascii_[c];
    const auto it = others_.find(c);
    if (it != others_.end()) return it->second;
    const double advance = metrics_.horizontalAdvance(QString::fromUcs4(&c, 1));
    others_.emplace(c, advance);
    return advance;
}

QString MemoMetrics::MarkText(char32_t code) {
    // Upper-case hex padded to two digits below 0x100, else to at least four. For example, 0x0A
    // gives "0A", 0x2028 gives "2028", and 0x10000 keeps all five digits because padding never
    // truncates.
    return QString::number(code, 16).toUpper().rightJustified(code < 0x100 ? 2 : 4, u'0');
}

double MemoMetrics::Width(std::string_view text, std::size_t at, const MemoUnit& unit) {
    switch (unit.kind) {
        case MemoUnit::Blank:
            return ascii_[' '];
        case MemoUnit::Tab:
            return tab_;
        case MemoUnit::Mark: {
            // Marks are cached under keys no character has.
            const char32_t key = 0x80000000u | unit.code;
            // others_ also caches character advances. The high bit keeps mark widths from
            // colliding with them, since code points stay below 0x110000.
            const auto it = others_.find(key);
            if (it != others_.end()) return it->second;
            // The extra 4 px leave room around the label inside the box, which PaintRow draws 1 px
            // in from each side of the advance.
            const double width = markMetrics_.horizontalAdvance(MarkText(unit.code)) + 4;
            others_.emplace(key, width);
            return width;
        }
        case MemoUnit::Plain:
            break;
    }
    char32_t cp = 0;
    // When the unit is one code point with no marks folded in, the cached advance is used. A
    // cluster is measured whole, so non-advancing marks are not added as separate widths.
    if (DecodeUtf8(text, at, cp) == unit.length) return Advance(unit.code);
    return metrics_.horizontalAdvance(QString::fromUtf8(
        text.data() + at, static_cast<qsizetype>(unit.length)));  // with its marks
}

double MemoMetrics::WidthAt(std::string_view text, std::size_t at, const MemoUnit& unit, double x) {
    // A tab's width depends on the x it starts at; any other unit's width does not.
    return unit.kind == MemoUnit::Tab ? TabAdvance(x) : Width(text, at, unit);
}

double MemoMetrics::TabAdvance(double x) const {
    // The distance to the next stop, measured from the row's own start. With tab_ 64, x 70 gives
    // 58, and x 64 gives a full 64, so a tab always advances.
    return tab_ - std::fmod(x, tab_);
}

// ---- MemoView: text ----------------------------------------------------------------------------

MemoView::MemoView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Background auto-fill is off because paintEvent fills the viewport itself before drawing.
    viewport()->setAutoFillBackground(false);
    // SetText of empty text leaves one empty paragraph. From here on paras_ is never empty, which
    // paras_.back() and the size()-1 indexing elsewhere rely on.
    SetText({});
}

MemoView::~MemoView() = default;

MemoMetrics& MemoView::Metrics() const {
    // Built lazily from the current font and reset on a font change; the next call rebuilds it.
    if (!metrics_) metrics_ = std::make_unique<MemoMetrics>(font());
    return *metrics_;
}

std::string MemoView::Text() const {
    // Paragraphs are joined with CRLF, the inverse of Pieces, and every byte offset this view uses
    // counts into this string.
    std::string out;
    out.reserve(static_cast<std::size_t>(Length()));
    for (std::size_t i = 0; i < paras_.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += paras_[i];
    }
    return out;
}

std::string MemoView::ShownText() const {
    // Joins with a lone LF. Offsets into this string run one byte behind Text()'s for each break
    // before them.
    std::string out;
    for (std::size_t i = 0; i < paras_.size(); ++i) {
        if (i > 0) out += '\n';
        out += paras_[i];
    }
    return out;
}

void MemoView::SetText(std::string_view text) {
    const std::vector<std::string_view> pieces = Pieces(text);
    // Pieces always yields at least one piece, so at least one paragraph results.
    paras_.assign(pieces.begin(), pieces.end());
    // Every old block is replaced by estimated, stale blocks for the new paragraphs. The cached
    // starts are dropped with them, so nothing from the old text survives.
    Reindex(0, index_.Count(), static_cast<int>(paras_.size()));
    anchor_ = caret_ = 0;
    // The view returns to the first row and column, and the caret is not scrolled into view.
    top_ = {};
    xOffset_ = 0;
    widest_ = 0;
    goalX_ = -1;
    revealCaret_ = false;
    viewport()->update();
}

std::string MemoView::Slice(int start, int end) const {
    // Out-of-range bounds are clamped, and an end before the start gives an empty string.
    start = std::clamp(start, 0, Length());
    end = std::clamp(end, start, Length());
    std::string out;
    int para = index_.BlockOfByte(start);
    int at = index_.ByteOfBlock(para);
    const int count = static_cast<int>(paras_.size());
    // Walks the paragraphs from the one holding start, copying each one's overlap with [start,
    // end). For example, with "ab" and "cd", Slice(1, 3) gives "b\r": byte 2 is the CR and byte 3
    // the LF.
    while (at < end && para < count) {
        const std::string& text = paras_[static_cast<std::size_t>(para)];
        const int size = static_cast<int>(text.size());
        const int from = std::max(start - at, 0);
        const int to = std::min(end - at, size);
        if (from < to)
            out.append(text, static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        if (para + 1 < count) {
            // The two break bytes are tested one at a time, so a range that cuts a break in half
            // copies only the half it covers.
            for (int k = 0; k < 2; ++k) {
                const int byte = at + size + k;
                if (byte >= start && byte < end) out += "\r\n"[k];
            }
        }
        // Moves past this paragraph and its break to the first byte of the next paragraph.
        at += size + BlockIndex::kBreakBytes;
        ++para;
    }
    return out;
}

void MemoView::Replace(int start, int end, std::string_view text) {
    // The bounds may come in either order. The caret always lands after the inserted text, counted
    // from the lower bound.
    if (start > end) std::swap(start, end);
    const Pos a = Locate(start);
    const Pos b = Locate(end);
    const int at = ByteOf(a);
    const std::vector<std::string_view> pieces = Pieces(text);
    // A single-piece edit inside one paragraph keeps the paragraph count, so only that paragraph's
    // entry changes.
    if (pieces.size() == 1 && a.para == b.para) {
        std::string& para = paras_[static_cast<std::size_t>(a.para)];
        // A long paragraph is wrapped again only from the line before the edit, until its
        // lines meet the old ones.
        CheckLayout();
        const auto cached = starts_.find(a.para);
        std::vector<int> before;
        // Old starts are borrowed only when wrapping, already cached, and the paragraph is long
        // enough that a full rewrap would cost. Shorter paragraphs just get an estimate.
        if (wraps_ && cached != starts_.end() && para.size() >= kLongParagraph)
            before = std::move(cached->second);
        para.replace(static_cast<std::size_t>(a.offset),
                     static_cast<std::size_t>(b.offset - a.offset), pieces[0]);
        // Count equals added here, so only this paragraph's cached starts are erased and its block
        // becomes a stale estimate.
        Reindex(a.para, 1, 1);
        if (!before.empty()) {
            // Finds the line holding the edit's start. For example, with starts {0, 80, 160} and
            // the edit at offset 100, upper_bound points at 160 (index 2), so the line is 1.
            const auto line = static_cast<std::size_t>(
                std::upper_bound(before.begin(), before.end(), a.offset) - before.begin() - 1);
            // Wrapping resumes one line earlier, because deleting text can let the first word of
            // the edited line fit back on the line before.
            const std::size_t first = line > 0 ? line - 1 : 0;
            // Starts up to and including the line where wrapping resumes are copied unchanged;
            // they cannot move.
            std::vector<int> starts(before.begin(), before.begin() + static_cast<long>(first) + 1);
            // Holds the old starts, the old end of the replaced range, and the size change. For
            // example, replacing 3 bytes with 5 gives a delta of +2.
            const Resync resync{&before, b.offset,
                                static_cast<int>(pieces[0].size()) - (b.offset - a.offset)};
            // WrapFrom appends new starts and may stop early, copying the remaining old starts
            // shifted by the delta.
            WrapFrom(para, static_cast<std::size_t>(before[first]), starts, &resync);
            const int lines = static_cast<int>(starts.size());
            starts_[a.para] = std::move(starts);
            // The block now holds the exact line count and is not stale, so scrolling and line
            // numbers need no rewrap of this paragraph.
            index_.Replace(a.para, 1, {{static_cast<int>(para.size()), lines, false}});
        }
    } else {
        // The text after the range in the last touched paragraph is copied out before that
        // paragraph is erased.
        const std::string tail =
            paras_[static_cast<std::size_t>(b.para)].substr(static_cast<std::size_t>(b.offset));
        std::string& first = paras_[static_cast<std::size_t>(a.para)];
        first.resize(static_cast<std::size_t>(a.offset));
        first += pieces[0];
        // Each piece after the first becomes a new paragraph, and the saved tail goes onto the
        // last one. A single piece keeps everything in the first paragraph.
        std::vector<std::string> added(pieces.begin() + 1, pieces.end());
        if (added.empty())
            first += tail;
        else
            added.back() += tail;
        // Removes paragraphs a+1 through b, whose kept content is now in the tail.
        const auto from = paras_.begin() + a.para + 1;
        paras_.erase(from, paras_.begin() + b.para + 1);
        paras_.insert(paras_.begin() + a.para + 1, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        // When the paragraph count changes, every later paragraph's number shifts, so Reindex
        // drops all cached starts.
        Reindex(a.para, b.para - a.para + 1, 1 + static_cast<int>(added.size()));
    }
    anchor_ = caret_ = at + static_cast<int>(text.size());
    goalX_ = -1;
    revealCaret_ = true;
    viewport()->update();
}

void MemoView::Append(std::string_view text) {
    // Layout is checked first because the appended paragraphs are measured right away at the
    // current width.
    CheckLayout();
    const std::vector<std::string_view> pieces = Pieces(text);
    // Appended paragraphs get exact counts rather than estimates. This keeps the index, and the
    // scroll bar, exact while text streams in.
    const auto measured = [this](int para) {
        return BlockIndex::Block{static_cast<int>(paras_[static_cast<std::size_t>(para)].size()),
                                 MeasureLines(para), false};
    };
    // The first piece extends the last paragraph. Its old starts no longer fit, so they are erased
    // before it is measured again.
    if (!pieces[0].empty()) {
        const int last = static_cast<int>(paras_.size()) - 1;
        paras_.back() += pieces[0];
        starts_.erase(last);
        index_.ReplaceLast(measured(last));
    }
    std::vector<BlockIndex::Block> blocks;
    // Pieces always returns at least one piece, so size() - 1 cannot underflow.
    blocks.reserve(pieces.size() - 1);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        paras_.emplace_back(pieces[i]);
        blocks.push_back(measured(static_cast<int>(paras_.size()) - 1));
    }
    index_.Append(blocks);
    // The caret goes to the very end and any selection collapses.
    anchor_ = caret_ = Length();
    goalX_ = -1;
    revealCaret_ = true;
    // Once asked, the paint to come shows every line added until then.
    if (!appendPainting_) viewport()->update();
    // Cleared by paintEvent, so the next Append after a paint asks for a repaint again.
    appendPainting_ = true;
}

// ---- layout ------------------------------------------------------------------------------------

double MemoView::WrapWidth() const {
    // Never less than 1. A viewport narrower than the margins still wraps, one unit per line,
    // without dividing by zero.
    return std::max(1, viewport()->width() - 2 * kMargin);
}

void MemoView::CheckLayout() {
    // Width counts only while wrapping, so resizing an unwrapped view keeps its layout.
    const LayoutKey present{wraps_, wraps_ ? WrapWidth() : 0.0, font()};
    if (present == laidOutWith_) return;
    // A new font drops the cached widths along with the starts.
    if (!(present.font == laidOutWith_.font)) metrics_.reset();
    laidOutWith_ = present;
    starts_.clear();
    // Every count reverts to stale and is measured again before an exact answer is given.
    index_.MarkAllStale();
}

std::vector<int> MemoView::Wrap(std::string_view text) const {
    std::vector<int> starts{0};
    // Unwrapped, a paragraph is one line starting at 0.
    if (wraps_) WrapFrom(text, 0, starts, nullptr);
    return starts;
}

// A line's breaks depend only on the text from its start: once a line starts where a line of
// the old layout started after the edit (moved by the edit), the old lines follow.
void MemoView::WrapFrom(std::string_view text, std::size_t from, std::vector<int>& starts,
                        const Resync* resync) const {
    // `starts` must already end with `from`; only the starts after it are appended.
    MemoMetrics& m = Metrics();
    const double width = WrapWidth();
    const std::size_t n = text.size();
    double x = 0;
    double xAtBreak = 0;
    std::size_t lineStart = from;
    std::size_t lastBreak = from;  // after the last blank of the line; lineStart when none
    std::size_t i = from;
    // Index into the old starts, only moving forward, because new line starts only increase.
    std::size_t old = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        MemoUnit::Kind kind = MemoUnit::Plain;
        std::size_t length = 1;
        double advance = 0;
        // Plain ASCII (not followed by a combining mark) is the common case.
        if (b >= 0x20 && b < 0x7F &&
            (i + 1 >= n || static_cast<unsigned char>(text[i + 1]) < 0x80)) {
            // The fast path skips decoding when the next byte cannot begin a combining mark.
            kind = b == ' ' ? MemoUnit::Blank : MemoUnit::Plain;
            advance = m.Ascii(b);
        } else {
            const MemoUnit unit = MemoUnitAt(text, i);
            kind = unit.kind;
            length = static_cast<std::size_t>(unit.length);
            // A tab is measured from the current x so that it reaches the next stop.
            advance = kind == MemoUnit::Tab ? m.TabAdvance(x) : m.Width(text, i, unit);
        }
        if (kind == MemoUnit::Blank || kind == MemoUnit::Tab) {
            // Blanks stay at the end of their line, past the width if need be.
            x += advance;
            i += length;
            // A break is allowed after the blank, so trailing blanks stay on the line they end.
            lastBreak = i;
            xAtBreak = x;
            continue;
        }
        // On overflow, the check i > lineStart lets each line take at least one unit, so a unit
        // wider than the width still moves on. For example, at width 100 with 10 px letters and a
        // 5 px blank, "aaa " ends at x 35; the next word then moves to a new line starting at
        // offset 4.
        if (x + advance > width && i > lineStart) {
            if (lastBreak > lineStart) {
                lineStart = lastBreak;
                // Subtracting the width at the break carries over the part of the word already
                // measured, so it is not measured again.
                x -= xAtBreak;
            } else {
                lineStart = i;  // a word longer than the line breaks inside
                x = 0;
            }
            lastBreak = lineStart;
            if (resync != nullptr) {
                const std::vector<int>& before = *resync->starts;
                const auto at = static_cast<int>(lineStart);
                while (old < before.size() && before[old] + resync->delta < at) ++old;
                // Only old starts at or past the end of the replaced range can match. Earlier old
                // starts were computed from text that is gone. For example, with delta +2, old
                // start 160 matches a new start at 162.
                if (old < before.size() && before[old] + resync->delta == at &&
                    before[old] >= resync->after) {
                    for (; old < before.size(); ++old)
                        starts.push_back(before[old] + resync->delta);
                    // The rest of the old layout is reused as is, so the remaining text is not
                    // wrapped again.
                    return;
                }
            }
            starts.push_back(static_cast<int>(lineStart));
            continue;
        }
        x += advance;
        i += length;
    }
}

const std::vector<int>& MemoView::StartsOf(int para) {
    // Wraps on first use and keeps the result in starts_ until an edit, a layout change or
    // paintEvent's pruning drops it.
    const auto it = starts_.find(para);
    if (it != starts_.end()) return it->second;
    return starts_.emplace(para, Wrap(paras_[static_cast<std::size_t>(para)])).first->second;
}

int MemoView::LinesOf(int para) {
    // Unwrapped paragraphs have one line, and nothing is cached for them.
    return wraps_ ? static_cast<int>(StartsOf(para).size()) : 1;
}

// A paragraph's lines for the index: a long one keeps its line starts, the others are only
// counted, so that measuring a whole text keeps no more than it needs.
int MemoView::MeasureLines(int para) {
    if (!wraps_) return 1;
    const std::string& text = paras_[static_cast<std::size_t>(para)];
    // Long paragraphs are cached through LinesOf.
    if (text.size() >= kLongParagraph) return LinesOf(para);
    const auto it = starts_.find(para);
    // Shorter ones use a cached layout if there is one; otherwise they are wrapped and the starts
    // are thrown away after counting.
    return static_cast<int>(it != starts_.end() ? it->second.size() : Wrap(text).size());
}

int MemoView::Estimate(int bytes) const {
    // For example, 300 bytes at a 7 px average on a 700 px width gives ceil(2100 / 700) = 3 lines.
    // Multi-byte text counts bytes, not characters.
    if (!wraps_ || bytes == 0) return 1;
    const double width = Metrics().AverageWidth() * bytes;
    return std::max(1, static_cast<int>(std::ceil(width / WrapWidth())));
}

// Replaces `count` blocks at `first` with stale estimates for the `added` paragraphs now stored
// there.
void MemoView::Reindex(int first, int count, int added) {
    std::vector<BlockIndex::Block> blocks;
    blocks.reserve(static_cast<std::size_t>(added));
    for (int p = first; p < first + added; ++p) {
        const int bytes = static_cast<int>(paras_[static_cast<std::size_t>(p)].size());
        blocks.push_back({bytes, Estimate(bytes), true});
    }
    index_.Replace(first, count, blocks);
    // When the count is unchanged, the paragraph numbers after the edit stay valid, so only the
    // replaced entries are erased.
    if (count == added) {
        for (int p = first; p < first + added; ++p) starts_.erase(p);
    } else {
        starts_.clear();
    }
}

// ---- positions and lines ------------------------------------------------------------------------

MemoView::Pos MemoView::Locate(int byte) const {
    // Out-of-range bytes are clamped. The min with the size maps a break's bytes to the end of the
    // paragraph before it.
    byte = std::clamp(byte, 0, Length());
    const int para = index_.BlockOfByte(byte);
    const int size = static_cast<int>(paras_[static_cast<std::size_t>(para)].size());
    return {para, std::min(byte - index_.ByteOfBlock(para), size)};
}

// The start of the character that holds a byte (a break's bytes stand for the paragraph's end).
int MemoView::Snap(int byte) const {
    const Pos pos = Locate(byte);
    const std::string& text = paras_[static_cast<std::size_t>(pos.para)];
    int offset = pos.offset;
    // Only a continuation byte needs snapping; a lead or ASCII byte is already a character start.
    if (offset < static_cast<int>(text.size()) &&
        (static_cast<unsigned char>(text[static_cast<std::size_t>(offset)]) & 0xC0) == 0x80) {
        // Looks back up to three bytes for a lead byte. Its sequence must reach past the offset,
        // or the continuation byte stands alone as its own unit. For example, in "é" (C3 A9),
        // offset 1 decodes 2 bytes from offset 0 and snaps to 0.
        for (int k = 1; k <= 3 && offset - k >= 0; ++k) {
            const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(offset - k)]);
            if ((b & 0xC0) == 0x80) continue;
            char32_t cp = 0;
            if (DecodeUtf8(text, static_cast<std::size_t>(offset - k), cp) > k) offset -= k;
            break;
        }
    }
    return ByteOf({pos.para, offset});
}

MemoView::Row MemoView::RowOf(Pos pos) {
    const std::vector<int>& starts = StartsOf(pos.para);
    // An offset equal to a line start belongs to that line. For example, with starts {0, 10},
    // offset 10 is row 1, so a caret at a wrap point shows at the start of the next line.
    const auto it = std::upper_bound(starts.begin(), starts.end(), pos.offset);
    return {pos.para, static_cast<int>(it - starts.begin()) - 1};
}

void MemoView::RowRange(Row row, int& from, int& to, int& caretEnd) {
    // from and to are paragraph offsets. caretEnd is where End and clicks past the line's end put
    // the caret.
    const std::vector<int>& starts = StartsOf(row.para);
    const std::string& text = paras_[static_cast<std::size_t>(row.para)];
    const auto line = static_cast<std::size_t>(row.line);
    from = starts[line];
    const bool last = line + 1 >= starts.size();
    to = last ? static_cast<int>(text.size()) : starts[line + 1];
    caretEnd = to;
    if (last) return;
    // On a wrapped line the caret stands before the blank that ends it; after the line's last
    // character it would be at the start of the next line.
    int unitStart = from;
    // Walks the units to find where the row's last unit begins.
    for (int i = from; i < to;) {
        unitStart = i;
        i += MemoUnitAt(text, static_cast<std::size_t>(i)).length;
    }
    const MemoUnit unit = MemoUnitAt(text, static_cast<std::size_t>(unitStart));
    if (unit.kind == MemoUnit::Blank || unit.kind == MemoUnit::Tab) caretEnd = unitStart;
}

bool MemoView::NextRow(Row& row) {
    // Moves to the next row, crossing paragraphs. At the last row it returns false and leaves the
    // row unchanged.
    if (row.line + 1 < LinesOf(row.para)) {
        ++row.line;
        return true;
    }
    if (row.para + 1 >= static_cast<int>(paras_.size())) return false;
    row = {row.para + 1, 0};
    return true;
}

bool MemoView::PrevRow(Row& row) {
    if (row.line > 0) {
        --row.line;
        return true;
    }
    if (row.para == 0) return false;
    // Stepping back into a paragraph lands on its last row, which wraps that paragraph if it is
    // not cached.
    row = {row.para - 1, LinesOf(row.para - 1) - 1};
    return true;
}

int MemoView::VisibleRows() const {
    const double height = viewport()->height() - 2 * kMargin;
    // Only whole rows count, with a minimum of 1. For example, a 100 px viewport leaves 94 px,
    // which at 16 px per line gives 5 rows.
    return std::max(1, static_cast<int>(height / Metrics().LineHeight()));
}

double MemoView::XOf(Row row, int offset) {
    int from = 0, to = 0, caretEnd = 0;
    RowRange(row, from, to, caretEnd);
    const std::string& text = paras_[static_cast<std::size_t>(row.para)];
    MemoMetrics& m = Metrics();
    double x = 0;
    // Offsets past the row's end stop at `to`, so the caret after a wrapped line's trailing blank
    // stays on that row.
    for (int i = from; i < std::min(offset, to);) {
        const MemoUnit unit = MemoUnitAt(text, static_cast<std::size_t>(i));
        x += m.WidthAt(text, static_cast<std::size_t>(i), unit, x);
        i += unit.length;
    }
    return x;
}

// Returns the nearest unit boundary. A point left of a unit's middle lands before that unit: with
// 8 px units, x 5 goes past the first unit, since 5 is not below 4, but before the second. A
// negative x returns the row start.
int MemoView::OffsetAtX(Row row, double x) {
    int from = 0, to = 0, caretEnd = 0;
    RowRange(row, from, to, caretEnd);
    const std::string& text = paras_[static_cast<std::size_t>(row.para)];
    MemoMetrics& m = Metrics();
    double left = 0;
    // The walk stops at caretEnd, so a click past a wrapped line's end stays on that line and does
    // not jump to the next one.
    for (int i = from; i < caretEnd;) {
        const MemoUnit unit = MemoUnitAt(text, static_cast<std::size_t>(i));
        const double advance = m.WidthAt(text, static_cast<std::size_t>(i), unit, left);
        if (x < left + advance / 2) return i;
        left += advance;
        i += unit.length;
    }
    return caretEnd;
}

int MemoView::LineCount() {
    CheckLayout();
    // Every count must be exact before the total is taken.
    index_.MeasureStale([this](int para) { return MeasureLines(para); });
    return index_.Lines();
}

int MemoView::LineFromByte(int byte) {
    CheckLayout();
    const Pos pos = Locate(byte);
    // Only paragraphs up to and including the byte's own need exact counts.
    index_.MeasureStaleBefore(pos.para + 1, [this](int para) { return MeasureLines(para); });
    return index_.LineOfBlock(pos.para) + RowOf(pos).line;
}

// Maps a line number to its first byte, or returns -1 past the last line. Measuring earlier
// paragraphs changes their counts, so the line can move to another block. The loop repeats until a
// lookup made after measuring lands no later than the blocks measured.
int MemoView::LineIndex(int line) {
    CheckLayout();
    if (line < 0) return -1;
    const auto measure = [this](int para) { return MeasureLines(para); };
    int block = index_.BlockOfLine(line);
    while (true) {
        if (block < 0) {
            // A line past the known total may still exist once the stale estimates are measured.
            if (!index_.HasStale()) return -1;
            index_.MeasureStale(measure);
            block = index_.BlockOfLine(line);
            if (block < 0) return -1;
            continue;
        }
        index_.MeasureStaleBefore(block + 1, measure);
        const int again = index_.BlockOfLine(line);
        // Every block up to this one has been measured, so the line's position is exact.
        if (again >= 0 && again <= block) {
            block = again;
            break;
        }
        block = again;
    }
    const int row = line - index_.LineOfBlock(block);
    // The row's start comes from the paragraph's wrapped layout, so StartsOf may wrap it here.
    return index_.ByteOfBlock(block) + StartsOf(block)[static_cast<std::size_t>(row)];
}

std::string MemoView::Line(int line) {
    // Returns the line's bytes without the break. A wrapped line keeps its trailing blanks, and an
    // out-of-range line gives an empty string.
    const int start = LineIndex(line);
    if (start < 0) return {};
    const Pos pos = Locate(start);
    int from = 0, to = 0, caretEnd = 0;
    RowRange(RowOf(pos), from, to, caretEnd);
    return paras_[static_cast<std::size_t>(pos.para)].substr(static_cast<std::size_t>(from),
                                                             static_cast<std::size_t>(to - from));
}

// Every shown line with its byte offset. Each paragraph is wrapped afresh and nothing is cached,
// so the cost grows with the whole text.
std::vector<std::pair<std::string, int>> MemoView::ShownLines() {
    CheckLayout();
    std::vector<std::pair<std::string, int>> lines;
    int byte = 0;
    for (const std::string& text : paras_) {
        const std::vector<int> starts = Wrap(text);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const auto from = static_cast<std::size_t>(starts[i]);
            const std::size_t to =
                i + 1 < starts.size() ? static_cast<std::size_t>(starts[i + 1]) : text.size();
            lines.emplace_back(text.substr(from, to - from), byte + starts[i]);
        }
        byte += static_cast<int>(text.size()) + BlockIndex::kBreakBytes;
    }
    return lines;
}

// ---- the selection and the caret ---------------------------------------------------------------

void MemoView::Select(int anchor, int caret) {
    // Both ends are snapped to character starts. This is the only entry point here that snaps
    // external positions.
    anchor_ = Snap(anchor);
    caret_ = Snap(caret);
    goalX_ = -1;
    revealCaret_ = true;
    viewport()->update();
}

void MemoView::MoveCaret(int caret, bool extend) {
    // No snapping: callers pass unit boundaries. goalX_ is left alone so repeated vertical moves
    // keep their column.
    caret_ = caret;
    if (!extend) anchor_ = caret;
    revealCaret_ = true;
    viewport()->update();
}

int MemoView::NextPlace(int byte) const {
    const Pos pos = Locate(byte);
    const std::string& text = paras_[static_cast<std::size_t>(pos.para)];
    // At a paragraph's end, the caret steps over both break bytes to the next paragraph. At the
    // end of the text it stays put.
    if (pos.offset >= static_cast<int>(text.size())) {
        if (pos.para + 1 >= static_cast<int>(paras_.size())) return ByteOf(pos);
        return index_.ByteOfBlock(pos.para + 1);
    }
    return ByteOf(pos) + MemoUnitAt(text, static_cast<std::size_t>(pos.offset)).length;
}

int MemoView::PrevPlace(int byte) const {
    const Pos pos = Locate(byte);
    if (pos.offset == 0) {
        // At a paragraph's start, the caret steps back over the break to the previous paragraph's
        // end.
        if (pos.para == 0) return 0;
        return index_.ByteOfBlock(pos.para - 1) +
               static_cast<int>(paras_[static_cast<std::size_t>(pos.para - 1)].size());
    }
    const std::string& text = paras_[static_cast<std::size_t>(pos.para)];
    int at = pos.offset;
    // Repeats while it lands on a combining mark, so the step covers the base character together
    // with its marks.
    while (at > 0) {
        // The start of the character before `at`: a valid sequence that ends there, else a byte.
        int start = at - 1;
        // The first length from 2 to 4 whose sequence ends exactly at `at` is taken. If none fits,
        // the single byte before `at` is its own unit.
        for (int k = 2; k <= 4 && at - k >= 0; ++k) {
            char32_t cp = 0;
            if (DecodeUtf8(text, static_cast<std::size_t>(at - k), cp) == k) {
                start = at - k;
                break;
            }
        }
        char32_t cp = 0;
        const int n = DecodeUtf8(text, static_cast<std::size_t>(start), cp);
        at = start;
        // A combining mark goes with the character before it.
        if (n == 0 || !Combining(cp)) break;
    }
    return ByteOf({pos.para, at});
}

// Skips a run of the starting class, then any blanks. In "foo, bar", offset 0 gives 3, stopping
// before the comma, and offset 3 gives 5. At a paragraph's end it moves to the next paragraph.
int MemoView::WordRight(int byte) const {
    const Pos pos = Locate(byte);
    const std::string& text = paras_[static_cast<std::size_t>(pos.para)];
    const int size = static_cast<int>(text.size());
    if (pos.offset >= size) return NextPlace(byte);
    int at = pos.offset;
    const int cls = WordClass(MemoUnitAt(text, static_cast<std::size_t>(at)));
    if (cls != 0) {
        while (at < size && WordClass(MemoUnitAt(text, static_cast<std::size_t>(at))) == cls)
            at += MemoUnitAt(text, static_cast<std::size_t>(at)).length;
    }
    while (at < size && WordClass(MemoUnitAt(text, static_cast<std::size_t>(at))) == 0)
        at += MemoUnitAt(text, static_cast<std::size_t>(at)).length;
    return ByteOf({pos.para, at});
}

// Skips blanks, then the run of the class before. In "foo, bar", offset 8 gives 5, and offset 5
// gives 3: the blank is skipped and then the comma.
int MemoView::WordLeft(int byte) const {
    const Pos pos = Locate(byte);
    if (pos.offset == 0) return PrevPlace(byte);
    const std::string& text = paras_[static_cast<std::size_t>(pos.para)];
    const int base = index_.ByteOfBlock(pos.para);
    const auto classBefore = [&](int at) {
        const int prev = PrevPlace(base + at) - base;
        return WordClass(MemoUnitAt(text, static_cast<std::size_t>(prev)));
    };
    int at = pos.offset;
    while (at > 0 && classBefore(at) == 0) at = PrevPlace(base + at) - base;
    if (at > 0) {
        const int cls = classBefore(at);
        while (at > 0 && classBefore(at) == cls) at = PrevPlace(base + at) - base;
    }
    return base + at;
}

// Selects the run of one class around the byte, blanks included, so double-clicking a space
// selects its run of blanks. An empty paragraph gives an empty range.
void MemoView::WordAround(int byte, int& start, int& end) const {
    const Pos pos = Locate(byte);
    const std::string& text = paras_[static_cast<std::size_t>(pos.para)];
    const int size = static_cast<int>(text.size());
    const int base = index_.ByteOfBlock(pos.para);
    start = end = base + pos.offset;
    if (size == 0) return;
    // At a paragraph's end, the unit before the caret decides the class.
    int at = pos.offset < size ? pos.offset : PrevPlace(base + pos.offset) - base;
    const int cls = WordClass(MemoUnitAt(text, static_cast<std::size_t>(at)));
    int from = at;
    while (from > 0) {
        const int prev = PrevPlace(base + from) - base;
        if (WordClass(MemoUnitAt(text, static_cast<std::size_t>(prev))) != cls) break;
        from = prev;
    }
    int to = at;
    while (to < size && WordClass(MemoUnitAt(text, static_cast<std::size_t>(to))) == cls)
        to += MemoUnitAt(text, static_cast<std::size_t>(to)).length;
    start = base + from;
    end = base + to;
}

// The first vertical move records the caret's x in goalX_, and later moves aim at it until some
// other action clears it. When fewer rows remain than asked for, the move goes as far as it can.
int MemoView::VerticalMove(int byte, int rows) {
    const Pos pos = Locate(byte);
    Row row = RowOf(pos);
    if (goalX_ < 0) goalX_ = XOf(row, pos.offset);
    for (int i = 0; i < std::abs(rows); ++i) {
        if (!(rows > 0 ? NextRow(row) : PrevRow(row))) {
            // Above the first line or below the last the caret stays where it is.
            if (i == 0) return byte;
            break;
        }
    }
    return index_.ByteOfBlock(row.para) + OffsetAtX(row, goalX_);
}

int MemoView::PlaceAt(QPoint point) {
    CheckLayout();
    // The row index counts from top_. A point above the viewport gives a negative index, which
    // steps up through earlier rows.
    const double height = Metrics().LineHeight();
    const int index = static_cast<int>(std::floor((point.y() - kMargin) / height));
    Row row = top_;
    // top_ is clamped because an edit may have removed its paragraph or lines since the last
    // paint.
    row.para = std::min(row.para, static_cast<int>(paras_.size()) - 1);
    row.line = std::min(row.line, LinesOf(row.para) - 1);
    for (int i = 0; i < std::abs(index); ++i) {
        if (!(index > 0 ? NextRow(row) : PrevRow(row))) break;
    }
    // The point's x is turned into text coordinates by removing the margin and adding the
    // horizontal scroll.
    return index_.ByteOfBlock(row.para) + OffsetAtX(row, point.x() - kMargin + xOffset_);
}

// ---- scrolling ---------------------------------------------------------------------------------

void MemoView::RevealCaret() {
    revealCaret_ = false;
    const Pos pos = Locate(caret_);
    const Row caretRow = RowOf(pos);
    const int rows = VisibleRows();
    // When the caret's row comes before top_, that row becomes the top.
    if (caretRow < top_) {
        top_ = caretRow;
    } else {
        Row row = top_;
        int n = 0;
        while (!(row == caretRow) && n < rows && NextRow(row)) ++n;
        if (n >= rows) {
            // A caret below the view ends up on the last visible row: top_ steps back rows - 1
            // rows from it.
            top_ = caretRow;
            for (int i = 1; i < rows && PrevRow(top_);) ++i;
        }
    }
    if (!wraps_) {
        const double x = XOf(caretRow, pos.offset);
        const double width = WrapWidth();
        widest_ = std::max(widest_, x);
        // Horizontal scrolling leaves slack. For example, at width 400, a caret at x 1000 sets the
        // offset to 700, putting the caret three quarters across.
        if (x < xOffset_)
            xOffset_ = std::max(0.0, x - width / 4);
        else if (x > xOffset_ + width - 1)
            xOffset_ = x - width * 3 / 4;
    }
}

MemoView::Row MemoView::LastTop() {
    const int last = static_cast<int>(paras_.size()) - 1;
    Row row{last, LinesOf(last) - 1};
    // Finds the top row that puts the last row at the bottom of the view.
    for (int i = 1; i < VisibleRows() && PrevRow(row);) ++i;
    return row;
}

void MemoView::ScrollRows(int rows) {
    if (rows > 0) {
        const Row limit = LastTop();
        // Scrolling down stops at LastTop, so the view never scrolls past a full last page;
        // scrolling up stops at the first row.
        for (int i = 0; i < rows && top_ < limit && NextRow(top_); ++i) {
        }
    } else {
        for (int i = 0; i < -rows && PrevRow(top_); ++i) {
        }
    }
    viewport()->update();
}

void MemoView::SyncBars() {
    // setValue on the bars calls back into scrollContentsBy. The flag makes those calls do nothing
    // while the bars are set.
    syncing_ = true;
    const int rows = VisibleRows();
    QScrollBar* vertical = verticalScrollBar();
    // The range uses the index's current counts, which may still include stale estimates.
    vertical->setRange(0, std::max(0, index_.Lines() - rows));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    // The value is left alone while the user drags the slider.
    if (!vertical->isSliderDown()) vertical->setValue(index_.LineOfBlock(top_.para) + top_.line);
    QScrollBar* horizontal = horizontalScrollBar();
    if (wraps_) {
        horizontal->setRange(0, 0);
    } else {
        const int width = static_cast<int>(WrapWidth());
        // The range comes from the widest row seen so far. widest_ only grows, through painting
        // and revealing the caret, until wrapping is toggled or the text is set.
        horizontal->setRange(0,
                             std::max(0, static_cast<int>(std::ceil(widest_)) + kMargin - width));
        horizontal->setPageStep(width);
        horizontal->setSingleStep(std::max(1, static_cast<int>(Metrics().AverageWidth())));
        horizontal->setValue(static_cast<int>(xOffset_));
    }
    syncing_ = false;
}

void MemoView::scrollContentsBy(int dx, int dy) {
    if (syncing_) return;
    CheckLayout();
    if (dy != 0) {
        // Qt passes old value minus new value, so a bar moving down by 1 gives dy -1 and
        // ScrollRows(1). Small moves step by rows.
        if (std::abs(dy) <= VisibleRows()) {
            ScrollRows(-dy);
        } else {
            // A jump: the paragraph that the bar's value falls in, by the counts known so far.
            const int value = verticalScrollBar()->value();
            int block = index_.BlockOfLine(value);
            if (block < 0) block = static_cast<int>(paras_.size()) - 1;
            // The row within the block is clamped to its real line count, since the estimate the
            // bar used may have been larger.
            top_ = {block, std::clamp(value - index_.LineOfBlock(block), 0, LinesOf(block) - 1)};
            const Row limit = LastTop();
            if (limit < top_) top_ = limit;
        }
    }
    // The horizontal offset follows the bar directly.
    if (dx != 0) xOffset_ = horizontalScrollBar()->value();
    viewport()->update();
}

// ---- painting ----------------------------------------------------------------------------------

void MemoView::PaintRow(QPainter& painter, Row row, double y, int selStart, int selEnd) {
    // Units left of the viewport are measured but not drawn, and the walk stops at the first unit
    // starting past the right edge.
    int from = 0, to = 0, caretEnd = 0;
    RowRange(row, from, to, caretEnd);
    const std::string& text = paras_[static_cast<std::size_t>(row.para)];
    const int base = index_.ByteOfBlock(row.para);
    MemoMetrics& m = Metrics();
    const double height = m.LineHeight();
    const double left = kMargin - xOffset_;
    const double right = viewport()->width();
    const QColor textColor = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);
    double x = 0;
    int i = from;
    for (; i < to;) {
        const MemoUnit unit = MemoUnitAt(text, static_cast<std::size_t>(i));
        const double advance = m.WidthAt(text, static_cast<std::size_t>(i), unit, x);
        const double px = left + x;
        if (px > right) break;
        if (px + advance >= 0) {
            // A unit counts as selected by its first byte.
            const bool selected = base + i >= selStart && base + i < selEnd;
            if (selected) painter.fillRect(QRectF(px, y, advance, height), highlight);
            painter.setPen(selected ? highlightedText : textColor);
            // Blanks and tabs draw no glyph but can still be highlighted. Each plain unit is drawn
            // on its own at its measured x.
            if (unit.kind == MemoUnit::Plain) {
                painter.setFont(m.Font());
                painter.drawText(QPointF(px, y + m.Ascent()),
                                 QString::fromUtf8(text.data() + i, unit.length));
            } else if (unit.kind == MemoUnit::Mark) {
                // A box with the code of the byte or character, so that it is never invisible.
                const QRectF box(px + 1, y + 1, advance - 2, height - 2);
                painter.setFont(m.MarkFont());
                // The rectangle is shrunk by one pixel at the right and bottom so the outline
                // stays inside the box.
                painter.drawRect(box.adjusted(0, 0, -1, -1));
                painter.drawText(box, Qt::AlignCenter, MemoMetrics::MarkText(unit.code));
            }
        }
        x += advance;
        i += unit.length;
    }
    // widest_ grows only when the whole row was walked; a row cut off at the right edge is not
    // counted.
    if (i >= to && !wraps_) widest_ = std::max(widest_, x);
    // A selected break shows as a blank after the paragraph's last line.
    const bool lastRow = to == static_cast<int>(text.size());
    // The blank appears only on the last row of a paragraph that has a break, and only when the
    // break's first byte is in the selection.
    if (lastRow && row.para + 1 < static_cast<int>(paras_.size()) &&
        base + static_cast<int>(text.size()) >= selStart &&
        base + static_cast<int>(text.size()) < selEnd) {
        painter.fillRect(QRectF(left + x, y, m.Ascii(' '), height), highlight);
    }
}

void MemoView::paintEvent(QPaintEvent*) {
    // Clearing the flag first lets any Append made after this paint ask for a new one.
    appendPainting_ = false;
    CheckLayout();
    // The cache is dropped wholesale once it passes the limit; rows still needed are wrapped again
    // while painting.
    if (starts_.size() > kCachedParagraphs) starts_.clear();
    // top_ is clamped because edits may have removed paragraphs or lines since the last paint.
    top_.para = std::clamp(top_.para, 0, static_cast<int>(paras_.size()) - 1);
    top_.line = std::clamp(top_.line, 0, LinesOf(top_.para) - 1);
    // The caret is revealed before the bars are set, so the bars reflect the final top_ and
    // offset.
    if (revealCaret_) RevealCaret();
    SyncBars();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    const int selStart = std::min(anchor_, caret_);
    const int selEnd = std::max(anchor_, caret_);
    const Pos caretPos = Locate(caret_);
    const Row caretRow = RowOf(caretPos);
    const double height = Metrics().LineHeight();
    const double bottom = viewport()->height();
    caretRect_ = QRect();
    Row row = top_;
    double y = kMargin;
    // Paints at least the top row, then continues while rows remain and space is left.
    do {
        PaintRow(painter, row, y, selStart, selEnd);
        if (row == caretRow) {
            const double x = kMargin + XOf(row, caretPos.offset) - xOffset_;
            caretRect_ = QRectF(x, y, 1, height).toAlignedRect();
        }
        y += height;
    } while (y < bottom && NextRow(row));
    // The caret is a solid one-pixel bar drawn only with focus. The rectangle is kept for
    // input-method queries either way.
    if (hasFocus() && caretRect_.isValid())
        painter.fillRect(caretRect_, palette().color(QPalette::Text));
}

void MemoView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Relayout is left to paintEvent, where CheckLayout notices the new width.
    viewport()->update();
}

// ---- input -------------------------------------------------------------------------------------

void MemoView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    CheckLayout();
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int selStart = std::min(anchor_, caret_);
    const int selEnd = std::max(anchor_, caret_);
    // Left or Right without Shift on a selection moves to the selection's edge instead of
    // stepping.
    const bool collapse = !shift && selStart != selEnd;
    int to = caret_;
    bool vertical = false;
    switch (event->key()) {
        case Qt::Key_Left:
            to = ctrl ? WordLeft(caret_) : collapse ? selStart : PrevPlace(caret_);
            break;
        case Qt::Key_Right:
            to = ctrl ? WordRight(caret_) : collapse ? selEnd : NextPlace(caret_);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            to = VerticalMove(caret_, event->key() == Qt::Key_Up ? -1 : 1);
            vertical = true;
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A page keeps one row of overlap, with at least one row.
            const int rows = std::max(1, VisibleRows() - 1);
            const int sign = event->key() == Qt::Key_PageUp ? -1 : 1;
            ScrollRows(sign * rows);
            to = VerticalMove(caret_, sign * rows);
            vertical = true;
            break;
        }
        case Qt::Key_Home:
        case Qt::Key_End: {
            if (ctrl) {
                to = event->key() == Qt::Key_Home ? 0 : Length();
                break;
            }
            const Pos pos = Locate(caret_);
            int from = 0, end = 0, caretEnd = 0;
            RowRange(RowOf(pos), from, end, caretEnd);
            // Home goes to the row's start; End goes to caretEnd, before a wrapped line's trailing
            // blank.
            to = index_.ByteOfBlock(pos.para) + (event->key() == Qt::Key_Home ? from : caretEnd);
            break;
        }
        default:
            return;  // what keys do to the text, the control decides
    }
    // Only vertical moves keep goalX_, so Up and Down after any other move take a fresh column.
    if (!vertical) goalX_ = -1;
    MoveCaret(to, shift);
}

void MemoView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    goalX_ = -1;
    // Shift extends the existing selection from its anchor.
    MoveCaret(PlaceAt(event->position().toPoint()), event->modifiers().testFlag(Qt::ShiftModifier));
    selecting_ = true;
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (!selecting_ || !event->buttons().testFlag(Qt::LeftButton)) return;
    const QPoint point = event->position().toPoint();
    // Dragging outside the viewport scrolls one row per move event.
    if (point.y() < 0)
        ScrollRows(-1);
    else if (point.y() > viewport()->height())
        ScrollRows(1);
    goalX_ = -1;
    MoveCaret(PlaceAt(point), true);
}

void MemoView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) selecting_ = false;
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    int start = 0, end = 0;
    WordAround(PlaceAt(event->position().toPoint()), start, end);
    // The anchor is set first, so the extending MoveCaret selects the whole word.
    anchor_ = start;
    goalX_ = -1;
    MoveCaret(end, true);
    selecting_ = false;
}

void MemoView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Repaints so the caret appears.
    viewport()->update();
}

void MemoView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // Repaints so the caret disappears.
    viewport()->update();
}

void MemoView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Cached widths are dropped here. The starts are dropped at the next CheckLayout, which
        // sees the new font.
        metrics_.reset();
        viewport()->update();
    }
}

void MemoView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // Only calls the handler if one is set, passing the global position.
    if (onContextMenu) onContextMenu(event->globalPos());
}

void MemoView::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    const QString committed = event->commitString();
    // Only committed text is forwarded as UTF-8; preedit text is ignored.
    if (!committed.isEmpty() && onCommit) onCommit(committed.toStdString());
}

QVariant MemoView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle:
            // The caret rectangle is shifted by the viewport's position into widget coordinates.
            return caretRect_.translated(viewport()->pos());
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void MemoView::SetWraps(bool wraps) {
    if (wraps == wraps_) return;
    wraps_ = wraps;
    // Horizontal scroll and width are reset. CheckLayout sees the changed key, drops the cached
    // starts and marks every count stale.
    xOffset_ = 0;
    widest_ = 0;
    CheckLayout();
    viewport()->update();
}

}  // namespace forms::qt
