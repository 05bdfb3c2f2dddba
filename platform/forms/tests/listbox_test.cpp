// The directory list and the file list: what they list and in which order, where they take the
// process's current directory, opening a folder, and how presses and keys select.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "forms/application.h"
#include "forms/dirlistbox.h"
#include "forms/filelistbox.h"
#include "forms/library_access.h"
#include "testing/driver.h"
#include "win/drives.h"
#include "win/tests/sandbox.h"

namespace {

using namespace forms;
using Texts = std::vector<std::string>;

// Filled by CreateForm in each SetUp and kept at namespace scope.
TForm* ListForm = nullptr;

// A window with a directory list and a file list, on drive C: at a temporary folder, started
// in C:\work\Deep.
class ListBoxes : public win::testing::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        // The sandbox root and every folder are opened to all, so under an ordinary user only the
        // folder a test closes is refused.
        std::filesystem::permissions(Host(""), std::filesystem::perms(0777));
        // ".git" is made as well, and the directory list leaves it out.
        for (const char* folder : {"c", "c/work", "c/work/Deep", "c/work/Deep/b", "c/work/Deep/A",
                                   "c/work/Deep/.git", "c/work/Deep/A/inner"})
            Folder(folder);
        // ".hidden" and the fifo below are also in Deep, yet neither appears in the file list.
        for (const char* file : {"Zeta", "apple.TXT", "Beta.c", "beta.c", ".hidden"})
            WriteText(std::string("c/work/Deep/") + file, "x");
        WriteText("c/work/Deep/A/one.txt", "1");
        // Setup stops unless mkfifo returns 0, since the lists are checked against a folder that
        // holds the fifo.
        ASSERT_EQ(::mkfifo(Host("c/work/Deep/pipe").c_str(), 0666), 0);
        UseDrives("C=c");
        ChangeTo("c/work/Deep");

        Application->CreateForm(ListForm);
        ListForm->SetBounds(0, 0, 400, 300);
        files = new TFileListBox(ListForm);
        files->SetParent(ListForm);
        // The file list takes 289 pixels on the right, and the directory list fills the rest.
        files->SetAlign(alRight);
        files->SetWidth(289);
        dirs = new TDirectoryListBox(ListForm);
        dirs->SetParent(ListForm);
        dirs->SetAlign(alClient);
        // Logging the process's current directory next to the list's own shows whether the folder
        // was entered before OnChange ran.
        dirs->OnChange = [this](TObject*) {
            log.push_back("change " + dirs->Directory() + " in " + win::GetCurrentDirectory());
        };
        // Logs the button's numeric value and the selection as the handler sees it, which tells
        // whether the press selected before the handler ran.
        files->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) {
            log.push_back("down " + std::to_string(static_cast<int>(button)) + " at " +
                          std::to_string(files->ItemIndex()));
        };
        driver::StartApplication();
    }

    void Folder(const std::string& relative) const {
        MakeFolder(relative);
        std::filesystem::permissions(Host(relative), std::filesystem::perms(0777));
    }

    // Reads the model's items, which the tests compare with the rows actually drawn.
    static Texts Entries(TCustomListBox& box) {
        const rtl::TStrings& items = *box.Items();
        Texts names;
        for (int i = 0; i < items.Count(); ++i) names.push_back(items[i]);
        return names;
    }

    TFileListBox* files = nullptr;
    TDirectoryListBox* dirs = nullptr;
    std::vector<std::string> log;
};

TEST_F(ListBoxes, TheFileListShowsTheOrdinaryFilesInTheSystemsOrderOfNames) {
    // The order is not a byte order, which would put "Beta.c" and "Zeta" before "apple.TXT".
    const Texts expected{"apple.TXT", "beta.c", "Beta.c", "Zeta"};
    EXPECT_EQ(files->Directory(), "C:\\work\\Deep");
    EXPECT_EQ(Entries(*files), expected);
    EXPECT_EQ(driver::ShownRows(*files), expected);
    EXPECT_EQ(files->ItemIndex(), -1);
    EXPECT_EQ(driver::ShownSelectedRow(*files), -1);
    // Rows are 16 pixels high, which the ItemAtPos test relies on.
    EXPECT_EQ(files->ItemHeight(), 16);
}

