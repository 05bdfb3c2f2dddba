/*
 * Serves a list view's items as a table. Column 0 holds each item's caption and icon, later
 * columns hold its sub-items, and the header shows the column captions. The row and column counts
 * are cached and change only through ReloadRows and ReloadAll, which announce each change to the
 * view with the matching begin and end calls.
 */
#include "forms/qt/listmodel.h"

#include <algorithm>

#include "forms/qt/text.h"
#include "shell/imagelist.h"
#include "shell/qt/imagelist_qt.h"

namespace forms::qt {

ListModel::ListModel(TListView& view, QObject* parent) : QAbstractTableModel(parent), view_(view) {}

int ListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

TListItem* ListModel::ItemAt(int row) const {
    // The row must lie within both the cached count and the control's current count.
    if (row < 0 || row >= rows_ || row >= view_.Items()->Count()) return nullptr;
    return view_.Items()->Item(row);
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    const TListItem* item = ItemAt(index.row());
    if (item == nullptr) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            if (column == 0) return ToQt(item->Caption());
            const rtl::TStrings& sub = *item->SubItems();
            // Sub-item i fills column i+1, and a column past the last sub-item shows an empty
            // string.
            return column - 1 < sub.Count() ? ToQt(sub[column - 1]) : QString();
        }
        case Qt::DecorationRole: {
            const shell::ImageList* list = view_.SmallImageList(kPeerKey);
            // Only column 0 shows an icon, and only when the view has a small image list.
            if (column != 0 || list == nullptr) return {};
            const QIcon icon = shell::ImageListIcon(*list, item->ImageIndex());
            if (!icon.isNull()) return icon;
            // Every row of a list with images keeps the room for one, so captions line up.
            if (blank_.width() != list->Width() || blank_.height() != list->Height()) {
                // The blank pixmap is remade only when the image list's size changes, so one
                // pixmap serves every row that has no image.
                blank_ = QPixmap(list->Width(), list->Height());
                blank_.fill(Qt::transparent);
            }
            return blank_;
        }
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Sections beyond the control's columns get no caption, which covers the single column
    // ReloadAll keeps when there are no columns.
    if (section < 0 || section >= view_.Columns()->Count()) return {};
    return ToQt(view_.Columns()->Items(section)->Caption());
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListModel::ReloadRows() {
    const int rows = view_.Items()->Count();
    // With the same count, only a layout change is signalled, and the view re-reads the rows
    // without a reset.
    if (rows == rows_) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    // With a different count, all rows are removed and the new rows inserted instead of resetting
    // the model.
    if (rows_ > 0) {
        beginRemoveRows({}, 0, rows_ - 1);
        rows_ = 0;
        endRemoveRows();
    }
    if (rows > 0) {
        beginInsertRows({}, 0, rows - 1);
        rows_ = rows;
        endInsertRows();
    }
}

void ListModel::ReloadAll() {
    beginResetModel();
    rows_ = view_.Items()->Count();
    // Keeps at least one column, so a list with no columns still shows captions in column 0.
    columns_ = std::max(1, view_.Columns()->Count());
    endResetModel();
}

}  // namespace forms::qt
