/*
 * Drives a running forms application through its Qt widgets the way a user would. Mouse presses
 * and moves, keys, wheel turns and context menus are sent as spontaneous events, while hooks
 * answer message boxes and file dialogs from queues and run queued actions when a modal loop
 * starts. One State, reached through S(), holds the held mouse buttons, the widget that took the
 * press, the event clock and those queues. Every call that queues an answer reinstalls the hooks
 * first. A modal loop that starts with nothing queued for it is watched; if it stays up, it is
 * reported and closed, or the process aborts.
 */
#include "testing/driver.h"

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "forms/input.h"
#include "forms/library_access.h"
#include "forms/menus.h"
#include "forms/messages.h"
#include "forms/qt/clock.h"
#include "forms/qt/factory.h"
#include "forms/qt/formpeer.h"
#include "forms/qt/keys.h"
#include "forms/qt/memoview.h"
#include "forms/qt/menubuilder.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/style.h"
#include "forms/qt/text.h"
#include "forms/toolkit.h"
#include "testing/widgets.h"

namespace driver {

using detail::GlobalPoint;
using detail::PeerOf;
using detail::WidgetAt;
using forms::qt::FromQt;
using forms::qt::ToQt;
using forms::qt::TQtPeer;

namespace {

// answers and fileAnswers are consumed front first by the box and file dialog hooks; modalActions
// are consumed one per modal loop start. boxes and fileDialogs record every box and dialog seen.
// The real* flags decide what happens once a queue is empty.
struct State {
    std::deque<TModalResult> answers;
    std::deque<std::function<void()>> modalActions;
    std::vector<BoxRecord> boxes;
    std::deque<std::optional<AnsiString>> fileAnswers;
    std::vector<forms::TFileDialogInfo> fileDialogs;
    bool realBoxes = false;
    bool realFileDialogs = false;
    Qt::MouseButtons buttons = Qt::NoButton;
    // QPointer, so a widget deleted while the button is down reads as null and MouseTarget falls
    // back to the widget under the pointer.
    QPointer<QWidget> grab;  // the widget that took the last press, until the release
    // Never reset, so event times only grow. A plain press adds 2000 so that it is never taken as
    // the second click of a double click, while a double click's second press adds only 10.
    ulong timestamp = 1000;  // of the input events sent, in milliseconds
};

// A function-local static, built on first use and shared by every driver call for the life of the
// process.
State& S() {
    static State state;
    return state;
}

// Empty until OnUnansweredModal sets it; while empty, a modal loop left unanswered aborts the test
// process.
std::function<void(const std::string&)>& UnansweredReport() {
    static std::function<void(const std::string&)> report;
    return report;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers m;
    if (shift.Contains(forms::ssShift)) m |= Qt::ShiftModifier;
    if (shift.Contains(forms::ssCtrl)) m |= Qt::ControlModifier;
    if (shift.Contains(forms::ssAlt)) m |= Qt::AltModifier;
    return m;
}

// Values outside the three listed fall through the switch and are sent as the left button.
Qt::MouseButton ButtonOf(TMouseButton button) {
    switch (button) {
        case forms::mbLeft:
            return Qt::LeftButton;
        case forms::mbRight:
            return Qt::RightButton;
        case forms::mbMiddle:
            return Qt::MiddleButton;
    }
    return Qt::LeftButton;
}

// A null target sends nothing. The event carries S().buttons as the held buttons, so callers
// update that set before sending: a press already includes its button, and a release no longer
// does. The event is marked spontaneous and delivered at once through notify.
void SendMouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers) {
    if (target == nullptr) return;
    const QPoint local = target->mapFromGlobal(global);
    QMouseEvent event(type, local, global, button, S().buttons, modifiers,
                      QPointingDevice::primaryPointingDevice());
    event.setTimestamp(S().timestamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// Where a move or release goes: the widget holding the mouse, else the one under the pointer.
QWidget* MouseTarget(const TControl& control, QPoint global) {
    // A widget that has grabbed the mouse, such as an open popup, takes everything. Otherwise,
    // while any button is down, the widget that took the press keeps the events even when the
    // pointer leaves it.
    if (QWidget* grabber = QWidget::mouseGrabber()) return grabber;
    if (S().buttons != Qt::NoButton && S().grab) return S().grab;
    return WidgetAt(control, global);
}

// A press on a window that is not active activates it (which brings a form to the front), as the
// window manager does, unless a modal window or a popup holds the input. The window system
// reports the activation as an event, so the events pending run first.
void ActivateWindowOf(QWidget* target) {
    if (target == nullptr || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr || target->isActiveWindow()) {
        return;
    }
    target->activateWindow();
    forms::qt::ProcessEvents();
}

// The grabber, if any, takes the press over the widget under the point. The widget's window is
// activated before the press is sent, so the press reaches an active window as it would from the
// window manager.
void Press(const TControl& control, QPoint global, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers, bool doubleClick = false) {
    QWidget* target = QWidget::mouseGrabber();
    if (target == nullptr) target = WidgetAt(control, global);
    ActivateWindowOf(target);
    S().grab = target;
    S().buttons |= button;
    S().timestamp += doubleClick ? 10 : 2000;
    SendMouse(target, doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, global,
              button, modifiers);
}

void Release(const TControl& control, QPoint global, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers) {
    // The target is chosen before the button is cleared: MouseTarget keeps the grab only while
    // S().buttons is non-empty, so clearing first would send the release to whatever widget lies
    // under the pointer.
    QWidget* target = MouseTarget(control, global);
    S().buttons &= ~button;
    S().timestamp += 10;
    SendMouse(target, QEvent::MouseButtonRelease, global, button, modifiers);
    // The grab is dropped only when no button is held, so releasing one of two held buttons keeps
    // the others directed to the same widget.
    if (S().buttons == Qt::NoButton) S().grab = nullptr;
}

void Move(const TControl& control, QPoint global, Qt::KeyboardModifiers modifiers) {
    QWidget* target = MouseTarget(control, global);
    S().timestamp += 10;
    SendMouse(target, QEvent::MouseMove, global, Qt::NoButton, modifiers);
}

// Order of choice: an open popup, the focus widget, the modal or active window's focus widget,
// then the form's ActiveControl. Throws when no window can be found at all.
QWidget* KeyTarget() {
    // An open popup menu takes the keys first, as it does for the user.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) window = QApplication::activeWindow();
    if (window == nullptr) {
        if (TCustomForm* form = forms::Application->ActiveForm()) {
            if (TWinControl* active = form->ActiveControl()) return PeerOf(*active).Widget();
            window = PeerOf(*form).Widget();
        }
    }
    if (window == nullptr) throw rtl::Exception("no window takes the keyboard");
    return window->focusWidget() != nullptr ? window->focusWidget() : window;
}

void SendKey(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
    QKeyEvent event(type, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

// The keypad's keys reach Qt as the main keys of the same symbol, with the keypad modifier.
int KeypadKey(WORD vk) {
    using namespace forms;
    // The keypad digits map to the main digits; for example VK_NUMPAD0 + 7 gives Qt::Key_0 + 7,
    // which is Key_7. A result of 0 tells callers that the key is not a keypad key.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
    switch (vk) {
        case VK_MULTIPLY:
            return Qt::Key_Asterisk;
        case VK_ADD:
            return Qt::Key_Plus;
        case VK_SUBTRACT:
            return Qt::Key_Minus;
        case VK_DECIMAL:
            return Qt::Key_Period;
        case VK_DIVIDE:
            return Qt::Key_Slash;
        default:
            return 0;
    }
}

int QtKeyOf(WORD vk) {
    const int keypad = KeypadKey(vk);
    return keypad != 0 ? keypad : forms::qt::QtKey(vk);
}

Qt::KeyboardModifiers KeyModifiers(WORD vk, TShiftState shift) {
    Qt::KeyboardModifiers m = ModifiersOf(shift);
    // Keypad keys carry KeypadModifier on top of the shift state, as the keypad's own events do.
    if (KeypadKey(vk) != 0) m |= Qt::KeypadModifier;
    return m;
}

// The text a key types without Ctrl or Alt, as the toolkit reports it.
QString KeyText(WORD vk, TShiftState shift) {
    using namespace forms;
    // A key pressed with Ctrl or Alt types no text. A letter's virtual key code is its upper-case
    // code: 'A' (65) gives 'a' (97) unshifted and 'A' when shifted. Shifted digits get no text.
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return {};
    if (const int keypad = KeypadKey(vk)) return QString(QChar(keypad));
    const bool shifted = shift.Contains(ssShift);
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(shifted ? vk : vk + 32));
    if (vk >= '0' && vk <= '9' && !shifted) return QString(QChar(vk));
    switch (vk) {
        case VK_SPACE:
            return " ";
        case VK_RETURN:
            return "\r";
        case VK_BACK:
            return "\b";
        case VK_TAB:
            return "\t";
        case VK_ESCAPE:
            return "\x1b";
        default:
            return {};
    }
}

// Presses the modifier keys of shift, in the order Shift, Ctrl, Alt, or releases them. Each key
// event goes to the widget that has the focus at that moment, as the keyboard's do.
void Modifiers(TShiftState shift, bool press) {
    struct Mod {
        forms::TShiftStateFlag flag;
        int key;
        Qt::KeyboardModifier modifier;
    };
    static constexpr Mod kMods[] = {{forms::ssShift, Qt::Key_Shift, Qt::ShiftModifier},
                                    {forms::ssCtrl, Qt::Key_Control, Qt::ControlModifier},
                                    {forms::ssAlt, Qt::Key_Alt, Qt::AltModifier}};
    if (press) {
        Qt::KeyboardModifiers held;
        for (const Mod& m : kMods) {
            if (!shift.Contains(m.flag)) continue;
            held |= m.modifier;
            // KeyTarget is asked again for every event, because a key press can move the focus.
            SendKey(KeyTarget(), QEvent::KeyPress, m.key, held, {});
        }
    } else {
        Qt::KeyboardModifiers held = ModifiersOf(shift);
        for (int i = 2; i >= 0; --i) {
            const Mod& m = kMods[i];
            if (!shift.Contains(m.flag)) continue;
            held &= ~Qt::KeyboardModifiers(m.modifier);
            SendKey(KeyTarget(), QEvent::KeyRelease, m.key, held, {});
        }
    }
}

void TypeChar(QChar c) {
    static const QString kShifted = "~!@#$%^&*()_+{}|:\"<>?";
    // Upper-case letters and the listed punctuation are typed with Shift held around them.
    // Lower-case letters become Key_A onwards. Other printable ASCII uses its own code, which
    // equals the Qt key code, so 'A' gives Key_A. Other characters go out as Key_unknown with the
    // character as text.
    const bool shifted = (c >= 'A' && c <= 'Z') || kShifted.contains(c);
    int key = Qt::Key_unknown;
    QString text(c);
    if (c >= 'a' && c <= 'z')
        key = Qt::Key_A + (c.unicode() - 'a');
    else if (c == '\n' || c == '\r') {
        // Both line feed and carriage return are typed as the Return key with text "\r".
        key = Qt::Key_Return;
        text = "\r";
    } else if (c == '\t')
        key = Qt::Key_Tab;
    else if (c == '\b')
        key = Qt::Key_Backspace;
    else if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        key = c.unicode();
    const TShiftState shift = shifted ? TShiftState(forms::ssShift) : TShiftState();
    Modifiers(shift, true);
    SendKey(KeyTarget(), QEvent::KeyPress, key, ModifiersOf(shift), text);
    SendKey(KeyTarget(), QEvent::KeyRelease, key, ModifiersOf(shift), text);
    Modifiers(shift, false);
}

// toStdString gives the text as UTF-8 bytes.
AnsiString Utf8(const QString& text) {
    return text.toStdString();
}

// What the modal loop that runs shows, as a test's failure names it.
std::string ModalDescription(QWidget*& window) {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        window = menu;
        return "popup menu " + Utf8(menu->objectName());
    }
    window = QApplication::activeModalWidget();
    if (window == nullptr) return "modal loop without a window (a control tracking the mouse)";
    const std::string caption = "\"" + Utf8(window->windowTitle()) + "\"";
    if (window->objectName() == "MessageBox") {
        const auto* text = window->findChild<QLabel*>("text");
        return "message box " + caption + ": " + (text != nullptr ? Utf8(text->text()) : "");
    }
    if (qobject_cast<QFileDialog*>(window) != nullptr) return "file dialog " + caption;
    return "form " + caption;
}

// Aborts the process instead of throwing, because it runs from a timer callback inside the event
// loop.
[[noreturn]] void EndUnanswered(const std::string& what) {
    std::fprintf(stderr, "Nothing answers the %s: the test cannot go on.\n", what.c_str());
    std::abort();
}

// Zero-time rounds of events a loop may take to end by itself (a result set before it started,
// messages posted to it, a press's moves queued ahead of it); one round handles all that was
// pending at its start. With the clock held and no other input, a loop still up after them
// stays up.
constexpr int kRoundsToEnd = 50;

// Watches the modal loop that started with nothing queued for it, one round at a time, while it
// is the innermost one; a loop inside it has a watch of its own. Once reported and closed, the
// loop must end within the same rounds.
void WatchUnanswered(unsigned long loop, int rounds, bool reported) {
    QTimer::singleShot(0, qApp, [loop, rounds, reported] {
        const std::vector<unsigned long>& loops = forms::TLibraryAccess::ModalLoops();
        if (std::find(loops.begin(), loops.end(), loop) == loops.end()) return;
        if (loops.back() != loop) return WatchUnanswered(loop, 0, reported);
        if (rounds < kRoundsToEnd) return WatchUnanswered(loop, rounds + 1, reported);
        QWidget* window = nullptr;
        const std::string what = ModalDescription(window);
        if (reported || window == nullptr || !UnansweredReport()) EndUnanswered(what);
        UnansweredReport()(what);
        window->close();
        WatchUnanswered(loop, 0, true);
    });
}

void InstallHooks() {
    // Time passes only when a test lets it (LetDoubleClickTimePass), so no test waits for it.
    forms::qt::TakeClockInHand();
    // A queued answer is used first. Otherwise, unless real boxes are on, the box is given its
    // EscapeResult, as if the user pressed Escape. With real boxes on and no answer queued, the
    // hook returns no answer. Every box is recorded, with mrNone as the answer when none was
    // given.
    forms::SetMessageBoxHook([](const forms::TMessageBoxInfo& info) -> std::optional<TModalResult> {
        BoxRecord record;
        record.info = info;
        for (forms::TMsgDlgBtn b : info.Buttons) record.buttons.push_back(forms::ButtonCaption(b));
        std::optional<TModalResult> answer;
        if (!S().answers.empty()) {
            answer = S().answers.front();
            S().answers.pop_front();
        } else if (!S().realBoxes) {
            answer = info.EscapeResult;
        }
        record.answer = answer.value_or(forms::mrNone);
        S().boxes.push_back(record);
        return answer;
    });
    // With the queue empty, the hook returns a default TFileDialogAnswer, or no answer when real
    // dialogs are on. A queued answer, which may itself be empty, is returned as it is.
    forms::SetFileDialogHook(
        [](const forms::TFileDialogInfo& info) -> std::optional<forms::TFileDialogAnswer> {
            S().fileDialogs.push_back(info);
            if (S().fileAnswers.empty()) {
                if (S().realFileDialogs) return std::nullopt;
                return forms::TFileDialogAnswer();
            }
            auto answer = S().fileAnswers.front();
            S().fileAnswers.pop_front();
            return answer;
        });
    // Each modal loop start takes one queued action. Only when none is queued is the innermost
    // loop, the one just started, handed to WatchUnanswered.
    forms::TLibraryAccess::SetModalStartHook([] {
        if (S().modalActions.empty()) {
            WatchUnanswered(forms::TLibraryAccess::ModalLoops().back(), 0, false);
            return;
        }
        auto action = std::move(S().modalActions.front());
        S().modalActions.pop_front();
        action();
    });
}

QWidget* ModalWidget() {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) throw rtl::Exception("no modal window is up");
    return box;
}

}  // namespace

// Hooks are installed before BeginRun, so boxes and dialogs shown while the application starts are
// already answered.
void StartApplication() {
    InstallHooks();
    forms::Application->BeginRun();
    ProcessEvents();
}

void ProcessEvents() {
    forms::Application->ProcessMessages();
}

// Clears the queues, flags and mouse state but keeps the timestamp, so the first press of the next
// test still lies far from any earlier click. The hooks are installed again after the application
// reset, then pending events run and dead widgets are released.
void Reset() {
    forms::TLibraryAccess::ResetApplication();
    forms::Input().Reset();
    S().answers.clear();
    S().modalActions.clear();
    S().boxes.clear();
    S().fileAnswers.clear();
    S().fileDialogs.clear();
    S().realBoxes = false;
    S().realFileDialogs = false;
    S().buttons = Qt::NoButton;
    S().grab = nullptr;
    InstallHooks();
    forms::qt::ProcessEvents();
    forms::qt::ReleaseDeadWidgets();
}

void Click(TControl& control, std::optional<TPoint> at, TShiftState shift) {
    MouseDown(control, forms::mbLeft, at, shift);
    MouseUp(control, forms::mbLeft, at, shift);
}

void DoubleClick(TControl& control, std::optional<TPoint> at, TShiftState shift) {
    const QPoint global = GlobalPoint(control, at);
    const Qt::KeyboardModifiers m = ModifiersOf(shift);
    Press(control, global, Qt::LeftButton, m);
    Release(control, global, Qt::LeftButton, m);
    // The sequence is press, release, double-click press 10 ms later, release, so the second press
    // falls inside the double-click interval.
    Press(control, global, Qt::LeftButton, m, true);
    Release(control, global, Qt::LeftButton, m);
}

void RightClick(TControl& control, std::optional<TPoint> at, TShiftState shift) {
    const QPoint global = GlobalPoint(control, at);
    // The widget is guarded before the clicks because handling them may destroy it; the context
    // menu event is sent only if the widget survived them.
    QPointer<QWidget> target = WidgetAt(control, global);
    MouseDown(control, forms::mbRight, at, shift);
    MouseUp(control, forms::mbRight, at, shift);
    if (!target) return;
    QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFromGlobal(global), global,
                            ModifiersOf(shift));
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

void MouseDown(TControl& control, TMouseButton button, std::optional<TPoint> at,
               TShiftState shift) {
    Press(control, GlobalPoint(control, at), ButtonOf(button), ModifiersOf(shift));
}

void MouseMove(TControl& control, TPoint at, TShiftState shift) {
    Move(control, GlobalPoint(control, at), ModifiersOf(shift));
}

void MouseUp(TControl& control, TMouseButton button, std::optional<TPoint> at, TShiftState shift) {
    Release(control, GlobalPoint(control, at), ButtonOf(button), ModifiersOf(shift));
}

// The moves and release are queued on a zero-time timer before the press, so they run in the first
// event round after it: inside a loop the press starts, such as a drag loop, or in the
// ProcessEvents below when none starts. The pointer to `to` is used inside the timer, so the
// control must outlive it.
void Drag(TControl& from, TPoint start, TControl& to, TPoint end, TMouseButton button,
          TShiftState shift) {
    const QPoint a = GlobalPoint(from, start);
    const QPoint b = GlobalPoint(to, end);
    const Qt::KeyboardModifiers m = ModifiersOf(shift);
    const Qt::MouseButton qb = ButtonOf(button);
    TControl* target = &to;
    // The press's window is activated before the moves are queued: activating runs the events
    // pending.
    ActivateWindowOf(WidgetAt(from, a));
    // Queued before the press, so that they reach a loop that the press may start.
    QTimer::singleShot(0, qApp, [a, b, m, qb, target] {
        constexpr int kSteps = 4;
        // Four moves split the path evenly: from a=(0,0) to b=(100,40) they reach (25,10),
        // (50,20), (75,30) and (100,40), and then the release comes at b.
        for (int i = 1; i <= kSteps; ++i) Move(*target, a + (b - a) * i / kSteps, m);
        Release(*target, b, qb, m);
    });
    Press(from, a, qb, m);
    ProcessEvents();
}

TControl* ControlSeenAt(const TControl& control, TPoint at) {
    const QPoint global = GlobalPoint(control, at);
    return forms::Toolkit().ControlAt({global.x(), global.y()});
}

// Advances both the event timestamps and the held clock by the double-click interval, so the next
// press is not a double click and timers due within that interval run.
void LetDoubleClickTimePass() {
    const int interval = QApplication::doubleClickInterval();
    S().timestamp += interval;
    forms::qt::LetTimePass(interval);
    ProcessEvents();
}

// Only drag, no-drop and hourglass are recognised, by comparing cursor shapes; any other override
// cursor reads as crDefault.
forms::TCursor OverrideCursor() {
    const QCursor* shown = QGuiApplication::overrideCursor();
    if (shown == nullptr) return forms::crDefault;
    for (forms::TCursor c : {forms::crDrag, forms::crNoDrop, forms::crHourGlass}) {
        if (forms::qt::ToQCursor(c).shape() == shown->shape()) return c;
    }
    return forms::crDefault;
}

void Focus(TWinControl& control) {
    control.SetFocus();
    ProcessEvents();
}

TWinControl* FocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return nullptr;
    return dynamic_cast<TWinControl*>(TQtPeer::ControlOf(focus));
}

