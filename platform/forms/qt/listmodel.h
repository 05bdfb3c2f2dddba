#pragma once
// The table model under a list view's widget. It reads the control's items as the view asks
// for them, so the toolkit holds nothing per row; the row count it reports changes only when
// the peer reloads it, so the view never sees rows come and go unannounced.

#include <QAbstractTableModel>
#include <QPixmap>

#include "forms/library_access.h"
#include "forms/listview.h"

namespace forms::qt {

class ListModel final : public QAbstractTableModel {
  public:
    ListModel(TListView& view, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Takes the control's present rows: the same number as a new layout, else as all rows
    // removed and the new ones inserted (the column headers keep their sizes either way).
    void ReloadRows();
    // Takes the control's present columns (and rows) afresh.
    void ReloadAll();

    // The control's item at a row, or nullptr.
    TListItem* ItemAt(int row) const;

  private:
    TListView& view_;
    int rows_ = 0;
    int columns_ = 1;
    mutable QPixmap blank_;  // made at the image list's size when first needed
};

}  // namespace forms::qt
