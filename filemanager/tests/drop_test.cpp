// Dragging a file from the main window's file list onto the text window: the file is loaded
// whole into the memo and names the window; what cannot be loaded is reported; drops anywhere
// else do nothing.

#include <filesystem>

#include "FileManagerFixture.h"
#include "forms/application.h"
#include "rtl/owned_handle.h"
#include "testing/driver.h"
#include "win/fileapi.h"

namespace filemanagertest {
namespace {

using namespace forms;
using Ddfman::Form1;
using Ddmemo::MemoForm;

// The memo window's caption at start, kept by every drop that loads nothing.
constexpr const char* kFirstCaption = "Drag a Text (or .Pas) File into this Memo...";

class Dropping : public FileManager {
  protected:
    // Each test starts with both windows already shown.
    void SetUp() override {
        FileManager::SetUp();
        Start();
    }
    // Drags the named file from the file list onto the memo.
    void DropOnMemo(const std::string& name) {
        // The memo point lies inside the memo, so the drop lands on Memo1 and reaches
        // Memo1DragDrop.
        driver::Drag(*Form1->FileListBox1, On(name), *MemoForm->Memo1, TPoint{100, 60});
    }
    std::string MemoText() const { return MemoForm->Memo1->Text(); }
};

TEST_F(Dropping, ADropOnTheMemoLoadsTheFileAndNamesTheWindowEachTime) {
    DropOnMemo("notes.txt");
    // The memo's Text gives each line break as CR LF, while the shown text below gives it as LF.
    EXPECT_EQ(MemoText(), "one\r\ntwo");
    EXPECT_EQ(driver::ShownText(*MemoForm->Memo1), "one\ntwo");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "notes.txt");
    // The drop ends the drag and puts the cursor back.
    EXPECT_FALSE(Form1->FileListBox1->Dragging());
    EXPECT_EQ(driver::OverrideCursor(), crDefault);

    DropOnMemo("Unit1.pas");
    EXPECT_EQ(MemoText(), "unit Unit1;\r\n");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "Unit1.pas");
    // Neither drop raised a message box.
    EXPECT_EQ(BoxTexts(), Texts{});
}

TEST_F(Dropping, DroppingTheSameFileAgainReplacesTheEdits) {
    DropOnMemo("notes.txt");
    // The click places the caret, so the typed text goes into the loaded lines.
    driver::Click(*MemoForm->Memo1);
    driver::Type("edited ");
    ASSERT_NE(MemoText(), "one\r\ntwo");
    // LoadFromFile replaces all lines, so the edits are lost and the file's text returns.
    DropOnMemo("notes.txt");
    EXPECT_EQ(MemoText(), "one\r\ntwo");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "notes.txt");
}

// A file written into Docs, with its bytes and the text the memo is expected to hold after the
// drop.
struct Content {
    const char* name;
    std::string bytes;
    std::string shown;  // the memo's text
};

// Lets gtest name each parameter by its file name in the test output.
void PrintTo(const Content& c, std::ostream* os) {
    *os << c.name;
}

class LoadedText : public Dropping, public ::testing::WithParamInterface<Content> {};

// E.g. mac.txt's "a\rb" comes back as "a\r\nb", and prog.exe stops at its first NUL after "\r\n".
TEST_P(LoadedText, KeepsItsBytesWithEveryBreakMadeCrLfUpToTheFirstNul) {
    const Content& c = GetParam();
    WriteText(std::string("c/work/Docs/") + c.name, c.bytes);
    // Row 2 is Docs; opening it moves the current directory there, so the dropped bare name
    // resolves in Docs.
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));
    DropOnMemo(c.name);
    EXPECT_EQ(MemoText(), c.shown);
    EXPECT_EQ(driver::WindowCaption(*MemoForm), c.name);
    // Loading only reads: the file's bytes are left as written.
    EXPECT_EQ(ReadText(std::string("c/work/Docs/") + c.name), c.bytes)
        << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    FileManager, LoadedText,
    ::testing::Values(Content{"unix.txt", "a\nb\n", "a\r\nb\r\n"},
                      Content{"mac.txt", "a\rb", "a\r\nb"}, Content{"dos.txt", "a\r\nb", "a\r\nb"},
                      Content{"prog.exe", std::string("MZ\x03\x01\n\0\0PE", 9), "MZ\x03\x01\r\n"},
                      Content{"empty.txt", "", ""}));

