// Macros: recording through the dialog, playback with Ctrl+Alt and the letter at the caret,
// Display and Clear.

#include "editor_fixture.h"

namespace macroeditor_tests {
namespace {

using forms::ssAlt;
using forms::ssCtrl;
using forms::ssShift;
using MacroStore = Editor;

// Record stores the key as its capital followed by the text, and the memo's line feed comes back
// as CR LF, so "a" with "one\ntwo" becomes the entry "Aone\r\ntwo".
TEST_F(MacroStore, ALowerCaseKeyIsStoredUnderItsCapitalAndPlaysBackAtTheCaretMidLine) {
    Record("a", "one\ntwo");
    EXPECT_EQ(Macros(), std::vector<AnsiString>{"Aone\r\ntwo"});
    TypeInMemo("abcdef");
    driver::PressKey(forms::VK_HOME);
    for (int i = 0; i < 3; ++i) driver::PressKey(forms::VK_RIGHT);
    // Home and three Rights leave the caret after "abc", so the eight bytes "one\r\ntwo" go in at
    // offset 3 and the caret ends at 3 + 8 = 11.
    Play('A');
    EXPECT_EQ(Text(), "abcone\r\ntwodef");
    EXPECT_EQ(Memo().SelStart(), 11);  // after the text, before the rest of the old line
    EXPECT_EQ(Memo().SelLength(), 0);
    EXPECT_EQ(Status(), StatusAt(1, 3));  // the release of the keys shows where it stands
}

TEST_F(MacroStore, WithASelectionTheTextGoesInFrontOfItAndNothingStaysSelected) {
    Record("x", "XY");
    TypeInMemo("abcdef");
    driver::PressKey(forms::VK_HOME);
    driver::PressKey(forms::VK_RIGHT);
    driver::PressKey(forms::VK_RIGHT);
    driver::PressKey(forms::VK_RIGHT, ssShift);
    driver::PressKey(forms::VK_RIGHT, ssShift);
    // Home and two Rights put the caret at 2, and two Shift+Rights select "cd". Playing X inserts
    // "XY" at 2 and keeps "cd" after it, and the caret lands at 2 + 2 = 4.
    Play('X');
    EXPECT_EQ(Text(), "abXYcdef");
    EXPECT_EQ(Memo().SelStart(), 4);
    EXPECT_EQ(Memo().SelLength(), 0);
}

TEST_F(MacroStore, InASecondWrappedPieceTheTextLandsAtTheCaret) {
    Record("z", "ZZ");
    // A window 200 pixels wide makes the twelve-word paragraph wrap into several displayed lines
    // without adding break bytes.
    driver::ResizeWindow(Main(), 200, 200);
    std::string paragraph;
    for (int i = 0; i < 12; ++i) paragraph += "word" + std::to_string(i) + " ";
    TypeInMemo(paragraph);
    for (int i = 0; i < 3; ++i) driver::PressKey(forms::VK_LEFT);
    const int caret = Memo().SelStart();
    ASSERT_GE(Memo().Lines()->Count(), 2);
    // The caret must lie past the first displayed piece, so that the insertion happens inside a
    // later wrapped piece.
    ASSERT_GT(caret, static_cast<int>(Memo().Lines()->Strings(0).size()));
    Play('Z');
    std::string expected = paragraph;
    // The expected text splices "ZZ" in at the recorded caret, so the offset counts bytes of the
    // whole text and not of the shown piece.
    expected.insert(static_cast<std::size_t>(caret), "ZZ");
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(Memo().SelStart(), caret + 2);
}

TEST_F(MacroStore, InAnEmptyDocumentTheTextBecomesTheDocument) {
    Record("e", "first\nsecond");
    Play('E');
    EXPECT_EQ(Text(), "first\r\nsecond");
    // "first\r\nsecond" is 5 + 2 + 6 = 13 bytes, so the caret ends after all of it.
    EXPECT_EQ(Memo().SelStart(), 13);
}

TEST_F(MacroStore, ALoneLineEndInALoadedTextIsABreakAndTheCaretEndsAfterTheText) {
    const struct {
        const char* lineEnd;
        const char* text;
    } cases[] = {
        {"\r", "[up\r\ndown]"},
        {"\n", "[up\r\ndown]"},
        {"\n\r", "[up\r\n\r\ndown]"},
    };
    // A lone CR or LF each becomes CR LF, while LF followed by CR gives two breaks.
    for (const auto& c : cases) {
        // Each record in Macros.mac is 256 bytes: a length byte, then the key letter and its text,
        // then zero padding. For "\r" the entry "Lup\rdown" is 8 bytes, so record[0] is 8.
        std::string record(256, '\0');
        const std::string entry = std::string("Lup") + c.lineEnd + "down";
        record[0] = static_cast<char>(entry.size());
        record.replace(1, entry.size(), entry);
        WriteText("c/Macros.mac", record);
        Choose(Main().LoadMac);
        // FileNew empties the edit area, and the macros loaded just before stay available to Play.
        Choose(Main().FileNew);
        TypeInMemo("[]");
        driver::PressKey(forms::VK_LEFT);
        Play('L');
        EXPECT_EQ(Text(), c.text);
        // The caret ends just before the "]" typed earlier, one byte short of the text's end.
        EXPECT_EQ(Memo().SelStart(), static_cast<int>(Text().size()) - 1) << c.text;
        EXPECT_EQ(Memo().SelLength(), 0);
    }
}

TEST_F(MacroStore, CtrlAltRPlaysTheMacroOfRAndNeverOpensTheRecorder) {
    Record("r", "are");
    bool opened = false;
    // Any modal window that opens during the test sets opened and is cancelled at once.
    driver::WhenModal([&] {
        opened = true;
        driver::Click(*Dialog().CancelBtn);
    });
    Play('R');
    EXPECT_EQ(Text(), "are");
    // After ClearMac the second play finds no macro for R and leaves the text as it was.
    Choose(Main().ClearMac);
    Play('R');
    EXPECT_EQ(Text(), "are");
    EXPECT_FALSE(opened);
}

TEST_F(MacroStore, OtherKeyCombinationsDoNothing) {
    Record("a", "macro");
    TypeInMemo("text");
    const struct {
        forms::WORD key;
        forms::TShiftState shift;
    } keys[] = {
        {'Q', ssCtrl | ssAlt},  // a letter without a macro
        {'1', ssCtrl | ssAlt},  // not a letter
        {'A', ssCtrl},          // Ctrl without Alt, a key other than R
        {'A', ssAlt},           // Alt without Ctrl
    };
    // Each combination must leave both the text and the caret at 4, after "text".
    for (const auto& k : keys) {
        driver::PressKey(k.key, k.shift);
        EXPECT_EQ(Text(), "text") << k.key;
        EXPECT_EQ(Memo().SelStart(), 4);
    }
}

TEST_F(MacroStore, CancelAndTheCloseBoxStoreNothing) {
    Record("a", "kept");
    // One pass ends the dialog with its Cancel button, the other by closing its window.
    const std::function<void()> endings[] = {
        [] { driver::Click(*Dialog().CancelBtn); },
        [] { driver::CloseWindow(Dialog()); },
    };
    for (const auto& end : endings) {
        // Inside the dialog, "a" picks the key and "changed" is typed as its new text before the
        // dialog ends.
        driver::WhenModal([&] {
            driver::ProcessEvents();
            driver::Type("a");
            driver::Type("changed");
            end();
        });
        driver::Focus(Memo());
        driver::PressKey('R', ssCtrl | ssShift);
        EXPECT_FALSE(Dialog().Visible());
        EXPECT_EQ(Macros(), std::vector<AnsiString>{"Akept"});
    }
}

TEST_F(MacroStore, RecordingAKeyAgainReplacesItsTextAndMovesItLast) {
    Record("a", "1");
    Record("b", "2");
    AnsiString shown;
    // Typing "A" loads A's stored text "1" into the dialog's memo; Delete removes it and "3" takes
    // its place.
    driver::WhenModal([&] {
        driver::ProcessEvents();
        driver::Type("A");
        shown = Dialog().MacroMemo->Text();  // the key's text, to edit
        driver::PressKey(forms::VK_DELETE);
        driver::Type("3");
        driver::Click(*Dialog().OKBtn);
    });
    driver::PressKey('R', ssCtrl);
    EXPECT_EQ(shown, "1");
    // Recording A again replaces its text and moves its entry after B's.
    EXPECT_EQ(Macros(), (std::vector<AnsiString>{"B2", "A3"}));
    TypeInMemo("x");
    Choose(Main().DisplayMac);
    // DisplayMac appends each stored entry on a line of its own after the current text.
    EXPECT_EQ(Text(), "x\r\nB2\r\nA3");
    EXPECT_EQ(Caption(), "Kestrow Text Editor");
}

TEST_F(MacroStore, AKeyWithAnEmptyTextIsStoredAfterTheQuestionAndPlaysNothing) {
    // The question that an empty text raises is answered OK in advance, so the key is kept.
    driver::AnswerNextBox(forms::mrOk);
    Record("c", "");
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(LastBox(), "Assign no text to this macro key?");
    EXPECT_EQ(driver::Boxes()[0].buttons, (std::vector<AnsiString>{"OK", "Cancel"}));
    EXPECT_EQ(Macros(), std::vector<AnsiString>{"C"});
    TypeInMemo("ab");
    Play('C');
    // An entry holding only its key letter plays back nothing.
    EXPECT_EQ(Text(), "ab");
    Choose(Main().DisplayMac);
    EXPECT_EQ(Text(), "ab\r\nC");
}

TEST_F(MacroStore, ClearEmptiesTheStoreAndDisplayThenAddsNothing) {
    Record("a", "one");
    TypeInMemo("text");
    Choose(Main().ClearMac);
    EXPECT_TRUE(Macros().empty());
    // With the store empty, DisplayMac adds not even a line break.
    Choose(Main().DisplayMac);
    EXPECT_EQ(Text(), "text");
    Play('A');
    EXPECT_EQ(Text(), "text");
}

TEST_F(MacroStore, TheMenusRecordCommandOpensTheDialogToo) {
    // The handler is set before RecordMac opens the dialog; it picks the key "m" and enters
    // "menu".
    driver::WhenModal([] {
        driver::ProcessEvents();
        driver::Type("m");
        driver::Type("menu");
        driver::Click(*Dialog().OKBtn);
    });
    Choose(Main().RecordMac);
    EXPECT_EQ(Macros(), std::vector<AnsiString>{"Mmenu"});
}

}  // namespace
}  // namespace macroeditor_tests
