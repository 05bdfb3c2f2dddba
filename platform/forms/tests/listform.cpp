/*
 * Implements the form class behind ListForm.form for the list view tests. Each event handler
 * appends one line to log naming the event and the caption it concerns, and the tests compare log
 * against expected sequences. FormClass binds the resource's component names to member pointers
 * and its handler names to methods, so these strings must match the names in the resource.
 * FormCreate puts the system's small icons on the list, and AddFile fills a row the way the disk
 * browser does.
 */
#include "listform.h"

#include "forms/messages.h"
#include "shell/fileinfo.h"

using namespace forms;

const TFormClass* TListForm::FormClass() const {
    // Built on the first call and shared by every form of this class, so the returned address
    // stays valid for the rest of the program.
    static const TFormDescription<TListForm> description(
        "TListForm", ":/tests/ListForm.form",
        {{"StatusBar1", &TListForm::StatusBar1},
         {"ImageList1", &TListForm::ImageList1},
         {"ListView1", &TListForm::ListView1},
         {"PopupMenu1", &TListForm::PopupMenu1},
         {"Delete", &TListForm::Delete},
         {"Rename", &TListForm::Rename}},
        {{"FormCreate", &TListForm::FormCreate},
         {"ListView1Click", &TListForm::ListView1Click},
         {"ListView1DblClick", &TListForm::ListView1DblClick},
         {"ListView1Change", &TListForm::ListView1Change},
         {"ListView1Edited", &TListForm::ListView1Edited},
         {"ListView1MouseDown", &TListForm::ListView1MouseDown},
         {"DeleteClick", &TListForm::DeleteClick},
         {"RenameClick", &TListForm::RenameClick}});
    return &description;
}

// The system's small icons become the list's images, as the disk browser attaches them.
void TListForm::FormCreate(TObject*) {
    shell::SHFILEINFOA info{};
    // The result is used as an image list handle; the resource test makes the same call and
    // expects this handle as the list's small image list.
    const auto list = shell::SHGetFileInfoA("", 0, &info, sizeof info,
                                            shell::SHGFI_SYSICONINDEX | shell::SHGFI_SMALLICON);
    SendMessageA(ListView1->Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, static_cast<LPARAM>(list));
}

namespace {

// Selected gives null when nothing is selected, which is logged as "none", as after a click on
// empty space.
std::string CaptionOf(const TListItem* item) {
    return item == nullptr ? "none" : item->Caption();
}

}  // namespace

void TListForm::ListView1Click(TObject*) {
    log.push_back("click " + CaptionOf(ListView1->Selected()));
}

void TListForm::ListView1DblClick(TObject*) {
    log.push_back("dblclick " + CaptionOf(ListView1->Selected()));
}

void TListForm::ListView1Change(TObject*, TListItem* Item, TItemChange Change) {
    // Indexed by the enumeration's value, so the names must stay in its order and only these three
    // values can be logged.
    static const char* kinds[] = {"text", "image", "state"};
    log.push_back("change " + CaptionOf(Item) + " " + kinds[static_cast<int>(Change)]);
}

void TListForm::ListView1Edited(TObject*, TListItem* Item, AnsiString& S) {
    log.push_back("edited " + CaptionOf(Item) + " -> " + S);
    // An empty replacement leaves the accepted text alone; otherwise the stored caption becomes
    // editedReplacement, whatever the user typed.
    if (!editedReplacement.empty()) S = editedReplacement;
}

void TListForm::ListView1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    static const char* buttons[] = {"left", "right", "middle"};
    log.push_back(std::string("mousedown ") + buttons[static_cast<int>(Button)] + " " +
                  CaptionOf(ListView1->Selected()));
}

void TListForm::DeleteClick(TObject*) {
    log.push_back("delete " + CaptionOf(ListView1->Selected()));
}

void TListForm::RenameClick(TObject*) {
    log.push_back("rename " + CaptionOf(ListView1->Selected()));
    // With nothing selected, only the log line is written and no editor opens.
    if (ListView1->Selected() != nullptr) ListView1->Selected()->EditCaption();
}

TListItem* TListForm::AddFile(const std::string& name) {
    TListItem* item = ListView1->Items()->Add();
    item->SetCaption(name);
    // Image 0 of the list's small image list.
    item->SetImageIndex(0);
    // Sub-items fill the columns after the caption in order; the view shows the first two because
    // the resource defines three columns.
    item->SubItems()->Add("1KB");
    item->SubItems()->Add("plain text document");
    item->SubItems()->Add("A");
    item->SubItems()->Add("1/2/2024 10:00:00 AM");
    return item;
}
