// The layout of aligned controls: edges first (top, bottom, left, right), then the client
// control, inside panels' borders and bevels, pixel for pixel.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "forms/form.h"
#include "forms/panel.h"
#include "forms/safecall.h"

namespace {

using namespace forms;

TRect Bounds(const TControl& c) {
    return c.BoundsRect();
}

// The disk browser's window: header on top, status bar at the bottom, and a pane holding the
// folder tree, the splitter bar and the file list.
struct BrowserLayout : ::testing::Test {
    TForm form{nullptr};
    TPanel* status = new TPanel(&form);
    TPanel* header = new TPanel(&form);
    TPanel* pane = new TPanel(&form);
    TPanel* tree = new TPanel(&form);
    TPanel* bar = new TPanel(&form);
    TPanel* list = new TPanel(&form);

    BrowserLayout() {
        // Width 801 and height 482 leave a client area of 793 by 455, so the frame takes 8 pixels
        // across and 27 down.
        form.SetBounds(0, 112, 801, 482);
        status->SetHeight(19);
        // status is parented before header, yet its alignment puts it at the bottom and header's
        // puts header above it.
        status->SetAlign(alBottom);
        status->SetParent(&form);
        header->SetHeight(33);
        header->SetAlign(alTop);
        header->SetParent(&form);
        // The lowered inner bevel insets pane's children by 2 on each side, seen in tree's corner
        // at 2,2 and list's right edge at 791.
        pane->SetBevelInner(bvLowered);
        pane->SetAlign(alClient);
        pane->SetParent(&form);
        tree->SetWidth(216);
        tree->SetAlign(alLeft);
        tree->SetParent(pane);
        // Left 218 keeps the bar after the tree among the left-aligned panels; in the Layout test
        // below, panels that all join at Left 0 show a newcomer going first.
        bar->SetLeft(218);
        bar->SetWidth(6);
        bar->SetAlign(alLeft);
        bar->SetParent(pane);
        list->SetAlign(alClient);
        list->SetParent(pane);
    }
};

TEST_F(BrowserLayout, PlacesEveryControlAsDesigned) {
    // header takes rows 0..33, status the last 19 (436..455), pane the 403 between; inside pane's
    // 2-pixel bevel, tree spans 2..218, bar the next 6, list the rest to 791.
    EXPECT_EQ(form.ClientWidth(), 793);
    EXPECT_EQ(form.ClientHeight(), 455);
    const struct {
        const char* name;
        TControl* control;
        TRect expected;
    } cases[] = {
        {"header", header, {0, 0, 793, 33}}, {"status", status, {0, 436, 793, 455}},
        {"pane", pane, {0, 33, 793, 436}},   {"tree", tree, {2, 2, 218, 401}},
        {"bar", bar, {218, 2, 224, 401}},    {"list", list, {224, 2, 791, 401}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bounds(*c.control), c.expected);
    }
}

TEST_F(BrowserLayout, ResizingTheFormLaysOutAgain) {
    form.SetWidth(601);
    // Width 601 gives a client width of 593, so list ends 2 short at 591; tree and bar keep their
    // widths.
    EXPECT_EQ(Bounds(*list), (TRect{224, 2, 591, 401}));
    form.SetHeight(382);
    // Height 382 gives a client height of 355; status moves to 336..355, and pane's children now
    // end at 301.
    EXPECT_EQ(Bounds(*status), (TRect{0, 336, 593, 355}));
    EXPECT_EQ(Bounds(*tree), (TRect{2, 2, 218, 301}));
}

TEST_F(BrowserLayout, TheSplitterComesBackAfterTheTreeWithItsNewWidth) {
    // The splitter's drop: both taken out of the layout, moved, then put back.
    list->SetAlign(alNone);
    // While aligned to none, bar and list keep their bounds, so the tree's new width can't push
    // them.
    bar->SetAlign(alNone);
    bar->SetLeft(300);
    tree->SetWidth(300);
    // Bar's Left 300, short of the tree's new right edge 302, still puts it after the tree, and it
    // lands at 302.
    bar->SetAlign(alLeft);
    list->SetAlign(alClient);
    EXPECT_EQ(Bounds(*tree), (TRect{2, 2, 302, 401}));
    EXPECT_EQ(Bounds(*bar), (TRect{302, 2, 308, 401}));
    EXPECT_EQ(Bounds(*list), (TRect{308, 2, 791, 401}));
}

TEST(Layout, AControlJoiningLeftAlignedOnesGoesFirst) {
    TForm form(nullptr);
    form.SetClientWidth(765);
    std::vector<TPanel*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* b = new TPanel(&form);
        b->SetWidth(100);
        b->SetAlign(alLeft);
        b->SetParent(&form);
        buttons.push_back(b);
    }
    // Each button joins at Left 0, so the newest goes first: the last one made stands at 0, the
    // first at 200.
    EXPECT_EQ(buttons[2]->Left(), 0);
    EXPECT_EQ(buttons[1]->Left(), 100);
    EXPECT_EQ(buttons[0]->Left(), 200);
    // Taken off the parent, the others close up.
    buttons[2]->SetParent(nullptr);
    // Taking the left-most button off closes the gap: the other two move 100 to the left.
    EXPECT_EQ(buttons[1]->Left(), 0);
    EXPECT_EQ(buttons[0]->Left(), 100);
}

