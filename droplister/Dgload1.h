#pragma once
// The dropped-file lister's window: the full names of files and folders dropped on it from the
// desktop are added to its memo, the first name of each drop, or every name when the check
// box is ticked.

#include "forms/checkbox.h"
#include "forms/formclass.h"
#include "forms/memo.h"
#include "forms/messages.h"
#include "forms/panel.h"

namespace Dgload1 {

class TForm1 : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TMemo* Memo1 = nullptr;
    forms::TPanel* Panel1 = nullptr;
    forms::TCheckBox* CheckBox1 = nullptr;

    void FormCreate(forms::TObject* Sender);

    // The application's message hook: lists the names of each drop.
    void HandleAppMessage(forms::TMsg& Msg, bool& Handled);
    void ListDroppedFiles(forms::TMsg& Msg, bool& Handled);
    void ListFirstDroppedFile(forms::TMsg& Msg, bool& Handled);

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TForm1* Form1;

}  // namespace Dgload1
