// The pointer and the keyboard on the components alone, over a window system of the tests' own
// (no toolkit): clicks, capture, the key events and the drag between controls of two windows.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "fake_toolkit.h"
#include "forms/application.h"
#include "forms/button.h"
#include "forms/edit.h"
#include "forms/input.h"
#include "forms/listview.h"
#include "forms/panel.h"

namespace {

using namespace forms;
using Log = std::vector<std::string>;

// The form owns the new control and is its parent. The rectangle is Left, Top, Right, Bottom, so
// {10, 10, 110, 60} places a 100x50 control at 10,10.
template <class T>
T* Place(TCustomForm& form, const char* name, TRect r) {
    auto* c = new T(&form);
    c->SetName(name);
    c->SetParent(&form);
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return c;
}

// Two overlapping windows: Back at the screen's corner, Front over its lower right part.
class Input_ : public ::testing::Test {
  protected:
    // The fake toolkit's window list is in front-to-back order; one test later swaps it to bring
    // Back forward. Front starts at 200,100, so it covers Back's part from there to 400,300.
    // Handler exceptions are logged as "error <message>". The edit is not watched, so its mouse
    // events log nothing.
    Input_() {
        back->SetBounds(0, 0, 400, 300);
        front->SetBounds(200, 100, 400, 300);
        toolkit.windows = {front.get(), back.get()};
        Application->OnException = [this](TObject*, const rtl::Exception& e) {
            log.push_back("error " + e.Message());
        };
        for (TControl* c : std::initializer_list<TControl*>{source, list, button, hidden, drop})
            Watch(*c);
    }
    // Capture and drag state live in the shared Input(), so they are reset between tests.
    // OnException is cleared because its lambda holds this fixture.
    ~Input_() override {
        Input().Reset();
        Application->OnException = nullptr;
    }

    // Each handler logs the control's name, the event and, where given, the coordinates in the
    // control's own client space, with "double" added when the shift state has ssDouble.
    void Watch(TControl& c) {
        const std::string name = c.Name();
        c.OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
        c.OnDblClick = [this, name](TObject*) { log.push_back(name + " dblclick"); };
        c.OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState s, int x, int y) {
            log.push_back(name + " down " + std::to_string(x) + "," + std::to_string(y) +
                          (s.Contains(ssDouble) ? " double" : ""));
        };
        c.OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int x, int y) {
            log.push_back(name + " up " + std::to_string(x) + "," + std::to_string(y));
        };
        c.OnMouseMove = [this, name](TObject*, TShiftState, int x, int y) {
            log.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y));
        };
    }

    // Raw input as the window system reports it: to the control under the pointer (the one
    // holding the mouse gets it all the same).
    TControl& Under(TPoint screen) {
        // A point over no control, such as 1000,1000, is reported to Back.
        TControl* c = toolkit.ControlAt(screen);
        return c != nullptr ? *c : *back;
    }
    // The button is added to held before MouseDown, so the shift state includes it. Release
    // removes it before MouseUp.
    TMouseResult Press(TPoint screen, TMouseButton which = mbLeft, bool doubleClick = false) {
        held << Flag(which);
        return Input().MouseDown(Under(screen), which, held, screen, doubleClick);
    }
    TMouseResult Move(TPoint screen) { return Input().MouseMove(Under(screen), held, screen); }
    TMouseResult Release(TPoint screen, TMouseButton which = mbLeft) {
        held >> Flag(which);
        return Input().MouseUp(Under(screen), which, held, screen);
    }
    // Any button that is neither left nor right counts as the middle one.
    static TShiftStateFlag Flag(TMouseButton b) {
        return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;
    }
    static TPoint On(const TControl& c, int x, int y) { return c.ClientToScreen({x, y}); }

    TFakeToolkit toolkit;
    std::unique_ptr<TForm> back = std::make_unique<TForm>(nullptr);
    std::unique_ptr<TForm> front = std::make_unique<TForm>(nullptr);
    TPanel* source = Place<TPanel>(*back, "source", {10, 10, 110, 60});
    TListView* list = Place<TListView>(*back, "list", {10, 100, 160, 200});
    TButton* button = Place<TButton>(*back, "button", {200, 10, 280, 35});
    TEdit* edit = Place<TEdit>(*back, "edit", {200, 50, 300, 75});
    TPanel* hidden = Place<TPanel>(*back, "hidden", {250, 150, 350, 250});  // under Front
    TPanel* drop = Place<TPanel>(*front, "drop", {0, 0, 300, 200});
    // The buttons held at this moment, kept across Press and Release calls.
    TShiftState held;
    Log log;
};

