#pragma once
// The launch bar's error dialog: the names that a drop or a load of the saved bar could not turn
// into buttons, one line each, shown together once the drop or load is done.

#include "forms/button.h"
#include "forms/formclass.h"
#include "forms/memo.h"

namespace errordlgunit {

class TErrorDlg : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TButton* Button1 = nullptr;
    forms::TMemo* ErrMemo = nullptr;

    void Button1Click(forms::TObject* Sender);

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TErrorDlg* ErrorDlg;

}  // namespace errordlgunit
