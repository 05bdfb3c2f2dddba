// The list view as the user works it: clicks, the keyboard, the popup menu and in-place
// editing on a real widget, and what its rows show.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/edit.h"
#include "forms/library_access.h"
#include "listform.h"
#include "shell/fileinfo.h"
#include "shell/qt/imagelist_qt.h"
#include "testing/driver.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

// Set by CreateForm in SetUp; the captureless lambdas in the edit cases reach the form through it.
TListForm* ListForm = nullptr;

std::vector<std::string> ShownCaptions(TListView& view) {
    // Pending events are handled first, so the widget shows the latest items before its rows are
    // read.
    driver::ProcessEvents();
    return driver::ShownRows(view);
}

// A point on the caption of a row, in the list's client coordinates.
TPoint RowPoint(TListView& view, int row) {
    driver::ProcessEvents();
    const TRect cell = driver::RowRect(view, row);
    // A quarter of the way into the cell at mid-height stays on the caption text; a cell at (0,
    // 20) sized 200 by 17 gives (50, 28).
    return {cell.Left + cell.Width() / 4, cell.Top + (cell.Height() - 1) / 2};
}

class ListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->CreateForm(ListForm);
        driver::StartApplication();
        // Added out of order so that the shown order comes from sorting.
        for (const char* name : {"delta.txt", "alpha.txt", "charlie.txt", "bravo.txt"}) {
            ListForm->AddFile(name);
        }
        driver::ProcessEvents();
        // Drops the change events that filling produced, so each test sees only its own.
        ListForm->log.clear();
    }
    TListView& List() { return *ListForm->ListView1; }
    // Linear search by caption; null when no item has it.
    TListItem* Item(const std::string& caption) {
        for (int i = 0; i < List().Items()->Count(); ++i) {
            if (List().Items()->Item(i)->Caption() == caption) return List().Items()->Item(i);
        }
        return nullptr;
    }
    void ClickRow(int row) { driver::Click(List(), RowPoint(List(), row)); }
    // A control beside the list, to take the focus from it.
    TEdit& AnotherControl() {
        // A new edit is made and owned by the form on each call.
        auto* edit = new TEdit(ListForm);
        edit->SetParent(ListForm);
        edit->SetBounds(600, 300, 100, 21);
        driver::ProcessEvents();
        return *edit;
    }
};

TEST_F(ListViewTest, TheResourceSetsColumnsSortingAndTheStatusBar) {
    const TListColumns& columns = *List().Columns();
    ASSERT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns[0]->Caption(), "Name");
    EXPECT_EQ(columns[0]->Width(), 200);
    EXPECT_EQ(columns[1]->Width(), 50);  // the default
    // Read from the widget, not from the column property.
    EXPECT_EQ(driver::ShownColumnWidths(List()).at(2), 100);
    EXPECT_EQ(List().SortType(), stText);
    EXPECT_EQ(List().ViewStyle(), vsReport);
    EXPECT_FALSE(List().ReadOnly());
    EXPECT_FALSE(List().ColumnClick());

    TStatusBar& bar = *ListForm->StatusBar1;
    EXPECT_EQ(bar.Align(), alBottom);
    EXPECT_EQ(bar.Height(), 19);
    // Aligned to the bottom, the bar's lower edge meets the client area's bottom.
    EXPECT_EQ(bar.Top() + bar.Height(), ListForm->ClientHeight());
    ASSERT_EQ(bar.Panels()->Count(), 2);
    EXPECT_EQ(bar.Panels()->Items(0)->Width(), 200);
    EXPECT_EQ(bar.Panels()->Items(1)->Width(), 150);
    EXPECT_FALSE(bar.SimplePanel());

    EXPECT_EQ(ListForm->ImageList1->Count(), 2);
    EXPECT_EQ(ListForm->ImageList1->Width(), 16);
    for (int i = 0; i < 2; ++i) {
        const QIcon folder = shell::ImageListIcon(*ListForm->ImageList1->Handle(), i);
        EXPECT_EQ(folder.pixmap(16, 16).size(), QSize(16, 16)) << i;
    }
    const auto system = shell::SHGetFileInfoA("", 0, nullptr, 0,
                                              shell::SHGFI_SYSICONINDEX | shell::SHGFI_SMALLICON);
    // FormCreate replaced the resource's image list with the system's one.
    EXPECT_EQ(reinterpret_cast<shell::ImageList*>(system), List().SmallImageList(kPeerKey));
}

