/*
 * Binds the error dialog's form resource to its Button1 and ErrMemo fields and to its Button1Click
 * handler, which closes the dialog and so ends its modal showing.
 */
#include "errordlgunit.h"

namespace errordlgunit {

TErrorDlg* ErrorDlg = nullptr;

const forms::TFormClass* TErrorDlg::FormClass() const {
    static const forms::TFormDescription<TErrorDlg> description(
        "TErrorDlg", ":/errordlgunit.form",
        {{"Button1", &TErrorDlg::Button1}, {"ErrMemo", &TErrorDlg::ErrMemo}},
        {{"Button1Click", &TErrorDlg::Button1Click}});
    return &description;
}

void TErrorDlg::Button1Click(forms::TObject*) {
    Close();
}

}  // namespace errordlgunit
