/*
 * Turns mouse presses, clicks and keys into selecting, expanding, collapsing and editing nodes of
 * the tree in items_, and passes each change of the node collection on to the peer when one
 * exists. The view keeps raw pointers to nodes (selected_, clickNode_, editNode_, endingEdit_),
 * and Forget or NodesResetting clears them before those nodes go. An edit by click takes three
 * steps in order: MouseDown notes the pressed node, Click turns it into a delayed edit, and the
 * timer's callback checks selection and focus again before editing.
 */
#include "forms/treeview.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/imagelist.h"
#include "forms/input.h"
#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

namespace {

// The node shown below node (its parents expanded), or nullptr.
TTreeNode* NextShown(const TTreeNode* node) {
    // An expanded node with children goes down to its first child; otherwise the walk climbs the
    // ancestors to the first one with a next sibling. For A expanded over A1 and A2, the row after
    // A2 is A's next sibling; after the last row it is nullptr.
    if (node->Expanded() && node->Count() > 0) return node->GetFirstChild();
    for (const TTreeNode* n = node; n != nullptr; n = n->Parent()) {
        if (TTreeNode* next = n->getNextSibling()) return next;
    }
    return nullptr;
}

// The last node shown in node's subtree.
TTreeNode* LastShownIn(TTreeNode* node) {
    while (node->Expanded() && node->Count() > 0) node = node->GetLastChild();
    return node;
}

// The row above is the deepest shown descendant of the previous sibling, or the parent for a first
// child; the first top-level node gives its null parent.
TTreeNode* PreviousShown(const TTreeNode* node) {
    if (TTreeNode* previous = node->getPrevSibling()) return LastShownIn(previous);
    return node->Parent();
}

// Up to `steps` nodes on from node in one direction, stopping at the end.
TTreeNode* StepsFrom(TTreeNode* node, TTreeNode* (*next)(const TTreeNode*), int steps) {
    // It stops on the last node it reaches rather than returning nullptr, so with 3 rows below, 10
    // steps move 3 and paging never loses the selection.
    for (int i = 0; i < steps; ++i) {
        TTreeNode* further = next(node);
        if (further == nullptr) break;
        node = further;
    }
    return node;
}

// Only ASCII A to Z are folded ('A' is 65, plus 32 gives 'a' at 97); every other byte, including
// those of multibyte UTF-8, must match exactly.
bool BeginsWithIgnoringCase(const AnsiString& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

}  // namespace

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
    // OnChange fires only when the selection really changes; ChangeSelection itself always
    // notifies.
    if (node == selected_) return;
    ChangeSelection(node);
}

void TTreeView::ChangeSelection(TTreeNode* node) {
    selected_ = node;
    // The peer learns of the new selection before the OnChange handler runs.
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
    // The handle is made first so that a tree never shown still has a peer to ask; without a tree
    // peer the answer is nullptr.
    HandleNeeded();
    TTreeViewPeer* peer = TreePeer();
    return peer ? peer->NodeAt(X, Y) : nullptr;
}

bool TTreeView::IsEditing() const {
    const TTreeViewPeer* peer = TreePeer();
    return peer && peer->IsEditing();
}

TRect TTreeView::ClientRect() const {
    // Both sizes are clamped at zero: a width of 3 gives 3 - 4 = -1, so the client width becomes
    // 0.
    return {0, 0, std::max(0, Width() - 2 * kBorder), std::max(0, Height() - 2 * kBorder)};
}

TPoint TTreeView::ClientOrigin() const {
    const TPoint outer = TWinControl::ClientOrigin();
    return {outer.x + kBorder, outer.y + kBorder};
}

void TTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Any press cancels a pending click edit, so the second press of a double click stops the edit
    // the first one began.
    DropClickEdit();
    if (TTreeNode* hit = GetNodeAt(x, y)) {
        // The node's part of the row ends with the column of the captions.
        const TRect item = NodeRect(hit, true);
        // The expand button takes one indent to the left of the caption column: with item.Left 40
        // and indent 19, x from 21 to 39 hits it.
        const bool onButton = hit->HasChildren() && x < item.Left && x >= item.Left - indent_;
        if (button == mbLeft && (onButton || (shift.Contains(ssDouble) && x < item.Right))) {
            Toggle(hit);
        } else if ((button == mbLeft || button == mbRight) && x < item.Right) {
            // A press on the caption of the node that was already selected, in a tree that had
            // the focus before it, may edit.
            TTreeViewPeer* peer = TreePeer();
            // A press that itself gave the tree the focus does not edit, nor does a press beside
            // the caption text.
            if (button == mbLeft && hit == selected_ && !Input().PressTookFocus() &&
                peer != nullptr && peer->CaptionRect(hit).Contains({x, y})) {
                clickNode_ = hit;
            }
            SetSelected(hit);
        }
    }
    // The base class runs after the selection or expansion has changed.
    TWinControl::MouseDown(button, shift, x, y);
}

