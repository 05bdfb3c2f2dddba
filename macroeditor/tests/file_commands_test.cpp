// The File menu: New, Load, Save, Save As and the current directory that follows a chosen file.

#include "editor_fixture.h"
#include "rtl/files.h"
#include "rtl/tests/file_size_limit.h"
#include "win/drives.h"

namespace macroeditor_tests {
namespace {

using FileCommands = Editor;

// Save with no current file goes to the Save As dialog. That dialog offers "*.*" and a default
// extension of txt. Cancelled, it writes nothing and leaves the caption as it was.
TEST_F(FileCommands, StartUpShowsTheProgramsCaptionAnEmptyTextAndSaveAsksForAName) {
    EXPECT_EQ(Caption(), "Kestrow Text Editor");
    // The menu bar keeps the system's menu font: the window's bigger font hides no menu.
    EXPECT_EQ(driver::MenuBarCaptions(Main()), (std::vector<AnsiString>{"&File", "&Macros"}));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Maced::CurrentFileName, "");
    Choose(Main().FileSave);
    ASSERT_EQ(driver::FileDialogs().size(), 1u);
    EXPECT_TRUE(driver::FileDialogs()[0].Save);
    EXPECT_EQ(driver::FileDialogs()[0].FileName, "*.*");
    EXPECT_EQ(driver::FileDialogs()[0].DefaultExt, "txt");
    EXPECT_EQ(Caption(), "Kestrow Text Editor");
    EXPECT_EQ(Names("c"), std::vector<std::string>{});
}

// After the load, the next Load dialog opens on "a.txt". New clears the text and the file name
// without any question, and the following Load dialog is back at "*.*".
TEST_F(FileCommands, NewDropsTheTextWithoutAQuestionAndTheLoadDialogStartsAgainAtStarDotStar) {
    WriteText("c/docs/a.txt", "file text");
    Load("C:\\docs\\a.txt");
    TypeInMemo("typed ");
    Choose(Main().FileLoad);  // cancelled: it opened with the file chosen last
    EXPECT_EQ(driver::FileDialogs().back().FileName, "a.txt");

    Choose(Main().FileNew);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Caption(), "Text Editor - [Untitled]");
    EXPECT_EQ(Maced::CurrentFileName, "");
    EXPECT_TRUE(driver::Boxes().empty());
    Choose(Main().FileLoad);
    EXPECT_EQ(driver::FileDialogs().back().FileName, "*.*");
}

// Line feeds and lone carriage returns each become a CR LF pair. The text ends at a zero byte, as
// with "nul.log". Any extension loads.
TEST_F(FileCommands, LoadTakesAnyExtensionAndMakesEveryLineEndABreak) {
    const struct {
        const char* file;
        std::string bytes;
        const char* text;
    } files[] = {
        {"notes.txt", "one\ntwo\n", "one\r\ntwo\r\n"},
        {"data.bin", "x\ry\r\nz", "x\r\ny\r\nz"},
        {"notes.text", "a\n\nb", "a\r\n\r\nb"},
        {"nul.log", std::string("before\0after", 12), "before"},
        {"Makefile", "all:\n", "all:\r\n"},  // a name typed as it exists gets no ".txt"
    };
    for (const auto& f : files) {
        WriteText(std::string("c/") + f.file, f.bytes);
        Load(f.file);
        EXPECT_EQ(Text(), f.text) << f.file;
        EXPECT_EQ(Caption(), std::string("Text Editor - ") + f.file);
        EXPECT_EQ(Maced::CurrentFileName, std::string("C:\\") + f.file);
    }
    EXPECT_TRUE(driver::Boxes().empty());
    Load("notes");  // no such file: the dialog adds ".txt"
    EXPECT_EQ(Maced::CurrentFileName, "C:\\notes.txt");
}

// A folder named like a file is reported as missing, the same as an absent name. The box is
// informational with a single OK, and the text, caption and file name stay.
TEST_F(FileCommands, LoadOfAMissingNameSaysSoAndChangesNothing) {
    WriteText("c/a.txt", "kept");
    Load("a.txt");
    MakeFolder("c/folder.txt");
    for (const char* name : {"missing.txt", "folder.txt"}) {
        Load(name);
        EXPECT_EQ(LastBox(),
                  std::string("Sorry. Can't load this file. C:\\") + name + " does not exist!");
        EXPECT_EQ(driver::Boxes().back().info.Type, forms::mtInformation);
        EXPECT_EQ(driver::Boxes().back().buttons, std::vector<AnsiString>{"OK"});
        EXPECT_EQ(Text(), "kept");
        EXPECT_EQ(Caption(), "Text Editor - a.txt");
        EXPECT_EQ(Maced::CurrentFileName, "C:\\a.txt");
    }
}