TEST_F(ListBoxes, TheDirectoryListShowsThePathOpenAndTheSubfoldersClosedIndentedByLevel) {
    // The path from the root down to Deep, then Deep's subfolders A and b; ".git" is not listed.
    const Texts expected{"C:\\", "work", "Deep", "A", "b"};
    EXPECT_EQ(dirs->Directory(), "C:\\work\\Deep");
    EXPECT_EQ(Entries(*dirs), expected);
    EXPECT_EQ(driver::ShownRows(*dirs), expected);
    const std::vector<TListBoxGlyph> glyphs{TListBoxGlyph::OpenFolder, TListBoxGlyph::OpenFolder,
                                            TListBoxGlyph::OpenFolder, TListBoxGlyph::ClosedFolder,
                                            TListBoxGlyph::ClosedFolder};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(dirs->EntryGlyph(kPeerKey, i), glyphs[static_cast<std::size_t>(i)]) << i;
        // The indent grows by one per level along the path and stays at 3 for Deep's subfolders,
        // one past Deep's 2.
        EXPECT_EQ(dirs->EntryIndent(kPeerKey, i), std::min(i, 3)) << i;
    }
    // Row 2, the current folder Deep, is the selected one.
    EXPECT_EQ(dirs->ItemIndex(), 2);
    EXPECT_EQ(driver::ShownSelectedRow(*dirs), 2);
    EXPECT_EQ(dirs->EntryDirectory(0), "C:\\");
    EXPECT_EQ(dirs->EntryDirectory(1), "C:\\work");
    EXPECT_EQ(dirs->EntryDirectory(3), "C:\\work\\Deep\\A");
}

struct Opening {
    const char* name;
    const char* entry;
    bool byKey;  // Enter on the selected entry, else a double click
    const char* directory;
    Texts entries;
    int selected;  // the entry of the folder opened
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const Opening& o, std::ostream* os) {
    *os << o.name;
}

class OpeningAFolder : public ListBoxes, public ::testing::WithParamInterface<Opening> {};

TEST_P(OpeningAFolder, MakesItCurrentRebuildsTheListThenReportsTheChange) {
    const Opening& o = GetParam();
    const auto texts = Entries(*dirs);
    // Row of the entry with the given text; each case names an entry in the starting list.
    const int row =
        static_cast<int>(std::find(texts.begin(), texts.end(), o.entry) - texts.begin());
    if (o.byKey) {
        // The click selects the row, so that Enter acts on it.
        driver::Click(*dirs, driver::RowPoint(*dirs, row));
        driver::PressKey(VK_RETURN);
    } else {
        driver::DoubleClick(*dirs, driver::RowPoint(*dirs, row));
    }
    // Exactly one change is reported, and by then the process's current directory already is the
    // opened folder.
    EXPECT_EQ(log, Texts{"change " + std::string(o.directory) + " in " + o.directory});
    EXPECT_EQ(dirs->Directory(), o.directory);
    // Opening an ancestor drops the rows below it; opening a child lists that child's own
    // subfolders.
    EXPECT_EQ(Entries(*dirs), o.entries);
    EXPECT_EQ(driver::ShownRows(*dirs), o.entries);
    EXPECT_EQ(dirs->ItemIndex(), o.selected);
    EXPECT_EQ(driver::ShownSelectedRow(*dirs), o.selected);
}

INSTANTIATE_TEST_SUITE_P(
    ListBoxes, OpeningAFolder,
    ::testing::Values(
        Opening{"a child by double click",
                "A",
                false,
                "C:\\work\\Deep\\A",
                {"C:\\", "work", "Deep", "A", "inner"},
                3},
        Opening{"a child by Enter",
                "A",
                true,
                "C:\\work\\Deep\\A",
                {"C:\\", "work", "Deep", "A", "inner"},
                3},
        Opening{
            "an ancestor by double click", "work", false, "C:\\work", {"C:\\", "work", "Deep"}, 1},
        Opening{"the root by Enter", "C:\\", true, "C:\\", {"C:\\", "work"}, 0}));

// Run as an ordinary user, so that folders can be closed to it.
class ClosedFolder : public ListBoxes, public ::testing::WithParamInterface<int> {};

// 0311 gives the owner write and enter and everyone else enter, no read; 0755 & ~0111 is 0644,
// read without enter.
TEST_P(ClosedFolder, IsRefusedBeforeAnythingChanges) {
    ::chmod(Host("c/work/Deep/A").c_str(), static_cast<mode_t>(GetParam()));
    win::testing::OrdinaryUser user;
    // Row 3 is A.
    driver::DoubleClick(*dirs, driver::RowPoint(*dirs, 3));
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(driver::Boxes()[0].info.Text, "File access denied.");
    // No change is reported, and the directory, the current directory and the rows stay as they
    // were.
    EXPECT_EQ(log, Texts{});
    EXPECT_EQ(dirs->Directory(), "C:\\work\\Deep");
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\work\\Deep");
    EXPECT_EQ(Entries(*dirs), (Texts{"C:\\", "work", "Deep", "A", "b"}));
}

