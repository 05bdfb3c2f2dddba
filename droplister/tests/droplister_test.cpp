// The dropped-file lister as a user meets it: files dropped from the desktop on its window are
// listed in the memo, the first name of a drop, or every name with the box ticked.

#include <gtest/gtest.h>

#include "Dgload1.h"
#include "forms/application.h"
#include "forms/dialogs.h"
#include "shell/dragdrop_host.h"
#include "testing/desktop_drop.h"
#include "testing/driver.h"
#include "win/tests/sandbox.h"

namespace {

using Dgload1::Form1;

// The lister running, with drive C: on a temporary folder that holds a few files.
struct DropLister : win::testing::DriveSandbox {
    // Tests the lister as a user meets it, dropping real files on its window through the desktop
    // drop helper. SetUp maps drive C to a temporary folder holding three files, creates Form1 and
    // starts the application. Each test drops files on a control and reads the memo's whole text.
    // Names are expected as C: paths, each normally ending in CR LF, with drops released
    // afterwards.
    void SetUp() override {
        DriveSandbox::SetUp();
        for (const char* name : {"c/a.txt", "c/b.pas", "c/Docs/c.bin"}) WriteText(name, "x");
        UseDrives("C=c");
        forms::Application->CreateForm(Form1);
        driver::StartApplication();
    }

    std::vector<std::string> ThreeFiles() const {
        // b.pas comes first so that the first name of a drop is not also the first in alphabetical
        // order.
        return {Host("c/b.pas"), Host("c/a.txt"), Host("c/Docs/c.bin")};
    }
    void Drop(forms::TControl& on, const std::vector<std::string>& files) {
        ASSERT_TRUE(driver::DropFiles(on, files));
        // Events are processed so the drop message is handled before the memo is read.
        driver::ProcessEvents();
    }
    std::string Listed() const { return Form1->Memo1->Text(); }
};

TEST_F(DropLister, StartsEmptyWithTheBoxClear) {
    EXPECT_EQ(driver::WindowCaption(*Form1), "Form1");
    EXPECT_EQ(Listed(), "");
    EXPECT_FALSE(Form1->CheckBox1->Checked());
    EXPECT_EQ(driver::ShownText(*Form1->CheckBox1), "Display Multiple Filenames?");
}

TEST_F(DropLister, WithTheBoxClearOnlyTheFirstNameIsListed) {
    Drop(*Form1->Memo1, ThreeFiles());
    EXPECT_EQ(Listed(), "C:\\b.pas\r\n");
    EXPECT_EQ(shell::LiveDrops(), 0u);
}

TEST_F(DropLister, WithTheBoxTickedEveryNameIsListedInOrder) {
    driver::Click(*Form1->CheckBox1);
    Drop(*Form1->Memo1, ThreeFiles());
    EXPECT_EQ(Listed(), "C:\\b.pas\r\nC:\\a.txt\r\nC:\\Docs\\c.bin\r\n");
    EXPECT_EQ(shell::LiveDrops(), 0u);
}

TEST_F(DropLister, AFolderIsListedByItsFullPath) {
    Drop(*Form1->Memo1, {Host("c/Docs")});
    EXPECT_EQ(Listed(), "C:\\Docs\r\n");
}

TEST_F(DropLister, ADropOnAnyPartOfTheWindowIsListed) {
    Drop(*Form1->Memo1, {Host("c/a.txt")});
    Drop(*Form1->Panel1, {Host("c/b.pas")});
    Drop(*Form1->CheckBox1, {Host("c/Docs")});
    Drop(*Form1, {Host("c/Docs/c.bin")});
    EXPECT_EQ(Listed(), "C:\\a.txt\r\nC:\\b.pas\r\nC:\\Docs\r\nC:\\Docs\\c.bin\r\n");
}

TEST_F(DropLister, TogglingTheBoxBetweenDropsChangesOnlyTheNextListing) {
    Drop(*Form1->Memo1, ThreeFiles());
    driver::Click(*Form1->CheckBox1);
    Drop(*Form1->Memo1, ThreeFiles());
    driver::Click(*Form1->CheckBox1);
    Drop(*Form1->Memo1, ThreeFiles());
    EXPECT_EQ(Listed(),
              "C:\\b.pas\r\n"
              "C:\\b.pas\r\nC:\\a.txt\r\nC:\\Docs\\c.bin\r\n"
              "C:\\b.pas\r\n");
}

TEST_F(DropLister, TypedTextWithoutAFinalBreakGetsOneBeforeTheName) {
    driver::Focus(*Form1->Memo1);
    driver::Type("my note");
    Drop(*Form1->Memo1, {Host("c/a.txt")});
    // Once the memo text ends without a break, each added name gets its break in front and none
    // after: the second drop gives my note, a.txt, b.pas with no trailing break.
    EXPECT_EQ(Listed(), "my note\r\nC:\\a.txt");
    Drop(*Form1->Memo1, {Host("c/b.pas")});
    EXPECT_EQ(Listed(), "my note\r\nC:\\a.txt\r\nC:\\b.pas");
}

// Cut short, the name could be another file's: it is listed marked as no name, with its
// extension.
TEST_F(DropLister, ANameLongerThan254CharactersIsListedMarkedAsNoName) {
    const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    WriteText("c/" + a + "/" + b + "/" + c + ".txt", "x");
    const std::string full = "C:\\" + a + "\\" + b + "\\" + c + ".txt";
    for (bool ticked : {false, true}) {
        Form1->CheckBox1->SetChecked(ticked);
        Form1->Memo1->Clear();
        Drop(*Form1->Memo1, {Host("c/" + a + "/" + b + "/" + c + ".txt")});
        // The full name is 3 + 100 + 1 + 100 + 1 + 104 = 309 characters; 249 are kept, then a bar
        // and the extension, 254 in all.
        EXPECT_EQ(Listed(), full.substr(0, 249) + "|.txt\r\n") << "ticked " << ticked;
    }
}

TEST_F(DropLister, ANameWithAControlCharacterOrAStrayByteIsListedOnOneLine) {
    WriteText("c/two\nlines.txt", "x");
    WriteText("c/caf\xE9.txt", "x");
    driver::Click(*Form1->CheckBox1);
    Drop(*Form1->Memo1, {Host("c/two\nlines.txt"), Host("c/caf\xE9.txt")});
    // The line break and the stray byte appear as the private-use characters U+F00A and U+F0E9,
    // keeping each name on one line.
    EXPECT_EQ(Listed(), "C:\\two\uF00Alines.txt\r\nC:\\caf\uF0E9.txt\r\n");
    std::vector<std::string> shown;
    for (const auto& line : driver::ShownLines(*Form1->Memo1))
        if (!line.text.empty()) shown.push_back(line.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"C:\\two\uF00Alines.txt", "C:\\caf\uF0E9.txt"}));
}

