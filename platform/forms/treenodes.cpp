/*
 * Keeps a tree view's nodes as owned trees: each parent, or the collection for the top level,
 * holds its children in a vector of unique pointers, and each node records its place there in
 * index_. Every structural change goes through TTreeNodes, which brackets it with observer calls,
 * keeps count_ of all nodes and drops the Item() cache. Node setters forward to the collection or
 * the observer, which decides expansion, selection and editing.
 */
#include "forms/treenodes.h"

#include <algorithm>
#include <numeric>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"
#include "win/collate.h"

namespace forms {

namespace {

// Counts the node and every descendant: a node with two children, one of which has a child, gives
// 4.
int SubtreeSize(const TTreeNode* node) {
    int size = 1;
    for (int i = 0; i < node->Count(); ++i) size += SubtreeSize(node->Item(i));
    return size;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TTreeNode

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent, AnsiString text)
    : owner_(owner), parent_(parent), text_(std::move(text)) {}

// Notifies even for unchanged text; the setters below return early on an equal value.
void TTreeNode::SetText(const AnsiString& text) {
    text_ = text;
    owner_->Changed(this);
}

void TTreeNode::SetImageIndex(int index) {
    if (imageIndex_ == index) return;
    imageIndex_ = index;
    owner_->Changed(this);
}

void TTreeNode::SetSelectedIndex(int index) {
    if (selectedIndex_ == index) return;
    selectedIndex_ = index;
    owner_->Changed(this);
}

// Only the flag changes; HasChildren() stays true while real children exist, so clearing it has no
// effect on a node that has them.
void TTreeNode::SetHasChildren(bool value) {
    if (hasChildren_ == value) return;
    hasChildren_ = value;
    owner_->Changed(this);
}

void TTreeNode::SetExpanded(bool value) {
    if (value)
        Expand(false);
    else
        Collapse(false);
}

// The CanExpand handler may load children; if none exist afterwards the flag is cleared instead of
// marking the node expanded.
void TTreeNode::Expand(bool recurse) {
    if (!expanded_ && HasChildren() && owner_->observer_->CanExpand(this)) {
        if (children_.empty()) {
            // The handler found nothing to show: the button goes.
            SetHasChildren(false);
        } else {
            expanded_ = true;
            owner_->observer_->ExpandedChanged(this);
        }
    }
    // Children are visited even when this node stayed collapsed; Collapse does the same.
    if (!recurse) return;
    // Handlers may add or remove nodes, so the children are looked up afresh each time.
    for (int i = 0; i < Count(); ++i) children_[static_cast<size_t>(i)]->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
    if (expanded_ && owner_->observer_->CanCollapse(this)) {
        expanded_ = false;
        owner_->observer_->ExpandedChanged(this);
    }
    if (!recurse) return;
    for (int i = 0; i < Count(); ++i) children_[static_cast<size_t>(i)]->Collapse(true);
}

bool TTreeNode::Selected() const {
    return owner_->observer_->SelectedNode() == this;
}

// Deselecting clears the selection only when this node is the selected one.
void TTreeNode::SetSelected(bool value) {
    if (value)
        owner_->observer_->SelectNode(this);
    else if (Selected())
        owner_->observer_->SelectNode(nullptr);
}

void TTreeNode::EditText() {
    owner_->observer_->EditNode(this);
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
    return owner_->observer_->NodeRect(this, textOnly);
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) rtl::ListIndexError(index);
    return children_[static_cast<size_t>(index)].get();
}

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

// Parent's absolute index plus one, plus the subtree size of each earlier sibling: with top nodes
// A (children A1, A2) and B, B gets 0 + 3 = 3 and A2 gets 0 + 1 + 1 = 2.
int TTreeNode::AbsoluteIndex() const {
    int index = parent_ ? parent_->AbsoluteIndex() + 1 : 0;
    const auto& siblings = owner_->ChildrenOf(parent_);
    for (int i = 0; i < index_; ++i) index += SubtreeSize(siblings[static_cast<size_t>(i)].get());
    return index;
}

bool TTreeNode::HasAsParent(const TTreeNode* ancestor) const {
    if (!ancestor) return false;
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

TTreeNode* TTreeNode::GetFirstChild() const {
    return children_.empty() ? nullptr : children_.front().get();
}

TTreeNode* TTreeNode::GetLastChild() const {
    return children_.empty() ? nullptr : children_.back().get();
}

TTreeNode* TTreeNode::getNextSibling() const {
    const auto& siblings = owner_->ChildrenOf(parent_);
    const auto next = static_cast<size_t>(index_) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    return index_ > 0 ? owner_->ChildrenOf(parent_)[static_cast<size_t>(index_) - 1].get()
                      : nullptr;
}

// Pre-order step: first child, else the next sibling of this node or of its nearest ancestor that
// has one; nullptr after the last node.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->getNextSibling()) return next;
    return nullptr;
}

void TTreeNode::AlphaSort(bool recurse) {
    owner_->SortByName(this, recurse);
}

void TTreeNode::CustomSort(const TTreeNodeCompare& compare, bool recurse) {
    owner_->SortChildren(this, compare, recurse);
}

void TTreeNode::Delete() {
    owner_->RemoveNode(this);
}

void TTreeNode::DeleteChildren() {
    owner_->RemoveChildren(this);
}

// ---------------------------------------------------------------------------------------------
// TTreeNodes

TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const AnsiString& text) {
    return AddObject(sibling, text, nullptr);
}

