// The caret's line and column in the status panel, refreshed by key releases in the edit area
// and by the window's first activation only, and the filter on typed characters.

#include "editor_fixture.h"

namespace macroeditor_tests {
namespace {

using CaretStatus = Editor;
using forms::ssCtrl;
using forms::ssShift;

TEST_F(CaretStatus, EnterOnAnEmptyDocumentGivesLineOne) {
    EXPECT_EQ(Status(), StatusAt(0, 0));
    driver::Focus(Memo());
    driver::PressKey(forms::VK_RETURN);
    EXPECT_EQ(Text(), "\r\n");
    EXPECT_EQ(Status(), StatusAt(1, 0));
}

TEST_F(CaretStatus, TheSecondPieceOfAWrappedParagraphIsALineOfItsOwn) {
    driver::ResizeWindow(Main(), 200, 200);
    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "word ";
    TypeInMemo("top\n" + paragraph);
    EXPECT_EQ(Text().find("\r\n", 5), std::string::npos);
    // The caret at the end of the paragraph: its last piece, counted from the piece's start.
    const int last = Memo().Lines()->Count() - 1;
    ASSERT_GE(last, 2);
    const AnsiString piece = Memo().Lines()->Strings(last);
    EXPECT_EQ(Status(), StatusAt(last, static_cast<int>(piece.size())));
    EXPECT_LT(piece.size(), paragraph.size());
    EXPECT_EQ(paragraph.substr(paragraph.size() - piece.size()), piece);
}

TEST_F(CaretStatus, ASelectionShowsItsStart) {
    TypeInMemo("abcdef");
    driver::PressKey(forms::VK_HOME);
    driver::PressKey(forms::VK_RIGHT);
    driver::PressKey(forms::VK_RIGHT, ssShift);
    driver::PressKey(forms::VK_RIGHT, ssShift);
    EXPECT_EQ(Memo().SelLength(), 2);
    EXPECT_EQ(Status(), StatusAt(0, 1));
}

TEST_F(CaretStatus, ClicksLoadsAndClosedDialogsLeaveTheOldNumbers) {
    WriteText("c/a.txt", "loaded\r\ntext\r\n");
    TypeInMemo("abc\ndef");
    EXPECT_EQ(Status(), StatusAt(1, 3));
    driver::Click(Memo(), forms::TPoint{2, 2});
    EXPECT_EQ(Memo().SelStart(), 0);
    EXPECT_EQ(Status(), StatusAt(1, 3));
    Load("a.txt");
    EXPECT_EQ(Status(), StatusAt(1, 3));
    driver::UseRealBoxes(true);
    driver::WhenModal([] { driver::PressBoxButton("OK"); });
    Load("missing.txt");  // its box closes, and the window is not activated anew
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(Status(), StatusAt(1, 3));
    driver::WhenModal([] { driver::Click(*Dialog().CancelBtn); });
    driver::Focus(Memo());
    driver::KeyDown('R', ssCtrl);  // the releases come after the dialog has closed
    EXPECT_EQ(Status(), StatusAt(1, 3));
    driver::KeyUp('R', ssCtrl);
    EXPECT_EQ(Status(), StatusAt(0, 0));
}

TEST_F(CaretStatus, TheFilterLetThroughBackspaceBreaksCtrlPAndPrintableAsciiOnly) {
    for (int code = 0; code < 256; ++code) {
        const bool passes =
            code == 8 || code == 10 || code == 13 || code == 16 || (code >= 32 && code <= 126);
        char key = static_cast<char>(code);
        Main().EditorMemoKeyPress(&Memo(), key);
        EXPECT_EQ(key, passes ? static_cast<char>(code) : '\0') << "code " << code;
    }
}

TEST_F(CaretStatus, TypedCharactersOutsideTheFilterNeverReachTheText) {
    TypeInMemo("a\tb~\x7f");
    driver::Type("\xc3\xa9");  // an accented letter
    EXPECT_EQ(Text(), "ab~");
    driver::PressKey(forms::VK_BACK);
    EXPECT_EQ(Text(), "ab");
    // Ctrl+X types code 24, which the filter drops: the selection stays.
    driver::PressKey(forms::VK_LEFT, ssShift);
    driver::PressKey('X', ssCtrl);
    EXPECT_EQ(Text(), "ab");
}

}  // namespace
}  // namespace macroeditor_tests