TEST(Layout, RightAndBottomStackFromTheirEdges) {
    TForm form(nullptr);
    // Without a border the client area equals the 400 by 300 bounds.
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 400, 300);
    auto make = [&](TAlign align, int size) {
        auto* p = new TPanel(&form);
        p->SetBounds(0, 0, size, size);
        p->SetAlign(align);
        p->SetParent(&form);
        return p;
    };
    TPanel* right1 = make(alRight, 50);
    TPanel* right2 = make(alRight, 30);
    TPanel* bottom = make(alBottom, 40);
    TPanel* client = make(alClient, 10);
    // The bottom panel spans the full width though added after the right panels, so the bottom
    // edge is laid before the right one, and the right panels end at 260.
    EXPECT_EQ(Bounds(*bottom), (TRect{0, 260, 400, 300}));
    EXPECT_EQ(Bounds(*right1), (TRect{350, 0, 400, 260}));
    // The first right panel keeps the outer edge and the second stacks inward: 400 - 50 = 350,
    // then 350 - 30 = 320.
    EXPECT_EQ(Bounds(*right2), (TRect{320, 0, 350, 260}));
    // The client panel gets what is left, 0..320 by 0..260, whatever its own 10 by 10 size.
    EXPECT_EQ(Bounds(*client), (TRect{0, 0, 320, 260}));
}

TEST(Layout, BordersAndBevelsShrinkAPanelsArea) {
    TPanel panel(nullptr);
    panel.SetBounds(0, 0, 100, 50);
    panel.SetBorderWidth(3);
    panel.SetBevelInner(bvRaised);
    panel.SetBevelWidth(2);
    TPanel child(nullptr);
    child.SetAlign(alClient);
    child.SetParent(&panel);
    EXPECT_EQ(panel.FrameInset(), 7);
    // An inset of 7 on each side of the 100 by 50 panel leaves 7..93 by 7..43.
    EXPECT_EQ(Bounds(child), (TRect{7, 7, 93, 43}));
    child.SetParent(nullptr);
}

TEST(Layout, HiddenControlsTakeNoRoom) {
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 200, 100);
    auto* top = new TPanel(&form);
    top->SetHeight(20);
    top->SetAlign(alTop);
    top->SetParent(&form);
    auto* rest = new TPanel(&form);
    rest->SetAlign(alClient);
    rest->SetParent(&form);
    top->Hide();
    // Hidden, the top panel leaves the whole 200 by 100 to rest; shown again, rest starts below
    // its 20 rows.
    EXPECT_EQ(Bounds(*rest), (TRect{0, 0, 200, 100}));
    top->Show();
    EXPECT_EQ(Bounds(*rest), (TRect{0, 20, 200, 100}));
}