// Appends to sibling's own list, under sibling's parent; a null sibling appends at the top level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const AnsiString& text, void* data) {
    TTreeNode* parent = sibling ? sibling->parent_ : nullptr;
    return InsertNode(parent, static_cast<int>(ChildrenOf(parent).size()), text, data);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const AnsiString& text) {
    return InsertNode(sibling ? sibling->parent_ : nullptr, 0, text, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const AnsiString& text) {
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const AnsiString& text, void* data) {
    return InsertNode(parent, static_cast<int>(ChildrenOf(parent).size()), text, data);
}

// Takes sibling's index, so the new node lands before it and sibling moves one place on.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const AnsiString& text) {
    if (!sibling) return Add(nullptr, text);
    return InsertNode(sibling->parent_, sibling->index_, text, nullptr);
}

// Walks depth first from the cached node when it is at or before the wanted index, else from the
// first node, so reading Item(0), Item(1) and so on in order costs one step per call.
TTreeNode* TTreeNodes::Item(int absoluteIndex) const {
    if (absoluteIndex < 0 || absoluteIndex >= count_) rtl::ListIndexError(absoluteIndex);
    const TTreeNode* node = GetFirstNode();
    int index = 0;
    if (cacheNode_ && cacheIndex_ <= absoluteIndex) {
        node = cacheNode_;
        index = cacheIndex_;
    }
    for (; index < absoluteIndex; ++index) node = node->GetNext();
    cacheNode_ = node;
    cacheIndex_ = index;
    return const_cast<TTreeNode*>(node);
}

TTreeNode* TTreeNodes::GetFirstNode() const {
    return top_.empty() ? nullptr : top_.front().get();
}

TTreeNode* TTreeNodes::TopItem(int index) const {
    if (index < 0 || index >= TopCount()) rtl::ListIndexError(index);
    return top_[static_cast<size_t>(index)].get();
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (node) RemoveNode(node);
}

// NodesResetting comes while the nodes still exist; clearing top_ then destroys every subtree.
void TTreeNodes::Clear() {
    if (top_.empty()) return;
    observer_->NodesResetting();
    top_.clear();
    count_ = 0;
    Forget();
    observer_->NodesReset();
}

void TTreeNodes::AlphaSort(bool recurse) {
    SortByName(nullptr, recurse);
}

void TTreeNodes::CustomSort(const TTreeNodeCompare& compare, bool recurse) {
    SortChildren(nullptr, compare, recurse);
}

// Calls nest: only the outermost pair reaches the observer, and an EndUpdate with no open update
// is ignored.
void TTreeNodes::BeginUpdate() {
    if (updateCount_++ == 0) observer_->UpdatesBegun();
}

void TTreeNodes::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) observer_->UpdatesEnded();
}

TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, int index, const AnsiString& text,
                                  void* data) {
    auto& nodes = MutableChildrenOf(parent);
    observer_->NodesInserting(parent, index);
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, parent, text));
    node->data_ = data;
    TTreeNode* added = node.get();
    nodes.insert(nodes.begin() + index, std::move(node));
    // Shifts index_ of the new node and every later sibling; earlier ones keep theirs.
    Renumber(nodes, index);
    ++count_;
    Forget();
    observer_->NodesInserted(parent, index);
    return added;
}

