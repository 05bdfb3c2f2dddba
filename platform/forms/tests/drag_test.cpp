// Dragging one control onto another with the mouse: the 5-pixel start, the question put to the
// control under the pointer, the cursors, and the drop on release.

#include <gtest/gtest.h>

#include <ostream>

#include "forms/application.h"
#include "forms/panel.h"
#include "testing/driver.h"
#include "treeform.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

// CreateForm writes the new form through this pointer, and the fixture copies it into its own
// field.
TTreeForm* TreeForm = nullptr;

class Dragging : public ::testing::Test {
  protected:
    // The drive node is expanded and events are processed before the log is cleared, so docs is
    // laid out on screen and the setup's events are not counted.
    void SetUp() override {
        Application->CreateForm(TreeForm);
        form = TreeForm;
        driver::StartApplication();
        drive = form->TreeView1->Items()->AddChild(nullptr, "c:");
        folder = form->TreeView1->Items()->AddChild(drive, "docs");
        drive->Expand(false);
        driver::ProcessEvents();
        form->log.clear();
    }

    // Gives a point 5 pixels in from the left of the node's text, halfway down, in the tree's
    // client coordinates: a text rect from 20,18 to 60,34 gives 25,26.
    TPoint On(const TTreeNode* node) const {
        const TRect r = node->DisplayRect(true);
        return {r.Left + 5, (r.Top + r.Bottom) / 2};
    }

    TTreeForm* form = nullptr;
    TTreeNode* drive = nullptr;
    TTreeNode* folder = nullptr;
};

// One pointer move after the press, and whether that move should start the drag.
struct Threshold {
    int dx, dy;
    bool starts;
};

// Gives each parameter a readable name in gtest's failure output.
void PrintTo(const Threshold& t, std::ostream* os) {
    *os << "move " << t.dx << "," << t.dy;
}

class DragThreshold : public Dragging, public ::testing::WithParamInterface<Threshold> {};

TEST_P(DragThreshold, StartsOnceThePointerHasMovedFivePixelsWithTheButtonHeld) {
    const Threshold t = GetParam();
    driver::MouseDown(*form->DragSource, mbLeft, TPoint{20, 20});
    driver::MouseMove(*form->DragSource, TPoint{20 + t.dx, 20 + t.dy});
    // Dragging() is already true below the threshold because the drag has begun; only its start
    // changes the cursor to crNoDrop, since the source accepts nothing.
    EXPECT_EQ(form->DragSource->Dragging(), true) << "begun, started or not";
    EXPECT_EQ(driver::OverrideCursor(), t.starts ? crNoDrop : crDefault);
    driver::MouseUp(*form->DragSource, mbLeft, TPoint{20 + t.dx, 20 + t.dy});
    EXPECT_FALSE(form->DragSource->Dragging());
    EXPECT_EQ(driver::OverrideCursor(), crDefault);
}

// The threshold is counted on each axis, not by distance: 4,4 lies about 5.7 pixels away yet does
// not start, while 5 on either axis does, in any direction.
INSTANTIATE_TEST_SUITE_P(Moves, DragThreshold,
                         ::testing::Values(Threshold{4, 0, false}, Threshold{0, -4, false},
                                           Threshold{4, 4, false}, Threshold{5, 0, true},
                                           Threshold{0, 5, true}, Threshold{-5, 1, true}));

TEST_F(Dragging, AReleaseBeforeTheStartIsAnOrdinaryClick) {
    int clicks = 0;
    form->DragSource->OnClick = [&](TObject*) { ++clicks; };
    driver::MouseDown(*form->DragSource, mbLeft, TPoint{20, 20});
    driver::MouseMove(*form->DragSource, TPoint{24, 20});
    driver::MouseUp(*form->DragSource, mbLeft, TPoint{24, 20});
    EXPECT_EQ(clicks, 1);
    // The press is logged, but nothing of a drag.
    EXPECT_EQ(form->log, (Log{"press"}));
}

TEST_F(Dragging, TheDropComesOnReleaseOverAControlThatAccepts) {
    // Ctrl held through the drag shows in the press entry, and the leave comes before the drop.
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->TreeView1, On(folder), mbLeft, ssCtrl);
    ASSERT_EQ(form->log.size(), 4u);
    EXPECT_EQ(form->log[0], "press ctrl");
    EXPECT_EQ(form->log[1], "over enter");
    EXPECT_EQ(form->log[2], "over leave");
    EXPECT_EQ(form->log[3], "drop " + std::to_string(On(folder).x) + "," +
                                std::to_string(On(folder).y) + " on docs")
        << "the point is in the tree's client coordinates";
    EXPECT_TRUE(form->acceptTrueOnEntry);
    EXPECT_EQ(driver::OverrideCursor(), crDefault);
}

