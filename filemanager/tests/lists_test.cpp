// The file manager's main window as a user meets it: both lists on the working directory,
// opening a folder, and the presses on the file list that start a drag or do not.

#include <sys/stat.h>

#include "FileManagerFixture.h"
#include "forms/application.h"
#include "testing/driver.h"
#include "win/drives.h"

namespace filemanagertest {
namespace {

using namespace forms;
using Ddfman::Form1;
using Ddmemo::MemoForm;

// Forms are created here instead of through Start so that OnShow can be set before anything is
// shown.
TEST_F(FileManager, StartsInTheWorkingDirectoryWithNothingSelectedAndTheTextWindowShownFirst) {
    forms::Application->CreateForm(Form1);
    forms::Application->CreateForm(MemoForm);
    bool mainShownFirst = true;
    // Records whether the main window was already shown when the text window came up.
    MemoForm->OnShow = [&](TObject*) { mainShownFirst = driver::IsShown(*Form1); };
    driver::StartApplication();

    // FormShow shows the text window before the main window appears.
    EXPECT_FALSE(mainShownFirst);
    EXPECT_TRUE(driver::IsShown(*Form1));
    EXPECT_TRUE(driver::IsShown(*MemoForm));
    // The main window, shown last, ends up active.
    EXPECT_EQ(Application->ActiveForm(), Form1);
    EXPECT_EQ(driver::WindowCaption(*Form1), "Kestrow Drag & Drop File Manager");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "Drag a Text (or .Pas) File into this Memo...");
    // An empty memo's Text is a single line break.
    EXPECT_EQ(MemoForm->Memo1->Text(), "\r\n");

    // Both lists take the current directory set by SetUp.
    EXPECT_EQ(Form1->DirectoryListBox1->Directory(), "C:\\work");
    EXPECT_EQ(driver::ShownRows(*Form1->DirectoryListBox1),
              (Texts{"C:\\", "work", "Docs", "Empty"}));
    EXPECT_EQ(driver::ShownRows(*Form1->FileListBox1), (Texts{"notes.txt", "Unit1.pas"}));
    // Nothing is selected until the user presses an entry.
    EXPECT_EQ(Form1->FileListBox1->ItemIndex(), -1);
    EXPECT_EQ(driver::ShownSelectedRow(*Form1->FileListBox1), -1);
}

TEST_F(FileManager, OpeningAFolderMovesTheFileListAndTheCurrentDirectoryThere) {
    Start();
    // The selection made here is cleared by the folder change below.
    driver::Click(*Form1->FileListBox1, On("notes.txt"));
    // Row 2 is Docs: the rows are C:\, work, Docs and Empty.
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));

    EXPECT_EQ(Form1->DirectoryListBox1->Directory(), "C:\\work\\Docs");
    EXPECT_EQ(Form1->FileListBox1->Directory(), "C:\\work\\Docs");
    // The directory change moves the process's current directory too, which lets Memo1DragDrop use
    // bare names.
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\work\\Docs");
    EXPECT_EQ(driver::ShownRows(*Form1->FileListBox1), Texts{"guide.txt"});
    EXPECT_EQ(Form1->FileListBox1->ItemIndex(), -1);
    EXPECT_EQ(driver::ShownSelectedRow(*Form1->FileListBox1), -1);
}

TEST_F(FileManager, AFolderThatCannotBeReadIsRefusedWithTheListsInStep) {
    ::chmod(Host("c/work/Docs").c_str(), 0311);
    Start();
    // While user lives, the test acts as an ordinary user, so the missing read bit applies.
    win::testing::OrdinaryUser user;
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));

    // The refusal is reported once, and both lists and the current directory stay on C:\work.
    EXPECT_EQ(BoxTexts(), Texts{"File access denied."});
    EXPECT_EQ(Form1->DirectoryListBox1->Directory(), "C:\\work");
    EXPECT_EQ(Form1->FileListBox1->Directory(), "C:\\work");
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\work");
    EXPECT_EQ(driver::ShownRows(*Form1->FileListBox1), (Texts{"notes.txt", "Unit1.pas"}));
}