// ---- clicks and capture

struct ClickCase {
    // A named case: the control to press, the offset moved before the release, and whether a click
    // is expected.
    const char* name;
    const char* control;
    TPoint move;  // from the press, before the release
    bool click;
};

// gtest uses this to print the case's name in its output.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class Clicks : public Input_, public ::testing::WithParamInterface<ClickCase> {};

// The control is found by name and pressed at 20,20, moved if the case asks, then released. An
// expected click means a logged "click" and a Clicked result; otherwise the result is Passed.
TEST_P(Clicks, ALeftPressAndReleaseOnTheControlIsItsClick) {
    const ClickCase c = GetParam();
    auto& control = *dynamic_cast<TControl*>(back->FindComponent(c.control));
    const TPoint start = On(control, 20, 20);
    Press(start);
    const TPoint end{start.x + c.move.x, start.y + c.move.y};
    if (c.move != TPoint{}) Move(end);
    const TMouseResult result = Release(end);
    const bool clicked =
        std::find(log.begin(), log.end(), std::string(c.control) + " click") != log.end();
    EXPECT_EQ(clicked, c.click);
    EXPECT_EQ(result, c.click ? TMouseResult::Clicked : TMouseResult::Passed);
}

// Releasing 200 to the right falls outside the 100-wide panel. On the list a move of 4,4 still
// clicks but 0,5 does not, so the drag distance counts per axis. On the button the input layer
// raises no click and returns Passed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    ::testing::Values(ClickCase{"still", "source", {0, 0}, true},
                      ClickCase{"moved inside the panel", "source", {30, 10}, true},
                      ClickCase{"released outside", "source", {200, 0}, false},
                      ClickCase{"list, moved less than a drag", "list", {4, 4}, true},
                      ClickCase{"list, moved as far as a drag", "list", {0, 5}, false},
                      ClickCase{"a button reports its own clicks", "button", {0, 0}, false}));

// Going off to the source counts as a move as far as a drag, so coming back to the start makes no
// click.
TEST_F(Input_, APressThatMovedOffAnItemViewAndBackIsNoClick) {
    const TPoint start = On(*list, 20, 20);
    Press(start);
    Move(On(*source, 20, 20));
    Release(start);
    EXPECT_EQ(std::count(log.begin(), log.end(), "list click"), 0)
        << "the pointer moved as far as a drag";
}

// The source keeps the mouse from its press. The edit's point 1,1 is 201,51 on screen, which is
// 191,41 in the source's coordinates (its origin is 10,10). The right press and both releases go
// there too. After the last release the capture ends, and the next move goes to the edit, which
// logs nothing.
TEST_F(Input_, MovesAndTheReleaseGoToTheControlThatTookThePressInItsOwnCoordinates) {
    Press(On(*source, 5, 5));
    Move(On(*edit, 1, 1));
    Press(On(*edit, 1, 1), mbRight);  // a second button goes where the first went
    Release(On(*edit, 1, 1), mbRight);
    Release(On(*edit, 1, 1));
    Move(On(*edit, 2, 2));
    EXPECT_EQ(log, (Log{"source down 5,5", "source move 191,41", "source down 191,41",
                        "source up 191,41", "source up 191,41"}))
        << "the move after the release goes to the control under the pointer, which logs nothing";
    EXPECT_EQ(Input().Capture(), nullptr);
}