// The memo's text is compared with the file's bytes unchanged, so no byte is converted on loading.
TEST_F(Dropping, ATextThatIsNotUtf8IsShownByteForByteAndTheFileKept) {
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"latin1.txt", "\x63\x61\x66\xE9\x20\x80\x75\x72\x6F\x20\x93\x71\x94\x0D\x0A"},
        {"separators.txt", "one\xE2\x80\xA9two\xE2\x80\xA8three"},
    };
    for (const auto& f : files) WriteText(std::string("c/work/Docs/") + f.name, f.bytes);
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));
    for (const auto& f : files) {
        DropOnMemo(f.name);
        EXPECT_EQ(driver::WindowCaption(*MemoForm), f.name);
        EXPECT_EQ(MemoText(), f.bytes);
        // Each file has no CR or LF, so the memo holds one line whatever bytes lie between the
        // words.
        EXPECT_EQ(MemoForm->Memo1->Lines()->Count(), 1);  // a separator breaks no line
        EXPECT_EQ(ReadText(std::string("c/work/Docs/") + f.name), f.bytes);
    }
}

TEST_F(Dropping, AFileGoneSinceTheListWasReadIsReported) {
    DropOnMemo("notes.txt");
    // The list was read before the removal, so it still shows Unit1.pas and the drop reaches
    // FileExists.
    std::filesystem::remove(Host("c/work/Unit1.pas"));
    DropOnMemo("Unit1.pas");
    // Exactly one box: the information message of Memo1DragDrop.
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(driver::Boxes()[0].info.Text, "Sorry. Can't find the file. Unit1.pas!");
    EXPECT_EQ(driver::Boxes()[0].info.Type, mtInformation);
    EXPECT_EQ(driver::Boxes()[0].buttons, std::vector<AnsiString>{"OK"});
    // The memo and caption keep what the earlier drop of notes.txt loaded.
    EXPECT_EQ(MemoText(), "one\r\ntwo");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "notes.txt");
}

// A symbolic link stands for its file: one that points nowhere is no file, not listed, and a
// listed one whose file has gone since is not found.
TEST_F(Dropping, ASymbolicLinkToNothingIsNoFile) {
    namespace fs = std::filesystem;
    // cbroken.txt points at guide.txt, which exists.
    fs::create_symlink(Host("c/work/Docs/guide.txt"), Host("c/work/Docs/cbroken.txt"));
    // dangling.txt points at a file that was never made.
    fs::create_symlink(Host("c/work/Docs/never.txt"), Host("c/work/Docs/dangling.txt"));
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));
    // The dangling link is not listed; the one whose file exists is.
    EXPECT_EQ(Entries(*Form1->FileListBox1), (Texts{"cbroken.txt", "guide.txt"}));
    DropOnMemo("cbroken.txt");
    EXPECT_EQ(MemoText(), "read me");

    // With guide.txt gone the listed link points nowhere, and FileExists follows it and fails.
    fs::remove(Host("c/work/Docs/guide.txt"));
    DropOnMemo("cbroken.txt");
    EXPECT_EQ(BoxTexts(), Texts{"Sorry. Can't find the file. cbroken.txt!"});
    EXPECT_EQ(MemoText(), "read me");
}

TEST_F(Dropping, AFileHeldOpenWithoutSharingCannotBeOpened) {
    // A share mode of 0 keeps any other open of the file from succeeding while the handle is held.
    rtl::OwnedHandle held(win::CreateFileA("C:\\work\\notes.txt", win::GENERIC_READ, 0, nullptr,
                                           win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL,
                                           nullptr));
    ASSERT_TRUE(held.Valid());
    DropOnMemo("notes.txt");
    // LoadFromFile raises, and the application's error box shows the failure, not Memo1DragDrop's
    // own message.
    EXPECT_EQ(BoxTexts(), Texts{"Cannot open file notes.txt."});
    EXPECT_EQ(MemoText(), "\r\n");
    // The exception skips SetCaption, so the caption stays as at start.
    EXPECT_EQ(driver::WindowCaption(*MemoForm), kFirstCaption);
    // The failed load still ends the drag.
    EXPECT_FALSE(Form1->FileListBox1->Dragging());
}

