// What a list's widget shows, row by row.

#include <QHeaderView>
#include <QTreeView>

#include "forms/qt/text.h"
#include "testing/driver.h"
#include "testing/widgets.h"

namespace driver {

namespace {

// Throws with the control's name when its widget is not an item view, so every query below fails
// the test instead of using a null view.
QAbstractItemView& ViewOf(const TControl& control) {
    auto* view = qobject_cast<QAbstractItemView*>(detail::PeerOf(control).Widget());
    if (view == nullptr) throw rtl::Exception(control.Name() + " shows no list");
    return *view;
}

}  // namespace

std::vector<AnsiString> ShownRows(const TControl& control) {
    const QAbstractItemView& view = ViewOf(control);
    const QAbstractItemModel& model = *view.model();
    std::vector<AnsiString> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(forms::qt::FromQt(model.index(row, 0).data(Qt::DisplayRole).toString()));
    return rows;
}

int ShownSelectedRow(const TControl& control) {
    const QModelIndexList selected = ViewOf(control).selectionModel()->selectedRows();
    // With several rows selected, the first in the selection model's order is reported.
    return selected.isEmpty() ? -1 : selected.front().row();
}

forms::TRect RowRect(const TControl& control, int row) {
    QAbstractItemView& view = ViewOf(control);
    const QModelIndex index = view.model()->index(row, 0);
    // The view scrolls first, so visualRect describes where the row now shows. Adding the
    // viewport's offset (for example below a header) turns viewport coordinates into the view's
    // client coordinates.
    view.scrollTo(index);
    const QRect rect = view.visualRect(index).translated(view.viewport()->mapTo(&view, QPoint()));
    // QRect's right() and bottom() are inclusive, so adding 1 gives TRect's exclusive ends.
    return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

TPoint RowPoint(const TControl& control, int row) {
    const forms::TRect rect = RowRect(control, row);
    // The point lies 20 pixels into the row, vertically in its middle: a row with Top 10 and
    // Height 17 gives y = 10 + 8 = 18.
    return {rect.Left + 20, rect.Top + (rect.Height() - 1) / 2};
}

std::vector<AnsiString> ShownCells(const TControl& control, int row) {
    const QAbstractItemModel& model = *ViewOf(control).model();
    std::vector<AnsiString> cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells.push_back(
            forms::qt::FromQt(model.index(row, column).data(Qt::DisplayRole).toString()));
    return cells;
}

int ShownFocusedRow(const TControl& control) {
    const QModelIndex current = ViewOf(control).currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> ShownColumnWidths(const TControl& control) {
    const auto* tree = qobject_cast<const QTreeView*>(&ViewOf(control));
    std::vector<int> widths;
    // A view that is not a tree view, such as a list box, has no header and gives an empty list.
    if (tree == nullptr) return widths;
    for (int column = 0; column < tree->header()->count(); ++column)
        widths.push_back(tree->header()->sectionSize(column));
    return widths;
}

}  // namespace driver