TEST_F(Dragging, TheCursorSaysWhetherTheControlUnderThePointerAccepts) {
    driver::MouseDown(*form->DragSource, mbLeft, TPoint{20, 20});
    driver::MouseMove(*form->DragSource, TPoint{40, 20});
    EXPECT_EQ(driver::OverrideCursor(), crNoDrop) << "the source itself has no OnDragOver";
    driver::MouseMove(*form->TreeView1, On(folder));
    EXPECT_EQ(driver::OverrideCursor(), crDrag);
    // With acceptDrag off, the next move inside the tree already shows crNoDrop; turning it back
    // on brings crDrag back over the drive node.
    form->acceptDrag = false;
    driver::MouseMove(*form->TreeView1, TPoint{On(folder).x + 3, On(folder).y});
    EXPECT_EQ(driver::OverrideCursor(), crNoDrop);
    form->acceptDrag = true;
    driver::MouseMove(*form->TreeView1, On(drive));
    EXPECT_EQ(driver::OverrideCursor(), crDrag) << "Accept is True again on entry";
    // Plain refuses, so the cursor is crNoDrop and the release over it drops nothing.
    driver::MouseMove(*form->Plain, TPoint{10, 10});
    EXPECT_EQ(driver::OverrideCursor(), crNoDrop);
    driver::MouseUp(*form->Plain, mbLeft, TPoint{10, 10});
    EXPECT_TRUE(form->acceptTrueOnEntry);
}

TEST_F(Dragging, NothingIsDroppedOnAControlThatRefuses) {
    // A refusing Plain logs nothing beyond the press; a refusing tree still gets the enter and the
    // leave, but no drop.
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->Plain, TPoint{10, 10});
    EXPECT_EQ(form->log, (Log{"press"}));

    form->log.clear();
    form->acceptDrag = false;
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->TreeView1, On(folder));
    EXPECT_EQ(form->log, (Log{"press", "over enter", "over leave"}));
}

TEST_F(Dragging, ADropInTheEmptyAreaFindsNoNode) {
    // The point lies 10 pixels above the tree's bottom edge, below both nodes, so the drop's node
    // comes out as none.
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->TreeView1,
                 TPoint{30, form->TreeView1->ClientHeight() - 10});
    ASSERT_FALSE(form->log.empty());
    EXPECT_NE(form->log.back().find(" on none"), std::string::npos) << form->log.back();
}

TEST_F(Dragging, AnExceptionInTheDropHandlerGoesToTheErrorBox) {
    // failDrop makes the drop handler throw; the error box shows its text with a stop added, and
    // the next drag drops normally.
    form->failDrop = true;
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->TreeView1, On(folder));
    ASSERT_EQ(driver::Boxes().size(), 1u);
    EXPECT_EQ(driver::Boxes()[0].info.Text, "Cannot move file c:\\a.txt.");
    // The program goes on: the next drag works.
    form->failDrop = false;
    form->log.clear();
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->TreeView1, On(drive));
    EXPECT_EQ(form->log.back(),
              "drop " + std::to_string(On(drive).x) + "," + std::to_string(On(drive).y) + " on c:");
}

// A point on the list's row of the item, found through the list's own hit test.
TPoint RowOf(TListView& list, const TListItem* item) {
    // Scans rows from the top at x 20 until the list's hit test names the item, then goes 3 pixels
    // down into its row; an item that is not shown fails the test and gives 0,0.
    for (int y = 0; y < list.ClientHeight(); ++y)
        if (list.GetItemAt(20, y) == item) return {20, y + 3};
    ADD_FAILURE() << "the item is not shown";
    return {};
}

TEST_F(Dragging, AFileDraggedFromTheListIsDroppedOnAFolderOfTheTree) {
    TListView& list = *form->ListView1;
    for (const char* name : {"a.txt", "b.txt"}) list.Items()->Add()->SetCaption(name);
    driver::ProcessEvents();
    TListItem* b = list.Items()->Item(1);
    driver::Click(list, RowOf(list, b));
    EXPECT_EQ(form->log, (Log{"list press", "list click b.txt"}))
        << "a click without a move is a click";

    form->log.clear();
    // Dragging b selects it at the press and drops it on docs, and no click is logged for the
    // press that began the drag.
    driver::Drag(list, RowOf(list, b), *form->TreeView1, On(folder), mbLeft, ssCtrl);
    ASSERT_FALSE(form->log.empty());
    EXPECT_EQ(form->log.front(), "list press ctrl");
    // Eight characters, the length of " on docs".
    EXPECT_EQ(form->log.back().substr(form->log.back().size() - 8), " on docs");
    EXPECT_EQ(list.Selected(), b);
    for (const std::string& line : form->log)
        EXPECT_EQ(line.rfind("list click", 0), std::string::npos) << line;

    // The list still answers a plain click afterwards.
    form->log.clear();
    driver::Click(list, RowOf(list, list.Items()->Item(0)));
    EXPECT_EQ(form->log.back(), "list click a.txt");
}

