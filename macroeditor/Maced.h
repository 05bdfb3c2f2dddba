#pragma once
// The macro text editor's main window: one plain-text document in a memo, the File menu, files
// dropped from the desktop, the caret's line and column in the status panel, a filter on typed
// characters, and keyboard macros (a text stored under a letter, typed with Ctrl+Alt and that
// letter) kept in MacroList and in the file Macros.mac.

#include "forms/dialogs.h"
#include "forms/filedialogs.h"
#include "forms/formclass.h"
#include "forms/memo.h"
#include "forms/menus.h"
#include "forms/messages.h"
#include "forms/panel.h"
#include "rtl/classes.h"

namespace Maced {

using forms::AnsiString;

class TMainForm : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TMainMenu* MainMenu1 = nullptr;
    forms::TMemo* EditorMemo = nullptr;
    forms::TOpenDialog* OpenDialog1 = nullptr;
    forms::TSaveDialog* SaveDialog1 = nullptr;
    forms::TMenuItem* FileMnu = nullptr;
    forms::TMenuItem* FileNew = nullptr;
    forms::TMenuItem* FileSave = nullptr;
    forms::TMenuItem* FileLoad = nullptr;
    forms::TMenuItem* N1 = nullptr;
    forms::TMenuItem* FileExit = nullptr;
    forms::TMenuItem* FileSaveAs = nullptr;
    forms::TPanel* StatusPanel = nullptr;
    forms::TMenuItem* Macros1 = nullptr;
    forms::TMenuItem* SaveMac = nullptr;
    forms::TMenuItem* LoadMac = nullptr;
    forms::TMenuItem* ClearMac = nullptr;
    forms::TMenuItem* RecordMac = nullptr;
    forms::TMenuItem* DisplayMac = nullptr;

    void FormCreate(forms::TObject* Sender);
    void FormDestroy(forms::TObject* Sender);
    void FormActivate(forms::TObject* Sender);

    // File menu.
    void FileNewClick(forms::TObject* Sender);
    void FileSaveClick(forms::TObject* Sender);
    void FileSaveAsClick(forms::TObject* Sender);
    void FileLoadClick(forms::TObject* Sender);
    void FileExitClick(forms::TObject* Sender);
    void LoadFile(const AnsiString& Name);
    // Asks whether Name may be overwritten; true only for Yes.
    bool ConfirmOverwrite(const AnsiString& Name);

    // Files dropped from the desktop: the first of a drop is loaded when it is a text file.
    void HandleAppMessage(forms::TMsg& Msg, bool& Handled);
    bool HasTextExtension(const AnsiString& Name);

    // The caret's displayed line and column, both from 0, and the key filter.
    void GetLineCol(int& Line, int& Col);
    void ShowLineCol();
    void EditorMemoKeyUp(forms::TObject* Sender, forms::WORD& Key, forms::TShiftState Shift);
    void EditorMemoKeyPress(forms::TObject* Sender, char& Key);

    // Macros: Ctrl+Alt+letter plays a macro back, Ctrl+R records one.
    void EditorMemoKeyDown(forms::TObject* Sender, forms::WORD& Key, forms::TShiftState Shift);
    void RecordMacro();
    void ClearMacros();
    int FindMacro(char Key);
    AnsiString GetMacroText(char Key);
    void ClearMacClick(forms::TObject* Sender);
    void RecordMacClick(forms::TObject* Sender);
    void DisplayMacClick(forms::TObject* Sender);

    // The macro file.
    void SaveMacClick(forms::TObject* Sender);
    void LoadMacClick(forms::TObject* Sender);

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TMainForm* MainForm;
// The path File > Save writes to; empty while the document is untitled.
extern AnsiString CurrentFileName;
// The macros: each entry is the key letter followed by the macro text.
extern rtl::TStringList* MacroList;

}  // namespace Maced
