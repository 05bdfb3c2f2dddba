#pragma once
// TApplication: the program's forms, its message loop with the posted-message queue and the
// OnMessage hook, and the default handling of exceptions that leave event handlers.

#include <functional>
#include <type_traits>
#include <vector>

#include "forms/component.h"
#include "forms/messages.h"
#include "rtl/exceptions.h"

namespace forms {

class TCustomForm;

using TExceptionEvent = std::function<void(TObject* Sender, const rtl::Exception& E)>;

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    // Starts the window system if no one has yet.
    void Initialize();

    // Makes a form owned by the application: Reference is set to the new form before its
    // resource is read and its OnCreate runs. The first form made is the main form.
    template <class T>
    void CreateForm(T*& Reference) {
        static_assert(std::is_base_of_v<TCustomForm, T>, "CreateForm makes forms");
        Initialize();
        T* form = new T(this);
        Reference = form;
        FormCreated(form);
    }

    // Shows the main form and runs the message loop until the main form is closed; then
    // releases the forms.
    void Run();
    // Shows the main form as Run does, without the loop.
    void BeginRun();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every pending event and posted message, then returns.
    void ProcessMessages();

    TCustomForm* MainForm() const { return mainForm_; }
    // The form that has the focus, or last had it.
    TCustomForm* ActiveForm() const { return activeForm_; }

    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& title) { title_ = title; }
    // The program file's name without folder.
    AnsiString ExeName() const;

    // Sees every posted message before it is dispatched, in every loop, modal ones included.
    TMessageEvent OnMessage;
    // Replaces the default error box.
    TExceptionEvent OnException;

    // Call from inside a catch block: reports the exception being handled.
    void HandleException(TObject* Sender) noexcept;
    // The default error box: the message followed by ".", titled with the application's title.
    void ShowException(const rtl::Exception& E);

  private:
    // The library's bookkeeping, reached through forms/library_access.h.
    friend class TLibraryAccess;
    void Reset();
    void SetActiveForm(TCustomForm* form, bool raiseEvents);
    void ModalLoopStarted();
    void ModalLoopEnded();
    void DeliverPosted(TMsg& msg);

    void FormCreated(TCustomForm* form);
    void Notification(TComponent* component, bool inserted) override;

    TCustomForm* mainForm_ = nullptr;
    TCustomForm* activeForm_ = nullptr;
    AnsiString title_;
    bool terminated_ = false;
    std::function<void()> modalStart_;
    unsigned long modalLoopsStarted_ = 0;
    std::vector<unsigned long> modalLoops_;  // running now, innermost last, by their number
};

extern TApplication* const Application;

}  // namespace forms
