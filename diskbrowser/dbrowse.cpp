/*
 * Binds the full edition's window description to its panel and event handlers, and implements
 * those handlers. A left press on the list records in MoveOnDrop whether Ctrl is up, and starts a
 * deferred drag. The tree accepts drags only from the list. A drop asks once, then moves or copies
 * the list's selected file into the folder under the pointer. UpdateStatus rewrites the folder
 * panel and the count panel after a delete or a drop.
 */
#include "dbrowse.h"

#include "FileOps.h"
#include "forms/dialogs.h"

namespace dbrowse {

using namespace forms;

// Written at each left press on the list and read at the drop, so the Ctrl state at the press
// decides between move and copy.
bool MoveOnDrop = false;
TForm1* Form1 = nullptr;

const TFormClass* TForm1::FormClass() const {
    // Built once on first use; the tables tie the names used in the form resource to the DirPanel
    // member and to the handler methods.
    static const TFormDescription<TForm1> description(
        "TForm1", ":/dbrowse.form", Members(), {{"DirPanel", &TForm1::DirPanel}},
        {{"FormCreate", &TForm1::FormCreate},
         {"DeleteClick", &TForm1::DeleteClick},
         {"ListView1MouseDown", &TForm1::ListView1MouseDown},
         {"TreeView1DragOver", &TForm1::TreeView1DragOver},
         {"TreeView1DragDrop", &TForm1::TreeView1DragDrop}});
    return &description;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    AttachSystemIcons();
    SelectedName.clear();
    // The box's window is made here: it selects the current drive first (a change), then C.
    DriveComboBox1->SetDrive('C');
    LabelEdited = false;
}

void TForm1::UpdateStatus() {
    DirPanel->SetCaption(CurrentDir);
    AnsiString text = std::to_string(ListView1->Items()->Count()) + " files";
    const TTreeNode* node = TreeView1->Selected();
    // Three listed files with an expanded selected node holding two children give "3 files [2
    // subdirectories]".
    if (node != nullptr && node->Expanded())
        text += " [" + std::to_string(node->Count()) + " subdirectories]";
    StatusBar1->Panels()->Items(0)->SetText(text);
}

void TForm1::DeleteClick(TObject* /*Sender*/) {
    // The status is refreshed only when DeleteSelectedFile returns true.
    if (DeleteSelectedFile()) UpdateStatus();
}

void TForm1::ListView1MouseDown(TObject* /*Sender*/, TMouseButton Button, TShiftState Shift,
                                int /*X*/, int /*Y*/) {
    if (Button != mbLeft) return;
    MoveOnDrop = !Shift.Contains(ssCtrl);
    // Passing false defers the drag until the pointer has moved far enough, so a release before
    // that is still an ordinary click.
    if (ListView1->Selected() != nullptr) ListView1->BeginDrag(false);
}

void TForm1::TreeView1DragOver(TObject* /*Sender*/, TObject* Source, int /*X*/, int /*Y*/,
                               TDragState /*State*/, bool& Accept) {
    // Accept is left unchanged for any source other than the list.
    if (dynamic_cast<TListView*>(Source) != nullptr) Accept = true;
}

void TForm1::TreeView1DragDrop(TObject* /*Sender*/, TObject* Source, int X, int Y) {
    TListItem* item = ListView1->Selected();
    // A drop on the tree's empty area finds no node and does nothing.
    TTreeNode* node = TreeView1->GetNodeAt(X, Y);
    if (item == nullptr || node == nullptr) return;
    if (dynamic_cast<TListView*>(Source) == nullptr) return;

    // CurrentDir ends in a separator, so "c:\Src\" and "data.txt" give "c:\Src\data.txt".
    const AnsiString source = CurrentDir + item->Caption();
    AnsiString target;
    GetNodePath(node, target);
    // The target takes the caption as listed, so a file named Data.TXT on disk arrives as
    // data.txt.
    target += item->Caption();
    const AnsiString verb = MoveOnDrop ? "Move" : "Copy";
    if (MessageDlg(verb + " " + source + " to " + target + "?", mtInformation, {mbYes, mbNo}, 0) !=
        mrYes)
        return;
    if (MoveOnDrop) {
        FileOps::MoveFileTo(source, target);
        // Only a move empties a row from the listed folder, so only a move refills the list.
        FillFileList();
    } else {
        FileOps::CopyFileTo(source, target);
    }
    UpdateStatus();
}

}  // namespace dbrowse