// On the second press OnDblClick comes first, then OnMouseDown with ssDouble set.
TEST_F(Input_, TheSecondPressOfADoubleClickRaisesOnDblClickBeforeOnMouseDown) {
    const TPoint p = On(*source, 7, 8);
    Press(p);
    Release(p);
    log.clear();
    Press(p, mbLeft, true);
    EXPECT_EQ(log, (Log{"source dblclick", "source down 7,8 double"}));
}

// The source's handler drops the capture during its own press, so the release goes to the list at
// the list's 5,5. The source logs no down, because this handler replaced the logging one.
TEST_F(Input_, ReleaseCaptureLetsTheReleaseGoWhereThePointerIs) {
    source->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { ReleaseCapture(); };
    Press(On(*source, 5, 5));
    Release(On(*list, 5, 5));
    EXPECT_EQ(log, (Log{"list up 5,5"}));
}

// ---- keys

struct KeyCase {
    // The fields are: the virtual key and shift given to KeyDown, the text the keyboard produced,
    // the handlers' changes, the expected event log and the expected result.
    const char* name;
    WORD key;
    TShiftState shift;
    std::string text;  // what the keyboard gives
    WORD zeroKeyDown;  // the key that OnKeyDown sets to 0
    char pressChange;  // what OnKeyPress makes of the character ('=' : unchanged)
    Log events;
    TKeyResult result;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class Keys : public Input_, public ::testing::WithParamInterface<KeyCase> {};

// OnKeyDown is raised once with the key and shift, then OnKeyPress once per byte of the text. The
// result's Taken and Type are compared with the case.
TEST_P(Keys, RaiseDownThenPressForEachCharacter) {
    const KeyCase c = GetParam();
    Log events;
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState s) {
        events.push_back("down " + std::to_string(key) + " " + std::to_string(s.Bits()));
        if (key == c.zeroKeyDown) key = 0;
    };
    edit->OnKeyPress = [&](TObject*, char& ch) {
        events.push_back("press " + std::to_string(static_cast<unsigned char>(ch)));
        if (c.pressChange != '=') ch = c.pressChange;
    };
    const TKeyResult result = Input().KeyDown(*edit, c.key, c.shift, c.text);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(result.Taken, c.result.Taken);
    EXPECT_EQ(result.Type, c.result.Type);
}

// Shift states appear in the log as their bits in decimal.
const std::string kCtrlAlt = std::to_string((ssCtrl | ssAlt).Bits());
const std::string kCtrl = std::to_string(TShiftState(ssCtrl).Bits());

// Zeroing the key in OnKeyDown does not stop OnKeyPress: the result is taken with "a". A character
// set to 0 leaves it taken with nothing, and a replaced one gives "b". A key with no text, whether
// Ctrl+Alt+Q or VK_LEFT, raises only OnKeyDown. Key 0 raises no OnKeyDown at all, and its two-byte
// text gives presses 195 and 169.
INSTANTIATE_TEST_SUITE_P(
    Cases, Keys,
    ::testing::Values(
        KeyCase{"a letter", 'A', {}, "a", 0, '=', {"down 65 0", "press 97"}, {}},
        KeyCase{"a letter whose key is zeroed is typed all the same",
                'A',
                {},
                "a",
                'A',
                '=',
                {"down 65 0", "press 97"},
                {true, "a"}},
        KeyCase{"a character set to 0 is dropped",
                'A',
                {},
                "a",
                0,
                '\0',
                {"down 65 0", "press 97"},
                {true, {}}},
        KeyCase{
            "a character replaced", 'A', {}, "a", 0, 'b', {"down 65 0", "press 97"}, {true, "b"}},
        KeyCase{"a zeroed key that types nothing is gone",
                VK_DELETE,
                {},
                "",
                VK_DELETE,
                '=',
                {"down 46 0"},
                {true, {}}},
        KeyCase{"a key that types nothing", VK_LEFT, {}, "", 0, '=', {"down 37 0"}, {}},
        KeyCase{"Ctrl+Alt+letter types nothing",
                'Q',
                ssCtrl | ssAlt,
                "",
                0,
                '=',
                {"down 81 " + kCtrlAlt},
                {}},
        KeyCase{"Ctrl+letter types its control character",
                'P',
                ssCtrl,
                "\x10",
                0,
                '=',
                {"down 80 " + kCtrl, "press 16"},
                {}},
        KeyCase{"each byte of a letter is a character",
                0,
                {},
                "\xC3\xA9",
                0,
                '=',
                {"press 195", "press 169"},
                {}}));

