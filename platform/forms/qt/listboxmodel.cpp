/*
 * Serves a list box's entries to a Qt view on demand. rowCount reports the count cached by Reload,
 * and data reads each row's caption, folder glyph, height and indent from the control. The cached
 * count keeps the view from seeing rows that were never announced.
 */
#include "forms/qt/listboxmodel.h"

#include <QSize>

#include "forms/qt/text.h"

namespace forms::qt {

ListBoxModel::ListBoxModel(TCustomListBox& box, QObject* parent)
    : QAbstractListModel(parent),
      box_(box),
      openFolder_(QStringLiteral(":/forms/images/folder-open.png")),
      closedFolder_(QStringLiteral(":/forms/images/folder-closed.png")) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : rows_;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    const int row = index.row();
    // A row is answered only if both the cached count and the control's current count contain it.
    // Other rows give empty data.
    if (!index.isValid() || row >= rows_ || row >= box_.Entries(kPeerKey).Count()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQt(box_.Entries(kPeerKey).Get(row));
        case Qt::DecorationRole:
            switch (box_.EntryGlyph(kPeerKey, row)) {
                case TListBoxGlyph::OpenFolder:
                    return openFolder_;
                case TListBoxGlyph::ClosedFolder:
                    return closedFolder_;
                case TListBoxGlyph::None:
                    return {};
            }
            return {};
        case Qt::SizeHintRole:
            // A width of 0 leaves the width to the view, and the height is the control's item
            // height.
            return QSize(0, box_.ItemHeight());
        case kIndentRole:
            return box_.EntryIndent(kPeerKey, row);
        default:
            return {};
    }
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListBoxModel::Reload() {
    beginResetModel();
    // A reset makes the view drop and re-read every row and its selection.
    rows_ = box_.Entries(kPeerKey).Count();
    endResetModel();
}

}  // namespace forms::qt
