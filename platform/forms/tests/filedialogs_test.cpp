// Open and save dialogs: the folder they open in, the name they give back, the default
// extension, and the current directory that follows the choice.

#include <gtest/gtest.h>

#include "forms/filedialogs.h"
#include "rtl/exceptions.h"
#include "testing/driver.h"
#include "win/drives.h"
#include "win/tests/sandbox.h"

namespace {

using namespace forms;

struct FileDialogs : win::testing::DriveSandbox {
    TOpenDialog open{nullptr};
    TSaveDialog save{nullptr};

    void SetUp() override {
        DriveSandbox::SetUp();
        MakeFolder("docs/sub");
        UseDrives("C=" + Base());
        ChangeTo("");
        open.SetDefaultExt("txt");
        open.SetFileName("*.*");
        save.SetDefaultExt("txt");
        save.SetFileName("*.*");
    }
};

TEST_F(FileDialogs, ANameTypedWithoutExtensionGetsTheDefaultOneAndMovesTheCurrentDirectory) {
    driver::AnswerNextFileDialog("docs\\notes");
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "C:\\docs\\notes.txt");
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\docs");
    ASSERT_EQ(driver::FileDialogs().size(), 1u);
    EXPECT_TRUE(driver::FileDialogs()[0].Save);
    EXPECT_EQ(driver::FileDialogs()[0].Folder, "C:\\");
    EXPECT_EQ(driver::FileDialogs()[0].FileName, "*.*");
}

TEST_F(FileDialogs, TheNextRunOpensWithThePathChosenBefore) {
    driver::AnswerNextFileDialog("C:\\docs\\sub\\a.pas");
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "C:\\docs\\sub\\a.pas");
    driver::AnswerNextFileDialog(std::nullopt);
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), "C:\\docs\\sub\\a.pas");
    EXPECT_EQ(driver::FileDialogs()[1].Folder, "C:\\docs\\sub\\");
    EXPECT_EQ(driver::FileDialogs()[1].FileName, "a.pas");
}

TEST_F(FileDialogs, NoChangeDirKeepsTheCurrentDirectory) {
    open.SetOptions(ofNoChangeDir);
    driver::AnswerNextFileDialog("C:\\docs\\b.txt");
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(win::GetCurrentDirectory(), "C:\\");
}

TEST_F(FileDialogs, TheRealDialogGivesTheChosenFileAsAWindowsPath) {
    driver::UseRealFileDialogs(true);
    driver::WhenModal([] { driver::AcceptFileDialog("letter"); });
    save.SetFileName("C:\\docs\\sub\\old.txt");
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "C:\\docs\\sub\\letter.txt");
    driver::WhenModal([] { driver::CancelFileDialog(); });
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName(), "C:\\docs\\sub\\letter.txt");
}

// The toolkit shows a name that is not UTF-8 with a replacement mark for each stray byte;
// choosing it gives the file with the very bytes of its name.
TEST_F(FileDialogs, AChosenNameThatIsNotUtf8KeepsItsBytes) {
    WriteText("docs/caf\xE9.txt", "x");
    driver::UseRealFileDialogs(true);
    open.SetFileName("C:\\docs\\*.*");
    for (TOpenOptions options : {0u, static_cast<unsigned>(ofFileMustExist)}) {
        open.SetOptions(options);
        driver::WhenModal([] { driver::AcceptFileDialog("caf\xEF\xBF\xBD.txt"); });
        ASSERT_TRUE(open.Execute());
        EXPECT_EQ(win::ToHostPath(open.FileName()), Host("docs/caf\xE9.txt"));
    }
}

// The dialog shows the host's files; one that lies on no drive has no name to give back.
TEST_F(FileDialogs, AFileChosenOffEveryDriveIsRefusedByName) {
    WriteText("outside.txt", "x");
    UseDrives("C=docs");
    ChangeTo("docs");
    driver::UseRealFileDialogs(true);
    const std::string outside = Host("outside.txt");
    open.SetFileName("C:\\sub\\old.txt");
    save.SetFileName("C:\\sub\\old.txt");
    const struct {
        TOpenDialog& dialog;
        std::string message;
    } cases[] = {
        {open, "Cannot open file " + outside},
        {save, "Cannot create file " + outside},
    };
    for (const auto& c : cases) {
        driver::WhenModal([&] { driver::AcceptFileDialog(outside); });
        try {
            c.dialog.Execute();
            ADD_FAILURE() << "no refusal";
        } catch (const rtl::EStreamError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(c.dialog.FileName(), "C:\\sub\\old.txt");
        EXPECT_EQ(win::GetCurrentDirectory(), "C:\\");
    }
}

}  // namespace