TEST_F(ListViewTest, RowsShowTheItemsInCaptionOrderAfterFillingAndRenaming) {
    EXPECT_EQ(ShownCaptions(List()),
              (std::vector<std::string>{"alpha.txt", "bravo.txt", "charlie.txt", "delta.txt"}));
    // Only three cells show because there are three columns; the item's last two sub-items have
    // none.
    EXPECT_EQ(driver::ShownCells(List(), 0),
              (std::vector<std::string>{"alpha.txt", "1KB", "plain text document"}));

    struct Rename {
        const char* from;
        const char* to;
        std::vector<std::string> shown;
    };
    // Each rename re-sorts: "Aardvark.txt" goes first as "aa" precedes "al", while "Bravo.txt"
    // differs from bravo only in case and keeps its row.
    const Rename renames[] = {
        {"delta.txt", "Aardvark.txt", {"Aardvark.txt", "alpha.txt", "bravo.txt", "charlie.txt"}},
        {"Aardvark.txt", "zulu", {"alpha.txt", "bravo.txt", "charlie.txt", "zulu"}},
        {"bravo.txt", "Bravo.txt", {"alpha.txt", "Bravo.txt", "charlie.txt", "zulu"}},
        {"alpha.txt", "10.txt", {"10.txt", "Bravo.txt", "charlie.txt", "zulu"}},
    };
    for (const Rename& r : renames) {
        Item(r.from)->SetCaption(r.to);
        EXPECT_EQ(ShownCaptions(List()), r.shown) << r.from << " -> " << r.to;
    }
    // Row 3 now holds zulu, the item that was delta.
    EXPECT_EQ(driver::ShownCells(List(), 3)[1], "1KB");  // the other columns go with the caption
}

TEST_F(ListViewTest, ALeftClickSelectsThenClicksARightClickSelectsAndOpensTheMenu) {
    ClickRow(1);
    EXPECT_EQ(List().Selected(), Item("bravo.txt"));
    // The selection change is reported before the press, and the press before the click.
    EXPECT_EQ(ListForm->log,
              (Log{"change bravo.txt state", "mousedown left bravo.txt", "click bravo.txt"}));

    ListForm->log.clear();
    bool menuOpened = false;
    // The popup menu runs modally; this callback chooses Delete while it is open.
    driver::WhenModal([&] {
        menuOpened = true;
        driver::ChooseMenuItem("&Delete");
    });
    driver::RightClick(List(), RowPoint(List(), 2));
    EXPECT_TRUE(menuOpened);
    EXPECT_EQ(List().Selected(), Item("charlie.txt"));
    // The right click moves the selection from bravo to charlie before the press and the menu
    // command are reported.
    EXPECT_EQ(ListForm->log, (Log{"change bravo.txt state", "change charlie.txt state",
                                  "mousedown right charlie.txt", "delete charlie.txt"}));
}

TEST_F(ListViewTest, TheKeyboardMovesTheSelectionWithoutAClick) {
    ClickRow(0);
    ListForm->log.clear();
    // Two Down presses move from alpha to charlie.
    driver::PressKey(VK_DOWN);
    driver::PressKey(VK_DOWN);
    EXPECT_EQ(List().Selected(), Item("charlie.txt"));
    EXPECT_EQ(List().ItemFocused(), Item("charlie.txt"));
    driver::PressKey(VK_END);
    EXPECT_EQ(List().Selected(), Item("delta.txt"));
    driver::PressKey(VK_HOME);
    EXPECT_EQ(List().Selected(), Item("alpha.txt"));
    // Keys report only selection changes, never a press or a click.
    for (const std::string& entry : ListForm->log) {
        EXPECT_EQ(entry.rfind("change ", 0), 0u) << entry;
    }
    EXPECT_EQ(driver::ShownFocusedRow(List()), 0);
}

