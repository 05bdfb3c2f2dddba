#include "TreeD2.h"

namespace TreeD2 {

using namespace forms;

TForm1* Form1 = nullptr;

const TFormClass* TForm1::FormClass() const {
    static const TFormDescription<TForm1> description(
        "TForm1", ":/TreeD2.form", Members(), {},
        {{"FormCreate", &TForm1::FormCreate}, {"DeleteClick", &TForm1::DeleteClick}});
    return &description;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    AttachSystemIcons();
    // Making the box's window selects the current drive (a change that fills the tree); the
    // box then shows its second entry without a change.
    DriveComboBox1->SetItemIndex(1);
    SelectedName.clear();
    LabelEdited = false;
}

void TForm1::UpdateStatus() {
    AnsiString text = CurrentDir;
    const TTreeNode* node = TreeView1->Selected();
    if (node != nullptr && node->Expanded())
        text += " [ " + std::to_string(node->Count()) + " subdirectories ]";
    StatusBar1->Panels()->Items(0)->SetText(text);
}

void TForm1::DeleteClick(TObject* /*Sender*/) {
    DeleteSelectedFile();
}

}  // namespace TreeD2
