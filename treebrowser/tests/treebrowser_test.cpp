// The first edition: its own start-up on the current drive, the listed folder in the status
// bar, delete without a status refresh, and no dragging.
#include "BrowserFixture.h"
#include "TreeD2.h"

namespace browsertest {
namespace {

using namespace forms;

// Drive D maps to folder "d", which the fixture never creates.
class TreeBrowser : public DiskFixture {
  protected:
    void SetUp() override {
        DiskFixture::SetUp();
        Folder("c/Apps/Lib");
        Folder("c/Docs");
        File("c/a.txt");
        File("c/b.txt");
        Folder("e/OnE");
        File("e/e.txt");
        // Runs after the folders exist; the relative names resolve below the sandbox.
        UseDrives("C=c;D=d;E=e");
    }

    TreeD2::TForm1& Start() {
        // CreateForm assigns TreeD2::Form1, so the reference returned below is valid once the
        // application has started.
        Application->CreateForm(TreeD2::Form1);
        driver::StartApplication();
        return *TreeD2::Form1;
    }
};

TEST_F(TreeBrowser, StartsOnTheCurrentDriveWhileTheBoxShowsItsSecondDrive) {
    // Making E's folder the working folder before start-up makes E the current drive at creation.
    ChangeTo("e/OnE");
    TreeD2::TForm1& form = Start();
    EXPECT_EQ(form.Left(), 16);
    EXPECT_EQ(form.Top(), 129);
    EXPECT_EQ(driver::WindowCaption(form), "Kestrow Disk Browser");
    EXPECT_EQ(form.TreeView1->Items()->GetFirstNode()->Text(), "e:");
    EXPECT_EQ(Captions(form.TreeView1->Items()->GetFirstNode()), std::vector<std::string>{"OnE"});
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"e.txt"});
    EXPECT_EQ(form.DriveComboBox1->ItemIndex(), 1);
    // FormCreate set index 1 without a change, so the box shows d: while the tree lists e:.
    EXPECT_EQ(driver::ShownText(*form.DriveComboBox1).substr(0, 2), "d:");
    // OnE is the only folder on E, so the expanded root reports 1.
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "e:\\ [ 1 subdirectories ]");
    EXPECT_TRUE(driver::Boxes().empty());
}

TEST_F(TreeBrowser, TheHeaderHoldsTheDriveBoxAlone) {
    TreeD2::TForm1& form = Start();
    EXPECT_EQ(form.FindComponent("DirPanel"), nullptr);
    ASSERT_EQ(form.HeaderPanel->ControlCount(), 1);
    EXPECT_EQ(form.HeaderPanel->Controls(0), form.DriveComboBox1);
}

TEST_F(TreeBrowser, TheStatusNamesTheListedFolderAndTheSelectedNodesFolders) {
    TreeD2::TForm1& form = Start();
    // The root is expanded with Apps and Docs below it, so the bracket counts 2.
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "c:\\ [ 2 subdirectories ]");
    EXPECT_EQ(form.StatusBar1->Panels()->Items(0)->Width(), 150);

    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps"}));
    // Apps is still collapsed, so the status has no bracket.
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "c:\\Apps\\");
    ExpandNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps"}));
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Docs"}));
    // Selecting Docs and then Apps again refreshes the status with Apps expanded, giving a count
    // of 1 for Lib.
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps"}));
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "c:\\Apps\\ [ 1 subdirectories ]");
}

TEST_F(TreeBrowser, DeleteRefillsTheListAndLeavesTheStatusAlone) {
    TreeD2::TForm1& form = Start();
    // With a collapsed node selected, a refresh would drop the bracket.
    MoveTreeSelectionTo(*form.TreeView1, NodeOf(*form.TreeView1, {"Apps"}));
    const std::string status = PanelText(*form.StatusBar1, 0);
    ASSERT_EQ(status, "c:\\ [ 2 subdirectories ]");
    // The answer and the menu choice are set up before the right-click that opens the popup menu.
    driver::AnswerNextBox(mrYes);
    driver::WhenModal([] { driver::ChooseMenuItem("&Delete"); });
    driver::RightClick(*form.ListView1, PointAt(*form.ListView1, ItemOf(*form.ListView1, "a.txt")));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Delete a.txt?"});
    EXPECT_FALSE(Exists("c/a.txt"));
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"b.txt"});
    // A refresh with collapsed Apps selected would have dropped the bracket, so an unchanged
    // status shows none happened.
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), status);
}

TEST_F(TreeBrowser, NothingCanBeDragged) {
    TreeD2::TForm1& form = Start();
    ClickItem(*form.ListView1, "a.txt");
    driver::Drag(*form.ListView1, PointAt(*form.ListView1, ItemOf(*form.ListView1, "a.txt")),
                 *form.TreeView1, PointAt(*form.TreeView1, NodeOf(*form.TreeView1, {"Docs"})));
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_TRUE(Exists("c/a.txt"));
    EXPECT_FALSE(Exists("c/Docs/a.txt"));
    EXPECT_EQ(Captions(*form.ListView1), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// A press on the caption of the selected file that moves onto a folder is no click: no caption
// editor opens, and nothing is renamed. A click there still edits.
TEST_F(TreeBrowser, APressOnTheSelectedFileMovedOntoAFolderEditsNothing) {
    TreeD2::TForm1& form = Start();
    TPoint caption = PointAt(*form.ListView1, ItemOf(*form.ListView1, "a.txt"));
    caption.x += 24;  // past the icon
    driver::Click(*form.ListView1, caption);
    // Without this pause, the next press would join the click into a double click.
    driver::LetDoubleClickTimePass();
    driver::Drag(*form.ListView1, caption, *form.TreeView1,
                 PointAt(*form.TreeView1, NodeOf(*form.TreeView1, {"Docs"})));
    driver::LetDoubleClickTimePass();
    // A press that ends on the tree does not count as a click on the caption, so no editing
    // starts.
    EXPECT_FALSE(form.ListView1->IsEditing());
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(Captions(*form.ListView1), (std::vector<std::string>{"a.txt", "b.txt"}));

    driver::Click(*form.ListView1, caption);
    // Editing of a selected caption starts only after the double-click time has passed.
    driver::LetDoubleClickTimePass();
    EXPECT_TRUE(form.ListView1->IsEditing());
}

}  // namespace
}  // namespace browsertest
