// The edit area keeps a text's bytes: a file that is not UTF-8, or that holds a paragraph
// separator, is loaded (File > Load or a drop) and saved byte for byte, and typing elsewhere
// leaves those bytes alone; the control codes that the key filter lets through edit; the
// status stays right on long lines and after a resize; a paste into the macro dialog stops at
// its 255 bytes on a whole character.

#include "editor_fixture.h"
#include "testing/desktop_drop.h"

namespace macroeditor_tests {
namespace {

using forms::ssCtrl;

const std::string kLatin1("\x63\x61\x66\xE9\x20\x80\x75\x72\x6F\x20\x93\x71\x94\x0D\x0A");
// "one", a paragraph separator, "two", a line separator, "three".
const std::string kSeparators("one\xE2\x80\xA9two\xE2\x80\xA8three\r\n");

class TextBytes : public Editor, public ::testing::WithParamInterface<bool> {
  protected:
    // Loads through File > Load, or through a desktop drop when the test's parameter says so.
    void Open(const std::string& name) {
        if (GetParam()) {
            ASSERT_TRUE(driver::DropFiles(Memo(), {Host("c/" + name)}));
            driver::ProcessEvents();
        } else {
            Load(name);
        }
        ASSERT_EQ(Caption(), "Text Editor - " + name);
    }
};

TEST_P(TextBytes, AFileIsSavedAsItWasLoaded) {
    for (const std::string& bytes : {kLatin1, kSeparators}) {
        WriteText("c/in.txt", bytes);
        Open("in.txt");
        EXPECT_EQ(Text(), bytes);
        SaveAs("out.txt", forms::mrYes);
        EXPECT_EQ(ReadText("c/out.txt"), bytes);
    }
}

TEST_P(TextBytes, TypingElsewhereLeavesTheBytesAlone) {
    WriteText("c/in.txt", kLatin1 + kSeparators);
    Open("in.txt");
    driver::Focus(Memo());
    driver::PressKey(forms::VK_END, ssCtrl);
    driver::Type("end");
    driver::PressKey(forms::VK_HOME, ssCtrl);
    driver::Type("A");
    driver::PressKey(forms::VK_RIGHT);  // over the 'c'
    driver::PressKey(forms::VK_RIGHT);
    driver::PressKey(forms::VK_RIGHT);
    driver::PressKey(forms::VK_RIGHT);  // over the E9 byte
    driver::Type("-");
    Choose(Main().FileSave);
    EXPECT_EQ(ReadText("c/in.txt"), "Acaf\xE9-" + kLatin1.substr(4) + kSeparators + "end");
}

std::string RouteName(const ::testing::TestParamInfo<bool>& route) {
    return route.param ? "Drop" : "Load";
}
INSTANTIATE_TEST_SUITE_P(LoadOrDrop, TextBytes, ::testing::Bool(), RouteName);

using EditKeys = Editor;

TEST_F(EditKeys, CtrlHIsBackspaceAndCtrlEnterCtrlJAndCtrlMMakeABreak) {
    TypeInMemo("hello world");
    driver::PressKey(forms::VK_RETURN, ssCtrl);
    driver::Type("x");
    EXPECT_EQ(Text(), "hello world\r\nx");
    driver::PressKey('H', ssCtrl);
    driver::PressKey('H', ssCtrl);
    EXPECT_EQ(Text(), "hello world");
    driver::PressKey('J', ssCtrl);
    driver::PressKey('M', ssCtrl);
    driver::Type("y");
    EXPECT_EQ(Text(), "hello world\r\n\r\ny");
    EXPECT_EQ(Status(), StatusAt(2, 1));
}

// The status against what the window shows: the caret's displayed line, and its column from
// that line's start.
class LongLines : public Editor {
  protected:
    void ExpectStatusMatchesTheShownLines() {
        const std::vector<driver::ShownLine> shown = driver::ShownLines(Memo());
        const int caret = Memo().SelStart();
        int line = 0;
        while (line + 1 < static_cast<int>(shown.size()) && shown[line + 1].start <= caret) ++line;
        EXPECT_EQ(Status(), StatusAt(line, caret - shown[line].start));
    }
};

TEST_F(LongLines, TheStatusIsRightAfterLoadingALongLineAndAfterAResize) {
    std::string letters(20'000, 'q');
    std::string words;
    while (words.size() < 20'000) words += "wrapping words ";
    WriteText("c/long.txt", "first\r\n" + letters + "\r\n" + words + "\r\nlast");
    Load("long.txt");
    driver::Focus(Memo());
    driver::PressKey(forms::VK_DOWN);
    driver::PressKey(forms::VK_DOWN);  // into the long line of letters
    const int lines = Memo().Lines()->Count();
    ASSERT_GT(lines, 40);  // both long lines wrap
    ExpectStatusMatchesTheShownLines();
    driver::PressKey(forms::VK_END, ssCtrl);
    EXPECT_EQ(Status(), StatusAt(lines - 1, 4));

    // Wider: fewer lines; the status counts them anew.
    driver::ResizeWindow(Main(), 700, 300);
    driver::PressKey(forms::VK_LEFT);
    EXPECT_LT(Memo().Lines()->Count(), lines);
    ExpectStatusMatchesTheShownLines();
    driver::PressKey(forms::VK_HOME, ssCtrl);
    for (int i = 0; i < 30; ++i) driver::PressKey(forms::VK_DOWN);
    ExpectStatusMatchesTheShownLines();
}

TEST_F(EditKeys, APasteIntoTheMacroMemoStopsAt255BytesOnAWholeCharacter) {
    std::string accents;
    for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";  // 400 bytes
    driver::PutOnClipboard(accents);
    AnsiString pasted;
    driver::WhenModal([&] {
        driver::ProcessEvents();
        driver::Type("p");
        driver::PressKey('V', ssCtrl);
        pasted = Dialog().MacroMemo->Text();
        driver::Click(*Dialog().CancelBtn);
    });
    driver::Focus(Memo());
    driver::PressKey('R', ssCtrl);
    EXPECT_EQ(pasted, accents.substr(0, 254));  // 127 letters; half of the 128th would not do
}

}  // namespace
}  // namespace macroeditor_tests
