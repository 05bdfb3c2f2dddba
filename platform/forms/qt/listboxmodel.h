#pragma once
// The model under a list box's widget: it reads the control's entries as the view asks for
// them, so the toolkit holds nothing per row. Its row count changes only when the peer
// reloads it.

#include <QAbstractListModel>
#include <QPixmap>

#include "forms/library_access.h"
#include "forms/listbox.h"

namespace forms::qt {

class ListBoxModel final : public QAbstractListModel {
  public:
    // The role that gives an entry's indent, in steps.
    static constexpr int kIndentRole = Qt::UserRole + 1;

    ListBoxModel(TCustomListBox& box, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Takes the control's present entries.
    void Reload();

  private:
    TCustomListBox& box_;
    int rows_ = 0;
    QPixmap openFolder_;
    QPixmap closedFolder_;
};

}  // namespace forms::qt
