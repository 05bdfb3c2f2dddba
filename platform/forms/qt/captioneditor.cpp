/*
 * Edits an item view's caption in place with a line edit laid over the item's text area. Begin
 * creates the edit and stores a callback, and Place sizes the edit. End, or the event filter on
 * Enter, Esc or focus loss, finishes the edit and tells the callback whether the text was
 * accepted. Only one edit runs at a time.
 */
#include "forms/qt/captioneditor.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

namespace forms::qt {

// The option arrives by copy and is filled for this index by the view's delegate, which must be a
// CaptionDelegate. The style then gives the text sub-rectangle.
QRect CaptionRect(const QAbstractItemView& view, QStyleOptionViewItem option,
                  const QModelIndex& index) {
    option.rect = view.visualRect(index);
    static_cast<CaptionDelegate*>(view.itemDelegate())->initStyleOption(&option, index);
    return view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
}

QRect CaptionTextRect(const QAbstractItemView& view, const QRect& caption, const QString& text) {
    QRect rect = caption;
    // Narrows the rectangle to the text's width plus 5 pixels but never widens it.
    rect.setWidth(std::min(rect.width(), view.fontMetrics().horizontalAdvance(text) + 5));
    return rect;
}

void CaptionEditor::Begin(const QString& text, const QRect& caption, Ended ended) {
    // A running edit ends as accepted before a new one starts.
    if (editor_) End(true);
    ended_ = std::move(ended);
    editor_ = new QLineEdit(view_.viewport());
    editor_->setFont(view_.font());
    editor_->setText(text);
    editor_->selectAll();
    Place(caption);
    editor_->installEventFilter(this);
    editor_->show();
    // The edit takes the keyboard, also when a menu that has just closed left no window active.
    if (!view_.isActiveWindow()) view_.activateWindow();
    editor_->setFocus(Qt::OtherFocusReason);
}

void CaptionEditor::Place(const QRect& caption) {
    if (!editor_) return;
    QRect rect = caption;
    // The edit grows to the text width plus 24 pixels but stops at the viewport's right edge. It
    // never gets narrower than the caption or shorter than its own size hint.
    const int wanted = editor_->fontMetrics().horizontalAdvance(editor_->text()) + 24;
    rect.setWidth(
        std::max(rect.width(), std::min(wanted, view_.viewport()->width() - rect.left())));
    rect.setHeight(std::max(rect.height(), editor_->sizeHint().height()));
    editor_->setGeometry(rect);
}

void CaptionEditor::End(bool accepted) {
    if (!editor_) return;
    const bool hadFocus = editor_->hasFocus();
    const QString text = editor_->text();
    // Focus, text and callback are taken before Drop clears them. The callback runs last, so it
    // may start a new edit.
    const Ended ended = std::move(ended_);
    Drop();
    if (hadFocus) view_.setFocus(Qt::OtherFocusReason);
    if (ended) ended(accepted, text);
}

void CaptionEditor::Drop() {
    QPointer<QLineEdit> editor = editor_;
    editor_ = nullptr;
    ended_ = nullptr;
    if (!editor) return;
    editor->removeEventFilter(this);
    editor->hide();
    // deleteLater is used instead of delete because End can run from this editor's own key or
    // focus event.
    editor->deleteLater();
}

bool CaptionEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                End(true);
                return true;
            }
            if (key == Qt::Key_Escape) {
                End(false);
                return true;
            }
            return false;
        }
        case QEvent::ShortcutOverride: {
            // Enter and Esc end the edit; they are no shortcuts of the form here.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // Accepting the override makes the toolkit deliver these keys to the editor as key
                // presses instead of matching them against shortcuts.
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::FocusOut:
            // The editor's own context menu takes the focus for a while; anything else that
            // takes it ends the edit, accepted.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) End(true);
            // Returns false so the editor still handles its own focus loss.
            return false;
        default:
            return false;
    }
}

}  // namespace forms::qt