// OnKeyUp is raised for every key, modifiers included, each with the shift state passed in.
TEST_F(Input_, EveryReleaseRaisesOnKeyUpTheModifiersToo) {
    Log ups;
    edit->OnKeyUp = [&](TObject*, WORD& key, TShiftState s) {
        ups.push_back(std::to_string(key) + " " + std::to_string(s.Bits()));
    };
    for (WORD key : {WORD('Q'), VK_MENU, VK_CONTROL, VK_SHIFT}) Input().KeyUp(*edit, key, ssCtrl);
    EXPECT_EQ(ups, (Log{"81 " + kCtrl, "18 " + kCtrl, "17 " + kCtrl, "16 " + kCtrl}));
}

// Tab and Shift+Tab are taken and move the focus forward (true) and backward (false) without
// raising OnKeyDown.
TEST_F(Input_, TabMovesTheFocusWithoutAKeyDown) {
    Log events;
    edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        events.push_back(std::to_string(key));
    };
    EXPECT_TRUE(Input().KeyDown(*edit, VK_TAB, {}, "\t").Taken);
    EXPECT_TRUE(Input().KeyDown(*edit, VK_TAB, ssShift, "\t").Taken);
    EXPECT_EQ(toolkit.focusMoves, (std::vector<bool>{true, false}));
    EXPECT_TRUE(events.empty());
}

// An exception leaving OnKeyDown reaches Application->OnException, which logs it.
TEST_F(Input_, AnExceptionInAKeyHandlerGoesToTheErrorBox) {
    edit->OnKeyDown = [](TObject*, WORD&, TShiftState) { throw rtl::Exception("Key refused"); };
    Input().KeyDown(*edit, 'A', {}, "a");
    EXPECT_EQ(log, (Log{"error Key refused"}));
}

// ---- dragging a control onto another

class Drags : public Input_ {
  protected:
    // The source begins a drag in its press handler, immediate or deferred according to the flag.
    // Both targets log each OnDragOver and OnDragDrop, adding " from?" when the sender is not the
    // source. They answer with acceptDrag.
    Drags() {
        source->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
            source->BeginDrag(immediate);
        };
        for (TPanel* target : {hidden, drop}) {
            const std::string name = target->Name();
            target->OnDragOver = [this, name](TObject*, TObject* from, int x, int y,
                                              TDragState state, bool& accept) {
                // The state's integer value picks the name that is logged.
                static const char* const kStates[] = {"enter", "leave", "move"};
                // This remembers whether Accept arrived true on every question, before the handler
                // overwrites it.
                acceptTrueOnEntry = acceptTrueOnEntry && accept;
                log.push_back(name + " over " + kStates[static_cast<int>(state)] + " " +
                              std::to_string(x) + "," + std::to_string(y) +
                              (from == source ? "" : " from?"));
                accept = acceptDrag;
            };
            target->OnDragDrop = [this, name](TObject*, TObject* from, int x, int y) {
                log.push_back(name + " drop " + std::to_string(x) + "," + std::to_string(y) +
                              (from == source ? "" : " from?"));
                if (failDrop) throw rtl::Exception("Cannot move file");
            };
        }
        start = On(*source, 20, 20);
    }

    // A full drag: press on the source, one move to the end point, release there.
    void DragTo(TPoint end) {
        Press(start);
        Move(end);
        Release(end);
    }

    bool immediate = false;
    bool acceptDrag = true;
    bool failDrop = false;
    bool acceptTrueOnEntry = true;
    TPoint start;
};