TEST_F(Dragging, AnImmediateDragStartsAtThePress) {
    // immediateDrag starts the drag at the press itself, with no 5-pixel move, so the cursor is
    // crNoDrop before any movement.
    form->immediateDrag = true;
    driver::MouseDown(*form->DragSource, mbLeft, TPoint{20, 20});
    EXPECT_EQ(driver::OverrideCursor(), crNoDrop);
    driver::MouseMove(*form->TreeView1, On(folder));
    driver::MouseUp(*form->TreeView1, mbLeft, On(folder));
    EXPECT_EQ(form->log.back().substr(0, 4), "drop");
}

// A second window over the tree: the drop goes to the control the user sees under the pointer,
// in whichever window lies in front there when the button comes up.
TEST_F(Dragging, TheDropGoesToTheWindowInFront) {
    TForm* second = nullptr;
    Application->CreateForm(second);
    // A client-aligned panel covers the second form; its empty OnDragOver leaves Accept as it
    // comes in, so it takes drops, and its drop handler logs the point.
    auto* cover = new TPanel(second);
    cover->SetParent(second);
    cover->SetAlign(alClient);
    cover->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool&) {};
    cover->OnDragDrop = [&](TObject*, TObject*, int x, int y) {
        form->log.push_back("cover drop " + std::to_string(x) + "," + std::to_string(y));
    };
    const TPoint p = form->TreeView1->ClientToScreen(On(folder));
    // Placed 50 pixels up and left of the point on docs, the second window covers that point
    // within its 200 by 150 bounds.
    second->SetBounds(p.x - 50, p.y - 50, 200, 150);
    second->Show();
    driver::ProcessEvents();
    ASSERT_EQ(driver::ControlSeenAt(*form->TreeView1, On(folder)), cover);

    // The press activates the tree's window and brings it to the front, as a window manager
    // does; the second window comes back in front while the drag goes on.
    driver::MouseDown(*form->DragSource, mbLeft, TPoint{20, 20});
    EXPECT_EQ(driver::ControlSeenAt(*form->TreeView1, On(folder)), form->TreeView1);
    // Shown again, the second window lies in front of the tree's window for the rest of the drag.
    second->Show();
    driver::ProcessEvents();
    ASSERT_EQ(driver::ControlSeenAt(*form->TreeView1, On(folder)), cover);
    driver::MouseMove(*form->DragSource, TPoint{40, 20});
    driver::MouseMove(*form->TreeView1, On(folder));
    driver::MouseUp(*form->TreeView1, mbLeft, On(folder));
    ASSERT_FALSE(form->log.empty());
    EXPECT_EQ(form->log.back().rfind("cover drop ", 0), 0u) << form->log.back();
    // No line names a node, so the tree received no drop.
    for (const std::string& line : form->log)
        EXPECT_EQ(line.find(" on "), std::string::npos) << line;

    // Brought to the front, the tree's window takes the drop at the same point.
    form->Show();
    driver::ProcessEvents();
    ASSERT_EQ(driver::ControlSeenAt(*form->TreeView1, On(folder)), form->TreeView1);
    form->log.clear();
    driver::Drag(*form->DragSource, TPoint{20, 20}, *form->TreeView1, On(folder));
    ASSERT_FALSE(form->log.empty());
    EXPECT_EQ(form->log.back().substr(form->log.back().size() - 8), " on docs");
}

TEST_F(Dragging, TheRightButtonsReleaseEndsTheDragWithoutADrop) {
    // The right button goes down and up over the tree during a left drag, which ends the drag
    // there, so the later left release drops nothing.
    driver::MouseDown(*form->DragSource, mbLeft, TPoint{20, 20});
    driver::MouseMove(*form->TreeView1, On(folder));
    driver::MouseDown(*form->TreeView1, mbRight, On(folder));
    driver::MouseUp(*form->TreeView1, mbRight, On(folder));
    driver::MouseUp(*form->TreeView1, mbLeft, On(folder));
    for (const std::string& line : form->log)
        EXPECT_EQ(line.find("drop"), std::string::npos) << line;
}

}  // namespace
