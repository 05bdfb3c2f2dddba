// Opening, deleting and renaming a listed file; the list shows names in small letters, so every
// command reaches the file through the case-insensitive lookup.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <tuple>

#include "DiskBrowserFixture.h"
#include "shell/mainwindow.h"

namespace browsertest {
namespace {

using namespace forms;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

class Commands : public DiskBrowser {
  protected:
    // Chooses an item of the list's popup menu for the item with that caption.
    void Choose(dbrowse::TForm1& form, const std::string& caption, const char* menuItem) {
        driver::WhenModal([menuItem] { driver::ChooseMenuItem(menuItem); });
        driver::RightClick(*form.ListView1,
                           PointAt(*form.ListView1, ItemOf(*form.ListView1, caption)));
        driver::ProcessEvents();  // the window takes the focus back from the menu
    }

    // A program that records the folder it runs in and its own name into the file marker.
    void Recorder(const std::string& relative, const fs::path& marker) {
        WriteText(relative, "#!/bin/sh\n{ pwd -P; printf '%s\\n' \"$0\"; } > '" + marker.string() +
                                ".part'\nmv '" + marker.string() + ".part' '" + marker.string() +
                                "'\n");
        fs::permissions(Host(relative), fs::perms(0755));
    }
};

TEST_F(Commands, ADoubleClickRunsTheFileInTheTreesSelectedFolder) {
    Folder("c/Tools");
    Recorder("c/Tools/Rec.SH", Host("record"));
    dbrowse::TForm1& form = Start();
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Tools"}));
    ASSERT_EQ(Captions(*form.ListView1), std::vector<std::string>{"rec.sh"});
    driver::DoubleClick(*form.ListView1,
                        PointAt(*form.ListView1, ItemOf(*form.ListView1, "rec.sh")));

    const auto record = win::testing::WaitForLines(Host("record"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->at(0), Host("c/Tools"));
    EXPECT_EQ(fs::path(record->at(1)).filename(), "Rec.SH");
    EXPECT_EQ(shell::MainWindow(), form.Handle());
    EXPECT_TRUE(driver::Boxes().empty());
}

// A host name may hold characters that Windows names cannot; listed with stand-ins for them, such
// a file is opened as itself: "c:passwd" is not the drive-relative name of C:\passwd.
TEST_F(Commands, NamesWithCharactersWindowsRefusesAreListedAndOpenedAsThemselves) {
    Folder("c/Spawn");
    Recorder("c/Spawn/c:passwd", Host("colon"));
    Recorder("c/Spawn/why?", Host("question"));
    // What "c:passwd" would reach, relative to drive C's current directory.
    Recorder("c/passwd", Host("wrong"));
    Recorder("c/Spawn/passwd", Host("wrong"));
    dbrowse::TForm1& form = Start();
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Spawn"}));
    const std::string colon = "c\uF03Apasswd";
    const std::string question = "why\uF03F";
    ASSERT_EQ(Captions(*form.ListView1), (std::vector<std::string>{colon, "passwd", question}));

    for (const auto& [caption, marker, name] :
         {std::tuple{colon, "colon", "c:passwd"}, std::tuple{question, "question", "why?"}}) {
        driver::DoubleClick(*form.ListView1,
                            PointAt(*form.ListView1, ItemOf(*form.ListView1, caption)));
        const auto record = win::testing::WaitForLines(Host(marker));
        ASSERT_TRUE(record.has_value()) << name;
        EXPECT_EQ(fs::path(record->at(1)).filename(), name);
    }
    EXPECT_FALSE(fs::exists(Host("wrong")));
    EXPECT_TRUE(driver::Boxes().empty());
}

// A line break or a byte that is not UTF-8 in a host name stands in the list as a private-use
// character; the name shows on one line and every command reaches that file.
TEST_F(Commands, NamesWithAControlCharacterOrAStrayByteAreListedAndRenamed) {
    WriteText("c/two\nlines.txt", "lines");
    WriteText("c/caf\xE9.txt", "latin");
    WriteText("c/two", "wrong");  // what the first line of the name alone would reach
    dbrowse::TForm1& form = Start();
    const std::string lines = "two\uF00Alines.txt";
    const std::string latin = "caf\uF0E9.txt";
    ASSERT_EQ(Captions(*form.ListView1), (std::vector<std::string>{latin, "two", lines}));
    ClickItem(*form.ListView1, lines);
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), lines);
    EXPECT_EQ(driver::ShownPanels(*form.StatusBar1).at(1).text, lines);