void TTreeView::Click() {
    TWinControl::Click();
    // The noted node is taken and cleared at once, so each press starts at most one edit.
    TTreeNode* node = std::exchange(clickNode_, nullptr);
    // The selection may have moved between the press and the click.
    if (node == nullptr || node != selected_) return;
    editNode_ = node;
    // Selection and focus are checked again when the time runs out, since either may change while
    // it waits.
    clickEdit_.Start([this] {
        TTreeNode* edited = std::exchange(editNode_, nullptr);
        if (edited == selected_ && Focused()) edited->EditText();
    });
}

void TTreeView::DoExit() {
    DropClickEdit();
    TWinControl::DoExit();
}

void TTreeView::DropClickEdit() {
    clickEdit_.Drop();
    clickNode_ = nullptr;
    editNode_ = nullptr;
}

bool TTreeView::KeyDown(WORD& key, TShiftState shift) {
    // The flag is cleared before anything else, so keys that the base class stops or that come
    // with Ctrl or Alt never block the search in KeyPress.
    ownKey_ = false;
    if (!TWinControl::KeyDown(key, shift)) return false;
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return true;
    ownKey_ = true;
    TTreeNode* node = selected_;
    TTreeNode* first = items_.GetFirstNode();
    TTreeViewPeer* peer = TreePeer();
    // A page is one row less than the rows shown, and at least 1: 10 rows give 9 steps, 1 row
    // gives 1.
    const int page = peer != nullptr ? std::max(1, peer->VisibleRows() - 1) : 1;
    switch (key) {
        case VK_UP:
            // With nothing selected, each moving key selects the first node.
            UserMovedTo(node != nullptr ? StepsFrom(node, PreviousShown, 1) : first);
            break;
        case VK_DOWN:
            UserMovedTo(node != nullptr ? StepsFrom(node, NextShown, 1) : first);
            break;
        case VK_PRIOR:
            UserMovedTo(node != nullptr ? StepsFrom(node, PreviousShown, page) : first);
            break;
        case VK_NEXT:
            UserMovedTo(node != nullptr ? StepsFrom(node, NextShown, page) : first);
            break;
        case VK_HOME:
            UserMovedTo(first);
            break;
        case VK_END:
            // End goes to the lowest row shown: the deepest shown descendant of the last top-level
            // node.
            if (items_.TopCount() > 0)
                UserMovedTo(LastShownIn(items_.TopItem(items_.TopCount() - 1)));
            break;
        case VK_RIGHT:
            if (node == nullptr) break;
            if (!node->Expanded())
                node->Expand(false);
            else
                UserMovedTo(node->GetFirstChild());
            break;
        case VK_LEFT:
            if (node == nullptr) break;
            if (node->Expanded())
                node->Collapse(false);
            else
                UserMovedTo(node->Parent());
            break;
        case VK_ADD:
            if (node != nullptr) node->Expand(false);
            break;
        case VK_SUBTRACT:
            if (node != nullptr) node->Collapse(false);
            break;
        case VK_F2:
            if (node != nullptr) node->EditText();
            break;
        default:
            // A key the tree does not act on leaves its character free to search.
            ownKey_ = false;
            break;
    }
    return true;
}

bool TTreeView::KeyPress(char& key) {
    if (!TWinControl::KeyPress(key)) return false;
    // The character of a key the tree acted on (keypad + and -) is no search.
    const auto c = static_cast<unsigned char>(key);
    // Control characters below 0x20 and 0x7f never search.
    if (!ownKey_ && c >= 0x20 && c != 0x7f) Search(key);
    return true;
}

void TTreeView::UserMovedTo(TTreeNode* node) {
    if (node != nullptr) SetSelected(node);
}

