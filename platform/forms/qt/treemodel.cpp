/*
 * Presents a tree view's nodes to Qt as a one-column item model without copying them. Each index
 * carries its TTreeNode as the internal pointer and the node's Index() as its row, so IndexOf and
 * index() must agree on the order of siblings. Lookups read the TTreeNodes children lists
 * directly, and a null node stands for the invisible root. Notifications arrive as begin/end pairs
 * around each change to the nodes. The selected node is stored here only so data() can pick which
 * image to return.
 */
#include "forms/qt/treemodel.h"

#include "forms/qt/text.h"

namespace forms {

TreeNodesModel::TreeNodesModel(TTreeNodes* nodes, QObject* parent)
    : QAbstractItemModel(parent), nodes_(nodes) {}

QModelIndex TreeNodesModel::IndexOf(const TTreeNode* node) const {
    // A null node is the invisible root, whose index is the invalid QModelIndex.
    if (!node) return {};
    return createIndex(node->Index(), 0, const_cast<TTreeNode*>(node));
}

TTreeNode* TreeNodesModel::NodeOf(const QModelIndex& index) {
    return index.isValid() ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

void TreeNodesModel::SetIconSource(IconSource source) {
    icons_ = std::move(source);
}

void TreeNodesModel::SetSelectedNode(TTreeNode* node) {
    // Both the old and the new node are redrawn, because data() gives the selected node its
    // SelectedIndex image and every other node its ImageIndex.
    if (selected_ == node) return;
    TTreeNode* old = selected_;
    selected_ = node;
    if (old) Changed(old);
    if (node) Changed(node);
}

void TreeNodesModel::Removing(TTreeNode* parent, int first, int last) {
    // This runs before beginRemoveRows, while the rows being removed are still in the siblings
    // list. A selection on any of them, or anywhere in their subtrees, such as a grandchild of row
    // first, is dropped so data() no longer compares against a node that is leaving.
    if (selected_) {
        const auto& siblings = nodes_->ChildrenOf(parent);
        for (int row = first; row <= last; ++row) {
            const TTreeNode* gone = siblings[static_cast<size_t>(row)].get();
            if (selected_ == gone || selected_->HasAsParent(gone)) selected_ = nullptr;
        }
    }
    beginRemoveRows(IndexOf(parent), first, last);
}

void TreeNodesModel::Reordering(TTreeNode* parent) {
    const QModelIndex parentIndex = IndexOf(parent);
    if (parentIndex.isValid())
        emit layoutAboutToBeChanged({QPersistentModelIndex(parentIndex)},
                                    QAbstractItemModel::VerticalSortHint);
    else
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Only persistent indexes whose node is a direct child of parent can change rows in a reorder;
    // Reordered rewrites exactly these.
    sortingIndexes_.clear();
    for (const QModelIndex& index : persistentIndexList())
        if (NodeOf(index)->Parent() == parent) sortingIndexes_.push_back(index);
}

void TreeNodesModel::Reordered(TTreeNode* parent) {
    // A persistent index keeps its node; only the row of a moved child changes.
    QModelIndexList moved;
    moved.reserve(sortingIndexes_.size());
    for (const QModelIndex& old : sortingIndexes_) {
        TTreeNode* node = NodeOf(old);
        moved.push_back(createIndex(node->Index(), old.column(), node));
    }
    // This has to run before layoutChanged, so views that relayout on that signal already find the
    // moved rows at their new positions.
    changePersistentIndexList(sortingIndexes_, moved);
    sortingIndexes_.clear();
    const QModelIndex parentIndex = IndexOf(parent);
    if (parentIndex.isValid())
        emit layoutChanged({QPersistentModelIndex(parentIndex)},
                           QAbstractItemModel::VerticalSortHint);
    else
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TreeNodesModel::Resetting() {
    // Cleared before the reset, so no pointer into the old tree outlives it.
    selected_ = nullptr;
    beginResetModel();
}

void TreeNodesModel::Changed(TTreeNode* node) {
    const QModelIndex index = IndexOf(node);
    emit dataChanged(index, index);
}

QModelIndex TreeNodesModel::index(int row, int column, const QModelIndex& parent) const {
    const auto& nodes = nodes_->ChildrenOf(NodeOf(parent));
    if (column != 0 || row < 0 || row >= static_cast<int>(nodes.size())) return {};
    return createIndex(row, 0, nodes[static_cast<size_t>(row)].get());
}

QModelIndex TreeNodesModel::parent(const QModelIndex& child) const {
    const TTreeNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TreeNodesModel::rowCount(const QModelIndex& parent) const {
    // Only column-0 items have children, as Qt's tree models expect.
    if (parent.column() > 0) return 0;
    return static_cast<int>(nodes_->ChildrenOf(NodeOf(parent)).size());
}

int TreeNodesModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TreeNodesModel::hasChildren(const QModelIndex& parent) const {
    const TTreeNode* node = NodeOf(parent);
    // For the root, this checks whether any top-level node exists; for any other node the node
    // answers, so the view can draw an expander without counting children.
    return node ? node->HasChildren() : nodes_->TopCount() > 0;
}

QVariant TreeNodesModel::data(const QModelIndex& index, int role) const {
    const TTreeNode* node = NodeOf(index);
    if (!node) return {};
    switch (role) {
        case Qt::DisplayRole:
            return qt::ToQt(node->Text());
        case Qt::DecorationRole:
            // With no icon source set, rows show no icon.
            if (!icons_) return {};
            return icons_(node == selected_ ? node->SelectedIndex() : node->ImageIndex());
        default:
            return {};
    }
}

Qt::ItemFlags TreeNodesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace forms