TEST_F(ListViewTest, AClickOnEmptySpaceDropsTheSelection) {
    ClickRow(0);
    ListForm->log.clear();
    // Ten pixels above the list's bottom lies below the four rows.
    driver::Click(List(), TPoint{100, List().Height() - 10});
    EXPECT_EQ(List().Selected(), nullptr);
    // The handlers see "none" because the selection is already gone.
    EXPECT_EQ(ListForm->log, (Log{"change alpha.txt state", "mousedown left none", "click none"}));
    EXPECT_EQ(List().GetItemAt(100, List().Height() - 10), nullptr);
}

TEST_F(ListViewTest, GetItemAtFindsTheRowUnderAPoint) {
    for (int row = 0; row < 4; ++row) {
        const TPoint p = RowPoint(List(), row);
        EXPECT_EQ(List().GetItemAt(p.x, p.y), List().Items()->Item(row)) << row;
    }
    const TPoint first = RowPoint(List(), 0);
    // Moving 230 pixels passes the 200-wide Name column into a sub-item, which still gives the
    // row's item.
    EXPECT_EQ(List().GetItemAt(first.x + 230, first.y), List().Items()->Item(0));  // a sub-item
    // y 2 lies in the column headers.
    EXPECT_EQ(List().GetItemAt(first.x, 2), nullptr);  // the column headers
}

TEST_F(ListViewTest, ADoubleClickOpensWithoutEditing) {
    ClickRow(3);
    ListForm->log.clear();
    driver::DoubleClick(List(), RowPoint(List(), 3));
    EXPECT_NE(std::find(ListForm->log.begin(), ListForm->log.end(), "dblclick delta.txt"),
              ListForm->log.end());
    // A late second click could open an editor, so the time is let pass before checking that none
    // opened.
    driver::LetDoubleClickTimePass();
    EXPECT_EQ(driver::EditorText(List()), std::nullopt);
    EXPECT_FALSE(List().IsEditing());
}

// The edit that the popup menu's Rename begins, ended in each way the user may end it.
struct EditCase {
    const char* name;
    std::function<void()> end;
    std::string caption;  // the item's caption afterwards
    Log log;
};

TEST_F(ListViewTest, AnAcceptedEditReportsOnEditedThenOnChangeACancelledOneNothing) {
    const EditCase cases[] = {
        {"typed and Enter",
         [] {
             driver::Type("echo.txt");
             driver::PressKey(VK_RETURN);
         },
         "echo.txt",
         {"edited bravo.txt -> echo.txt", "change echo.txt text"}},
        {"unchanged and Enter",
         [] { driver::PressKey(VK_RETURN); },
         "bravo.txt",
         {"edited bravo.txt -> bravo.txt", "change bravo.txt text"}},
        {"emptied and Enter",
         [] {
             // The editor opens with the whole caption selected, as the typed cases also show, so
             // one Delete empties it.
             driver::PressKey(VK_DELETE);
             driver::PressKey(VK_RETURN);
         },
         "",
         {"edited bravo.txt -> ", "change  text"}},
        {"typed and Esc",
         [] {
             driver::Type("echo.txt");
             driver::PressKey(VK_ESCAPE);
         },
         "bravo.txt",
         {}},
        {"typed and a click elsewhere",
         [] {
             driver::Type("x");
             // Clicking another row accepts the edit; its selection changes are filtered out
             // below.
             driver::Click(*ListForm->ListView1, RowPoint(*ListForm->ListView1, 0));
         },
         "x",
         {"edited bravo.txt -> x", "change x text"}},
    };
    for (const EditCase& c : cases) {
        // Clicking alpha first makes the click on bravo a fresh selection and not a second click
        // on a selected caption, which would ask for an edit.
        ClickRow(List().Items()->IndexOf(Item("alpha.txt")));
        ClickRow(List().Items()->IndexOf(Item("bravo.txt")));
        TListItem* item = List().Selected();
        ListForm->log.clear();
        driver::WhenModal([] { driver::ChooseMenuItem("&Rename"); });
        // The row is found again because earlier cases may have moved bravo.
        driver::RightClick(List(), RowPoint(List(), List().Items()->IndexOf(item)));
        driver::ProcessEvents();
        ASSERT_NE(driver::EditorText(List()), std::nullopt) << c.name;
        EXPECT_EQ(driver::FocusedControl(), &List());
        EXPECT_EQ(driver::EditorText(List()), "bravo.txt");
        // Drops the menu and selection entries, leaving only what the ending produces.
        ListForm->log.clear();
        c.end();
        EXPECT_EQ(item->Caption(), c.caption) << c.name;
        Log edits;  // without the selection changes of a click that ends an edit
        for (const std::string& entry : ListForm->log) {
            // Keeps OnEdited entries and text changes, including the "change  text" of an emptied
            // caption.
            if (entry.rfind("edited", 0) == 0 || entry.find(" text") != std::string::npos) {
                edits.push_back(entry);
            }
        }
        EXPECT_EQ(edits, c.log) << c.name;
        EXPECT_FALSE(List().IsEditing()) << c.name;
        // Restores the caption so each case starts from the same four rows.
        item->SetCaption("bravo.txt");
        ListForm->log.clear();
    }
}