TEST_F(FileCommands, AFailedLoadKeepsTheTextTheCaptionAndTheFileName) {
    WriteText("c/a.txt", "kept");
    WriteText("c/b.txt", "other");
    Load("a.txt");
    // The load shares the file with nobody: a handle held on it keeps it from being opened.
    const rtl::THandle held = rtl::FileOpen("C:\\b.txt", rtl::fmOpenRead | rtl::fmShareDenyNone);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    Load("b.txt");
    rtl::FileClose(held);
    EXPECT_EQ(LastBox(), "Cannot open file C:\\b.txt.");
    EXPECT_EQ(Text(), "kept");
    EXPECT_EQ(Caption(), "Text Editor - a.txt");
    EXPECT_EQ(Maced::CurrentFileName, "C:\\a.txt");
}

// The dialogs show the host's files: one that lies on no drive is refused by its host path,
// and the text, the caption and the file name stay.
TEST_F(FileCommands, AFileChosenOffTheDrivesIsRefusedByName) {
    WriteText("c/a.txt", "kept");
    WriteText("outside.txt", "elsewhere");
    Load("a.txt");
    // Real dialogs can return a host path that maps to no drive. Both Load and Save As refuse it,
    // and the outside file keeps its content.
    driver::UseRealFileDialogs(true);
    const std::string outside = Host("outside.txt");
    driver::WhenModal([&] { driver::AcceptFileDialog(outside); });
    Choose(Main().FileLoad);
    EXPECT_EQ(LastBox(), "Cannot open file " + outside + ".");
    driver::WhenModal([&] { driver::AcceptFileDialog(outside); });
    Choose(Main().FileSaveAs);
    EXPECT_EQ(LastBox(), "Cannot create file " + outside + ".");
    EXPECT_EQ(Text(), "kept");
    EXPECT_EQ(Caption(), "Text Editor - a.txt");
    EXPECT_EQ(Maced::CurrentFileName, "C:\\a.txt");
    EXPECT_EQ(ReadText("outside.txt"), "elsewhere");
}

// Save on a named file writes straight away. The file got CR LF pairs at load, and the wrapped
// paragraph is saved as one line. The ASSERT makes sure the text did wrap.
TEST_F(FileCommands, SaveWritesTheTextAsItStandsWithoutAQuestion) {
    WriteText("c/notes.txt", "one\ntwo");
    Load("notes.txt");
    // A paragraph that wraps on the screen is still one line in the file.
    driver::ResizeWindow(Main(), 200, 200);
    std::string paragraph;
    for (int i = 0; i < 40; ++i) paragraph += "word ";
    driver::Focus(Memo());
    driver::PressKey(forms::VK_END, forms::ssCtrl);
    driver::Type(paragraph);
    ASSERT_GT(Memo().Lines()->Count(), 3);
    Choose(Main().FileSave);
    EXPECT_EQ(ReadText("c/notes.txt"), "one\r\ntwo" + paragraph);
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(driver::FileDialogs().size(), 1u);  // the load's only
    EXPECT_EQ(Caption(), "Text Editor - notes.txt");
}

// Each pass starts again with New and the old file. Only Yes writes and names the file. No and
// Cancel leave it untitled, and no second file dialog comes up.
TEST_F(FileCommands, SaveAsOntoAnExistingFileAsksAndOnlyYesWrites) {
    const struct {
        forms::TModalResult answer;
        bool writes;
    } answers[] = {{forms::mrYes, true}, {forms::mrNo, false}, {forms::mrCancel, false}};
    for (const auto& a : answers) {
        WriteText("c/old.txt", "old");
        Choose(Main().FileNew);
        TypeInMemo("new");
        driver::ClearBoxes();
        const std::size_t dialogs = driver::FileDialogs().size();
        SaveAs("old.txt", a.answer);
        ASSERT_EQ(driver::Boxes().size(), 1u);
        EXPECT_EQ(LastBox(), "C:\\old.txt already exists. Save anyway?");
        EXPECT_EQ(driver::Boxes()[0].info.Type, forms::mtConfirmation);
        EXPECT_EQ(driver::Boxes()[0].buttons, (std::vector<AnsiString>{"&Yes", "&No", "Cancel"}));
        EXPECT_EQ(driver::FileDialogs().size(), dialogs + 1);  // not shown again
        EXPECT_EQ(ReadText("c/old.txt"), a.writes ? "new" : "old");
        EXPECT_EQ(Caption(), a.writes ? "Text Editor - old.txt" : "Text Editor - [Untitled]");
        EXPECT_EQ(Maced::CurrentFileName, a.writes ? "C:\\old.txt" : "");
    }
}

