// Key events of a windowed control: the virtual-key code and shift state by reference, the
// typed 8-bit character by reference (0 drops it), a key-up for every release.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "testform.h"
#include "testing/driver.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

// Each test starts with the form running, the name edit focused and the log emptied, so entries
// from creating and focusing the form never show up in the expectations.
struct Keys : ::testing::Test {
    TTestForm* form = nullptr;
    Keys() {
        Application->CreateForm(form);
        driver::StartApplication();
        driver::Focus(*form->NameEdit);
        form->log.clear();
    }
    // Renders a shift state as its numeric bits, the form in which the log writes it after a key
    // code.
    std::string Bits(TShiftState s) { return std::to_string(s.Bits()); }
};

TEST_F(Keys, ATypedLetterGivesDownPressUpAndChange) {
    driver::Type("a");
    // 65 is the code of the A key, while the press carries the typed character 97; the change is
    // logged before the key-up, so the text changes while the key is still down.
    EXPECT_EQ(form->log, (Log{"down 65 0", "press 97", "change a", "up 65 0"}));
    EXPECT_EQ(form->NameEdit->Text(), "a");
    EXPECT_EQ(driver::ShownText(*form->NameEdit), "a");
}

TEST_F(Keys, ACapitalIsTypedWithShiftAndEveryReleaseHasItsKeyUp) {
    driver::Type("B");
    const std::string shift = Bits(ssShift);
    // Shift (16) goes down first, and its own key-down already reports Shift; the press gives the
    // capital, 66. Shift's key-up reports 0 because by then no shift key is held.
    EXPECT_EQ(form->log, (Log{"down 16 " + shift, "down 66 " + shift, "press 66", "change B",
                              "up 66 " + shift, "up 16 0"}));
}

TEST_F(Keys, CtrlAndAltAreReleasedWithKeyUpsAndTypeNoCharacter) {
    driver::PressKey('Q', ssCtrl | ssAlt);
    const std::string ctrl = Bits(ssCtrl);
    const std::string both = Bits(ssCtrl | ssAlt);
    // Ctrl is 17 and Alt 18; each later key-down includes every modifier already held, releases
    // run in reverse, and no press entry appears because this combination types nothing.
    EXPECT_EQ(form->log, (Log{"down 17 " + ctrl, "down 18 " + both, "down 81 " + both,
                              "up 81 " + both, "up 18 " + ctrl, "up 17 0"}));
}

TEST_F(Keys, CtrlWithALetterTypesItsControlCharacter) {
    form->dropChars = std::string(1, '\x10');
    driver::PressKey('P', ssCtrl);
    // Ctrl with P (80) types character 16; the log must hold that press even though dropChars
    // names the character.
    EXPECT_NE(std::find(form->log.begin(), form->log.end(), "press 16"), form->log.end());
}

TEST_F(Keys, ACharacterSetToZeroIsDropped) {
    form->dropChars = "x5";
    // Both 'x' and '5' are zeroed, so only 'a' and 'b' reach the text; the model's text and the
    // drawn text are checked separately.
    driver::Type("ax5b");
    EXPECT_EQ(form->NameEdit->Text(), "ab");
    EXPECT_EQ(driver::ShownText(*form->NameEdit), "ab");
}

TEST_F(Keys, BackspaceIsACharacterTooAndDroppingItKeepsTheText) {
    driver::Type("ab");
    form->dropChars = "\b";
    // Backspace arrives as character 8 too, so dropping it stops the deletion even though the key
    // itself went down.
    driver::PressKey(VK_BACK);
    EXPECT_EQ(form->NameEdit->Text(), "ab");
    form->dropChars.clear();
    driver::PressKey(VK_BACK);
    EXPECT_EQ(form->NameEdit->Text(), "a");
}

TEST_F(Keys, AKeyZeroedInKeyDownIsNotHandledButItsCharacterIsTypedAllTheSame) {
    driver::Type("ab");
    // Zeroing a key code in key-down stops the control's own handling of that key (caret moves,
    // Delete), but not the character the key produces.
    form->zeroKeys = {'C', VK_LEFT, VK_HOME, VK_DELETE, VK_BACK};
    driver::Type("c");
    driver::PressKey(VK_LEFT);  // the caret stays at the end
    driver::Type("d");
    EXPECT_EQ(form->NameEdit->Text(), "abcd");
    driver::PressKey(VK_BACK);  // its character deletes
    EXPECT_EQ(form->NameEdit->Text(), "abc");
    form->zeroKeys = {VK_DELETE};
    driver::PressKey(VK_HOME);
    // Home is no longer zeroed and moves the caret to the start; Delete, still zeroed, removes
    // nothing, so "abc" stays.
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(driver::ShownText(*form->NameEdit), "abc");
}

TEST_F(Keys, KeysThatTypeNothingRaiseNoKeyPress) {
    driver::PressKey(VK_DELETE);
    driver::PressKey(VK_LEFT);
    // Delete is 46 and Left 37; neither produces a character, so only downs and ups are logged.
    EXPECT_EQ(form->log, (Log{"down 46 0", "up 46 0", "down 37 0", "up 37 0"}));
}