void Type(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar c : s) TypeChar(c);
}

void PutOnClipboard(std::string_view text) {
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void KeyDown(WORD key, TShiftState shift) {
    Modifiers(shift, true);
    SendKey(KeyTarget(), QEvent::KeyPress, QtKeyOf(key), KeyModifiers(key, shift),
            KeyText(key, shift));
}

void KeyUp(WORD key, TShiftState shift) {
    SendKey(KeyTarget(), QEvent::KeyRelease, QtKeyOf(key), KeyModifiers(key, shift),
            KeyText(key, shift));
    Modifiers(shift, false);
}

void PressKey(WORD key, TShiftState shift) {
    KeyDown(key, shift);
    KeyUp(key, shift);
}

void CloseWindow(TCustomForm& form) {
    PeerOf(form).Widget()->close();
    ProcessEvents();
}

void ResizeWindow(TCustomForm& form, int clientWidth, int clientHeight) {
    QWidget* window = PeerOf(form).Widget();
    QWidget* client = PeerOf(form).ClientWidget();
    // The frame around the client area is kept: a 300x200 window with a 280x150 client, asked for
    // 400x300, is resized to 420x350.
    window->resize(window->width() + clientWidth - client->width(),
                   window->height() + clientHeight - client->height());
    ProcessEvents();
}

namespace {

QScrollBar& ShownScrollBar(TCustomForm& form) {
    auto* peer = dynamic_cast<forms::qt::TFormPeer*>(&PeerOf(form));
    QScrollBar* bar = peer != nullptr ? peer->HorzScrollBar() : nullptr;
    if (bar == nullptr || !bar->isVisible()) throw rtl::Exception("the form shows no scroll bar");
    return *bar;
}

}  // namespace

// A style option built from the bar lets the style report where the chosen part is drawn. The
// press and release go straight to the bar, bypassing the grab logic, with S().buttons set only
// for the press.
void ClickScrollBar(TCustomForm& form, ScrollBarPart part) {
    QScrollBar& bar = ShownScrollBar(form);
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.subControls = QStyle::SC_All;
    QStyle::SubControl control = QStyle::SC_ScrollBarAddLine;
    switch (part) {
        case ScrollBarPart::LeftArrow:
            control = QStyle::SC_ScrollBarSubLine;
            break;
        case ScrollBarPart::RightArrow:
            control = QStyle::SC_ScrollBarAddLine;
            break;
        case ScrollBarPart::PageLeft:
            control = QStyle::SC_ScrollBarSubPage;
            break;
        case ScrollBarPart::PageRight:
            control = QStyle::SC_ScrollBarAddPage;
            break;
    }
    const QRect area = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, control, &bar);
    if (area.isEmpty()) throw rtl::Exception("that part of the scroll bar is not shown");
    const QPoint global = bar.mapToGlobal(area.center());
    S().timestamp += 2000;
    S().buttons |= Qt::LeftButton;
    SendMouse(&bar, QEvent::MouseButtonPress, global, Qt::LeftButton, {});
    S().buttons &= ~Qt::LeftButton;
    S().timestamp += 10;
    SendMouse(&bar, QEvent::MouseButtonRelease, global, Qt::LeftButton, {});
    ProcessEvents();
}

