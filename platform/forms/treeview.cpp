#include "forms/treeview.h"

#include <algorithm>

#include "forms/imagelist.h"
#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner), items_(this) {
    SetColor(clWindow);
}

TTreeView::~TTreeView() {
    // The window goes first, so that its model never sees the nodes half destroyed.
    DestroyPeer();
}

std::unique_ptr<TControlPeer> TTreeView::CreatePeer() {
    return MakePeer(*this);
}

void TTreeView::SetSelected(TTreeNode* node) {
    if (node == selected_) return;
    ChangeSelection(node);
}

void TTreeView::ChangeSelection(TTreeNode* node) {
    selected_ = node;
    if (TTreeViewPeer* peer = TreePeer()) peer->SelectionChanged(node);
    if (OnChange) OnChange(this, node);
}

void TTreeView::SetImages(TImageList* images) {
    if (images == images_) return;
    images_ = images;
    if (TTreeViewPeer* peer = TreePeer()) peer->ImagesChanged();
}

void TTreeView::SetIndent(int value) {
    if (value == indent_) return;
    indent_ = value;
    PeerChanged(TPeerChange::State);
}

void TTreeView::SetReadOnly(bool value) {
    if (value == readOnly_) return;
    readOnly_ = value;
    PeerChanged(TPeerChange::State);
}

TTreeNode* TTreeView::GetNodeAt(int X, int Y) {
    HandleNeeded();
    TTreeViewPeer* peer = TreePeer();
    return peer ? peer->NodeAt(X, Y) : nullptr;
}

bool TTreeView::IsEditing() const {
    const TTreeViewPeer* peer = TreePeer();
    return peer && peer->IsEditing();
}

TRect TTreeView::ClientRect() const {
    return {0, 0, std::max(0, Width() - 2 * kBorder), std::max(0, Height() - 2 * kBorder)};
}

TPoint TTreeView::ClientOrigin() const {
    const TPoint outer = TWinControl::ClientOrigin();
    return {outer.x + kBorder, outer.y + kBorder};
}

void TTreeView::UserSelect(TPeerKey, TTreeNode* node) {
    SetSelected(node);
}

bool TTreeView::CanEdit(TPeerKey, TTreeNode* node) {
    if (readOnly_ || !node) return false;
    bool allow = true;
    if (OnEditing) OnEditing(this, node, allow);
    return allow;
}

void TTreeView::UserEdited(TPeerKey, TTreeNode* node, AnsiString text) {
    if (OnEdited) OnEdited(this, node, text);
    node->SetText(text);
}

void TTreeView::NodesInserting(TTreeNode* parent, int index) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesInserting(parent, index);
}

void TTreeView::NodesInserted(TTreeNode*, int) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesInserted();
}

void TTreeView::NodesRemoving(TTreeNode* parent, int first, int last) {
    if (selected_) {
        const auto& siblings = items_.ChildrenOf(parent);
        for (int i = first; i <= last; ++i) {
            const TTreeNode* gone = siblings[static_cast<size_t>(i)].get();
            if (selected_ == gone || selected_->HasAsParent(gone)) selected_ = nullptr;
        }
    }
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesRemoving(parent, first, last);
}

void TTreeView::NodesRemoved() {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesRemoved();
}

void TTreeView::NodesReordering(TTreeNode* parent) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesReordering(parent);
}

void TTreeView::NodesReordered(TTreeNode* parent) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesReordered(parent);
}

void TTreeView::NodesResetting() {
    selected_ = nullptr;
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesResetting();
}

void TTreeView::NodesReset() {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesReset();
}

void TTreeView::NodeChanged(TTreeNode* node) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodeChanged(node);
}

void TTreeView::UpdatesBegun() {
    if (TTreeViewPeer* peer = TreePeer()) peer->UpdatesBegun();
}

void TTreeView::UpdatesEnded() {
    if (TTreeViewPeer* peer = TreePeer()) peer->UpdatesEnded();
}

bool TTreeView::CanExpand(TTreeNode* node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(this, node, allow);
    return allow;
}

bool TTreeView::CanCollapse(TTreeNode* node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, node, allow);
    return allow;
}

void TTreeView::ExpandedChanged(TTreeNode* node) {
    if (TTreeViewPeer* peer = TreePeer()) peer->ExpandedChanged(node);
    if (node->Expanded()) {
        if (OnExpanded) OnExpanded(this, node);
        return;
    }
    // A selection hidden by the collapse moves up to the collapsed node.
    if (selected_ && selected_->HasAsParent(node)) SetSelected(node);
    if (OnCollapsed) OnCollapsed(this, node);
}

TRect TTreeView::NodeRect(const TTreeNode* node, bool textOnly) const {
    const TTreeViewPeer* peer = TreePeer();
    return peer ? peer->NodeRect(node, textOnly) : TRect{};
}

void TTreeView::EditNode(TTreeNode* node) {
    if (readOnly_) return;
    HandleNeeded();
    if (TTreeViewPeer* peer = TreePeer()) peer->BeginEdit(node);
}

void RegisterTreeViewClasses() {
    TClassRegistrar<TTreeView>("TTreeView", "TWinControl")
        .Int("Indent", &TTreeView::SetIndent)
        .Bool("ReadOnly", &TTreeView::SetReadOnly)
        .Reference<TImageList>("Images", &TTreeView::SetImages)
        .Event("OnChange", &TTreeView::OnChange)
        .Event("OnExpanding", &TTreeView::OnExpanding)
        .Event("OnExpanded", &TTreeView::OnExpanded)
        .Event("OnCollapsing", &TTreeView::OnCollapsing)
        .Event("OnCollapsed", &TTreeView::OnCollapsed)
        .Event("OnEditing", &TTreeView::OnEditing)
        .Event("OnEdited", &TTreeView::OnEdited);
}

}  // namespace forms
