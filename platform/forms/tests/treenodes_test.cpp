// The node collection on its own: structure, order, absolute indexes and the notifications that
// the tree view's model depends on.

#include "forms/treenodes.h"

#include "rtl/exceptions.h"
#include "win/collate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace forms {
namespace {

// Records the notifications and checks that every "before" is matched by its "after".
class Recorder final : public TTreeNodesObserver {
  public:
    // Each "before" notification adds its description here, while the matching "after" adds
    // nothing, so each change appears once.
    std::vector<std::string> log;
    // The answer CanExpand gives; tests set it false to refuse an expansion.
    bool allowExpand = true;
    // Holds the selection that SelectedNode reports and SelectNode sets.
    TTreeNode* selected = nullptr;
    // Counts changes begun and not yet ended; it must be 0 when a change begins and 1 when one
    // ends.
    int open = 0;

    void NodesInserting(TTreeNode* p, int i) override {
        Begin("insert " + Name(p) + " " + std::to_string(i));
    }
    void NodesInserted(TTreeNode*, int) override { End(); }
    void NodesRemoving(TTreeNode* p, int f, int l) override {
        Begin("remove " + Name(p) + " " + std::to_string(f) + "-" + std::to_string(l));
    }
    void NodesRemoved() override { End(); }
    void NodesReordering(TTreeNode* p) override { Begin("reorder " + Name(p)); }
    void NodesReordered(TTreeNode*) override { End(); }
    void NodesResetting() override { Begin("reset"); }
    void NodesReset() override { End(); }
    void NodeChanged(TTreeNode* n) override { log.push_back("changed " + Name(n)); }
    void UpdatesBegun() override { log.push_back("begin update"); }
    void UpdatesEnded() override { log.push_back("end update"); }
    bool CanExpand(TTreeNode* n) override {
        log.push_back("expanding " + Name(n));
        return allowExpand;
    }
    bool CanCollapse(TTreeNode*) override { return true; }
    void ExpandedChanged(TTreeNode* n) override {
        log.push_back((n->Expanded() ? "expanded " : "collapsed ") + Name(n));
    }
    TTreeNode* SelectedNode() const override { return selected; }
    void SelectNode(TTreeNode* n) override { selected = n; }
    void EditNode(TTreeNode*) override {}
    TRect NodeRect(const TTreeNode*, bool) const override { return {}; }

