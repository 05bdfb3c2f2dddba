#pragma once
// What the disk browser's tests share: drives on temporary folders, files with a chosen size,
// time and mode, and reading and pointing at what the window shows.

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "BrowserCore.h"
#include "testing/driver.h"
#include "win/tests/sandbox.h"

namespace browsertest {

// Drives on a temporary folder: by default C: is <sandbox>/c and D: is <sandbox>/d, and the
// process's current directory is C:'s root. Folders are open to every user (see OrdinaryUser).
class DiskFixture : public win::testing::DriveSandbox {
  protected:
    void SetUp() override;

    void Folder(const std::string& relative) const;
    void File(const std::string& relative, std::size_t size = 0) const;
    void SetTime(const std::string& relative, std::time_t when) const;
};

// Local time of a day and a time, for file times.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);

using win::testing::OrdinaryUser;

// What the window shows.
std::vector<std::string> BoxTexts();  // the texts of the message boxes so far
std::vector<std::string> Captions(const forms::TTreeNode* parent);
std::vector<std::string> Captions(const forms::TListView& list);
std::vector<std::string> Row(const forms::TListView& list, const std::string& caption);
forms::TListItem* ItemOf(const forms::TListView& list, const std::string& caption);
forms::TTreeNode* NodeOf(forms::TTreeView& tree, const std::vector<std::string>& path);
std::string PanelText(const forms::TStatusBar& bar, int index);

// Where to point at a node's caption or an item's row, in the control's client coordinates.
forms::TPoint PointAt(forms::TTreeView& tree, const forms::TTreeNode* node);
forms::TPoint PointAt(forms::TListView& list, const forms::TListItem* item);
// A point of the tree's client area below its last node.
forms::TPoint EmptyTreePoint(forms::TTreeView& tree);

// The user's actions.
void ClickNode(forms::TTreeView& tree, const forms::TTreeNode* node);
void ClickItem(forms::TListView& list, const std::string& caption);
// Expands or collapses a node from the keyboard, without clicking it: the tree takes the focus,
// the arrow keys move the selection onto the node, Right expands, Left collapses.
void ExpandNode(forms::TTreeView& tree, forms::TTreeNode* node);
void CollapseNode(forms::TTreeView& tree, forms::TTreeNode* node);
void MoveTreeSelectionTo(forms::TTreeView& tree, const forms::TTreeNode* node);

}  // namespace browsertest
