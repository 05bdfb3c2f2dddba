#pragma once
// The nodes of a tree view: TTreeNode and the collection that owns them, TTreeNodes.
//
// The nodes are plain C++; the control that shows them listens through TTreeNodesObserver, which
// hears of every change before and after it happens (the Qt model needs both), and decides on
// expansion, selection and editing, which raise the control's events.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "forms/types.h"

namespace forms {

class TTreeNode;
class TTreeNodes;

// The control side of a node collection.
class TTreeNodesObserver {
  public:
    virtual void NodesInserting(TTreeNode* parent, int index) = 0;
    virtual void NodesInserted(TTreeNode* parent, int index) = 0;
    virtual void NodesRemoving(TTreeNode* parent, int first, int last) = 0;
    virtual void NodesRemoved() = 0;
    virtual void NodesReordering(TTreeNode* parent) = 0;
    virtual void NodesReordered(TTreeNode* parent) = 0;
    virtual void NodesResetting() = 0;  // every node is about to go
    virtual void NodesReset() = 0;
    virtual void NodeChanged(TTreeNode* node) = 0;  // text, images or the expand button
    virtual void UpdatesBegun() = 0;
    virtual void UpdatesEnded() = 0;

    // Expansion and collapse ask the control first (its OnExpanding / OnCollapsing).
    virtual bool CanExpand(TTreeNode* node) = 0;
    virtual bool CanCollapse(TTreeNode* node) = 0;
    virtual void ExpandedChanged(TTreeNode* node) = 0;

    virtual TTreeNode* SelectedNode() const = 0;
    virtual void SelectNode(TTreeNode* node) = 0;
    virtual void EditNode(TTreeNode* node) = 0;
    // Where the node is drawn, in the control's client coordinates; empty when not shown.
    virtual TRect NodeRect(const TTreeNode* node, bool textOnly) const = 0;

  protected:
    ~TTreeNodesObserver() = default;
};

// Compares two nodes for CustomSort: < 0, 0 or > 0.
using TTreeNodeCompare = std::function<int(const TTreeNode* a, const TTreeNode* b)>;

class TTreeNode : public rtl::TObject {
  public:
    TTreeNodes* Owner() const { return owner_; }

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& text);
    void* Data() const { return data_; }
    void SetData(void* data) { data_ = data; }

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);

    // The expand button: set by hand for children not loaded yet, and whenever a child is added.
    bool HasChildren() const { return hasChildren_ || !children_.empty(); }
    void SetHasChildren(bool value);

    // Expanding asks the control first; a node with no children does not stay expanded.
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool value);
    void Expand(bool recurse);
    void Collapse(bool recurse);

    bool Selected() const;
    void SetSelected(bool value);
    void EditText();  // begins the in-place editing of the caption
    // The node's row (or with textOnly its picture and caption) in client coordinates.
    TRect DisplayRect(bool textOnly) const;

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int index) const;
    int Index() const { return index_; }  // among its siblings
    int Level() const;                    // 0 for a top-level node
    int AbsoluteIndex() const;            // in the order of TTreeNodes::Item
    bool HasAsParent(const TTreeNode* ancestor) const;

    TTreeNode* GetFirstChild() const;
    TTreeNode* GetLastChild() const;
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    TTreeNode* GetNext() const;  // depth first, over all nodes

    // Orders the direct children (and with recurse all descendants) by caption with lstrcmpA.
    void AlphaSort(bool recurse = false);
    void CustomSort(const TTreeNodeCompare& compare, bool recurse = false);

    void Delete();  // the node and its subtree
    void DeleteChildren();

  private:
    friend class TTreeNodes;
    TTreeNode(TTreeNodes* owner, TTreeNode* parent, AnsiString text);

    TTreeNodes* owner_;
    TTreeNode* parent_;
    int index_ = 0;
    AnsiString text_;
    void* data_ = nullptr;
    int imageIndex_ = 0;
    int selectedIndex_ = 0;
    bool hasChildren_ = false;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TTreeNode>> children_;
};

class TTreeNodes : public rtl::TObject {
  public:
    explicit TTreeNodes(TTreeNodesObserver* observer) : observer_(observer) {}
    ~TTreeNodes() override;

    TTreeNodesObserver* Observer() const { return observer_; }

    // Add* append after the last sibling; the *First forms put the node first; Insert puts it
    // before sibling. A null parent or sibling means the top level.
    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);

    int Count() const { return count_; }       // every node of the tree
    TTreeNode* Item(int absoluteIndex) const;  // depth first
    TTreeNode* operator[](int absoluteIndex) const { return Item(absoluteIndex); }
    TTreeNode* GetFirstNode() const;

    int TopCount() const { return static_cast<int>(top_.size()); }
    TTreeNode* TopItem(int index) const;

    void Delete(TTreeNode* node);
    void Clear();
    void AlphaSort(bool recurse = false);  // the top-level nodes
    void CustomSort(const TTreeNodeCompare& compare, bool recurse = false);

    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateCount_ > 0; }

    // The children of parent (the top level for null), for the control's model.
    const std::vector<std::unique_ptr<TTreeNode>>& ChildrenOf(const TTreeNode* parent) const {
        return parent ? parent->children_ : top_;
    }

  private:
    friend class TTreeNode;
    TTreeNode* InsertNode(TTreeNode* parent, int index, const AnsiString& text, void* data);
    void RemoveNode(TTreeNode* node);
    void RemoveChildren(TTreeNode* parent);
    void SortChildren(TTreeNode* parent, const TTreeNodeCompare& compare, bool recurse);
    void SortByName(TTreeNode* parent, bool recurse);
    void Reorder(TTreeNode* parent, const std::vector<int>& order);
    void Changed(TTreeNode* node);
    void Renumber(std::vector<std::unique_ptr<TTreeNode>>& nodes, int from);
    std::vector<std::unique_ptr<TTreeNode>>& MutableChildrenOf(TTreeNode* parent) {
        return parent ? parent->children_ : top_;
    }
    void Forget() const { cacheNode_ = nullptr; }

    TTreeNodesObserver* observer_;
    std::vector<std::unique_ptr<TTreeNode>> top_;
    int count_ = 0;
    int updateCount_ = 0;
    // The last node Item() found, so that walking the nodes by index stays linear.
    mutable const TTreeNode* cacheNode_ = nullptr;
    mutable int cacheIndex_ = 0;
};

}  // namespace forms