void TurnWheelOverScrollBar(TCustomForm& form, int notches) {
    QScrollBar& bar = ShownScrollBar(form);
    const QPoint local = bar.rect().center();
    // 120 is one wheel notch in Qt's angle delta; a positive notch count gives a negative vertical
    // delta, which scrolls down or right.
    QWheelEvent event(local, bar.mapToGlobal(local), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&bar, &event);
    ProcessEvents();
}

forms::TRect ScreenRect() {
    return forms::qt::ScreenRect();
}

AnsiString WindowCaption(const TCustomForm& form) {
    return FromQt(PeerOf(form).Widget()->windowTitle());
}

// Widgets are checked in this order: line edit, memo view, button, label, combo box, then any
// window's title; other widgets fall back to the control's own Caption.
AnsiString ShownText(const TControl& control) {
    QWidget* w = PeerOf(control).Widget();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return FromQt(edit->text());
    if (auto* memo = dynamic_cast<forms::qt::MemoView*>(w)) return memo->ShownText();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return FromQt(button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return FromQt(label->text());
    if (auto* combo = qobject_cast<QComboBox*>(w)) return FromQt(combo->currentText());
    if (w->isWindow()) return FromQt(w->windowTitle());
    return control.Caption();
}

// Returns the text of the first visible line edit inside the control's widget, or nothing when no
// editor is visible.
std::optional<AnsiString> EditorText(const TControl& control) {
    QWidget* w = PeerOf(control).Widget();
    for (QLineEdit* editor : w->findChildren<QLineEdit*>()) {
        if (editor->isVisible()) return FromQt(editor->text());
    }
    return std::nullopt;
}

// Pending events run first so the labels' geometry is current. Visible labels are then ordered by
// x position; stable_sort keeps labels that share the same x in child order.
std::vector<ShownPanel> ShownPanels(const TControl& bar) {
    ProcessEvents();
    std::vector<std::pair<int, ShownPanel>> byLeft;
    for (QLabel* label : PeerOf(bar).Widget()->findChildren<QLabel*>()) {
        if (label->isVisible())
            byLeft.push_back({label->x(), {FromQt(label->text()), label->width()}});
    }
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShownPanel> panels;
    for (const auto& entry : byLeft) panels.push_back(entry.second);
    return panels;
}

bool IsShown(const TControl& control) {
    // A control with no peer, a peer that is not a Qt peer, or a peer without a widget all read as
    // not shown.
    if (control.Peer(forms::kPeerKey) == nullptr) return false;
    auto* peer = dynamic_cast<TQtPeer*>(control.Peer(forms::kPeerKey));
    return peer != nullptr && peer->Widget() != nullptr && peer->Widget()->isVisible();
}

bool ModalBoxIsUp() {
    return QApplication::activeModalWidget() != nullptr;
}

void AnswerNextBox(TModalResult answer) {
    InstallHooks();
    S().answers.push_back(answer);
}

void UseRealBoxes(bool on) {
    InstallHooks();
    S().realBoxes = on;
}

const std::vector<BoxRecord>& Boxes() {
    return S().boxes;
}

void ClearBoxes() {
    S().boxes.clear();
}

void AnswerNextFileDialog(std::optional<AnsiString> name) {
    InstallHooks();
    S().fileAnswers.push_back(std::move(name));
}

const std::vector<forms::TFileDialogInfo>& FileDialogs() {
    return S().fileDialogs;
}

void UseRealFileDialogs(bool on) {
    InstallHooks();
    S().realFileDialogs = on;
}

namespace {
QFileDialog& OpenFileDialog() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) throw rtl::Exception("no file dialog is up");
    return *dialog;
}
}  // namespace