TEST_F(Keys, MaxLengthCountsCharactersOfTheText) {
    // Six two-byte letters; the limit is 5 characters, each letter one of them.
    driver::Type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // Typing stops at five letters, ten bytes, so the limit counts letters and not bytes.
    EXPECT_EQ(form->NameEdit->Text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // Code may set a longer text.
    form->NameEdit->SetText("abcdefgh");
    EXPECT_EQ(driver::ShownText(*form->NameEdit), "abcdefgh");
}

TEST_F(Keys, TypingInAnEditKeepsItsBytesThatAreNotUtf8) {
    // A Latin-1 letter and a stray continuation byte: the widget holds stand-ins for them.
    form->NameEdit->SetText("a\xE9\x80");
    // The text is four bytes: 'a', two bytes that are not UTF-8, then 'x' after typing.
    driver::PressKey(VK_END);
    driver::Type("x");
    EXPECT_EQ(form->NameEdit->Text(), "a\xE9\x80x");
    // SelStart 4 after four bytes: each odd byte takes one position.
    EXPECT_EQ(form->NameEdit->SelStart(), 4);
    driver::PressKey(VK_HOME);
    driver::PressKey(VK_DELETE);
    // Home then Delete removes only 'a'; the two odd bytes come back unchanged.
    EXPECT_EQ(form->NameEdit->Text(), "\xE9\x80x");
}

TEST_F(Keys, APasteIntoAnEditIsCutAfterTheLastWholeCharacterThatFits) {
    driver::Type("ab");
    driver::PressKey(VK_HOME);
    driver::PutOnClipboard("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    driver::PressKey('V', ssCtrl);  // room for three of the four letters, before "ab"
    // With "ab" taking two of five places, three letters fit; the fourth is left out whole, and
    // the caret lands six bytes in, after the three two-byte letters.
    EXPECT_EQ(form->NameEdit->Text(),
              "\xC3\xA9\xC3\xA9\xC3\xA9"
              "ab");
    EXPECT_EQ(driver::ShownText(*form->NameEdit), form->NameEdit->Text());
    EXPECT_EQ(form->NameEdit->SelStart(), 6);  // after what went in
    driver::PressKey('V', ssCtrl);             // full: nothing goes in
    EXPECT_EQ(form->NameEdit->Text(),
              "\xC3\xA9\xC3\xA9\xC3\xA9"
              "ab");
}

TEST_F(Keys, AMenuShortcutOfThePopupMenuRunsItsItemInsteadOfTheKey) {
    form->NameEdit->SetPopupMenu(form->Popup);
    form->log.clear();
    driver::PressKey(VK_DELETE);
    // The menu item's shortcut takes the key-down instead of the edit, so "delete" stands where
    // "down 46 0" would be; the key-up still reaches the edit.
    EXPECT_EQ(form->log, (Log{"delete", "up 46 0"}));
    form->DeleteItem->SetEnabled(false);
    form->log.clear();
    driver::PressKey(VK_DELETE);
    // A disabled item no longer claims the shortcut, and the key reaches the edit as an ordinary
    // Delete.
    EXPECT_EQ(form->log, (Log{"down 46 0", "up 46 0"}));
}

TEST_F(Keys, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    form->OkButton->SetDefault(true);
    driver::PressKey(VK_RETURN);
    // The default button takes Enter's key-down and logs "ok"; the key-up still goes to the
    // focused edit.
    EXPECT_EQ(form->log, (Log{"ok", "up 13 0"}));
    form->log.clear();
    form->OkButton->SetDefault(false);
    driver::PressKey(VK_RETURN);
    // With no default button, Enter reaches the edit in full, character 13 included.
    EXPECT_EQ(form->log, (Log{"down 13 0", "press 13", "up 13 0"}));
    form->log.clear();
    form->OkButton->SetCancel(true);
    driver::PressKey(VK_ESCAPE);
    // Default was just turned off, so this "ok" comes from the cancel button taking Esc (27).
    EXPECT_EQ(form->log, (Log{"ok", "up 27 0"}));
}

}  // namespace

namespace {

using namespace forms;

TEST(KeysAndFocus, TheReleaseGoesToTheControlThatHasTheFocusByThen) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    auto* other = new TEdit(form);
    other->SetParent(form);
    std::vector<std::string> ups;
    // Records only the key code; K's code is 75.
    other->OnKeyUp = [&](TObject*, WORD& key, TShiftState) {
        ups.push_back("other " + std::to_string(key));
    };
    // The change raised by typing moves the focus while the key is still down, so the release has
    // to find the new focus.
    form->NameEdit->OnChange = [&](TObject*) {
        form->NameEdit->Hide();
        form->SetActiveControl(other);
    };
    driver::StartApplication();
    driver::Focus(*form->NameEdit);
    driver::Type("k");
    // The release of K went to other and not to the hidden name edit.
    EXPECT_EQ(ups, (std::vector<std::string>{"other 75"}));
    EXPECT_EQ(driver::FocusedControl(), other);
}

}  // namespace

namespace {

using namespace forms;

TEST(KeysAndFocus, TabMovesTheFocusInTabOrderWithoutAKeyDown) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    auto* second = new TEdit(form);
    second->SetParent(form->Header);
    // second sits in Header at tab order 0, ahead of NameEdit in the cycle.
    second->SetTabOrder(0);  // before NameEdit
    driver::StartApplication();
    driver::Focus(*second);
    form->log.clear();
    driver::PressKey(VK_TAB);
    EXPECT_EQ(driver::FocusedControl(), form->NameEdit);
    // Tab moves the focus without any key-down being raised, so the only entry is the release,
    // which NameEdit now receives.
    EXPECT_EQ(form->log, (std::vector<std::string>{"up 9 0"}));
    driver::PressKey(VK_TAB, ssShift);
    // Shift with Tab walks the tab order backwards.
    EXPECT_EQ(driver::FocusedControl(), second);
}

}  // namespace