void TTreeView::Toggle(TTreeNode* node) {
    if (node->Expanded())
        node->Collapse(false);
    else
        node->Expand(false);
}

// Characters typed within the double-click time of each other make one search; the same
// character again steps on to the next node that begins with it.
void TTreeView::Search(char typed) {
    const unsigned long now = Toolkit().TickCount();
    // A search goes on only while one exists and the gap since its last character is below the
    // double-click time.
    const bool goesOn = !search_.empty() && now - searchTime_ < Toolkit().DoubleClickTime();
    searchTime_ = now;
    search_ = goesOn ? search_ + typed : std::string(1, typed);
    // Typing "aaa" gives wanted "a", stepping on each time; "ab" gives wanted "ab".
    const bool sameKey = search_.find_first_not_of(typed) == std::string::npos;
    const std::string wanted = sameKey ? std::string(1, typed) : search_;
    std::vector<TTreeNode*> shown;
    for (TTreeNode* n = items_.GetFirstNode(); n != nullptr; n = NextShown(n)) shown.push_back(n);
    if (shown.empty()) return;
    const auto at = std::find(shown.begin(), shown.end(), selected_);
    std::size_t start = at == shown.end() ? 0 : static_cast<std::size_t>(at - shown.begin());
    // A new search, or a step, begins below the selected node.
    if (at != shown.end() && (!goesOn || sameKey)) ++start;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The index wraps round, so each shown node is tried once; with no match the selection
        // stays.
        TTreeNode* node = shown[(start + i) % shown.size()];
        if (BeginsWithIgnoringCase(node->Text(), wanted)) {
            UserMovedTo(node);
            return;
        }
    }
}

void TTreeView::EditEnded(TPeerKey, TTreeNode* node, bool accepted, AnsiString text) {
    if (!accepted || node == nullptr) return;
    // Forget clears this if the handler deletes the node or one above it, which the check below
    // relies on.
    endingEdit_ = node;
    // The handler gets the text by reference and may change what is stored as the caption.
    if (OnEdited) OnEdited(this, node, text);
    // The handler may have deleted the node.
    if (endingEdit_ == node) node->SetText(text);
    endingEdit_ = nullptr;
}

void TTreeView::Forget(const TTreeNode* node) {
    const auto gone = [node](const TTreeNode* kept) {
        // Null pointers never match; a kept node matches if it is node or lies anywhere below it.
        return kept != nullptr && (kept == node || kept->HasAsParent(node));
    };
    if (gone(selected_)) selected_ = nullptr;
    if (gone(clickNode_)) clickNode_ = nullptr;
    // The pending edit is dropped as a whole, timer included.
    if (gone(editNode_)) DropClickEdit();
    if (gone(endingEdit_)) endingEdit_ = nullptr;
}

void TTreeView::NodesInserting(TTreeNode* parent, int index) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesInserting(parent, index);
}

void TTreeView::NodesInserted(TTreeNode*, int) {
    if (TTreeViewPeer* peer = TreePeer()) peer->NodesInserted();
}

void TTreeView::NodesRemoving(TTreeNode* parent, int first, int last) {
    const auto& siblings = items_.ChildrenOf(parent);
    // Indexes first to last are inclusive among the parent's children, and each is forgotten while
    // it still exists, before the peer is told.
    for (int i = first; i <= last; ++i) Forget(siblings[static_cast<size_t>(i)].get());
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
    // A reset clears every kept pointer at once, without an OnChange.
    selected_ = nullptr;
    DropClickEdit();
    endingEdit_ = nullptr;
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
    // Expansion is allowed unless the handler sets the flag to false.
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
    // Without a peer the rectangle is empty, so MouseDown never finds a caption column in it.
    return peer ? peer->NodeRect(node, textOnly) : TRect{};
}

void TTreeView::EditNode(TTreeNode* node) {
    // Read-only trees and null nodes never reach OnEditing.
    if (readOnly_ || node == nullptr) return;
    bool allow = true;
    if (OnEditing) OnEditing(this, node, allow);
    if (!allow) return;
    // The handle is made so that a peer exists to lay the editor over.
    HandleNeeded();
    if (TTreeViewPeer* peer = TreePeer()) peer->BeginEdit(node);
}

void RegisterTreeViewClasses() {
    // Indent, ReadOnly and Images are set through their setters, so a value loaded with a form
    // reaches the peer as one set in code does.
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