// Sends Return to the name box without processing events afterwards, so the dialog handles the
// accept inside this call, before the caller continues.
void AcceptFileDialog(std::string_view name) {
    QFileDialog& dialog = OpenFileDialog();
    auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
    if (box == nullptr) throw rtl::Exception("the file dialog has no name box");
    // Typing goes to the name box of the active dialog; only then does the dialog drop the
    // file it had selected for the name typed.
    QApplication::setActiveWindow(&dialog);
    box->setFocus();
    box->setText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(box, &press);
}

void CancelFileDialog() {
    OpenFileDialog().reject();
}

void WhenModal(std::function<void()> action) {
    InstallHooks();
    S().modalActions.push_back(std::move(action));
}

void OnUnansweredModal(std::function<void(const std::string& what)> report) {
    UnansweredReport() = std::move(report);
}

// The target may be destroyed by the press, for example when Escape closes the box, so the release
// is sent only if the guarded widget still exists. The key is mapped through QtKey without the
// keypad mapping.
void PressBoxKey(WORD key) {
    QWidget* box = ModalWidget();
    QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QPointer<QWidget> guard(target);
    SendKey(target, QEvent::KeyPress, forms::qt::QtKey(key), Qt::NoModifier, KeyText(key, {}));
    if (guard)
        SendKey(target, QEvent::KeyRelease, forms::qt::QtKey(key), Qt::NoModifier,
                KeyText(key, {}));
}

