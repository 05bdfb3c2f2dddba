// The tree view as the user works it: expand buttons from the has-children flag, expansion that
// asks first, selection by mouse and keyboard, sorting, hit tests and caption editing.

#include <gtest/gtest.h>

#include <functional>

#include "forms/application.h"
#include "testing/driver.h"
#include "treeform.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

TTreeForm* TreeForm = nullptr;

class Tree : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(TreeForm);
        form = TreeForm;
        tree = form->TreeView1;
        driver::StartApplication();
        drive = tree->Items()->AddChild(nullptr, "c:");
        for (const char* name : {"Zip", "beta", "Apps"}) tree->Items()->AddChild(drive, name);
        drive->Expand(false);
        driver::ProcessEvents();
        form->log.clear();
    }

    TTreeNode* Child(const char* text) const {
        for (int i = 0; i < drive->Count(); ++i)
            if (drive->Item(i)->Text() == text) return drive->Item(i);
        return nullptr;
    }

    // The middle of a node's caption, and of its expand button.
    static TPoint CaptionPoint(const TTreeNode* node) {
        const TRect r = node->DisplayRect(true);
        return {r.Left + 8, (r.Top + r.Bottom) / 2};
    }
    TPoint ButtonPoint(const TTreeNode* node) const {
        const TRect r = node->DisplayRect(true);
        return {r.Left - tree->Indent() / 2, (r.Top + r.Bottom) / 2};
    }
    // A point on the text of a long caption, past its picture.
    static TPoint TextPoint(const TTreeNode* node) {
        const TRect r = node->DisplayRect(true);
        return {r.Left + 48, (r.Top + r.Bottom) / 2};
    }

    TTreeForm* form = nullptr;
    TTreeView* tree = nullptr;
    TTreeNode* drive = nullptr;
};

TEST_F(Tree, TheHasChildrenFlagGivesAButtonThatAsksBeforeEachExpansion) {
    TTreeNode* zip = Child("Zip");
    zip->SetHasChildren(true);
    tree->OnExpanding = [&](TObject* sender, TTreeNode* node, bool& allow) {
        form->TreeView1Expanding(sender, node, allow);
        if (node->Count() == 0) tree->Items()->AddChild(node, "inner");
    };
    driver::Click(*tree, ButtonPoint(zip));
    EXPECT_TRUE(zip->Expanded());
    ASSERT_EQ(zip->Count(), 1);
    const TPoint below = CaptionPoint(zip->Item(0));
    EXPECT_EQ(tree->GetNodeAt(below.x, below.y), zip->Item(0))
        << "the child shows under its parent";

    driver::Click(*tree, ButtonPoint(zip));  // collapses without asking
    EXPECT_FALSE(zip->Expanded());
    driver::Click(*tree, ButtonPoint(zip));
    EXPECT_TRUE(zip->Expanded());
    Log expanding;
    for (const std::string& line : form->log)
        if (line.rfind("expanding", 0) == 0) expanding.push_back(line);
    EXPECT_EQ(expanding, (Log{"expanding Zip allowed", "expanding Zip allowed"}));
}

TEST_F(Tree, ARefusedExpansionLeavesTheNodeClosed) {
    TTreeNode* zip = Child("Zip");
    tree->Items()->AddChild(zip, "inner");
    form->allowExpansion = false;
    driver::Click(*tree, ButtonPoint(zip));
    EXPECT_FALSE(zip->Expanded());
    zip->Expand(false);
    EXPECT_FALSE(zip->Expanded());
    EXPECT_EQ(form->log.front(), "expanding Zip allowed") << "AllowExpansion is True on entry";
}

TEST_F(Tree, AnExpansionThatFindsNothingTakesTheButtonAway) {
    TTreeNode* beta = Child("beta");
    beta->SetHasChildren(true);
    driver::Click(*tree, ButtonPoint(beta));
    EXPECT_FALSE(beta->Expanded());
    EXPECT_FALSE(beta->HasChildren());
}

