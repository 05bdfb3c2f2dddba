// Texts keep their bytes through the controls: a byte that is not UTF-8, the separators the
// toolkit takes for breaks, and a plain accent, set by the program, shown and read back, and
// edited around in the controls that give text back.

#include <gtest/gtest.h>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/edit.h"
#include "forms/label.h"
#include "forms/listview.h"
#include "forms/menus.h"
#include "forms/statusbar.h"
#include "forms/treeview.h"
#include "testing/driver.h"

namespace {

using namespace forms;

// The name labels the instance and its printout; text holds the bytes under test.
struct Sample {
    const char* name;
    std::string text;
};

// googletest finds this PrintTo through argument-dependent lookup and prints the sample's name
// instead of dumping its bytes.
void PrintTo(const Sample& s, std::ostream* os) {
    *os << s.name;
}

class Bytes : public testing::TestWithParam<Sample> {
  protected:
    void SetUp() override {
        // Each test gets a new form holding every control under test; StartApplication runs only
        // once all of them are parented and sized.
        Application->CreateForm(form);
        form->SetBounds(0, 0, 500, 400);
        menu = new TMainMenu(form);
        menuItem = new TMenuItem(form);
        // Exactly one menu item, so the menu bar shows exactly one caption, as the first test
        // expects.
        menu->Items()->Add(menuItem);
        form->SetMenu(menu);
        bar = new TStatusBar(form);
        bar->SetParent(form);
        // One panel of width 200, so ShownPanels gives exactly one entry to compare.
        bar->Panels()->Add()->SetWidth(200);
        button = new TButton(form);
        label = new TLabel(form);
        check = new TCheckBox(form);
        edit = new TEdit(form);
        list = new TListView(form);
        tree = new TTreeView(form);
        // The four one-line controls sit 30 apart at tops 0, 30, 60 and 90. The list and the tree,
        // 110 high, sit at 120 and 240, so the tree ends at 350, inside the 400-pixel form.
        int top = 0;
        for (TControl* control : std::initializer_list<TControl*>{button, label, check, edit}) {
            control->SetParent(form);
            control->SetBounds(0, top, 400, 25);
            top += 30;
        }
        for (TControl* control : std::initializer_list<TControl*>{list, tree}) {
            control->SetParent(form);
            control->SetBounds(0, top, 400, 110);
            top += 120;
        }
        // Report view with two columns, so the caption and its one sub-item show as two cells of
        // row 0.
        list->SetViewStyle(vsReport);
        list->Columns()->Add()->SetWidth(150);
        list->Columns()->Add()->SetWidth(150);
        driver::StartApplication();
    }

    TForm* form = nullptr;
    TMainMenu* menu = nullptr;
    TMenuItem* menuItem = nullptr;
    TStatusBar* bar = nullptr;
    TButton* button = nullptr;
    TLabel* label = nullptr;
    TCheckBox* check = nullptr;
    TEdit* edit = nullptr;
    TListView* list = nullptr;
    TTreeView* tree = nullptr;
};

TEST_P(Bytes, WhatTheProgramSetsIsShownAndReadBackAsTheSameBytes) {
    const std::string& text = GetParam().text;
    form->SetCaption(text);
    menuItem->SetCaption(text);
    bar->Panels()->Items(0)->SetText(text);
    button->SetCaption(text);
    label->SetCaption(text);
    check->SetCaption(text);
    edit->SetText(text);
    TListItem* item = list->Items()->Add();
    item->SetCaption(text);
    item->SubItems()->Add(text);
    tree->Items()->Add(nullptr, text);
    // Lets the changes reach the peers before what is shown is read back.
    driver::ProcessEvents();

    EXPECT_EQ(driver::WindowCaption(*form), text);
    EXPECT_EQ(driver::MenuBarCaptions(*form), std::vector<AnsiString>{text});
    ASSERT_EQ(driver::ShownPanels(*bar).size(), 1u);
    EXPECT_EQ(driver::ShownPanels(*bar)[0].text, text);
    EXPECT_EQ(driver::ShownText(*button), text);
    EXPECT_EQ(driver::ShownText(*label), text);
    EXPECT_EQ(driver::ShownText(*check), text);
    EXPECT_EQ(driver::ShownText(*edit), text);
    EXPECT_EQ(driver::ShownCells(*list, 0), (std::vector<AnsiString>{text, text}));
    EXPECT_EQ(driver::ShownRows(*tree), std::vector<AnsiString>{text});
}

// Typing elsewhere in the text, and taking an edited caption back, leaves the bytes alone.
TEST_P(Bytes, EditingAroundThemKeepsThem) {
    const std::string& text = GetParam().text;
    edit->SetText(text);
    driver::Focus(*edit);
    // End, then the typed bytes, append to the text; Home, then "<", puts "<" before it. The
    // expected text is therefore the original wrapped by both.
    driver::PressKey(VK_END);
    driver::Type("\xC3\xA8!");
    driver::PressKey(VK_HOME);
    driver::Type("<");
    EXPECT_EQ(edit->Text(), "<" + text + "\xC3\xA8!");
    EXPECT_EQ(driver::ShownText(*edit), edit->Text());

    TListItem* item = list->Items()->Add();
    item->SetCaption(text);
    // The in-place editor must open with the caption's bytes. Typing at its end and pressing
    // Return commits the caption with "!" added.
    ASSERT_TRUE(item->EditCaption());
    EXPECT_EQ(driver::EditorText(*list), text);
    driver::PressKey(VK_END);
    driver::Type("!");
    driver::PressKey(VK_RETURN);
    EXPECT_EQ(item->Caption(), text + "!");

    TTreeNode* node = tree->Items()->Add(nullptr, text);
    node->EditText();
    driver::PressKey(VK_END);
    driver::Type("!");
    driver::PressKey(VK_RETURN);
    // The tree's committed text is read only after pending events are processed.
    driver::ProcessEvents();
    EXPECT_EQ(node->Text(), text + "!");
}

// A key handler that types a byte of its own gets that byte into the text.
TEST_P(Bytes, AByteAKeyHandlerTypesGoesInAsItIs) {
    const std::string& text = GetParam().text;
    edit->SetText(text);
    // The handler swaps the typed '!' for its own byte, so the text ends with that byte and not
    // with '!'.
    edit->OnKeyPress = [](TObject*, char& key) {
        if (key == '!') key = '\xE9';
    };
    driver::Focus(*edit);
    driver::PressKey(VK_END);
    driver::Type("!");
    EXPECT_EQ(edit->Text(), text + "\xE9");
}

// Four texts, each run through all three tests.
INSTANTIATE_TEST_SUITE_P(Texts, Bytes,
                         testing::Values(Sample{"Latin1Byte", "caf\xE9 \x80uro"},
                                         Sample{"LineSeparator", "a\xE2\x80\xA8z"},
                                         Sample{"ParagraphSeparator", "a\xE2\x80\xA9z"},
                                         Sample{"Accent", "caf\xC3\xA9"}),
                         [](const testing::TestParamInfo<Sample>& param) {
                             // The sample's name becomes the test's suffix, e.g.
                             // Texts/Bytes.EditingAroundThemKeepsThem/Accent.
                             return std::string(param.param.name);
                         });

}  // namespace
