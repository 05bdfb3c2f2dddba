#pragma once
// The Qt model over a tree view's nodes: one row per node, the node itself as the index's
// internal pointer, no item object of Qt's own. The peer forwards the nodes' notifications here.

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>

#include "forms/treenodes.h"

namespace forms {

class TreeNodesModel : public QAbstractItemModel {
  public:
    using IconSource = std::function<QIcon(int imageIndex)>;

    TreeNodesModel(TTreeNodes* nodes, QObject* parent);

    QModelIndex IndexOf(const TTreeNode* node) const;
    static TTreeNode* NodeOf(const QModelIndex& index);

    // The view lays its rows out again after a change of source.
    void SetIconSource(IconSource source);
    void SetSelectedNode(TTreeNode* node);  // draws its selected image

    // The nodes' notifications.
    void Inserting(TTreeNode* parent, int row) { beginInsertRows(IndexOf(parent), row, row); }
    void Inserted() { endInsertRows(); }
    void Removing(TTreeNode* parent, int first, int last);
    void Removed() { endRemoveRows(); }
    void Reordering(TTreeNode* parent);
    void Reordered(TTreeNode* parent);
    void Resetting();
    void Reset() { endResetModel(); }
    void Changed(TTreeNode* node);

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    TTreeNodes* nodes_;
    IconSource icons_;
    TTreeNode* selected_ = nullptr;
    QModelIndexList sortingIndexes_;
};

}  // namespace forms