// A move from the press and whether it should start a deferred drag.
struct Threshold {
    int dx, dy;
    bool starts;
};

void PrintTo(const Threshold& t, std::ostream* os) {
    *os << "move " << t.dx << "," << t.dy;
}

class DragThreshold : public Drags, public ::testing::WithParamInterface<Threshold> {};

// The drag is begun at the press but starts only at a move of 5 on one axis. The move 4,4 does not
// start it, even though its diagonal is longer than 5. A started move returns Taken and shows
// crNoDrop over the source. The release ends the drag and restores crDefault.
TEST_P(DragThreshold, ADeferredDragStartsOnceThePointerHasMovedFivePixels) {
    const Threshold t = GetParam();
    Press(start);
    const TMouseResult moved = Move({start.x + t.dx, start.y + t.dy});
    EXPECT_TRUE(source->Dragging()) << "begun, started or not";
    EXPECT_EQ(moved, t.starts ? TMouseResult::Taken : TMouseResult::Passed);
    EXPECT_EQ(toolkit.cursor, t.starts ? crNoDrop : crDefault);
    Release({start.x + t.dx, start.y + t.dy});
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(toolkit.cursor, crDefault);
}

INSTANTIATE_TEST_SUITE_P(Moves, DragThreshold,
                         ::testing::Values(Threshold{4, 0, false}, Threshold{0, -4, false},
                                           Threshold{4, 4, false}, Threshold{5, 0, true},
                                           Threshold{0, 5, true}, Threshold{-5, 1, true}));

// The point is Back's 300,200 on screen, which lies inside Front at drop's 100,100. Enter, leave
// and drop all log that point.
TEST_F(Drags, TheDropGoesToTheControlOfTheWindowInFront) {
    // Where Front covers Back, the user sees Front's control.
    const TPoint p = On(*hidden, 50, 50);
    ASSERT_EQ(toolkit.ControlAt(p), drop);
    DragTo(p);
    const TPoint d = drop->ScreenToClient(p);
    const std::string at = std::to_string(d.x) + "," + std::to_string(d.y);
    EXPECT_EQ(log, (Log{"drop over enter " + at, "drop over leave " + at, "drop drop " + at}));
    EXPECT_TRUE(acceptTrueOnEntry);
    EXPECT_EQ(toolkit.cursor, crDefault);

    // Once Back is in front, the same point is its control's.
    toolkit.windows = {back.get(), front.get()};
    log.clear();
    // After the swap the same point belongs to the hidden panel, at its 50,50.
    DragTo(p);
    EXPECT_EQ(log.back(), "hidden drop 50,50");
}

// Each move asks the control under the pointer again, and the cursor shows its answer. Leaving
// drop for 1000,1000 logs the leave with the last point seen over drop, 14,10, not the outside
// point.
TEST_F(Drags, TheCursorSaysWhetherTheControlUnderThePointerAccepts) {
    Press(start);
    Move(On(*source, 40, 20));
    EXPECT_EQ(toolkit.cursor, crNoDrop) << "the source itself has no OnDragOver";
    Move(On(*drop, 10, 10));
    EXPECT_EQ(toolkit.cursor, crDrag);
    acceptDrag = false;
    Move(On(*drop, 12, 10));
    EXPECT_EQ(toolkit.cursor, crNoDrop);
    acceptDrag = true;
    Move(On(*drop, 14, 10));
    EXPECT_EQ(toolkit.cursor, crDrag) << "Accept is True before every question";
    Move({1000, 1000});
    EXPECT_EQ(toolkit.cursor, crNoDrop) << "outside every window";
    Release({1000, 1000});
    EXPECT_TRUE(acceptTrueOnEntry);
    EXPECT_EQ(log, (Log{"drop over enter 10,10", "drop over move 12,10", "drop over move 14,10",
                        "drop over leave 14,10"}));
}

