#pragma once
// TTreeView: a tree of captioned nodes with images, expand buttons, one selected node and
// in-place editing of captions. The nodes live in Items (TTreeNodes), and so do the rules of the
// mouse and the keys; the peer shows the nodes through a model over the same nodes, reports
// input and lays the caption editor over the caption:
// - a press of the left button on a node's expand button expands or collapses it; a press of
//   the left or right button elsewhere on the node selects it, then OnMouseDown; the second
//   press of a double click on a node expands or collapses it;
// - a click on the caption of the node that was already selected, in a tree that already had
//   the focus, begins an edit once the double-click time has passed without a second click, a
//   key or a modal window, and while the tree keeps the focus; F2 edits the selected node;
// - the arrows, page keys, Home and End move the selection over the nodes shown; Right expands
//   a node or goes to its first child, Left collapses it or goes to its parent; keypad + and -
//   expand and collapse; typed characters select the next node whose caption begins with them;
// - an edit ends accepted with Enter or when the focus leaves it: OnEdited gets the text by
//   reference, then the text is stored as the caption; Esc cancels it without events.

#include <string>

#include "forms/delayededit.h"
#include "forms/treenodes.h"
#include "forms/wincontrol.h"

namespace forms {

class TImageList;

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, AnsiString& S)>;

// What a tree view's peer is told beyond what every control's peer is told; the peer object
// implements this next to TControlPeer.
class TTreeViewPeer {
  public:
    virtual void NodesInserting(TTreeNode* parent, int index) = 0;
    virtual void NodesInserted() = 0;
    virtual void NodesRemoving(TTreeNode* parent, int first, int last) = 0;
    virtual void NodesRemoved() = 0;
    virtual void NodesReordering(TTreeNode* parent) = 0;
    virtual void NodesReordered(TTreeNode* parent) = 0;
    virtual void NodesResetting() = 0;
    virtual void NodesReset() = 0;
    virtual void NodeChanged(TTreeNode* node) = 0;
    virtual void UpdatesBegun() = 0;
    virtual void UpdatesEnded() = 0;
    virtual void ExpandedChanged(TTreeNode* node) = 0;
    virtual void SelectionChanged(TTreeNode* node) = 0;
    virtual void ImagesChanged() = 0;
    virtual void BeginEdit(TTreeNode* node) = 0;
    virtual bool IsEditing() const = 0;
    // The node whose row holds the point (client coordinates), or nullptr.
    virtual TTreeNode* NodeAt(int x, int y) const = 0;
    // The node's row, or from its picture to the end of the captions' column (textOnly).
    virtual TRect NodeRect(const TTreeNode* node, bool textOnly) const = 0;
    // Where the node's caption text is drawn; empty when it is not shown.
    virtual TRect CaptionRect(const TTreeNode* node) const = 0;
    // How many whole rows the window shows.
    virtual int VisibleRows() const = 0;

  protected:
    ~TTreeViewPeer() = default;
};

class TTreeView : public TWinControl, private TTreeNodesObserver {
  public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    TTreeNodes* Items() { return &items_; }

    TTreeNode* Selected() const { return selected_; }
    void SetSelected(TTreeNode* node);

    // The pictures of the nodes: ImageIndex for a node, SelectedIndex for the selected node.
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    int Indent() const { return indent_; }
    void SetIndent(int value);
    // Whether captions can be edited in place (F2, or a click on the selected node's caption).
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    // The node whose row lies under (X, Y) in client coordinates; nullptr in the empty area.
    TTreeNode* GetNodeAt(int X, int Y);
    bool IsEditing() const;
    void AlphaSort(bool recurse = true) { items_.AlphaSort(recurse); }

    // The client area lies inside the sunken border.
    static constexpr int kBorder = 2;
    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;

    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;

    // An in-place edit ended: accepted with the text, or cancelled.
    void EditEnded(TPeerKey, TTreeNode* node, bool accepted, AnsiString text);

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    bool DetectsDrags() const override { return true; }
    // Expands, collapses or selects the node under the pointer before OnMouseDown; notes a
    // press that may edit.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // OnClick; then a click that may edit waits for the double-click time.
    void Click() override;
    bool KeyDown(WORD& key, TShiftState shift) override;
    bool KeyPress(char& key) override;
    void DoExit() override;

  private:
    TTreeViewPeer* TreePeer() const { return dynamic_cast<TTreeViewPeer*>(OwnPeer()); }
    void ChangeSelection(TTreeNode* node);
    // The keyboard selects the node (none: nothing happens) and shows it.
    void UserMovedTo(TTreeNode* node);
    void Toggle(TTreeNode* node);
    // Selects the next node shown whose caption begins with what was typed.
    void Search(char typed);
    void DropClickEdit();
    // Forgets the nodes it keeps that are about to go: node and everything below it.
    void Forget(const TTreeNode* node);

    // TTreeNodesObserver
    void NodesInserting(TTreeNode* parent, int index) override;
    void NodesInserted(TTreeNode* parent, int index) override;
    void NodesRemoving(TTreeNode* parent, int first, int last) override;
    void NodesRemoved() override;
    void NodesReordering(TTreeNode* parent) override;
    void NodesReordered(TTreeNode* parent) override;
    void NodesResetting() override;
    void NodesReset() override;
    void NodeChanged(TTreeNode* node) override;
    void UpdatesBegun() override;
    void UpdatesEnded() override;
    bool CanExpand(TTreeNode* node) override;
    bool CanCollapse(TTreeNode* node) override;
    void ExpandedChanged(TTreeNode* node) override;
    TTreeNode* SelectedNode() const override { return selected_; }
    void SelectNode(TTreeNode* node) override { SetSelected(node); }
    void EditNode(TTreeNode* node) override;
    TRect NodeRect(const TTreeNode* node, bool textOnly) const override;

    TTreeNodes items_;
    TTreeNode* selected_ = nullptr;
    TImageList* images_ = nullptr;
    int indent_ = 19;
    bool readOnly_ = false;
    TTreeNode* clickNode_ = nullptr;  // pressed on its caption, may edit once clicked
    TTreeNode* editNode_ = nullptr;   // to be edited once the double-click time is over
    TDelayedEdit clickEdit_;
    TTreeNode* endingEdit_ = nullptr;  // whose accepted edit is being stored
    bool ownKey_ = false;              // the key pressed last is one the tree acts on
    std::string search_;               // typed so far
    unsigned long searchTime_ = 0;     // when the last character of it came
};

}  // namespace forms