void TTreeNodes::RemoveNode(TTreeNode* node) {
    TTreeNode* parent = node->parent_;
    auto& nodes = MutableChildrenOf(parent);
    const int index = node->index_;
    observer_->NodesRemoving(parent, index, index);
    // gone keeps the node and its subtree alive until return, so they outlive the observer calls
    // below.
    std::unique_ptr<TTreeNode> gone = std::move(nodes[static_cast<size_t>(index)]);
    nodes.erase(nodes.begin() + index);
    Renumber(nodes, index);
    count_ -= SubtreeSize(gone.get());
    Forget();
    // A parent left childless cannot stay expanded; ExpandedChanged follows NodesRemoved so the
    // observer sees the finished removal first.
    const bool collapsed = parent && nodes.empty() && parent->expanded_;
    if (collapsed) parent->expanded_ = false;
    observer_->NodesRemoved();
    if (collapsed) observer_->ExpandedChanged(parent);
}

void TTreeNodes::RemoveChildren(TTreeNode* parent) {
    auto& nodes = MutableChildrenOf(parent);
    if (nodes.empty()) return;
    // The whole child range: three children give 0..2.
    observer_->NodesRemoving(parent, 0, static_cast<int>(nodes.size()) - 1);
    std::vector<std::unique_ptr<TTreeNode>> gone;
    // The swap empties the parent's list at once while gone holds the old children until return.
    gone.swap(nodes);
    for (const auto& node : gone) count_ -= SubtreeSize(node.get());
    Forget();
    const bool collapsed = parent && parent->expanded_;
    if (collapsed) parent->expanded_ = false;
    observer_->NodesRemoved();
    if (collapsed) observer_->ExpandedChanged(parent);
}

// Sorts old positions, not nodes, so compare sees each node in place; stable_sort keeps nodes that
// compare equal in their current order.
void TTreeNodes::SortChildren(TTreeNode* parent, const TTreeNodeCompare& compare, bool recurse) {
    const auto& nodes = ChildrenOf(parent);
    std::vector<int> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(nodes[static_cast<size_t>(a)].get(), nodes[static_cast<size_t>(b)].get()) <
               0;
    });
    Reorder(parent, order);
    if (!recurse) return;
    for (const auto& node : ChildrenOf(parent)) SortChildren(node.get(), compare, true);
}

void TTreeNodes::SortByName(TTreeNode* parent, bool recurse) {
    // One collation key per caption instead of a collator call per comparison.
    const auto& nodes = ChildrenOf(parent);
    // Keys compare as byte strings with std::string's operator<; key i belongs to the node at old
    // position i.
    std::vector<std::string> keys;
    keys.reserve(nodes.size());
    for (const auto& node : nodes) keys.push_back(win::NameSortKey(node->text_));
    std::vector<int> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });
    Reorder(parent, order);
    if (!recurse) return;
    for (const auto& node : ChildrenOf(parent)) SortByName(node.get(), true);
}

// order[i] is the old position of the node put at place i: {2, 0, 1} moves the third node first.
// An ascending order is the identity, so nothing moves and the observer hears nothing.
void TTreeNodes::Reorder(TTreeNode* parent, const std::vector<int>& order) {
    if (std::is_sorted(order.begin(), order.end())) return;
    auto& nodes = MutableChildrenOf(parent);
    observer_->NodesReordering(parent);
    std::vector<std::unique_ptr<TTreeNode>> sorted;
    sorted.reserve(nodes.size());
    for (int i : order) sorted.push_back(std::move(nodes[static_cast<size_t>(i)]));
    nodes.swap(sorted);
    Renumber(nodes, 0);
    Forget();
    observer_->NodesReordered(parent);
}

void TTreeNodes::Changed(TTreeNode* node) {
    observer_->NodeChanged(node);
}

// Sets index_ to each node's position from from onward; earlier positions must already be right.
void TTreeNodes::Renumber(std::vector<std::unique_ptr<TTreeNode>>& nodes, int from) {
    for (size_t i = static_cast<size_t>(from); i < nodes.size(); ++i)
        nodes[i]->index_ = static_cast<int>(i);
}

}  // namespace forms
