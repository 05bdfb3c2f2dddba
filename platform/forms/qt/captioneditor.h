#pragma once
// The in-place editor of captions in the item views (the list view's and the tree view's): a
// line edit laid over the caption inside the view's viewport, as the original system lays its
// edit control. Enter accepts the text, Esc cancels it, and the focus going anywhere but to the
// editor's own menu accepts it; the view takes the focus back when the editor had it.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

namespace forms::qt {

// Lends the layout of an item's parts, to find where its caption is drawn.
class CaptionDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::initStyleOption;
    using QStyledItemDelegate::QStyledItemDelegate;
};

// Where a view that draws with a CaptionDelegate draws the caption of an index, in viewport
// coordinates; option is the view's own item option (QAbstractItemView::initViewItemOption).
QRect CaptionRect(const QAbstractItemView& view, QStyleOptionViewItem option,
                  const QModelIndex& index);
// The part of that rect that the caption's text covers, with a little slack: where a click is
// on the caption.
QRect CaptionTextRect(const QAbstractItemView& view, const QRect& caption, const QString& text);

class CaptionEditor final : public QObject {
  public:
    // How an edit ended: accepted with the text, or cancelled.
    using Ended = std::function<void(bool accepted, const QString& text)>;

    explicit CaptionEditor(QAbstractItemView& view) : view_(view) {}
    ~CaptionEditor() override { Drop(); }

    // Opens the editor over caption (viewport coordinates) with the whole text selected and
    // gives it the keyboard; an edit under way ends accepted first. ended runs once, when the
    // user ends the edit.
    void Begin(const QString& text, const QRect& caption, Ended ended);
    // Lays the open editor over the caption where it now is.
    void Place(const QRect& caption);
    bool Open() const { return !editor_.isNull(); }
    // Ends the edit as the user would.
    void End(bool accepted);
    // Closes the editor without a word.
    void Drop();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractItemView& view_;
    QPointer<QLineEdit> editor_;
    Ended ended_;
};

}  // namespace forms::qt