void PressBoxButton(std::string_view caption) {
    QWidget* box = ModalWidget();
    const QString wanted = ToQt(caption);
    // Only a visible button whose text equals the caption exactly is clicked; the first such
    // button wins, and no match throws.
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->text() == wanted && button->isVisible()) {
            button->click();
            return;
        }
    }
    throw rtl::Exception("no button " + AnsiString(caption) + " on the box");
}

void CloseBox() {
    ModalWidget()->close();
}

void ChooseMenuItem(std::string_view caption) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) throw rtl::Exception("no popup menu is up");
    const QString wanted = ToQt(caption);
    for (QAction* action : menu->actions()) {
        // Compares only the text before the first tab, because the shortcut shown after the tab is
        // not part of the caption.
        if (action->text().section('\t', 0, 0) != wanted) continue;
        const QPoint local = menu->actionGeometry(action).center();
        const QPoint global = menu->mapToGlobal(local);
        // The press reports the left button held and the release reports none, both at the centre
        // of the action's geometry in the menu.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, local, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            QSpontaneKeyEvent::setSpontaneous(&event);
            QApplication::instance()->notify(menu, &event);
        }
        return;
    }
    throw rtl::Exception("no item " + AnsiString(caption) + " on the menu");
}

namespace {

QMenuBar& MenuBarOf(const TCustomForm& form) {
    auto* peer = dynamic_cast<forms::qt::TFormPeer*>(&PeerOf(form));
    if (peer == nullptr || peer->MenuBar() == nullptr)
        throw rtl::Exception("the form shows no menu bar");
    return *peer->MenuBar();
}

}  // namespace