TEST_F(FileManager, ALeftPressSelectsAndDragsAtOnceAndAReleaseOverTheFileListDoesNothing) {
    Start();
    TFileListBox& list = *Form1->FileListBox1;
    // The left press selects Unit1.pas, index 1, before FileListBox1MouseDown runs, which then
    // starts the drag at once.
    driver::MouseDown(list, mbLeft, On("Unit1.pas"));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(list.Dragging());
    // The file list takes no drop, so over it the cursor says no drop.
    EXPECT_EQ(driver::OverrideCursor(), crNoDrop);

    // A release over the file list ends the drag with no drop, and the selection stays.
    driver::MouseUp(list, mbLeft, On("notes.txt"));
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(driver::OverrideCursor(), crDefault);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(MemoForm->Memo1->Text(), "\r\n");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "Drag a Text (or .Pas) File into this Memo...");
    EXPECT_EQ(BoxTexts(), Texts{});
}

struct Button {
    TMouseButton button;
    const char* name;
};

void PrintTo(const Button& b, std::ostream* os) {
    *os << b.name;
}

// Runs the test once for the right and once for the middle button.
class OtherButton : public FileManager, public ::testing::WithParamInterface<Button> {};

TEST_P(OtherButton, DragsTheListWithoutMovingTheSelection) {
    Start();
    TFileListBox& list = *Form1->FileListBox1;
    driver::MouseDown(list, GetParam().button, On("Unit1.pas"));
    EXPECT_TRUE(list.Dragging());
    // A press with a button other than the left still drags, but selects nothing.
    EXPECT_EQ(list.ItemIndex(), -1);
    driver::MouseUp(list, GetParam().button, On("Unit1.pas"));
    EXPECT_FALSE(list.Dragging());

    driver::Click(list, On("notes.txt"));
    driver::MouseDown(list, GetParam().button, On("Unit1.pas"));
    EXPECT_TRUE(list.Dragging());
    // The selection made by the click on notes.txt, index 0, stays.
    EXPECT_EQ(list.ItemIndex(), 0);
    driver::MouseUp(list, GetParam().button, On("Unit1.pas"));
}

INSTANTIATE_TEST_SUITE_P(FileManager, OtherButton,
                         ::testing::Values(Button{mbRight, "right"}, Button{mbMiddle, "middle"}));

TEST_F(FileManager, APressBelowTheLastEntryOrOnAnEmptyListStartsNoDrag) {
    Start();
    TFileListBox& list = *Form1->FileListBox1;
    const TPoint last = On("Unit1.pas");
    // 16 pixels below the last entry's point lies under no entry, so ItemAtPos returns a negative
    // index and no drag starts.
    driver::MouseDown(list, mbLeft, TPoint{last.x, last.y + 16});
    EXPECT_FALSE(list.Dragging());
    EXPECT_EQ(driver::OverrideCursor(), crDefault);
    driver::MouseUp(list, mbLeft, TPoint{last.x, last.y + 16});

    // Row 3 is Empty, which holds no files.
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 3));
    ASSERT_EQ(list.Directory(), "C:\\work\\Empty");
    // On an empty list every point is past the last entry.
    driver::MouseDown(list, mbLeft, TPoint{20, 8});
    EXPECT_FALSE(list.Dragging());
    driver::MouseUp(list, mbLeft, TPoint{20, 8});
}

TEST_F(FileManager, ClosingTheTextWindowHidesItForGood) {
    Start();
    driver::CloseWindow(*MemoForm);
    EXPECT_FALSE(driver::IsShown(*MemoForm));
    EXPECT_TRUE(driver::IsShown(*Form1));
    // Closing the text window does not end the application.
    EXPECT_FALSE(Application->Terminated());
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));
    driver::Click(*Form1->FileListBox1, On("guide.txt"));
    // Later actions in the main window do not bring the text window back.
    EXPECT_FALSE(driver::IsShown(*MemoForm));
}

}  // namespace
}  // namespace filemanagertest