// Neither readable (entering only) nor enterable (reading only).
INSTANTIATE_TEST_SUITE_P(ListBoxes, ClosedFolder, ::testing::Values(0311, 0755 & ~0111));

TEST_F(ListBoxes, TheFileListIgnoresItsOwnFolderInAnyCaseAndRereadsAnother) {
    // Row 1 is selected first, so a reread would show as a lost selection.
    driver::Click(*files, driver::RowPoint(*files, 1));
    // The same folder written in another case keeps the selection.
    files->SetDirectory("c:\\WORK\\deep");
    EXPECT_EQ(files->ItemIndex(), 1) << "the same folder: nothing is read again";

    files->SetDirectory("C:\\work\\Deep\\A");
    EXPECT_EQ(files->Directory(), "C:\\work\\Deep\\A");
    // Setting the file list's folder changes the process's current directory as well.
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\work\\Deep\\A");
    EXPECT_EQ(Entries(*files), Texts{"one.txt"});
    EXPECT_EQ(driver::ShownRows(*files), Texts{"one.txt"});
    EXPECT_EQ(files->ItemIndex(), -1);
    EXPECT_EQ(driver::ShownSelectedRow(*files), -1);
}

TEST_F(ListBoxes, TheFileListRefusesAFolderItCannotEnter) {
    driver::Click(*files, driver::RowPoint(*files, 1));
    // A folder that doesn't exist throws EInOutError and leaves the folder, the current directory
    // and the selection as they were.
    EXPECT_THROW(files->SetDirectory("C:\\missing"), rtl::EInOutError);
    EXPECT_EQ(files->Directory(), "C:\\work\\Deep");
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\work\\Deep");
    EXPECT_EQ(files->ItemIndex(), 1);
}

TEST_F(ListBoxes, ALeftPressSelectsBeforeTheHandlerRunsOtherButtonsLeaveTheSelection) {
    driver::Click(*files, driver::RowPoint(*files, 1));
    driver::Click(*files, driver::RowPoint(*files, 2));
    driver::MouseDown(*files, mbRight, driver::RowPoint(*files, 0));
    driver::MouseUp(*files, mbRight, driver::RowPoint(*files, 0));
    driver::MouseDown(*files, mbMiddle, driver::RowPoint(*files, 3));
    driver::MouseUp(*files, mbMiddle, driver::RowPoint(*files, 3));
    // Left logs 0, right 1, middle 2; the left presses already see rows 1 and 2 selected, while
    // the right and middle presses see row 2 and leave it.
    EXPECT_EQ(log, (Texts{"down 0 at 1", "down 0 at 2", "down 1 at 2", "down 2 at 2"}));
    EXPECT_EQ(files->ItemIndex(), 2);
    EXPECT_EQ(driver::ShownSelectedRow(*files), 2);
}

TEST_F(ListBoxes, ItemAtPosFindsTheRowsOfItemHeightAndNothingBelowOrOutside) {
    const TPoint first = driver::RowPoint(*files, 0);
    const TPoint last = driver::RowPoint(*files, 3);
    // Rows are 16 pixels apart.
    EXPECT_EQ(last.y - first.y, 3 * 16);
    EXPECT_EQ(files->ItemAtPos(first, true), 0);
    EXPECT_EQ(files->ItemAtPos(last, true), 3);
    const TPoint below{last.x, last.y + 16};
    EXPECT_EQ(files->ItemAtPos(below, true), -1);
    // With false, a point below the last row gives 4, the count of entries, instead of -1; outside
    // the width it still gives -1.
    EXPECT_EQ(files->ItemAtPos(below, false), 4);
    EXPECT_EQ(files->ItemAtPos({first.x, -5}, true), -1);
    EXPECT_EQ(files->ItemAtPos({files->Width() + 5, first.y}, false), -1);

    driver::Click(*files, below);
    EXPECT_EQ(files->ItemIndex(), -1) << "a press below the last entry selects nothing";
}

TEST_F(ListBoxes, KeysMoveTheSelection) {
    driver::Focus(*files);
    // With nothing selected the first Down selects row 0; Down on the last row, 3, stays there.
    const std::vector<std::pair<WORD, int>> steps{{VK_DOWN, 0}, {VK_DOWN, 1}, {VK_END, 3},
                                                  {VK_DOWN, 3}, {VK_UP, 2},   {VK_HOME, 0}};
    for (const auto& [key, selected] : steps) {
        driver::PressKey(key);
        EXPECT_EQ(files->ItemIndex(), selected) << key;
        EXPECT_EQ(driver::ShownSelectedRow(*files), selected) << key;
    }
}

}  // namespace