TEST_F(ListViewTest, TheChangeOfAnAcceptedEditComesWithTheNewCaptionBeforeTheReSort) {
    ClickRow(0);
    std::vector<std::string> seen;
    List().OnChange = [&](TObject*, TListItem* item, TItemChange change) {
        // Item 0 is read during the notification, before the re-sort.
        if (change == ctText) seen = {item->Caption(), List().Items()->Item(0)->Caption()};
    };
    ASSERT_TRUE(List().Selected()->EditCaption());
    driver::Type("zebra");
    driver::PressKey(VK_RETURN);
    // Item 0 still holds the renamed alpha, so the change arrives before the item moves.
    EXPECT_EQ(seen, (std::vector<std::string>{"zebra", "zebra"}));
    // After the re-sort zebra is last.
    EXPECT_EQ(ShownCaptions(List()).back(), "zebra");
}

TEST_F(ListViewTest, OnEditedMayChangeTheTextThatIsStored) {
    ClickRow(0);
    ListForm->editedReplacement = "changed.txt";
    List().Selected()->EditCaption();
    driver::Type("typed.txt");
    driver::PressKey(VK_RETURN);
    // The stored caption is the handler's replacement, not the typed text.
    EXPECT_NE(Item("changed.txt"), nullptr);
    EXPECT_EQ(Item("typed.txt"), nullptr);
}

TEST_F(ListViewTest, AClickOnTheCaptionOfTheSelectedItemEditsAfterTheDoubleClickTime) {
    ClickRow(2);
    EXPECT_EQ(driver::EditorText(List()), std::nullopt);
    // A second click on the selected item's caption asks for an edit that opens only after the
    // double-click time.
    ClickRow(2);
    driver::LetDoubleClickTimePass();
    EXPECT_EQ(driver::EditorText(List()), "charlie.txt");
    driver::PressKey(VK_ESCAPE);
    EXPECT_FALSE(List().IsEditing());
}

// A press that gives the list the focus, or one beside the caption's text, asks for no edit.
TEST_F(ListViewTest, OnlyAClickOnTheCaptionInAListThatHadTheFocusEdits) {
    TEdit& other = AnotherControl();
    ClickRow(2);
    driver::LetDoubleClickTimePass();
    driver::Focus(other);
    ASSERT_EQ(List().ItemFocused(), Item("charlie.txt"));
    // This press brings the focus back to the list, so it asks for no edit.
    ClickRow(2);
    driver::LetDoubleClickTimePass();
    EXPECT_EQ(driver::EditorText(List()), std::nullopt) << "the press brought the focus";

    const TRect caption = driver::RowRect(List(), 2);
    // Ten pixels right of the caption cell falls in the next column.
    driver::Click(List(), TPoint{caption.Right + 10, caption.Top + caption.Height() / 2});
    driver::LetDoubleClickTimePass();
    EXPECT_EQ(driver::EditorText(List()), std::nullopt) << "in the next column";

    // The list now has the focus and charlie is selected, so this click edits.
    ClickRow(2);
    driver::LetDoubleClickTimePass();
    EXPECT_EQ(driver::EditorText(List()), "charlie.txt");
    driver::PressKey(VK_ESCAPE);
}

