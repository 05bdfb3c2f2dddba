// Start-up on one drive or another, and the window's own sizes: the minimum width and the bar
// between tree and list.
#include "DiskBrowserFixture.h"

namespace browsertest {
namespace {

using namespace forms;

// Checks the disk browser right after start, and while it is resized or its splitter dragged.
// Files and folders are made in host folders mapped to drives, Start brings up the form, and
// expectations read the tree, list, path panel and status bar. The width and splitter cases loop,
// calling driver::Reset between runs so each case starts on a fresh form.
TEST_F(DiskBrowser, StartsOnDriveCWithItsFirstLevelOfFoldersAndItsFiles) {
    Folder("c/Zip");
    Folder("c/beta");
    Folder("c/Apps/Sub");
    // .config is hidden, so the tree shows three folders and the status counts three
    // subdirectories.
    Folder("c/.config");
    File("c/one.txt");
    File("c/Two.TXT");
    dbrowse::TForm1& form = Start();

    EXPECT_EQ(driver::WindowCaption(form), "Kestrow Disk Browser");
    EXPECT_EQ(form.DriveComboBox1->Drive(), 'c');
    ASSERT_EQ(form.TreeView1->Items()->TopCount(), 1);
    TTreeNode* root = form.TreeView1->Items()->GetFirstNode();
    EXPECT_EQ(root->Text(), "c:");
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(form.TreeView1->Selected(), root);
    // Children sort without regard to case: Apps, beta, Zip, not capitals first.
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"Apps", "beta", "Zip"}));
    EXPECT_EQ(Captions(*form.ListView1), (std::vector<std::string>{"one.txt", "two.txt"}));
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\");
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "2 files [3 subdirectories]");
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "");
    EXPECT_TRUE(driver::Boxes().empty());
}

TEST_F(DiskBrowser, StartedOnAnotherDriveOpensOnDriveC) {
    Folder("c/OnC");
    Folder("d/OnD");
    // The process starts in d:\OnD, yet drive C is chosen.
    ChangeTo("d/OnD");
    dbrowse::TForm1& form = Start();

    EXPECT_EQ(form.DriveComboBox1->Drive(), 'c');
    EXPECT_EQ(form.TreeView1->Items()->GetFirstNode()->Text(), "c:");
    EXPECT_EQ(Captions(form.TreeView1->Items()->GetFirstNode()), std::vector<std::string>{"OnC"});
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "c:\\");
    EXPECT_TRUE(driver::Boxes().empty());
}

TEST_F(DiskBrowser, WithoutADiskInDriveCItStaysOnTheCurrentDrive) {
    Folder("d/OnD");
    File("d/file.txt");
    // C is mapped to gone, which the browser reports as a drive without a disk, as the box text
    // below shows.
    UseDrives("C=gone;D=d");
    ChangeTo("d");
    dbrowse::TForm1& form = Start();

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No Disk in: c:"});
    EXPECT_EQ(form.TreeView1->Items()->GetFirstNode()->Text(), "d:");
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"file.txt"});
    EXPECT_EQ(driver::ShownText(*form.DirPanel), "d:\\");
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "1 files [1 subdirectories]");
}

TEST_F(DiskBrowser, TheWindowIsNeverNarrowerThan200Pixels) {
    const struct {
        int width;
        int shown;
        int tree;
    } cases[] = {{150, 200, 100}, {199, 200, 100}, {200, 200, 216}, {500, 500, 216}};
    for (const auto& c : cases) {
        dbrowse::TForm1& form = Start();
        form.SetWidth(c.width);
        driver::ProcessEvents();
        EXPECT_EQ(form.Width(), c.shown) << c.width;
        EXPECT_EQ(form.TreeView1->Width(), c.tree) << c.width;
        driver::Reset();
    }
}

// The bar is dragged by a point 3 pixels inside it, so its left edge drops 3 pixels left of
// the pointer. The client area is 793 pixels wide.
TEST_F(DiskBrowser, TheBarSharesTheWidthAndKeeps100PixelsOnEitherSide) {
    const struct {
        int dropLeft;
        int tree;
    } cases[] = {{50, 100}, {100, 100}, {101, 101}, {400, 400}, {687, 687}, {688, 687}, {780, 687}};
    for (const auto& c : cases) {
        dbrowse::TForm1& form = Start();
        ASSERT_EQ(form.ClientWidth(), 793);
        // With a client width of 793, drops left of 100 hold the tree at 100 and drops past 687
        // hold it at 687; in between the tree takes the drop position.
        driver::Drag(*form.SplitterPanel, {3, 100}, *form.MainPanel, {c.dropLeft + 3, 60});
        EXPECT_EQ(form.TreeView1->Width(), c.tree) << c.dropLeft;
        EXPECT_EQ(form.SplitterPanel->Left(), c.tree + 2) << c.dropLeft;
        EXPECT_EQ(form.SplitterPanel->Top(), 2) << c.dropLeft;
        EXPECT_EQ(form.SplitterPanel->Height(), form.TreeView1->Height()) << c.dropLeft;
        // The splitter sits 2 pixels right of the tree and the list 8 pixels right of it, so a
        // 400-pixel tree puts the list at 408.
        EXPECT_EQ(form.ListView1->Left(), c.tree + 8) << c.dropLeft;
        driver::Reset();
    }
}

TEST_F(DiskBrowser, TheBarStaysInFrontOfTheFileListWhileItMoves) {
    dbrowse::TForm1& form = Start();
    TControl* seen = nullptr;
    driver::WhenModal([&] {
        driver::MouseMove(*form.MainPanel, {503, 100});
        seen = driver::ControlSeenAt(*form.MainPanel, {form.SplitterPanel->Left() + 3, 100});
        driver::MouseUp(*form.MainPanel, mbLeft, TPoint{503, 100});
    });
    // Pressing on the splitter starts a modal drag; the queued callback moves to 503, records the
    // control seen over the list, and releases there.
    driver::MouseDown(*form.SplitterPanel, mbLeft, TPoint{3, 100});
    EXPECT_EQ(seen, form.SplitterPanel);
    EXPECT_EQ(form.TreeView1->Width(), 500);
    // Once the drag ends, the list is on top again over its own area.
    EXPECT_EQ(driver::ControlSeenAt(*form.ListView1, {20, 20}), form.ListView1);
}

TEST_F(DiskBrowser, AnyButtonDragsTheBar) {
    dbrowse::TForm1& form = Start();
    // A right-button drag to 303 gives a 300-pixel tree just as the left button would.
    driver::Drag(*form.SplitterPanel, {3, 100}, *form.MainPanel, {303, 380}, mbRight);
    EXPECT_EQ(form.TreeView1->Width(), 300);
}

}  // namespace
}  // namespace browsertest