// What a handler does to aligned controls is placed once it returns, with the same result as
// placing after each change; every place read meanwhile is already exact.
struct Changes {
    TForm& form;
    // A case that frees a panel sets its slot to nullptr, and run then records an empty rectangle
    // for it.
    std::vector<TPanel*> made;  // in the order made
    std::vector<TRect> seen;    // places read while the changes went on

    // Top and bottom panels take at as their y with x 0; the others take it as x with y 0. size
    // gives both width and height, so Add(alBottom, 25, nullptr, 1000) starts as 25 by 25 at (0,
    // 1000).
    TPanel* Add(TAlign align, int size, TWinControl* parent = nullptr, int at = 0) {
        auto* p = new TPanel(&form);
        p->SetBounds(align == alTop || align == alBottom ? 0 : at,
                     align == alTop || align == alBottom ? at : 0, size, size);
        p->SetAlign(align);
        p->SetParent(parent != nullptr ? parent : &form);
        made.push_back(p);
        return p;
    }
    void Read(const TControl& c) { seen.push_back(c.BoundsRect()); }
};

TEST(Layout, AHandlersChangesArePlacedOnceAsIfPlacedAfterEach) {
    const struct {
        const char* name;
        std::function<void(Changes&)> act;
    } cases[] = {
        {"many at the left edge",
         [](Changes& c) {
             for (int i = 0; i < 12; ++i) c.Add(alLeft, 20 + i);
         }},
        {"places read between them",
         [](Changes& c) {
             TPanel* first = c.Add(alLeft, 50);
             c.Add(alLeft, 60);
             // Reads between the additions must already show exact places, in the handler as well
             // as outside it.
             c.Read(*first);
             c.Add(alLeft, 70);
             c.Read(*first);
             c.Read(*c.made[1]);
         }},
        {"one joins in the middle",
         [](Changes& c) {
             for (int i = 0; i < 4; ++i) c.Add(alLeft, 50);
             // The four 50-pixel panels fill 0..200, so one at x 120 joins among them and not at
             // an end.
             c.Add(alLeft, 30, nullptr, 120);
             c.Add(alLeft, 40);
             c.Add(alRight, 40, nullptr, 100);
         }},
        {"every edge and the client area",
         [](Changes& c) {
             c.Add(alTop, 20);
             c.Add(alLeft, 30);
             // At 1000, these bottom and right panels start beyond the 400 by 200 form.
             c.Add(alBottom, 25, nullptr, 1000);
             c.Add(alRight, 35, nullptr, 1000);
             c.Add(alClient, 10);
             c.Add(alTop, 15);
             c.Add(alRight, 45, nullptr, 1000);
             c.Add(alBottom, 10, nullptr, 1000);
             c.Add(alLeft, 5);
         }},
        {"taken off and released meanwhile",
         [](Changes& c) {
             for (int i = 0; i < 4; ++i) c.Add(alLeft, 40 + i);
             // made[1] is read after it has left its parent; made[2] is freed, and its slot is
             // nulled so that run skips it.
             c.made[1]->SetParent(nullptr);
             c.Read(*c.made[1]);
             delete c.made[2];
             c.made[2] = nullptr;
             c.Add(alLeft, 60);
             c.made[3]->SetParent(nullptr);
             c.Add(alLeft, 70);
         }},
        {"resized and scrolled meanwhile",
         [](Changes& c) {
             for (int i = 0; i < 8; ++i) c.Add(alLeft, 100);
             // A scroll range and position set in the middle of the additions, then a new width,
             // must place the panels alike in both runs.
             c.form.HorzScrollBar().SetRange(800);
             c.form.HorzScrollBar().SetPosition(35);
             c.Add(alLeft, 100);
             c.form.SetWidth(500);
             c.Add(alLeft, 100);
             c.form.HorzScrollBar().SetRange(1000);
         }},
        {"hidden and shown meanwhile",
         [](Changes& c) {
             for (int i = 0; i < 3; ++i) c.Add(alLeft, 30 + i);
             c.made[0]->Hide();
             c.Add(alLeft, 50);
             c.made[0]->Show();
             c.Add(alLeft, 60);
             c.made[2]->SetWidth(90);
             c.Add(alLeft, 70);
         }},
        {"inside a panel that the form lays out",
         [](Changes& c) {
             TPanel* pane = c.Add(alClient, 10);
             c.Add(alTop, 30);
             for (int i = 0; i < 5; ++i) c.Add(alLeft, 40 + i, pane);
             // The form's new height lays out pane again, so the panels inside pane move with it.
             c.form.SetHeight(300);
             c.Add(alRight, 20, pane, 1000);
             c.Read(*c.made.back());
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        struct Result {
            std::vector<TRect> seen, placed;
        };
        // Builds a fresh borderless 400 by 200 form, applies the case directly or inside SafeCall,
        // then gathers each panel's bounds and frees the ones left without a parent.
        auto run = [&](bool inHandler) {
            TForm form(nullptr);
            form.SetBorderStyle(bsNone);
            form.SetBounds(0, 0, 400, 200);
            Changes changes{form, {}, {}};
            if (inHandler)
                SafeCall([&] { each.act(changes); });
            else
                each.act(changes);
            Result result{changes.seen, {}};
            for (TPanel* p : changes.made) {
                result.placed.push_back(p != nullptr ? p->BoundsRect() : TRect{});
                if (p != nullptr && p->Parent() == nullptr) delete p;
            }
            return result;
        };
        const Result placedEach = run(false);
        const Result placedOnce = run(true);
        // Outside SafeCall each change is laid out at once; the two runs must agree on the places
        // read meanwhile and on the final places.
        EXPECT_EQ(placedOnce.seen, placedEach.seen);
        EXPECT_EQ(placedOnce.placed, placedEach.placed);
    }
}

// Sizes at the ends of an int (from a form resource or a program) are clamped to the most a
// window measures, and stacking many of them never wraps round to negative places.
TEST(Layout, ExtremeSizesAreClampedAndNeverOverflow) {
    constexpr int kHuge = std::numeric_limits<int>::max();
    TForm form(nullptr);
    form.SetBorderStyle(bsNone);
    form.SetBounds(std::numeric_limits<int>::min(), kHuge, kHuge, kHuge);
    // The left of INT_MIN clamps to -kMaxCoordinate, the top and the width to kMaxCoordinate, so
    // right = -kMax + kMax = 0 and bottom = kMax + kMax = 2 * kMax.
    EXPECT_EQ(Bounds(form), (TRect{-kMaxCoordinate, kMaxCoordinate, 0, 2 * kMaxCoordinate}));
    form.SetClientWidth(kHuge);
    // Borderless, the width equals the client width, so it is clamped just as far.
    EXPECT_EQ(form.Width(), kMaxCoordinate);
    form.HorzScrollBar().SetRange(kHuge);
    form.HorzScrollBar().SetPosition(kHuge);

    std::vector<TPanel*> stack;
    for (int i = 0; i < 200; ++i) {
        auto* panel = new TPanel(&form);
        // Border, bevel, height and width all at INT_MAX, 200 panels alternating top and right:
        // added up unclamped, their sizes would wrap round.
        panel->SetBorderWidth(kHuge);
        panel->SetBevelWidth(kHuge);
        panel->SetHeight(kHuge);
        panel->SetWidth(kHuge);
        panel->SetAlign(i % 2 == 0 ? alTop : alRight);
        panel->SetParent(&form);
        stack.push_back(panel);
    }
    // Stacked down from the top, or leftwards from the right edge, no place wraps round.
    for (std::size_t i = 0; i < stack.size(); i += 2) {
        EXPECT_GE(stack[i]->Top(), 0) << i;
        EXPECT_EQ(stack[i]->Height(), kMaxCoordinate) << i;
        // The stack holds an even count, 200, so i + 1 is always in range.
        EXPECT_LE(stack[i + 1]->Left(), kMaxCoordinate) << i + 1;
        EXPECT_GE(stack[i + 1]->Left(), -kMaxCoordinate) << i + 1;
        EXPECT_EQ(stack[i + 1]->Width(), kMaxCoordinate) << i + 1;
    }
}

}  // namespace