    for (const auto& [caption, typed, before, after] :
         {std::tuple{lines, "renamed.txt", "two\nlines.txt", "renamed.txt"},
          std::tuple{latin, "caf\uF0E9 \uF00A2.txt", "caf\xE9.txt", "caf\xE9 \n2.txt"}}) {
        Choose(form, caption, "&Rename");
        ASSERT_TRUE(form.ListView1->IsEditing()) << caption;
        driver::PressKey(VK_BACK);
        driver::Type(typed);
        driver::PressKey(VK_RETURN);
        EXPECT_TRUE(driver::Boxes().empty()) << caption;
        EXPECT_FALSE(fs::exists(Host(std::string("c/") + before))) << caption;
        EXPECT_TRUE(fs::exists(Host(std::string("c/") + after))) << caption;
    }
    EXPECT_EQ(ReadText("c/renamed.txt"), "lines");
    EXPECT_EQ(ReadText("c/caf\xE9 \n2.txt"), "latin");
    EXPECT_EQ(ReadText("c/two"), "wrong");
}

TEST_F(Commands, TheWorkingFolderIsTheTreesSelectionEvenWhenAnotherFolderIsListed) {
    Folder("c/Listed");
    Folder("c/Moved");
    Recorder("c/Listed/run.sh", Host("listed"));
    Recorder("c/Moved/run.sh", Host("moved"));
    dbrowse::TForm1& form = Start();
    ClickNode(*form.TreeView1, NodeOf(*form.TreeView1, {"Listed"}));
    MoveTreeSelectionTo(*form.TreeView1, NodeOf(*form.TreeView1, {"Moved"}));
    driver::DoubleClick(*form.ListView1,
                        PointAt(*form.ListView1, ItemOf(*form.ListView1, "run.sh")));

    const auto record = win::testing::WaitForLines(Host("moved"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->at(0), Host("c/Moved"));
    EXPECT_FALSE(fs::exists(Host("listed")));
}

TEST_F(Commands, DeleteAsksFirstAndNoKeepsTheFile) {
    File("c/Keep.TXT");
    dbrowse::TForm1& form = Start();
    driver::AnswerNextBox(mrNo);
    Choose(form, "keep.txt", "&Delete");
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(driver::Boxes()[0].info.Text, "Delete keep.txt?");
    EXPECT_EQ(driver::Boxes()[0].info.Type, mtConfirmation);
    EXPECT_EQ(driver::Boxes()[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_TRUE(Exists("c/Keep.TXT"));
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"keep.txt"});
}

TEST_F(Commands, DeleteRemovesTheFileNamedInOtherLettersAndRefreshes) {
    File("c/Gone.TXT");
    File("c/stays.txt");
    dbrowse::TForm1& form = Start();
    driver::AnswerNextBox(mrYes);
    Choose(form, "gone.txt", "&Delete");
    EXPECT_FALSE(Exists("c/Gone.TXT"));
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"stays.txt"});
    EXPECT_EQ(PanelText(*form.StatusBar1, 0), "1 files");
}

TEST_F(Commands, AReadOnlyFileIsNotDeleted) {
    OrdinaryUser user;
    File("c/locked.txt");
    ::chmod(Host("c/locked.txt").c_str(), 0444);
    dbrowse::TForm1& form = Start();
    driver::AnswerNextBox(mrYes);
    Choose(form, "locked.txt", "&Delete");
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Delete locked.txt?", "Cannot delete this file!"}));
    EXPECT_TRUE(Exists("c/locked.txt"));
    EXPECT_EQ(Captions(*form.ListView1), std::vector<std::string>{"locked.txt"});
}

TEST_F(Commands, TheDelKeyDeletesFromTheListOnly) {
    Folder("c/Sub");
    File("c/a.txt");
    dbrowse::TForm1& form = Start();
    ClickItem(*form.ListView1, "a.txt");
    driver::Focus(*form.TreeView1);
    driver::PressKey(VK_DELETE);
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_TRUE(Exists("c/a.txt"));

    driver::Focus(*form.ListView1);
    driver::AnswerNextBox(mrYes);
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Delete a.txt?"});
    EXPECT_FALSE(Exists("c/a.txt"));
}

// Del right after a second click on the selected file's caption asks its question, and no
// caption editor opens behind the box while the user answers, nor after the answer.
TEST_F(Commands, DelRightAfterASecondClickOnTheCaptionOpensNoEditor) {
    File("c/a.txt");
    dbrowse::TForm1& form = Start();
    TPoint caption = PointAt(*form.ListView1, ItemOf(*form.ListView1, "a.txt"));
    caption.x += 24;  // past the icon
    driver::Click(*form.ListView1, caption);
    driver::LetDoubleClickTimePass();
    driver::Click(*form.ListView1, caption);
    driver::UseRealBoxes(true);
    std::optional<bool> editingBehindTheBox;
    driver::WhenModal([&] {
        driver::LetDoubleClickTimePass();
        editingBehindTheBox = form.ListView1->IsEditing();
        driver::PressBoxButton("&No");
    });
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(editingBehindTheBox, false);
    driver::LetDoubleClickTimePass();
    EXPECT_FALSE(form.ListView1->IsEditing());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Delete a.txt?"});
    EXPECT_TRUE(Exists("c/a.txt"));
}

