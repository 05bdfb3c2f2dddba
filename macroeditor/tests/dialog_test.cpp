// The macro dialog: choosing the key letter, the text with its running count, Ok and Cancel.

#include "editor_fixture.h"

namespace macroeditor_tests {
namespace {

// The dialog open from Ctrl+R: each test acts inside it, then it is closed with Cancel unless
// the test ended it.
class MacroDialog : public Editor {
  protected:
    // Opens the dialog, runs act inside it, and returns the macros stored afterwards.
    std::vector<AnsiString> InDialog(const std::function<void()>& act) {
        // Runs once the dialog is modal. ProcessEvents lets the activation reset the form and
        // focus the key edit. A dialog still open after act is cancelled so that the Ctrl+R press
        // below can return.
        driver::WhenModal([act] {
            driver::ProcessEvents();
            act();
            if (Dialog().ModalResult() == forms::mrNone) driver::Click(*Dialog().CancelBtn);
        });
        driver::Focus(Memo());
        // Ctrl+R in the edit area opens the dialog, and the press returns only after it closes.
        // Macros() therefore sees the list after Ok or Cancel.
        driver::PressKey('R', forms::ssCtrl);
        return Macros();
    }
    static AnsiString Shown(const forms::TControl& control) { return driver::ShownText(control); }
};

// Checks the activation state. The memo is read-only, so text typed into it is refused.
TEST_F(MacroDialog, OpensWithAnEmptyFocusedKeyAndALockedMemo) {
    InDialog([] {
        EXPECT_EQ(driver::WindowCaption(Dialog()), "Macro Editor");
        EXPECT_EQ(Shown(*Dialog().MacKeyLabel), "Macro Key CTRL-ALT-");
        EXPECT_EQ(Shown(*Dialog().MsgLabel), "");
        EXPECT_EQ(Shown(*Dialog().MacKeyMsg), "");
        EXPECT_TRUE(driver::IsShown(*Dialog().KeyCharEdit));
        EXPECT_EQ(driver::FocusedControl(), Dialog().KeyCharEdit);
        driver::Focus(*Dialog().MacroMemo);
        driver::Type("refused");
        EXPECT_EQ(Dialog().MacroMemo->Text(), "");
    });
}

// Record stores "Aold text". Typing "a" loads that text, and its 8 characters are what the count
// shows.
TEST_F(MacroDialog, ALetterIsAcceptedInItsCapitalAndItsTextComesToEdit) {
    Record("a", "old text");
    InDialog([] {
        driver::Type("a");
        EXPECT_FALSE(driver::IsShown(*Dialog().KeyCharEdit));
        EXPECT_EQ(Shown(*Dialog().MacKeyLabel), "Macro Key CTRL-ALT-A");
        EXPECT_EQ(Dialog().MacroMemo->Text(), "old text");
        EXPECT_EQ(driver::FocusedControl(), Dialog().MacroMemo);
        // The letter's release came to the memo, which counted the text it took.
        EXPECT_EQ(Shown(*Dialog().MsgLabel), "8 chars. ");
    });
}

// Each refused character stays in the edit. The backspace empties it, which changes nothing else,
// so the message stays up for the next try.
TEST_F(MacroDialog, ACharacterThatIsNoLetterIsRefusedUntilALetterComes) {
    const auto stored = InDialog([] {
        // An accented letter comes first: it is one character, and the first to be refused.
        for (const char* refused : {"\xc3\xa9", "5", " ", "["}) {
            driver::Type(refused);
            EXPECT_EQ(Dialog().KeyCharEdit->Text(), refused);
            EXPECT_EQ(Shown(*Dialog().MacKeyMsg), "Key must be a letter.");
            EXPECT_TRUE(driver::IsShown(*Dialog().KeyCharEdit));
            EXPECT_TRUE(Dialog().MacroMemo->ReadOnly());
            driver::PressKey(forms::VK_BACK);
        }
        driver::Type("b");
        EXPECT_EQ(Shown(*Dialog().MacKeyLabel), "Macro Key CTRL-ALT-B");
        EXPECT_EQ(Shown(*Dialog().MacKeyMsg), "Key must be a letter.");  // never cleared
        driver::Type("bee");
        driver::Click(*Dialog().OKBtn);
    });
    // The stored entry is the upper-cased key followed by the text. The memo started empty because
    // no B macro existed.
    EXPECT_EQ(stored, std::vector<AnsiString>{"Bbee"});
}

TEST_F(MacroDialog, OkWithoutAnAcceptedKeyEndsAsCancelWithoutAQuestion) {
    // One case has no key typed and the other has a digit. Both take the cancel branch of
    // OKBtnClick.
    const std::function<void()> uses[] = {
        [] {},
        [] { driver::Type("7"); },
    };
    for (const auto& use : uses) {
        const auto stored = InDialog([&] {
            use();
            driver::Click(*Dialog().OKBtn);
            EXPECT_EQ(Dialog().ModalResult(), forms::mrCancel);
        });
        EXPECT_TRUE(stored.empty());
        EXPECT_TRUE(driver::Boxes().empty());
    }
}

// In the first run the delete removes the single "x". Refusing the question leaves the dialog
// open, the helper then cancels it, and "Ax" stays. In the second run Ok stores the bare key "A".
TEST_F(MacroDialog, AnEmptyTextIsStoredOnlyWhenTheQuestionIsAnsweredOk) {
    Record("a", "x");
    const auto kept = InDialog([] {
        driver::Type("a");
        driver::PressKey(forms::VK_DELETE);
        driver::AnswerNextBox(forms::mrCancel);
        driver::Click(*Dialog().OKBtn);
        EXPECT_EQ(LastBox(), "Assign no text to this macro key?");
        EXPECT_EQ(Dialog().ModalResult(), forms::mrNone);  // it stays, key accepted, memo empty
        EXPECT_FALSE(Dialog().MacroMemo->ReadOnly());
        EXPECT_EQ(Dialog().MacroMemo->Text(), "");
    });
    EXPECT_EQ(kept, std::vector<AnsiString>{"Ax"});
    const auto emptied = InDialog([] {
        driver::Type("a");
        driver::PressKey(forms::VK_DELETE);
        driver::AnswerNextBox(forms::mrOk);
        driver::Click(*Dialog().OKBtn);
    });
    EXPECT_EQ(emptied, std::vector<AnsiString>{"A"});
}

// After the key "k", running totals of 245, 246, 254 and 255 cross each threshold. The last step
// types a 256th character, which the memo refuses, so the count stays at 255.
TEST_F(MacroDialog, TheCountWarnsNearAndAtTheLimitAndTheMemoTakesNo256thCharacter) {
    InDialog([] {
        driver::Type("k");
        const struct {
            std::size_t typed;
            const char* caption;
        } steps[] = {
            {245, "245 chars. "},
            {1, "246 chars. WARNING! Near to maximum size!"},
            {8, "254 chars. WARNING! Near to maximum size!"},
            {1, "255 chars. WARNING! Cannot add more text!"},
            {1, "255 chars. WARNING! Cannot add more text!"},
        };
        for (const auto& s : steps) {
            driver::Type(std::string(s.typed, 'm'));
            EXPECT_EQ(Shown(*Dialog().MsgLabel), s.caption);
        }
        EXPECT_EQ(Dialog().MacroMemo->Text(), std::string(255, 'm'));
    });
}

TEST_F(MacroDialog, ALineBreakCountsTwo) {
    InDialog([] {
        driver::Type("k");
        // Four characters are typed, but the line break counts two, giving 5.
        driver::Type("ab\nc");
        EXPECT_EQ(Shown(*Dialog().MsgLabel), "5 chars. ");
    });
}

// The first run leaves "Key must be a letter." from the "1" and "4 chars. " from "text".
// Activation resets neither of them.
TEST_F(MacroDialog, ReopeningResetsTheKeyAndMemoButKeepsTheMessages) {
    InDialog([] {
        driver::Type("1");
        driver::PressKey(forms::VK_BACK);
        driver::Type("q");
        driver::Type("text");
    });
    InDialog([] {
        EXPECT_TRUE(driver::IsShown(*Dialog().KeyCharEdit));
        EXPECT_EQ(Dialog().KeyCharEdit->Text(), "");
        EXPECT_EQ(Dialog().MacroMemo->Text(), "");
        EXPECT_TRUE(Dialog().MacroMemo->ReadOnly());
        EXPECT_EQ(Shown(*Dialog().MacKeyLabel), "Macro Key CTRL-ALT-");
        EXPECT_EQ(Shown(*Dialog().MsgLabel), "4 chars. ");
        EXPECT_EQ(Shown(*Dialog().MacKeyMsg), "Key must be a letter.");
    });
}

// The refusal message from "9" widens MacKeyMsg, so the label's width follows its caption.
TEST_F(MacroDialog, TheLabelsSizeThemselvesToTheirText) {
    InDialog([] {
        const int narrow = Dialog().MacKeyMsg->Width();
        driver::Type("9");
        EXPECT_GT(Dialog().MacKeyMsg->Width(), narrow);
        EXPECT_GT(Dialog().MacKeyLabel->Width(), 0);
    });
}

}  // namespace
}  // namespace macroeditor_tests