// What comes between the click and the end of the double-click time drops the edit: Del right
// after a second click runs the menu command, and no editor opens behind its question.
TEST_F(ListViewTest, AKeyAModalWindowOrTheFocusLeavingDropsTheEditThatAClickAskedFor) {
    TEdit& other = AnotherControl();
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        Log log;
    } cases[] = {
        {"Del, the popup menu's shortcut",
         [] { driver::PressKey(VK_DELETE); },
         {"delete charlie.txt"}},
        {"a key that does nothing in the list", [] { driver::PressKey('X'); }, {}},
        {"a box that opens and is closed",
         [] {
             // Real boxes are turned on only for ShowMessage so a modal window truly opens and is
             // closed by the callback.
             driver::UseRealBoxes(true);
             driver::WhenModal([] { driver::CloseBox(); });
             ShowMessage("Hello");
             driver::UseRealBoxes(false);
         },
         {}},
        {"the focus going to another control", [&] { driver::Focus(other); }, {}},
    };
    for (const auto& c : cases) {
        // Alpha then charlie makes charlie a fresh selection; after the wait, the second click on
        // charlie asks for an edit that the action below must drop.
        ClickRow(0);
        ClickRow(2);
        driver::LetDoubleClickTimePass();
        ClickRow(2);
        ListForm->log.clear();
        c.meanwhile();
        driver::LetDoubleClickTimePass();
        EXPECT_EQ(driver::EditorText(List()), std::nullopt) << c.what;
        EXPECT_FALSE(List().IsEditing()) << c.what;
        EXPECT_EQ(ListForm->log, c.log) << c.what;
    }
}

TEST_F(ListViewTest, DelRunsTheMenuCommandButInTheEditorItErases) {
    ClickRow(0);
    ListForm->log.clear();
    // With the list focused, Del is the popup menu's shortcut.
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(ListForm->log, (Log{"delete alpha.txt"}));
    ListForm->log.clear();
    List().Selected()->EditCaption();
    // In the editor Home and Delete act on the text and reach no menu command.
    driver::PressKey(VK_HOME);
    driver::PressKey(VK_DELETE);
    EXPECT_EQ(driver::EditorText(List()), "lpha.txt");
    EXPECT_TRUE(ListForm->log.empty());
    driver::PressKey(VK_ESCAPE);
}

TEST_F(ListViewTest, ClearingTheListEndsAnEdit) {
    ClickRow(0);
    List().Selected()->EditCaption();
    List().Items()->Clear();
    EXPECT_FALSE(List().IsEditing());
    EXPECT_EQ(ShownCaptions(List()), std::vector<std::string>{});
    // The log may hold other entries, but the last must not be an accepted edit.
    EXPECT_TRUE(ListForm->log.empty() || ListForm->log.back().rfind("edited", 0) != 0);
}

TEST_F(ListViewTest, EditingAnItemSelectsAndFocusesIt) {
    ClickRow(0);
    TListItem* other = List().Items()->Item(2);
    // Alpha is selected, yet editing charlie moves both the selection and the focus to it.
    ASSERT_TRUE(other->EditCaption());
    EXPECT_EQ(List().Selected(), other);
    EXPECT_EQ(List().ItemFocused(), other);
    EXPECT_EQ(driver::EditorText(List()), "charlie.txt");
    driver::PressKey(VK_ESCAPE);
}

TEST_F(ListViewTest, ReadOnlyListsDoNotEdit) {
    List().SetReadOnly(true);
    ClickRow(0);
    // EditCaption refuses and returns false in a read-only list.
    EXPECT_FALSE(List().Selected()->EditCaption());
    EXPECT_EQ(driver::EditorText(List()), std::nullopt);
}

}  // namespace
