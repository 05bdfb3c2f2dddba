#pragma once
// The macro dialog: the user picks a key letter and writes or edits its macro text, at most
// 255 characters, with a running count. The main window shows it modally and stores the result.

#include "forms/button.h"
#include "forms/edit.h"
#include "forms/formclass.h"
#include "forms/label.h"
#include "forms/memo.h"
#include "forms/panel.h"

namespace Macrec {

using forms::AnsiString;

class TMacroForm : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TPanel* Panel1 = nullptr;
    forms::TButton* OKBtn = nullptr;
    forms::TButton* CancelBtn = nullptr;
    forms::TMemo* MacroMemo = nullptr;
    forms::TLabel* MsgLabel = nullptr;
    forms::TPanel* Panel2 = nullptr;
    forms::TLabel* MacKeyLabel = nullptr;
    forms::TEdit* KeyCharEdit = nullptr;
    forms::TLabel* MacKeyMsg = nullptr;

    void FormActivate(forms::TObject* Sender);
    void KeyCharEditChange(forms::TObject* Sender);
    void MacroMemoKeyUp(forms::TObject* Sender, forms::WORD& Key, forms::TShiftState Shift);
    void OKBtnClick(forms::TObject* Sender);
    void CancelBtnClick(forms::TObject* Sender);

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TMacroForm* MacroForm;

}  // namespace Macrec