  private:
    // A null parent means the top level and logs as "top", e.g. "insert top 0".
    static std::string Name(const TTreeNode* n) { return n ? n->Text() : "top"; }
    void Begin(std::string what) {
        // A Begin while another change is open fails the test, since changes must not nest.
        EXPECT_EQ(open, 0) << "nested change: " << what;
        ++open;
        log.push_back(std::move(what));
    }
    void End() {
        EXPECT_EQ(open, 1);
        --open;
    }
};

// Reads captions by absolute index, from 0 to Count()-1, which the tests below expect to give
// depth-first order.
std::vector<std::string> Walk(const TTreeNodes& nodes) {
    std::vector<std::string> out;
    for (int i = 0; i < nodes.Count(); ++i) out.push_back(nodes.Item(i)->Text());
    return out;
}

TEST(TreeNodes, AddChildAppendsAndItemWalksDepthFirst) {
    Recorder r;
    TTreeNodes nodes(&r);
    TTreeNode* root = nodes.AddChild(nullptr, "c:");
    TTreeNode* b = nodes.AddChild(root, "b");
    nodes.AddChild(root, "d");
    nodes.AddChild(b, "b1");
    // AddFirst, Insert and Add take a sibling, not a parent. Here "a" becomes the first of b's
    // siblings, "a2" goes just before b, and "e:" goes after root at the top level.
    nodes.AddFirst(b, "a");
    nodes.Insert(b, "a2");
    nodes.Add(root, "e:");

    EXPECT_EQ(Walk(nodes), (std::vector<std::string>{"c:", "a", "a2", "b", "b1", "d", "e:"}));
    EXPECT_EQ(nodes.Count(), 7);
    EXPECT_EQ(root->Count(), 4);
    // Among root's children a, a2, b, d, b sits at 2. Its absolute index adds one for c: ahead of
    // it, giving 3.
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(b->AbsoluteIndex(), 3);
    // Levels count from 0 at the top: c: is 0, b is 1 and b1 is 2.
    EXPECT_EQ(b->Item(0)->Level(), 2);
    EXPECT_EQ(b->Item(0)->Parent(), b);
    EXPECT_EQ(root->GetFirstChild()->getNextSibling()->Text(), "a2");
    EXPECT_EQ(root->GetLastChild()->getPrevSibling(), b);
    EXPECT_EQ(nodes.Item(5)->Text(), "d");  // from the cache of the walk above
    EXPECT_EQ(nodes.Item(1)->Text(), "a");  // behind the cache
    // Count is 7, so index 7 is one past the last node and throws.
    EXPECT_THROW(nodes.Item(7), rtl::Exception);
    EXPECT_EQ(r.log.front(), "insert top 0");
    // The log holds c: under top at 0, then b and d under c: at 0 and 1, so the fourth entry is b1
    // under b at 0.
    EXPECT_EQ(r.log[3], "insert b 0");
}

TEST(TreeNodes, HasChildrenGivesTheButtonWithoutChildren) {
    Recorder r;
    TTreeNodes nodes(&r);
    TTreeNode* n = nodes.AddChild(nullptr, "n");
    EXPECT_FALSE(n->HasChildren());
    n->SetHasChildren(true);
    EXPECT_TRUE(n->HasChildren());
    EXPECT_EQ(n->Count(), 0);

    // Expanding asks; when the handler adds nothing, the button goes and the node stays closed.
    n->Expand(false);
    EXPECT_FALSE(n->Expanded());
    EXPECT_FALSE(n->HasChildren());
    // The removed button is reported as a change of n, and it is the last notification.
    EXPECT_EQ(r.log.back(), "changed n");
}

TEST(TreeNodes, RefusedExpansionLeavesTheNodeClosed) {
    Recorder r;
    TTreeNodes nodes(&r);
    TTreeNode* n = nodes.AddChild(nullptr, "n");
    nodes.AddChild(n, "child");
    r.allowExpand = false;
    n->Expand(false);
    EXPECT_FALSE(n->Expanded());
    r.allowExpand = true;
    // SetExpanded also asks CanExpand. The count of 2 is this call plus the refused Expand above.
    n->SetExpanded(true);
    EXPECT_TRUE(n->Expanded());
    n->Expand(false);  // already open: not asked again
    EXPECT_EQ(std::count(r.log.begin(), r.log.end(), "expanding n"), 2);
}

TEST(TreeNodes, RemovingTheLastChildClosesTheParent) {
    Recorder r;
    TTreeNodes nodes(&r);
    TTreeNode* n = nodes.AddChild(nullptr, "n");
    TTreeNode* x = nodes.AddChild(n, "x");
    nodes.AddChild(x, "x1");
    n->Expand(false);
    // Deleting x takes its child x1 with it, so Count drops from 3 to 1. n, now without children,
    // collapses.
    x->Delete();
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_FALSE(n->Expanded());
    EXPECT_EQ(r.log.back(), "collapsed n");
    // A removal carries the parent and its first-last child range, here n's child 0 alone. The
    // collapse is reported only after the removal has ended.
    EXPECT_EQ(r.log[r.log.size() - 2], "remove n 0-0");
}

TEST(TreeNodes, CustomSortOrdersOneLevelStably) {
    Recorder r;
    TTreeNodes nodes(&r);
    TTreeNode* root = nodes.AddChild(nullptr, "root");
    for (const char* s : {"bb", "a", "ccc", "dd"}) nodes.AddChild(root, s);
    TTreeNode* deep = root->Item(0);
    nodes.AddChild(deep, "zz");
    nodes.AddChild(deep, "y");
    r.log.clear();
    root->CustomSort([](const TTreeNode* a, const TTreeNode* b) {
        // Orders by caption length: a(1), bb(2), dd(2), ccc(3). bb and dd tie and keep their old
        // order, and bb's children zz and y stay as they were added.
        return static_cast<int>(a->Text().size()) - static_cast<int>(b->Text().size());
    });
    EXPECT_EQ(Walk(nodes), (std::vector<std::string>{"root", "a", "bb", "zz", "y", "dd", "ccc"}));
    EXPECT_EQ(root->Item(2)->Index(), 2);
    EXPECT_EQ(r.log, (std::vector<std::string>{"reorder root"}));
    // A comparator that returns 0 everywhere, under a stable sort, leaves the order unchanged, so
    // nothing is logged.
    root->CustomSort([](const TTreeNode*, const TTreeNode*) { return 0; });
    EXPECT_EQ(r.log.size(), 1u) << "an order that does not change is not reported";
}

TEST(TreeNodes, AlphaSortUsesTheSystemNameOrder) {
    Recorder r;
    TTreeNodes nodes(&r);
    TTreeNode* root = nodes.AddChild(nullptr, "c:");
    for (const char* s : {"Zip", "beta", "Apps", "apps", "_x", "a-b", "10"})
        nodes.AddChild(root, s);
    TTreeNode* zip = root->Item(0);
    nodes.AddChild(zip, "b");
    nodes.AddChild(zip, "a");
    root->AlphaSort();
    std::vector<std::string> order;
    for (int i = 0; i < root->Count(); ++i) order.push_back(root->Item(i)->Text());
    // Neighbours are checked against win::CompareNames rather than a fixed list, so the expected
    // order comes from the system comparison itself.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(win::CompareNames(order[i - 1], order[i]), 0)
            << order[i - 1] << " / " << order[i];
    EXPECT_EQ(order.back(), "Zip");
    EXPECT_EQ(zip->Item(0)->Text(), "b") << "only the direct children are sorted";
    // With true, the sort reaches deeper levels too: Zip's children b, a become a, b.
    root->AlphaSort(true);
    EXPECT_EQ(zip->Item(0)->Text(), "a");
}

TEST(TreeNodes, ClearAndBeginEndUpdate) {
    Recorder r;
    TTreeNodes nodes(&r);
    // The calls nest: only the outermost BeginUpdate and EndUpdate are reported, once each, around
    // the inserts.
    nodes.BeginUpdate();
    nodes.BeginUpdate();
    nodes.AddChild(nodes.AddChild(nullptr, "a"), "b");
    nodes.EndUpdate();
    nodes.EndUpdate();
    // Clear is reported as a single reset rather than as removals node by node.
    nodes.Clear();
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_EQ(nodes.GetFirstNode(), nullptr);
    EXPECT_EQ(r.log, (std::vector<std::string>{"begin update", "insert top 0", "insert a 0",
                                               "end update", "reset"}));
}

}  // namespace
}  // namespace forms