TEST_F(Tree, AClickSelectsTheNodeBeforeTheClickEventAndKeysSelectWithoutOne) {
    TTreeNode* beta = Child("beta");
    driver::Click(*tree, CaptionPoint(beta));
    EXPECT_EQ(tree->Selected(), beta);
    EXPECT_EQ(form->log, (Log{"change beta", "click beta"}));

    form->log.clear();
    driver::PressKey(VK_DOWN);
    EXPECT_EQ(tree->Selected(), beta->getNextSibling());
    EXPECT_EQ(form->log, (Log{"change " + beta->getNextSibling()->Text()}));

    // Setting the selection in code raises the change too, and selecting it again nothing.
    form->log.clear();
    tree->SetSelected(drive);
    tree->SetSelected(drive);
    EXPECT_EQ(form->log, (Log{"change c:"}));
}

TEST_F(Tree, ArrowKeysOpenAndCloseThroughTheExpansionEvent) {
    TTreeNode* zip = Child("Zip");
    tree->Items()->AddChild(zip, "inner");
    tree->SetSelected(zip);
    driver::Focus(*tree);
    form->log.clear();
    driver::PressKey(VK_RIGHT);
    EXPECT_TRUE(zip->Expanded());
    driver::PressKey(VK_RIGHT);
    EXPECT_EQ(tree->Selected(), zip->Item(0));
    driver::PressKey(VK_LEFT);
    EXPECT_EQ(tree->Selected(), zip);
    driver::PressKey(VK_LEFT);
    EXPECT_FALSE(zip->Expanded());
    EXPECT_EQ(form->log, (Log{"expanding Zip allowed", "change inner", "change Zip"}));
}

TEST_F(Tree, CollapsingMovesAHiddenSelectionUpToTheCollapsedNode) {
    TTreeNode* zip = Child("Zip");
    TTreeNode* inner = tree->Items()->AddChild(zip, "inner");
    zip->Expand(false);
    tree->SetSelected(inner);
    drive->Collapse(false);
    EXPECT_EQ(tree->Selected(), drive);
}

TEST_F(Tree, AlphaSortOrdersOneNodesChildrenAsTheSystemComparesNames) {
    TTreeNode* zip = Child("Zip");
    tree->Items()->AddChild(zip, "b");
    tree->Items()->AddChild(zip, "a");
    drive->AlphaSort();
    Log shown;
    for (int i = 0; i < drive->Count(); ++i) {
        const TPoint p = CaptionPoint(drive->Item(i));
        shown.push_back(tree->GetNodeAt(p.x, p.y)->Text());
    }
    EXPECT_EQ(shown, (Log{"Apps", "beta", "Zip"})) << "the rows on the screen follow the sort";
    EXPECT_EQ(zip->Item(0)->Text(), "b");
}

TEST_F(Tree, GetNodeAtFindsTheRowUnderAPointAndNothingBelowTheLastRow) {
    TTreeNode* beta = Child("beta");
    const TRect row = beta->DisplayRect(false);
    EXPECT_EQ(tree->GetNodeAt(row.Left + 1, row.Top + 1), beta) << "left of the caption";
    EXPECT_EQ(tree->GetNodeAt(row.Right - 2, row.Bottom - 1), beta) << "right of the caption";
    EXPECT_EQ(tree->GetNodeAt(10, tree->ClientHeight() - 5), nullptr);
}

TEST_F(Tree, CaptionsAreEditedInPlaceUnlessReadOnly) {
    TTreeNode* beta = Child("beta");
    tree->SetSelected(beta);
    driver::Focus(*tree);
    driver::PressKey(VK_F1 + 1);  // F2
    ASSERT_TRUE(tree->IsEditing());
    driver::PressKey(VK_END);
    driver::Type("2");
    driver::PressKey(VK_RETURN);
    driver::ProcessEvents();  // the editor hands its text over once the key is handled
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(beta->Text(), "beta2");

    beta->EditText();
    driver::Type("gone");
    driver::PressKey(VK_ESCAPE);
    driver::ProcessEvents();
    EXPECT_EQ(beta->Text(), "beta2") << "Esc keeps the caption";

    tree->SetReadOnly(true);
    driver::Focus(*tree);
    driver::PressKey(VK_F1 + 1);
    EXPECT_FALSE(tree->IsEditing());
}