TEST_F(DropLister, AnyOtherMessagePassesTheHookUntouched) {
    const shell::HDROP drop = shell::CreateDrop({"C:\\a.txt"});
    for (bool ticked : {false, true}) {
        Form1->CheckBox1->SetChecked(ticked);
        forms::TMsg msg;
        msg.hwnd = Form1->Handle();
        msg.message = forms::WM_USER;
        msg.wParam = reinterpret_cast<forms::WPARAM>(drop);
        bool handled = false;
        // The hook is called directly with a non-drop message that carries a real drop handle in
        // wParam, once with the box clear and once ticked.
        forms::Application->OnMessage(msg, handled);
        EXPECT_FALSE(handled);
        EXPECT_EQ(msg.message, forms::WM_USER);
    }
    EXPECT_EQ(shell::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 1u);  // not released
    EXPECT_EQ(Listed(), "");
    // The hook left the drop alone, so the test releases the handle it created.
    shell::DragFinish(drop);
}

TEST_F(DropLister, ADropWhileAMessageBoxIsOpenIsListedAtOnce) {
    std::string listedInBox;
    driver::UseRealBoxes(true);
    // The drop is made from inside the message box's own modal loop; the hook still lists it
    // before OK closes the box.
    driver::WhenModal([&] {
        driver::DropFiles(*Form1->Memo1, {Host("c/a.txt")});
        driver::ProcessEvents();
        listedInBox = Listed();
        driver::PressBoxButton("OK");
    });
    forms::ShowMessage("Busy");
    EXPECT_EQ(listedInBox, "C:\\a.txt\r\n");
}

}  // namespace