// The list has no drag handlers and drop refuses, so no drop line may appear.
TEST_F(Drags, NothingIsDroppedOnAControlThatRefusesOrHasNoHandler) {
    DragTo(On(*list, 10, 10));
    acceptDrag = false;
    DragTo(On(*drop, 10, 10));
    for (const std::string& line : log) EXPECT_EQ(line.find(" drop "), std::string::npos) << line;
}

// With the immediate flag, the press alone starts the drag. A release on drop with no move in
// between still logs enter, leave and drop at 30,40.
TEST_F(Drags, AnImmediateDragStartsAtThePress) {
    immediate = true;
    Press(On(*drop, 5, 5));  // a press on a control that does not drag: nothing
    Release(On(*drop, 5, 5));
    EXPECT_FALSE(drop->Dragging());
    drop->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        drop->BeginDrag(true);
    };
    Press(start);
    EXPECT_TRUE(source->Dragging());
    EXPECT_EQ(toolkit.cursor, crNoDrop);
    log.clear();
    Release(On(*drop, 30, 40));
    EXPECT_EQ(log, (Log{"drop over enter 30,40", "drop over leave 30,40", "drop drop 30,40"}));
}

// While the source drags, drop's BeginDrag changes nothing, and the drop still goes to the first
// drag.
TEST_F(Drags, ADragBegunDuringAnotherOneIsIgnored) {
    Press(start);
    Move(On(*drop, 10, 10));
    drop->BeginDrag(true);
    EXPECT_TRUE(source->Dragging());
    EXPECT_FALSE(drop->Dragging());
    Release(On(*drop, 10, 10));
    EXPECT_EQ(log.back(), "drop drop 10,10");
}

// A deferred BeginDrag needs a button held, so with none held it does not begin.
TEST_F(Drags, ADeferredDragWithNoButtonHeldNeverBegins) {
    source->BeginDrag(false);
    EXPECT_FALSE(source->Dragging());
}

// Esc sent to the edit is taken and ends the drag at once. A right press and release during a
// second drag also ends it. Neither drag drops anything.
TEST_F(Drags, EscOrAnotherButtonsReleaseEndsTheDragWithoutADrop) {
    Press(start);
    Move(On(*drop, 10, 10));
    EXPECT_TRUE(Input().KeyDown(*edit, VK_ESCAPE, {}, "\x1b").Taken);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(toolkit.cursor, crDefault);
    Release(On(*drop, 10, 10));

    Press(start);
    Move(On(*drop, 10, 10));
    Press(On(*drop, 10, 10), mbRight);
    Release(On(*drop, 10, 10), mbRight);
    Release(On(*drop, 10, 10));
    for (const std::string& line : log) EXPECT_EQ(line.find(" drop "), std::string::npos) << line;
}

// The drop handler's exception reaches OnException, the drag is over, and a new drag drops
// normally.
TEST_F(Drags, AnExceptionInTheDropHandlerGoesToTheErrorBoxAndTheNextDragWorks) {
    failDrop = true;
    DragTo(On(*drop, 10, 10));
    EXPECT_EQ(log.back(), "error Cannot move file");
    EXPECT_FALSE(source->Dragging());
    failDrop = false;
    log.clear();
    DragTo(On(*drop, 11, 10));
    EXPECT_EQ(log.back(), "drop drop 11,10");
}

// First the current target is deleted, then the source itself. Each drag still ends, and the
// cursor is back to default.
TEST_F(Drags, AControlThatGoesAwayDuringTheDragIsForgotten) {
    Press(start);
    Move(On(*drop, 10, 10));
    delete drop;
    Move(On(*list, 10, 10));
    Release(On(*list, 10, 10));
    EXPECT_FALSE(source->Dragging());

    Press(start);
    Move(On(*list, 10, 10));
    delete source;
    Move(On(*list, 12, 10));
    Release(On(*list, 12, 10));
    EXPECT_EQ(toolkit.cursor, crDefault);
}

}  // namespace