TEST_F(Commands, RenameWithNothingSelectedSaysSo) {
    File("c/a.txt");
    dbrowse::TForm1& form = Start();
    driver::WhenModal([] { driver::ChooseMenuItem("&Rename"); });
    driver::RightClick(*form.ListView1, TPoint{100, form.ListView1->ClientHeight() - 5});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"There is no file name selected!"});
}

// Each case edits the caption of the file listed as "draft.txt" (Draft.TXT on disk), next to
// other.txt, and ends the edit with a key.
TEST_F(Commands, RenamingAFileByEditingItsCaption) {
    const struct {
        const char* what;
        const char* typed;  // nullptr: the text is left as it is; "" : the text is erased
        WORD endKey;
        const char* caption;  // shown afterwards
        std::vector<std::string> disk;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a new name", "Final.txt", VK_RETURN, "Final.txt", {"Final.txt", "other.txt"}, {}},
        {"Esc", "Final.txt", VK_ESCAPE, "draft.txt", {"Draft.TXT", "other.txt"}, {}},
        {"empty",
         "",
         VK_RETURN,
         "draft.txt",
         {"Draft.TXT", "other.txt"},
         {"Cannot rename c:\\draft.txt to c:\\"}},
        {"an existing name",
         "other.txt",
         VK_RETURN,
         "draft.txt",
         {"Draft.TXT", "other.txt"},
         {"Cannot rename c:\\draft.txt to c:\\other.txt"}},
        {"other letters", "DRAFT.txt", VK_RETURN, "DRAFT.txt", {"DRAFT.txt", "other.txt"}, {}},
        {"characters Windows refuses in names",
         "a*b?.txt",
         VK_RETURN,
         "draft.txt",
         {"Draft.TXT", "other.txt"},
         {"Cannot rename c:\\draft.txt to c:\\a*b?.txt"}},
        {"unchanged", nullptr, VK_RETURN, "draft.txt", {"Draft.TXT", "other.txt"}, {}},
    };
    for (const auto& c : cases) {
        WriteText("c/Draft.TXT", "draft");
        WriteText("c/other.txt", "other");
        dbrowse::TForm1& form = Start();
        Choose(form, "draft.txt", "&Rename");
        ASSERT_TRUE(form.ListView1->IsEditing()) << c.what;
        if (c.typed != nullptr) {
            driver::PressKey(VK_BACK);  // the whole caption is selected when the edit begins
            driver::Type(c.typed);
        }
        driver::PressKey(c.endKey);
        EXPECT_FALSE(form.ListView1->IsEditing()) << c.what;
        EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
        EXPECT_NE(ItemOf(*form.ListView1, c.caption), nullptr) << c.what;
        EXPECT_EQ(form.ListView1->Items()->Count(), 2) << c.what;
        EXPECT_EQ(Names("c"), c.disk) << c.what;
        EXPECT_EQ(ReadText("c/other.txt"), "other") << c.what;
        driver::Reset();
        for (const std::string& name : Names("c")) fs::remove(Host("c/" + name));
    }
}

TEST_F(Commands, TheRenamedFileIsTheEditedItemsNotTheOneClickedLast) {
    File("c/Draft.TXT");
    File("c/other.txt");
    dbrowse::TForm1& form = Start();
    ClickItem(*form.ListView1, "other.txt");
    Choose(form, "draft.txt", "&Rename");
    driver::PressKey(VK_BACK);
    driver::Type("Final.txt");
    driver::PressKey(VK_RETURN);
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(Names("c"), (std::vector<std::string>{"Final.txt", "other.txt"}));
    // Panel 1 keeps the name clicked last.
    EXPECT_EQ(PanelText(*form.StatusBar1, 1), "other.txt");
}

TEST_F(Commands, TheListStaysInWordOrderAfterARename) {
    File("c/b.txt");
    File("c/c.txt");
    File("c/d.txt");
    dbrowse::TForm1& form = Start();
    Choose(form, "d.txt", "&Rename");
    driver::PressKey(VK_BACK);
    driver::Type("A.txt");
    driver::PressKey(VK_RETURN);
    EXPECT_EQ(Captions(*form.ListView1), (std::vector<std::string>{"A.txt", "b.txt", "c.txt"}));
    EXPECT_TRUE(Exists("c/A.txt"));
}

}  // namespace
}  // namespace browsertest
