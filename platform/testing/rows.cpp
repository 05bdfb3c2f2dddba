// What a list's widget shows, row by row.

#include <QAbstractItemView>

#include "testing/driver.h"
#include "testing/widgets.h"

namespace driver {

namespace {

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
        rows.push_back(model.index(row, 0).data(Qt::DisplayRole).toString().toStdString());
    return rows;
}

int ShownSelectedRow(const TControl& control) {
    const QModelIndexList selected = ViewOf(control).selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

TPoint RowPoint(const TControl& control, int row) {
    QAbstractItemView& view = ViewOf(control);
    const QModelIndex index = view.model()->index(row, 0);
    view.scrollTo(index);
    const QRect rect = view.visualRect(index);
    const QPoint p = view.viewport()->mapTo(&view, QPoint(rect.left() + 20, rect.center().y()));
    return {p.x(), p.y()};
}

}  // namespace driver