TEST_F(Dropping, ADropOnTheMainWindowDoesNothing) {
    // The directory list is the target, so Memo1DragDrop never runs.
    driver::Drag(*Form1->FileListBox1, On("notes.txt"), *Form1->DirectoryListBox1, TPoint{30, 30});
    EXPECT_FALSE(Form1->FileListBox1->Dragging());
    EXPECT_EQ(MemoText(), "\r\n");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), kFirstCaption);
    EXPECT_EQ(BoxTexts(), Texts{});
}

TEST_F(Dropping, ADropOutsideBothWindowsDoesNothing) {
    // Left of the main window and above the text window.
    driver::Drag(*Form1->FileListBox1, On("notes.txt"), *Form1, TPoint{-150, -40});
    EXPECT_FALSE(Form1->FileListBox1->Dragging());
    EXPECT_EQ(MemoText(), "\r\n");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), kFirstCaption);
}

// The click selects Unit1.pas; the right press on notes.txt starts the drag but leaves that
// selection.
TEST_F(Dropping, ARightButtonDragDropsTheEarlierSelectionOnALeftRelease) {
    driver::Click(*Form1->FileListBox1, On("Unit1.pas"));
    driver::MouseDown(*Form1->FileListBox1, mbRight, On("notes.txt"));
    driver::MouseMove(*MemoForm->Memo1, TPoint{100, 60});
    // Over the memo Memo1DragOver accepts, so the cursor shows a drag.
    EXPECT_EQ(driver::OverrideCursor(), crDrag);
    // The drag is still running after the right press, so the left press and release end it with a
    // drop on the memo.
    driver::MouseDown(*MemoForm->Memo1, mbLeft, TPoint{100, 60});
    driver::MouseUp(*MemoForm->Memo1, mbLeft, TPoint{100, 60});
    // Memo1DragDrop reads the selected entry, not the one pressed, so Unit1.pas is loaded.
    EXPECT_EQ(driver::WindowCaption(*MemoForm), "Unit1.pas");
    EXPECT_EQ(MemoText(), "unit Unit1;\r\n");
}

TEST_F(Dropping, AfterAFolderChangeADragWithoutASelectionDropsNothing) {
    // Opening Docs leaves the file list with no selection.
    driver::DoubleClick(*Form1->DirectoryListBox1, driver::RowPoint(*Form1->DirectoryListBox1, 2));
    // A middle press starts the drag without selecting guide.txt, so the drop finds ItemIndex -1
    // and returns.
    driver::MouseDown(*Form1->FileListBox1, mbMiddle, On("guide.txt"));
    driver::MouseMove(*MemoForm->Memo1, TPoint{100, 60});
    driver::MouseDown(*MemoForm->Memo1, mbLeft, TPoint{100, 60});
    driver::MouseUp(*MemoForm->Memo1, mbLeft, TPoint{100, 60});
    EXPECT_EQ(MemoText(), "\r\n");
    EXPECT_EQ(driver::WindowCaption(*MemoForm), kFirstCaption);
    EXPECT_EQ(BoxTexts(), Texts{});
}

TEST_F(Dropping, TheClosedTextWindowTakesNoDrop) {
    const TPoint memoPoint{100, 60};
    // Closing only hides the window; the drag is then aimed at a memo that is not on the screen.
    driver::CloseWindow(*MemoForm);
    driver::Drag(*Form1->FileListBox1, On("notes.txt"), *MemoForm->Memo1, memoPoint);
    EXPECT_FALSE(driver::IsShown(*MemoForm));
    EXPECT_EQ(MemoText(), "\r\n");
    EXPECT_EQ(BoxTexts(), Texts{});
}

}  // namespace
}  // namespace filemanagertest
