#pragma once
// The test driver: acts on the programs' windows as a user would, through real toolkit events
// delivered to the controls' widgets, answers message boxes, and reads what the user sees.
//
// Tests link kestrow_test_main (a main that starts the window system and resets the
// application after each test) and kestrow_testing. Coordinates are the control's client
// coordinates; a missing point means the control's centre.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "forms/filedialogs.h"
#include "forms/form.h"
#include "rtl/exceptions.h"

namespace forms {
class TMenuItem;
}

namespace driver {

using forms::AnsiString;
using forms::TComponent;
using forms::TControl;
using forms::TCustomForm;
using forms::TModalResult;
using forms::TMouseButton;
using forms::TPoint;
using forms::TShiftState;
using forms::TWinControl;
using forms::WORD;

// Shows the main form as the application's Run does, without entering its loop.
void StartApplication();
// Handles every pending event and posted message.
void ProcessEvents();
// The application's and the driver's state back to the start (done after each test).
void Reset();

// The component of that name on a form, of type T; fails the test when absent.
template <class T = TComponent>
T& Find(const TComponent& owner, std::string_view name) {
    TComponent* c = owner.FindComponent(name);
    auto* typed = dynamic_cast<T*>(c);
    if (typed == nullptr)
        throw rtl::Exception("no component " + AnsiString(name) + " of that kind on " +
                             owner.Name());
    return *typed;
}

// Mouse. A press gives the control the mouse until the release, as the system does, and
// activates and raises the window it falls on (unless a modal window or a popup holds input).
void Click(TControl& control, std::optional<TPoint> at = {}, TShiftState shift = {});
void DoubleClick(TControl& control, std::optional<TPoint> at = {}, TShiftState shift = {});
// Press and release of the right button, then the context-menu request that follows.
void RightClick(TControl& control, std::optional<TPoint> at = {}, TShiftState shift = {});
void MouseDown(TControl& control, TMouseButton button, std::optional<TPoint> at = {},
               TShiftState shift = {});
// Moves to a point of the control; while a button is held the move goes to the control that
// has the mouse.
void MouseMove(TControl& control, TPoint at, TShiftState shift = {});
void MouseUp(TControl& control, TMouseButton button, std::optional<TPoint> at = {},
             TShiftState shift = {});
// Press on one control, move in steps to a point of another, release there. The moves and
// the release are queued before the press, so a loop that the press starts (a system move,
// a drag) receives them.
void Drag(TControl& from, TPoint start, TControl& to, TPoint end,
          TMouseButton button = forms::mbLeft, TShiftState shift = {});

// The control the user sees at a point of a control's client area: the window in front, the
// child on top; nullptr where no control of the program is seen.
TControl* ControlSeenAt(const TControl& control, TPoint at);
// Lets the double-click time pass with nothing happening (what a click waits for before it
// edits a caption). In tests the toolkit's clock moves only so: the timers that fall due run
// at once, and nothing waits on the wall clock.
void LetDoubleClickTimePass();

// The pointer's shape while the program sets it for all windows (a drag between controls shows
// crDrag or crNoDrop), else crDefault.
forms::TCursor OverrideCursor();

// Keyboard, to the control that has the focus.
void Focus(TWinControl& control);
TWinControl* FocusedControl();
// Types the text: each character as its key press and release, Shift held for capitals and
// shifted symbols of a US keyboard.
void Type(std::string_view text);
// Presses and releases a key; the modifier keys of shift go down before it and up after it.
void PressKey(WORD key, TShiftState shift = {});
void KeyDown(WORD key, TShiftState shift = {});
void KeyUp(WORD key, TShiftState shift = {});

// Windows.
void CloseWindow(TCustomForm& form);  // the window's close box
// The user drags the window's edges until the client area has this size.
void ResizeWindow(TCustomForm& form, int clientWidth, int clientHeight);
// A form's horizontal scroll bar, as the user works it with the mouse: a click on the arrow at
// either end, or on the track beside the thumb (a page); the wheel turned over the bar, by
// notches (positive: towards the user).
enum class ScrollBarPart { LeftArrow, RightArrow, PageLeft, PageRight };
void ClickScrollBar(TCustomForm& form, ScrollBarPart part);
void TurnWheelOverScrollBar(TCustomForm& form, int notches);
// The screen's work area.
forms::TRect ScreenRect();
// What the window's title bar shows.
AnsiString WindowCaption(const TCustomForm& form);
// The text the control's widget shows (caption, edit text, a drop-down list's entry).
AnsiString ShownText(const TControl& control);
// The text of the editor open in place on a control (a caption being edited); nullopt when none
// is open.
std::optional<AnsiString> EditorText(const TControl& control);
// The panels a status bar shows, left to right: their texts and widths.
struct ShownPanel {
    AnsiString text;
    int width = 0;
    bool operator==(const ShownPanel&) const = default;
};
std::vector<ShownPanel> ShownPanels(const TControl& bar);
// Shown on the screen: the widget and all its parents are visible.
bool IsShown(const TControl& control);
// The top-level window that takes input now (a modal form or box, else the active form).
bool ModalBoxIsUp();

// Message boxes. Each box that comes up is recorded. With an answer queued, the box is
// answered without being shown; without one it is shown for real when real boxes are on
// (for the box's keys), and otherwise answered as Esc would.
struct BoxRecord {
    forms::TMessageBoxInfo info;
    std::vector<AnsiString> buttons;  // captions, left to right
    TModalResult answer = forms::mrNone;
};
void AnswerNextBox(TModalResult answer);
void UseRealBoxes(bool on);
const std::vector<BoxRecord>& Boxes();
void ClearBoxes();

// File dialogs. Each one that comes up is recorded with what it opened with; the next is
// answered with the name given (as a user types it: bare, relative or full), or cancelled with
// nullopt. Without an answer queued, a dialog is cancelled.
void AnswerNextFileDialog(std::optional<AnsiString> name);
const std::vector<forms::TFileDialogInfo>& FileDialogs();
// Shows the dialogs for real when no answer is queued; then, from WhenModal: type a name (a
// host-relative name or a path of the host) in the dialog that is up and confirm it, or cancel.
void UseRealFileDialogs(bool on);
void AcceptFileDialog(std::string_view name);
void CancelFileDialog();

// Runs the action inside the next modal loop that starts (form, box, popup menu, window
// move), once that loop is taking events. Actions queue up, one per loop.
void WhenModal(std::function<void()> action);
// A modal loop that starts with no action queued and is still up once the events pending for
// it are handled would wait for ever: nobody else gives input and time stands still. The driver
// reports it with what shows (`message box "Caption": text`, `form "Caption"`, ...), then closes
// its window. Tests report it as a failure (test_main.cpp); without a report set, or with no
// window to close, the process ends with the description.
void OnUnansweredModal(std::function<void(const std::string& what)> report);
// On a real message box that is up: press one of its keys, one of its buttons by caption,
// or its close box.
void PressBoxKey(WORD key);
void PressBoxButton(std::string_view caption);
void CloseBox();
// On a popup menu that is up: choose the item with that caption ("&" marks included).
void ChooseMenuItem(std::string_view caption);
// Chooses an item of a form's menu bar, as the user does with the mouse.
void ChooseMainMenuItem(forms::TMenuItem& item);
// The captions that a form's menu bar shows whole, left to right ("&" marks included); an item
// that does not fit is left out.
std::vector<AnsiString> MenuBarCaptions(const TCustomForm& form);

// Lists (a list box, a list view): the rows' texts as the widget shows them, the row it shows
// selected (-1 for none), and the middle of a row's text in the control's client coordinates.
std::vector<AnsiString> ShownRows(const TControl& control);
int ShownSelectedRow(const TControl& control);
TPoint RowPoint(const TControl& control, int row);
// Where a row's first cell is, scrolled into view, in the control's client coordinates.
forms::TRect RowRect(const TControl& control, int row);
// A list view's rows as it shows them: the texts of a row's cells left to right, the row with
// the focus (-1 for none), and the widths of the column headers left to right.
std::vector<AnsiString> ShownCells(const TControl& control, int row);
int ShownFocusedRow(const TControl& control);
std::vector<int> ShownColumnWidths(const TControl& control);

// A memo's window: the lines it shows top to bottom as it lays them out (a wrapped paragraph
// gives several), each with the byte of the memo's text where it begins (a break is CR LF).
struct ShownLine {
    AnsiString text;
    int start = 0;
};
std::vector<ShownLine> ShownLines(const TControl& memo);
// Another program puts text on the clipboard.
void PutOnClipboard(std::string_view text);

}  // namespace driver