TEST_F(Tree, ACaptionWiderThanThePaneIsLaidOutWholeForTheViewToScrollTo) {
    TTreeNode* wide = tree->Items()->AddChild(drive, std::string(60, 'w'));
    driver::ProcessEvents();
    const TRect r = wide->DisplayRect(true);
    EXPECT_GT(r.Right, tree->ClientWidth()) << "not cut at the pane's edge";
}

TEST_F(Tree, ClearingDropsTheSelectionAndTheRows) {
    tree->SetSelected(Child("beta"));
    tree->Items()->Clear();
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Items()->Count(), 0);
    EXPECT_EQ(tree->GetNodeAt(10, 5), nullptr);
    // The tree is built again as after a drive change.
    TTreeNode* d = tree->Items()->AddChild(nullptr, "d:");
    tree->SetSelected(d);
    EXPECT_EQ(tree->GetNodeAt(CaptionPoint(d).x, CaptionPoint(d).y), d);
}

TEST_F(Tree, DelOfTheControlsPopupMenuWorksOnlyWhileTheControlHasTheFocus) {
    tree->SetSelected(Child("beta"));
    driver::Focus(*tree);
    form->log.clear();
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(form->log, (Log{"delete"}));

    form->log.clear();
    driver::Focus(*form->NameEdit);
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(form->log, Log{});

    // The caption editor inside the tree keeps Del for itself.
    Child("beta")->EditText();
    driver::PressKey(VK_HOME);
    driver::PressKey(VK_DELETE);
    driver::PressKey(VK_RETURN);
    driver::ProcessEvents();
    EXPECT_EQ(form->log, Log{});
    EXPECT_NE(Child("eta"), nullptr);
}

// The keys move the selection over the nodes shown, in the order shown, and open and close
// nodes through the expansion event.
TEST_F(Tree, TheKeysMoveOverTheNodesShownAndOpenAndCloseThem) {
    TTreeNode* zip = Child("Zip");
    tree->Items()->AddChild(zip, "inner");
    tree->SetSelected(drive);
    driver::Focus(*tree);
    form->log.clear();
    const struct {
        WORD key;
        const char* selected;
        bool zipOpen;
    } steps[] = {
        {VK_DOWN, "Zip", false},   {VK_ADD, "Zip", true},    {VK_ADD, "Zip", true},
        {VK_DOWN, "inner", true},  {VK_DOWN, "beta", true},  {VK_UP, "inner", true},
        {VK_RIGHT, "inner", true}, {VK_LEFT, "Zip", true},   {VK_SUBTRACT, "Zip", false},
        {VK_END, "Apps", false},   {VK_DOWN, "Apps", false}, {VK_HOME, "c:", false},
        {VK_UP, "c:", false},      {VK_NEXT, "Apps", false}, {VK_PRIOR, "c:", false},
    };
    for (const auto& step : steps) {
        driver::PressKey(step.key);
        ASSERT_NE(tree->Selected(), nullptr) << step.key;
        EXPECT_EQ(tree->Selected()->Text(), step.selected) << step.key;
        EXPECT_EQ(zip->Expanded(), step.zipOpen) << step.key;
    }
    Log expanding;
    for (const std::string& line : form->log)
        if (line.rfind("expanding", 0) == 0) expanding.push_back(line);
    EXPECT_EQ(expanding, Log{"expanding Zip allowed"});
    EXPECT_EQ(std::count(form->log.begin(), form->log.end(), "click Zip"), 0)
        << "keys click nothing";
}

// Typed characters select the next node shown whose caption begins with them, letter case
// aside; characters typed within the double-click time of each other make one search, and the
// same character again steps on to the next node that begins with it.
TEST_F(Tree, TypingSelectsTheNextNodeWhoseCaptionBeginsWithTheText) {
    tree->Items()->AddChild(drive, "Bin");  // shown: c:, Zip, beta, Apps, Bin
    tree->SetSelected(drive);
    driver::Focus(*tree);
    const struct {
        const char* typed;
        bool afterAPause;
        const char* selected;
    } steps[] = {
        {"b", true, "beta"}, {"b", false, "Bin"}, {"b", false, "beta"},
        {"z", true, "Zip"},  {"bi", true, "Bin"}, {"q", true, "Bin"},
    };
    for (const auto& step : steps) {
        if (step.afterAPause) driver::LetDoubleClickTimePass();
        driver::Type(step.typed);
        EXPECT_EQ(tree->Selected()->Text(), step.selected) << step.typed;
    }
    // The character of keypad - is no part of a search.
    driver::LetDoubleClickTimePass();
    driver::PressKey(VK_SUBTRACT);
    driver::Type("z");
    EXPECT_EQ(tree->Selected()->Text(), "Zip");
}

