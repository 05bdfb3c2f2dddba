#include "Ddfman.h"

#include "Ddmemo.h"

namespace Ddfman {

TForm1* Form1 = nullptr;

const forms::TFormClass* TForm1::FormClass() const {
    static const forms::TFormDescription<TForm1> description(
        "TForm1", ":/Ddfman.form",
        {{"FileListBox1", &TForm1::FileListBox1},
         {"DirectoryListBox1", &TForm1::DirectoryListBox1}},
        {{"FormShow", &TForm1::FormShow},
         {"FileListBox1MouseDown", &TForm1::FileListBox1MouseDown},
         {"DirectoryListBox1Change", &TForm1::DirectoryListBox1Change}});
    return &description;
}

// Runs before the main window is put on the screen, so the main window ends up in front.
void TForm1::FormShow(forms::TObject*) {
    Ddmemo::MemoForm->Show();
}

// Any button starts the drag; the left one has selected the entry under the pointer already.
void TForm1::FileListBox1MouseDown(forms::TObject* Sender, forms::TMouseButton, forms::TShiftState,
                                   int X, int Y) {
    auto* list = dynamic_cast<forms::TFileListBox*>(Sender);
    if (list == nullptr) return;
    if (list->ItemAtPos({X, Y}, true) >= 0) list->BeginDrag(true);
}

void TForm1::DirectoryListBox1Change(forms::TObject*) {
    FileListBox1->SetDirectory(DirectoryListBox1->Directory());
}

}  // namespace Ddfman
