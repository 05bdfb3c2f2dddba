#include "Ddmemo.h"

#include "forms/dialogs.h"
#include "forms/filelistbox.h"
#include "rtl/files.h"

namespace Ddmemo {

TMemoForm* MemoForm = nullptr;

const forms::TFormClass* TMemoForm::FormClass() const {
    static const forms::TFormDescription<TMemoForm> description(
        "TMemoForm", ":/Ddmemo.form", {{"Memo1", &TMemoForm::Memo1}},
        {{"Memo1DragDrop", &TMemoForm::Memo1DragDrop},
         {"Memo1DragOver", &TMemoForm::Memo1DragOver}});
    return &description;
}

void TMemoForm::Memo1DragOver(forms::TObject*, forms::TObject*, int, int, forms::TDragState,
                              bool& Accept) {
    Accept = true;
}

// The file list's names are bare: they resolve in the current directory, which the list keeps
// on its own folder. A failure to open or hold the text reaches the application's error box.
void TMemoForm::Memo1DragDrop(forms::TObject*, forms::TObject* Source, int, int) {
    auto* list = dynamic_cast<forms::TFileListBox*>(Source);
    if (list == nullptr) return;
    if (list->ItemIndex() == -1) return;
    const forms::AnsiString name = list->Items()->Strings(list->ItemIndex());
    if (rtl::FileExists(name)) {
        Memo1->Lines()->LoadFromFile(name);
        MemoForm->SetCaption(name);
    } else {
        forms::MessageDlg("Sorry. Can't find the file. " + name + "!", forms::mtInformation,
                          {forms::mbOK}, 0);
    }
}

}  // namespace Ddmemo