std::vector<AnsiString> MenuBarCaptions(const TCustomForm& form) {
    QMenuBar& bar = MenuBarOf(form);
    std::vector<AnsiString> captions;
    for (QAction* a : bar.actions()) {
        const QRect place = bar.actionGeometry(a);
        // Only items drawn whole inside the bar count; an item whose place does not fit within the
        // bar's rectangle is left out.
        if (a->isVisible() && place.isValid() && bar.rect().contains(place))
            captions.push_back(FromQt(a->text()));
    }
    return captions;
}

void ChooseMainMenuItem(forms::TMenuItem& item) {
    forms::TMenu* menu = item.GetParentMenu();
    auto* owner = menu == nullptr ? nullptr : dynamic_cast<TCustomForm*>(menu->Owner());
    if (owner == nullptr) throw rtl::Exception("the item is on no form's menu");
    QMenuBar& bar = MenuBarOf(*owner);
    // Searches every submenu depth first; it is a std::function so the lambda can call itself.
    std::function<QAction*(const QList<QAction*>&)> find =
        [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* a : actions) {
            if (forms::qt::ItemOf(a) == &item) return a;
            if (a->menu() != nullptr) {
                if (QAction* found = find(a->menu()->actions())) return found;
            }
        }
        return nullptr;
    };
    QAction* action = find(bar.actions());
    // A missing or disabled action throws; otherwise the action is triggered directly, without
    // mouse events, and pending events then run.
    if (action == nullptr || !action->isEnabled())
        throw rtl::Exception("the item cannot be chosen");
    action->trigger();
    ProcessEvents();
}

}  // namespace driver
