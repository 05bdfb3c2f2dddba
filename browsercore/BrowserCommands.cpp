// Commands on the selected file of the list: open it through the shell, delete it, rename it
// by editing its caption in place.
#include "BrowserCore.h"
#include "FileOps.h"
#include "forms/dialogs.h"
#include "rtl/files.h"
#include "shell/shellexecute.h"

namespace BrowserCore {

using namespace forms;

void TBrowserForm::ListView1DblClick(TObject* /*Sender*/) {
    TListItem* item = ListView1->Selected();
    if (item == nullptr || TreeView1->Selected() == nullptr) return;
    // The working folder is the tree's selection: the shell finds the bare name there.
    AnsiString folder;
    GetNodePath(TreeView1->Selected(), folder);
    FileOps::ShellOpenFile(item->Caption(), "", folder, shell::SW_SHOW);
}

bool TBrowserForm::DeleteSelectedFile() {
    TListItem* item = ListView1->Selected();
    if (item == nullptr) return false;
    if (MessageDlg("Delete " + item->Caption() + "?", mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    if (!rtl::DeleteFile(CurrentDir + item->Caption())) {
        ShowMessage("Cannot delete this file!");
        return false;
    }
    FillFileList();
    return true;
}

void TBrowserForm::RenameClick(TObject* /*Sender*/) {
    TListItem* item = ListView1->Selected();
    if (item == nullptr) {
        ShowMessage("There is no file name selected!");
        return;
    }
    item->EditCaption();
}

void TBrowserForm::ListView1Edited(TObject* /*Sender*/, TListItem* Item, AnsiString& /*S*/) {
    SelectedName = Item->Caption();
    LabelEdited = true;
}

// The store of an accepted caption reports a change of its item; that report renames the file.
void TBrowserForm::ListView1Change(TObject* /*Sender*/, TListItem* Item, TItemChange /*Change*/) {
    if (!LabelEdited) return;
    LabelEdited = false;
    if (ListView1->Selected() == nullptr) {
        ShowMessage("Nothing is selected");
        return;
    }
    const AnsiString newName = Item->Caption();
    // The caption shows the name in small letters: renaming the file onto its unchanged caption
    // would change the letters of its name on disk, so an unchanged caption leaves it alone.
    if (!newName.empty() && (newName == SelectedName ||
                             rtl::RenameFile(CurrentDir + SelectedName, CurrentDir + newName))) {
        SelectedName = newName;
        return;
    }
    if (TListItem* focused = ListView1->ItemFocused()) focused->SetCaption(SelectedName);
    ShowMessage("Cannot rename " + CurrentDir + SelectedName + " to " + CurrentDir + newName);
}

}  // namespace BrowserCore
