/*
 * Runs the program's forms. One TApplication, made on first use and kept until the process ends,
 * owns the forms that CreateForm makes and treats the first of them as the main form. Its event
 * loop lays out waiting controls, waits for toolkit events and frees dead widgets, turn after
 * turn, until Terminate. A posted message goes to OnMessage first and, unless handled there, to
 * the window procedure of the control that owns its handle, while SendMessageA skips both the
 * queue and the hook. Exceptions that leave handlers end in HandleException, and Reset deletes the
 * forms and restores the starting state.
 */
#include "forms/application.h"

#include <cerrno>

#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/safecall.h"
#include "forms/toolkit.h"
#include "forms/wincontrol.h"
#include "shell/mainwindow.h"

namespace forms {

namespace {

// The window the shell names as the owner of what it opens: the main form's.
win::HWND MainFormWindow() {
    TCustomForm* form = Application->MainForm();
    return form != nullptr ? form->Handle() : nullptr;
}

TApplication& TheApplication() {
    static TApplication* application = new TApplication();  // lives until the process ends
    return *application;
}

}  // namespace

TApplication* const Application = &TheApplication();

TApplication::TApplication() : TComponent(nullptr) {
    title_ = ExeName();
    // The shell asks MainFormWindow for its owner window, which gives null until a main form
    // exists.
    shell::SetMainWindowSource(&MainFormWindow);
}

TApplication::~TApplication() = default;

AnsiString TApplication::ExeName() const {
    return AnsiString(program_invocation_short_name);
}

void TApplication::Initialize() {
    Toolkit().Start();
}

void TApplication::FormCreated(TCustomForm* form) {
    // Only the first form becomes the main form. Notification clears it when that form is removed,
    // and the next form made then takes its place.
    if (mainForm_ == nullptr) mainForm_ = form;
    form->InitializeNewForm();
}

void TApplication::BeginRun() {
    Initialize();
    if (mainForm_ != nullptr && !mainForm_->Visible()) mainForm_->Show();
}

void TApplication::Run() {
    BeginRun();
    if (mainForm_ != nullptr) {
        // Each turn lays out the controls waiting for placement, blocks for events, then frees the
        // widgets released while handling them.
        while (!terminated_) {
            TWinControl::PlaceWaitingControls();
            Toolkit().WaitForEvents();
            Toolkit().ReleaseDeadWidgets();
        }
    }
    // The end of the program: the forms go, last made first.
    Reset();
    Toolkit().Shutdown();
}

void TApplication::Terminate() {
    terminated_ = true;
}

void TApplication::ProcessMessages() {
    Initialize();
    TWinControl::PlaceWaitingControls();
    Toolkit().ProcessEvents();
}

void ReportHandlerException() noexcept {
    Application->HandleException(nullptr);
}

void TApplication::HandleException(TObject* Sender) noexcept {
    try {
        try {
            // Rethrows the exception being handled so that the catches below can sort it by type;
            // called outside a catch block, throw; ends the program.
            throw;
        } catch (const rtl::Exception& e) {
            if (OnException)
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (const std::exception& e) {
            // A standard exception is wrapped with its what() text, so both OnException and the
            // error box get an rtl::Exception.
            const rtl::Exception wrapped(e.what());
            if (OnException)
                OnException(Sender, wrapped);
            else
                ShowException(wrapped);
        }
    } catch (...) {
        // A failure while reporting a failure has nowhere left to go.
    }
}

void TApplication::ShowException(const rtl::Exception& E) {
    // A message "File not found" shows as "File not found.".
    ShowErrorBox(E.Message() + ".");
}

void TApplication::Reset() {
    // Taking the last component each turn deletes the forms newest first, until none are left.
    while (ComponentCount() > 0) {
        TComponent* last = Components(ComponentCount() - 1);
        last->BeforeDestruction();
        delete last;
    }
    // The forms' widgets wait to be deleted by an event loop; none may turn after a reset (a
    // test, a benchmark that makes windows one after another), so they go now.
    Toolkit().ReleaseDeadWidgets();
    mainForm_ = nullptr;
    activeForm_ = nullptr;
    terminated_ = false;
    OnMessage = nullptr;
    OnException = nullptr;
    modalStart_ = nullptr;
    title_ = ExeName();
}

void TApplication::SetActiveForm(TCustomForm* form, bool raiseEvents) {
    // Setting the form that is already active changes nothing and raises no events.
    if (form == activeForm_) return;
    TCustomForm* old = activeForm_;
    activeForm_ = form;
    // The old form is deactivated before the new one is activated; when raiseEvents is false, only
    // the active_ flags change.
    if (old != nullptr) {
        old->active_ = false;
        if (raiseEvents) old->Deactivate();
    }
    if (form != nullptr) {
        form->active_ = true;
        if (raiseEvents) form->Activate();
    }
}

void TApplication::ModalLoopStarted() {
    // Each modal loop gets a number one higher than any before, and it is pushed as the innermost.
    modalLoops_.push_back(++modalLoopsStarted_);
    // What shows behind the modal window is laid out.
    TWinControl::PlaceWaitingControls();
    // When modalStart_ is set, it is handed to RunSoon each time a modal loop starts.
    if (modalStart_) Toolkit().RunSoon(modalStart_);
}

void TApplication::ModalLoopEnded() {
    modalLoops_.pop_back();
}

void TApplication::DeliverPosted(TMsg& msg) {
    bool handled = false;
    if (OnMessage) SafeCall([&] { OnMessage(msg, handled); });
    if (handled) return;
    // A message whose handle belongs to no control is dropped after OnMessage has seen it.
    if (TWinControl* control = FindControl(msg.hwnd)) {
        TMessage message{msg.message, msg.wParam, msg.lParam, 0};
        SafeCall([&] { control->WndProc(message); });
    }
}

void TApplication::Notification(TComponent* component, bool inserted) {
    TComponent::Notification(component, inserted);
    if (inserted) return;
    // Clears the pointers when a form is removed, so that they no longer name it.
    if (component == mainForm_) mainForm_ = nullptr;
    if (component == activeForm_) activeForm_ = nullptr;
}

// Messages

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = FindControl(hwnd);
    if (control == nullptr) return 0;
    TMessage message{msg, wParam, lParam, 0};
    SafeCall([&] { control->WndProc(message); });
    return message.Result;
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null handle is queued, while a handle with no control is refused with false. Initialize
    // makes sure the toolkit that owns the queue has started.
    if (hwnd != nullptr && FindControl(hwnd) == nullptr) return false;
    Application->Initialize();
    TMsg m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<win::DWORD>(Toolkit().TickCount());
    m.pt = Toolkit().CursorPos();
    Toolkit().PostToQueue(m);
    return true;
}

}  // namespace forms
