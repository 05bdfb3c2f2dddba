// Files dropped from the desktop: the first file of a drop is loaded when its extension is .txt
// or .pas in any case, and refused with a message otherwise.

#include <filesystem>

#include "editor_fixture.h"
#include "shell/dragdrop_host.h"
#include "testing/desktop_drop.h"

namespace macroeditor_tests {
namespace {

class Drops : public Editor {
  protected:
    // Names are relative to the sandbox folder behind C:. ProcessEvents lets the main window
    // handle the drop before the checks run.
    void Drop(const std::vector<std::string>& relatives) {
        std::vector<std::string> paths;
        for (const std::string& r : relatives) paths.push_back(Host("c/" + r));
        ASSERT_TRUE(driver::DropFiles(Memo(), paths));
        driver::ProcessEvents();
    }
};

// Each name keeps the letter case it was dropped with. LiveDrops at zero means every drop handle
// was released.
TEST_F(Drops, TextAndPascalFilesAreLoadedUnderTheNameTheShellGives) {
    TypeInMemo("unsaved text");
    for (const char* name : {"README.TXT", "unit1.pas", "Notes.Txt"}) {
        WriteText(std::string("c/") + name, std::string("text of ") + name);
        Drop({name});
        EXPECT_EQ(Text(), std::string("text of ") + name);
        EXPECT_EQ(Caption(), std::string("Text Editor - ") + name);
        EXPECT_EQ(Maced::CurrentFileName, std::string("C:\\") + name);
    }
    EXPECT_TRUE(driver::Boxes().empty());
    EXPECT_EQ(shell::LiveDrops(), 0u);
}

// Only the last extension counts, so "a.txt.bak" is refused as ".bak". A name without a dot shows
// an empty extension in the message.
TEST_F(Drops, OtherExtensionsAreRefusedWithTheExtensionAsWritten) {
    WriteText("c/kept.txt", "kept");
    Drop({"kept.txt"});
    const struct {
        const char* name;
        const char* message;
    } refusals[] = {
        {"notes.text", "Sorry. Cannot load files with the extension .text!"},
        {"a.txt.bak", "Sorry. Cannot load files with the extension .bak!"},
        {"Makefile", "Sorry. Cannot load files with the extension !"},
    };
    for (const auto& r : refusals) {
        WriteText(std::string("c/") + r.name, "other");
        Drop({r.name});
        EXPECT_EQ(LastBox(), r.message);
        EXPECT_EQ(driver::Boxes().back().info.Type, forms::mtInformation);
        EXPECT_EQ(Text(), "kept");
        EXPECT_EQ(Caption(), "Text Editor - kept.txt");
        EXPECT_EQ(shell::LiveDrops(), 0u);  // released before the box came up
    }
}

// The second drop lists "c.bin" first, so it is refused even though a .txt file follows. Only one
// box comes up.
TEST_F(Drops, OnlyTheFirstFileOfADropCounts) {
    for (const char* name : {"a.txt", "b.txt", "c.bin"}) WriteText(std::string("c/") + name, name);
    Drop({"a.txt", "b.txt"});
    EXPECT_EQ(Text(), "a.txt");
    Drop({"c.bin", "b.txt"});
    EXPECT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(LastBox(), "Sorry. Cannot load files with the extension .bin!");
    EXPECT_EQ(Text(), "a.txt");
}

// The file is removed after the drop is posted but before it is handled. Nothing loads, so the
// caption stays the start-up one.
TEST_F(Drops, AFileGoneBeforeTheDropIsHandledDoesNotExist) {
    WriteText("c/gone.txt", "x");
    ASSERT_TRUE(driver::DropFiles(Memo(), {Host("c/gone.txt")}));
    std::filesystem::remove(Host("c/gone.txt"));
    driver::ProcessEvents();
    EXPECT_EQ(LastBox(), "Sorry. Can't load this file. C:\\gone.txt does not exist!");
    EXPECT_EQ(Caption(), "Kestrow Text Editor");
}

// Cut to the 254 characters that the drop's buffer holds, the dropped name would be that of
// another text file, which the editor would load and later save over.
TEST_F(Drops, ANameThatDoesNotFitTheBufferDoesNotExist) {
    const std::string folder(241, 'f');
    const std::string other = "C:\\" + folder + "\\notes.txt";
    // The name is 3 characters for the drive, 241 for the folder and 10 for the file name and its
    // separator, 254 in all.
    ASSERT_EQ(other.size(), 254u);
    WriteText("c/" + folder + "/notes.txt", "another file");
    WriteText("c/" + folder + "/notes.txt-copy.txt", "dropped");
    Drop({folder + "/notes.txt-copy.txt"});
    // The name actually dropped is 263 characters long.
    const std::string dropped = other + "-copy.txt";
    EXPECT_EQ(LastBox(),
              "Sorry. Can't load this file. " + dropped.substr(0, 249) + "|.txt does not exist!");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Caption(), "Kestrow Text Editor");
}

// The drop is handled while the dialog is modal, so the main memo loads behind the dialog. Cancel
// then records no macro.
TEST_F(Drops, ADropWhileTheMacroDialogIsOpenLoadsBehindIt) {
    WriteText("c/a.txt", "dropped");
    AnsiString textInDialog;
    driver::WhenModal([&] {
        driver::DropFiles(Memo(), {Host("c/a.txt")});
        driver::ProcessEvents();
        textInDialog = Text();
        driver::Click(*Dialog().CancelBtn);
    });
    driver::Focus(Memo());
    driver::PressKey('R', forms::ssCtrl);
    EXPECT_EQ(textInDialog, "dropped");
    EXPECT_EQ(Caption(), "Text Editor - a.txt");
    EXPECT_EQ(Maced::MacroList->Count(), 0);
}

// A message the drop hook does not take stays unhandled, so the application's normal dispatch
// still gets it.
TEST_F(Drops, OtherMessagesPassTheHookUntouched) {
    forms::TMsg msg;
    msg.hwnd = Main().Handle();
    msg.message = forms::WM_USER;
    bool handled = false;
    forms::Application->OnMessage(msg, handled);
    EXPECT_FALSE(handled);
}

}  // namespace
}  // namespace macroeditor_tests
