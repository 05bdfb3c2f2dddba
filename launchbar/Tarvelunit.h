#pragma once
// The launch bar's window: a row of picture buttons, one per file dropped on it from the
// desktop, each showing the file's icon above its name; a click opens the file through the
// shell. The bar is kept in Iconbar.sav in the current directory (File menu: save, reload,
// clear).

#include <memory>

#include "forms/formclass.h"
#include "forms/menus.h"
#include "forms/messages.h"
#include "rtl/classes.h"
#include "win/types.h"

namespace Tarvelunit {

class TForm1 : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TMainMenu* MainMenu1 = nullptr;
    forms::TMenuItem* FileMenu = nullptr;
    forms::TMenuItem* SaveMenuItem = nullptr;
    forms::TMenuItem* ReloadMenuItem = nullptr;
    forms::TMenuItem* ClearAllMenuItem = nullptr;
    forms::TMenuItem* N1 = nullptr;
    forms::TMenuItem* ExitMenuItem = nullptr;

    void FormCreate(forms::TObject* Sender);
    void FormShow(forms::TObject* Sender);
    void SaveMenuItemClick(forms::TObject* Sender);
    void ReloadMenuItemClick(forms::TObject* Sender);
    void ClearAllMenuItemClick(forms::TObject* Sender);
    void ExitMenuItemClick(forms::TObject* Sender);

    // The application's message hook: each drop of files from the desktop adds their buttons.
    void HandleAppMessage(forms::TMsg& Msg, bool& Handled);
    // A button for an existing file, at the left end of the bar; else one load-error line.
    void AddButton(const forms::AnsiString& FileName);
    void AddLoadError(const forms::AnsiString& Text);
    // Shows the load-error lines gathered, if any, in the error dialog; then forgets them.
    void ShowLoadErrors();
    // The bar's height and scroll range for its number of buttons.
    void AdjustBarSize();
    // Takes every button off the bar.
    void ClearButtons();
    void ButtonClick(forms::TObject* Sender);
    // Replaces the bar by the buttons that Iconbar.sav lists.
    void LoadButtons();

  protected:
    const forms::TFormClass* FormClass() const override;

  private:
    // One entry per button on the bar, in the order they were added: the file's path as given,
    // with its button as the object. The bar shows them in the reverse order.
    std::unique_ptr<rtl::TStringList> ButtonList;
};

extern TForm1* Form1;

// Opens the file through the shell with the folder as its working folder; the shell's result.
win::HINSTANCE LaunchProgram(const forms::AnsiString& FileName, const forms::AnsiString& Directory);

}  // namespace Tarvelunit
