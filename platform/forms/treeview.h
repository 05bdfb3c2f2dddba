#pragma once
// TTreeView: a tree of captioned nodes with images, expand buttons, one selected node and
// in-place editing of captions. The nodes live in Items (TTreeNodes); the peer shows them
// through a model over the same nodes.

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
    virtual TRect NodeRect(const TTreeNode* node, bool textOnly) const = 0;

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

    // Input from the peer.
    void UserSelect(TPeerKey, TTreeNode* node);                   // the user moved the selection
    bool CanEdit(TPeerKey, TTreeNode* node);                      // an edit is about to begin
    void UserEdited(TPeerKey, TTreeNode* node, AnsiString text);  // the user accepted an edit

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    bool DetectsDrags() const override { return true; }

  private:
    TTreeViewPeer* TreePeer() const { return dynamic_cast<TTreeViewPeer*>(peer_.get()); }
    void ChangeSelection(TTreeNode* node);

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
};

}  // namespace forms