// A double click on a node opens or closes it; a press on its button does so at once and
// selects nothing, and the second press of a double click there does it again.
TEST_F(Tree, ADoubleClickOpensOrClosesANodeAndEachPressOnItsButtonDoes) {
    TTreeNode* zip = Child("Zip");
    tree->Items()->AddChild(zip, "inner");
    driver::DoubleClick(*tree, CaptionPoint(zip));
    EXPECT_EQ(tree->Selected(), zip);
    EXPECT_TRUE(zip->Expanded());
    driver::DoubleClick(*tree, CaptionPoint(zip));
    EXPECT_FALSE(zip->Expanded());

    tree->SetSelected(drive);
    driver::MouseDown(*tree, mbLeft, ButtonPoint(zip));
    EXPECT_TRUE(zip->Expanded()) << "at the press";
    driver::MouseUp(*tree, mbLeft, ButtonPoint(zip));
    driver::DoubleClick(*tree, ButtonPoint(zip));
    EXPECT_TRUE(zip->Expanded()) << "closed by the first press, opened by the second";
    EXPECT_EQ(tree->Selected(), drive);
    driver::LetDoubleClickTimePass();
    EXPECT_FALSE(tree->IsEditing());
}

// A second click on the caption of the selected node edits it once the double-click time has
// passed; Enter stores the text.
TEST_F(Tree, ASecondClickOnTheSelectedCaptionEditsItAfterTheDoubleClickTime) {
    TTreeNode* docs = tree->Items()->AddChild(drive, "Documents and Settings");
    driver::Click(*tree, TextPoint(docs));
    driver::LetDoubleClickTimePass();
    EXPECT_FALSE(tree->IsEditing()) << "the click that selected it";
    driver::Click(*tree, TextPoint(docs));
    EXPECT_FALSE(tree->IsEditing()) << "a second click may yet come";
    driver::LetDoubleClickTimePass();
    ASSERT_EQ(driver::EditorText(*tree), "Documents and Settings");
    driver::Type("Docs");
    driver::PressKey(VK_RETURN);
    EXPECT_FALSE(tree->IsEditing());
    EXPECT_EQ(docs->Text(), "Docs");
}

// A click on the selected node asks for no edit when it gave the tree the focus or missed the
// caption's text, and the edit it asked for goes when a key comes or the focus leaves first.
TEST_F(Tree, AClickEditsNothingWithoutTheFocusOffTheCaptionOrWhenSomethingComesBetween) {
    TTreeNode* docs = tree->Items()->AddChild(drive, "Documents and Settings");
    const TPoint text = TextPoint(docs);
    const struct {
        const char* what;
        std::function<void()> act;
        Log log;
    } cases[] = {
        {"the press brought the focus",
         [&] {
             driver::Focus(*form->NameEdit);
             driver::Click(*tree, text);
         },
         {"click Documents and Settings"}},
        {"a press on the picture",
         [&] { driver::Click(*tree, CaptionPoint(docs)); },
         {"click Documents and Settings"}},
        {"Del, the popup menu's shortcut",
         [&] {
             driver::Click(*tree, text);
             driver::PressKey(VK_DELETE);
         },
         {"click Documents and Settings", "delete"}},
        {"the focus leaving",
         [&] {
             driver::Click(*tree, text);
             driver::Focus(*form->NameEdit);
         },
         {"click Documents and Settings"}},
    };
    for (const auto& c : cases) {
        tree->SetSelected(docs);
        driver::Focus(*tree);
        form->log.clear();
        c.act();
        driver::LetDoubleClickTimePass();
        EXPECT_FALSE(tree->IsEditing()) << c.what;
        EXPECT_EQ(form->log, c.log) << c.what;
    }
}

}  // namespace
