// The folder tree: one level read per first expansion, hidden folders left out, children in word
// order, clicks that list another folder, and drive changes from the drive box.
#include "DiskBrowserFixture.h"

namespace browsertest {
namespace {

using namespace forms;

// Tests the folder tree on drive C, which SetUp lays out with visible and hidden folders at
// several depths and a few files. Nodes are read one level at a time on their first expansion. A
// click on another node relists the file list and path panel, while keyboard moves and expansions
// leave them alone. The drive box rebuilds the tree for the picked drive, or changes nothing when
// that drive has no disk.
class Tree : public DiskBrowser {
  protected:
    void SetUp() override {
        DiskBrowser::SetUp();
        Folder("c/Apps/src/deep");
        Folder("c/Apps/Lib");
        Folder("c/Apps/beta");
        // The .git and .cache folders are hidden, so no node shows them; Docs holds only .cache.
        Folder("c/Apps/.git/objects");
        Folder("c/Docs/.cache");
        File("c/root.txt");
        File("c/Apps/app1.txt");
        File("c/Apps/app2.txt");
    }
};

TEST_F(Tree, AFirstExpansionReadsOneLevelInWordOrderAndSelectsTheNode) {
    dbrowse::TForm1& form = Start();
    TTreeNode* apps = NodeOf(*form.TreeView1, {"Apps"});
    EXPECT_TRUE(apps->HasChildren());
    // Before expansion Apps shows an expand button but has no child nodes yet.
    EXPECT_EQ(apps->Count(), 0);
    // Only hidden folders below: no expand button.
    EXPECT_FALSE(NodeOf(*form.TreeView1, {"Docs"})->HasChildren());

    ExpandNode(*form.TreeView1, apps);
    EXPECT_TRUE(apps->Expanded());
    EXPECT_EQ(Captions(apps), (std::vector<std::string>{"beta", "Lib", "src"}));
    EXPECT_EQ(form.TreeView1->Selected(), apps);
    // Only one level is read: src is known to have children, but deep stays unread until src
    // itself is expanded.
    EXPECT_TRUE(NodeOf(*form.TreeView1, {"Apps", "src"})->HasChildren());
    EXPECT_EQ(NodeOf(*form.TreeView1, {"Apps", "src"})->Count(), 0);
    // The list still shows the root.
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"root.txt"});
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\");
}

TEST_F(Tree, ANodeThatHasChildrenIsNeverReadAgain) {
    dbrowse::TForm1& form = Start();
    TTreeNode* apps = NodeOf(*form.TreeView1, {"Apps"});
    ExpandNode(*form.TreeView1, apps);
    // Added is created on disk after Apps was read; the second expansion is expected to leave it
    // out.
    Folder("c/Apps/Added");
    CollapseNode(*form.TreeView1, apps);
    MoveTreeSelectionTo(*form.TreeView1, form.TreeView1->Items()->GetFirstNode());
    ExpandNode(*form.TreeView1, apps);
    EXPECT_EQ(Captions(apps), (std::vector<std::string>{"beta", "Lib", "src"}));
    EXPECT_EQ(form.TreeView1->Selected(), apps);
}

TEST_F(Tree, AClickOnAnotherFolderListsItAndAClickOnTheListedOneChangesNothing) {
    dbrowse::TForm1& form = Start();
    File("c/later.txt");
    // later.txt was written after start, and a click on the root that is already listed leaves the
    // list as it was.
    ClickNode(*form.TreeView1, form.TreeView1->Items()->GetFirstNode());
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"root.txt"});

    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps"}));
    EXPECT_EQ(Captions(*form.ListView1), (std::vector<std::string>{"app1.txt", "app2.txt"}));
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\Apps\\");
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "2 files");

    ClickNode(*form.TreeView1, form.TreeView1->Items()->GetFirstNode());
    // Clicking the root after another folder reads it afresh, so later.txt now shows.
    EXPECT_EQ(Captions(*form.ListView1), (std::vector<std::string>{"later.txt", "root.txt"}));
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\");
}

TEST_F(Tree, APathHasEveryCaptionFromTheDriveDown) {
    File("c/Apps/src/deep/inside.txt");
    dbrowse::TForm1& form = Start();
    ExpandNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps"}));
    ExpandNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps", "src"}));
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps", "src", "deep"}));
    // The path joins each caption from c: down, each one followed by a backslash.
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\Apps\\src\\deep\\");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"inside.txt"});
}

TEST_F(Tree, TheArrowKeysMoveTheSelectionWithoutListingAnotherFolder) {
    dbrowse::TForm1& form = Start();
    MoveTreeSelectionTo(*form.TreeView1, NodeOf(*form.TreeView1, {"Docs"}));
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"root.txt"});
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\");
}

TEST_F(Tree, ANodeCaptionEditedInPlaceGoesIntoThePathsBuiltFromIt) {
    dbrowse::TForm1& form = Start();
    TTreeNode* docs = NodeOf(*form.TreeView1, {"Docs"});
    MoveTreeSelectionTo(*form.TreeView1, docs);
    driver::PressKey(static_cast<WORD>(VK_F1 + 1));  // F2
    ASSERT_TRUE(form.TreeView1->IsEditing());
    driver::Type("Renamed");
    driver::PressKey(VK_RETURN);
    driver::ProcessEvents();  // the editor hands its text over once the key is handled
    EXPECT_EQ(docs->Text(), "Renamed");
    // Only the caption changes; the folder on disk keeps its name.
    EXPECT_TRUE(Exists("c/Docs"));
    ClickNode(*form.TreeView1, docs);
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\Renamed\\");
    // No folder on disk has the renamed path, so the list is empty.
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{});
}

TEST_F(Tree, PickingAnotherDriveBuildsItsTree) {
    Folder("d/OnD");
    File("d/d.txt");
    dbrowse::TForm1& form = Start();
    driver::Focus(*form.DriveComboBox1);
    // Down in the focused drive box moves from c to the next drive, d.
    driver::PressKey(VK_DOWN);
    EXPECT_EQ(form.DriveComboBox1->Drive(), 'd');
    ASSERT_EQ(form.TreeView1->Items()->TopCount(), 1);
    EXPECT_EQ(form.TreeView1->Items()->GetFirstNode()->Text(), "d:");
    EXPECT_EQ(Captions(form.TreeView1->Items()->GetFirstNode()), std::vector<std::string>{"OnD"});
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"d.txt"});
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "d:\\");
}

TEST_F(Tree, ADriveWithoutADiskLeavesTheTreeAndListAlone) {
    UseDrives("C=c;D=gone");
    dbrowse::TForm1& form = Start();
    driver::Focus(*form.DriveComboBox1);
    driver::PressKey(VK_DOWN);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No Disk in: d:"});
    // After the No Disk message the tree, list and path still show drive C.
    EXPECT_EQ(form.TreeView1->Items()->GetFirstNode()->Text(), "c:");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"root.txt"});
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\");
}

}  // namespace
}  // namespace browsertest