// Esc is tried first, so old.txt still holds "old" when Enter is pressed. Enter acts as the
// default Yes and writes "new".
TEST_F(FileCommands, InTheOverwriteQuestionEnterIsYesAndEscIsCancel) {
    driver::UseRealBoxes(true);
    const struct {
        forms::WORD key;
        const char* file;
    } keys[] = {{forms::VK_ESCAPE, "old"}, {forms::VK_RETURN, "new"}};
    WriteText("c/old.txt", "old");
    TypeInMemo("new");
    for (const auto& k : keys) {
        driver::WhenModal([&] { driver::PressBoxKey(k.key); });
        SaveAs("old.txt");
        EXPECT_EQ(ReadText("c/old.txt"), k.file);
    }
}

// A name with no extension gets ".txt". After New, Save falls back to Save As, and that dialog
// reopens in the last folder with the last name.
TEST_F(FileCommands, SaveAsAddsTxtToANameWithoutExtensionAndTheDialogKeepsItsPathAfterNew) {
    MakeFolder("c/sub");
    TypeInMemo("text");
    SaveAs("C:\\sub\\report");
    EXPECT_EQ(ReadText("c/sub/report.txt"), "text");
    EXPECT_EQ(Caption(), "Text Editor - report.txt");
    EXPECT_EQ(Maced::CurrentFileName, "C:\\sub\\report.txt");

    Choose(Main().FileNew);
    Choose(Main().FileSave);  // untitled again: Save As, whose dialog keeps its last path
    ASSERT_EQ(driver::FileDialogs().size(), 2u);
    EXPECT_EQ(driver::FileDialogs()[1].Folder, "C:\\sub\\");
    EXPECT_EQ(driver::FileDialogs()[1].FileName, "report.txt");
}

// Both Load and Save As move the current directory to the chosen file's folder.
TEST_F(FileCommands, TheCurrentDirectoryFollowsTheFileChosenInEitherDialog) {
    WriteText("c/docs/a.txt", "a");
    MakeFolder("c/out");
    Load("C:\\docs\\a.txt");
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\docs");
    SaveAs("C:\\out\\b.txt");
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\out");
}

// The name is refused in three cases: a file this program holds open while denying writes (after
// Yes to the overwrite question), a folder, and a folder that does not exist. Each leaves the
// untitled state, and no file is created.
TEST_F(FileCommands, ASaveThatCannotCreateTheFileSaysSoAndWritesNothing) {
    WriteText("c/held.txt", "held");
    MakeFolder("c/folder.txt");
    const rtl::THandle held =
        rtl::FileOpen("C:\\held.txt", rtl::fmOpenRead | rtl::fmShareDenyWrite);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    TypeInMemo("new");
    const struct {
        const char* name;
        std::optional<forms::TModalResult> overwrite;
    } refusals[] = {
        {"C:\\held.txt", forms::mrYes},  // held open by this program, denying writes
        {"C:\\folder.txt", std::nullopt},
        {"C:\\nowhere\\x.txt", std::nullopt},
    };
    for (const auto& r : refusals) {
        SaveAs(r.name, r.overwrite);
        EXPECT_EQ(LastBox(), std::string("Cannot create file ") + r.name + ".");
        EXPECT_EQ(Caption(), "Kestrow Text Editor");
        EXPECT_EQ(Maced::CurrentFileName, "");
    }
    rtl::FileClose(held);
    EXPECT_EQ(ReadText("c/held.txt"), "held");
    EXPECT_EQ(Names("c"), (std::vector<std::string>{"folder.txt", "held.txt"}));
}

TEST_F(FileCommands, ASaveOntoAFullDiskSaysSoAndLeavesTheOldFileAsItWas) {
    WriteText("c/notes.txt", "the old text\r\n");
    Load("notes.txt");
    TypeInMemo("a longer text than the disk takes");
    {
        // The size limit holds only inside this scope, so only the save hits it. After the failure
        // the old content is intact and no other file is left beside it.
        rtl::tests::FileSizeLimit full(8);
        Choose(Main().FileSave);
    }
    EXPECT_EQ(LastBox(), "Stream write error.");
    EXPECT_EQ(ReadText("c/notes.txt"), "the old text\r\n");
    EXPECT_EQ(Names("c"), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(Caption(), "Text Editor - notes.txt");
    EXPECT_EQ(Maced::CurrentFileName, "C:\\notes.txt");
}

// Exit ends the program at once, even with unsaved text in the memo.
TEST_F(FileCommands, ExitEndsTheProgramWithoutAQuestion) {
    TypeInMemo("unsaved");
    Choose(Main().FileExit);
    EXPECT_TRUE(forms::Application->Terminated());
    EXPECT_TRUE(driver::Boxes().empty());
}

}  // namespace
}  // namespace macroeditor_tests
