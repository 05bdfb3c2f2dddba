// The drive box and the folder tree: a drive change rebuilds the tree from the drive's root, each
// node reads its folder when first expanded, and a click lists the selected node's folder.
#include "BrowserCore.h"

#include "forms/dialogs.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"
#include "win/fileapi.h"

namespace BrowserCore {

using namespace forms;

// Upper-cases the letter first, so 'c' and 'C' both pass; the drive number handed to the size
// query is the letter's code minus 64, so 'C' (67) asks for 3.
bool DriveHasDisk(char Letter) {
    Letter = rtl::UpCase(Letter);
    if (Letter < 'A' || Letter > 'Z') throw rtl::EConvertError("Not a valid drive ID");
    // No critical-error box may ask for a disk while the drive is queried.
    const win::UINT oldMode = win::SetErrorMode(win::SEM_FAILCRITICALERRORS);
    std::int64_t size = -1;
    // The old error mode is put back on both paths: here before the exception is rethrown, below
    // after a normal return.
    try {
        size = rtl::DiskSize(Letter - 64);
    } catch (...) {
        win::SetErrorMode(oldMode);
        throw;
    }
    win::SetErrorMode(oldMode);
    // Only a size of -1 counts as no disk; any other size, zero included, means the drive is
    // readable.
    return size != -1;
}

bool TBrowserForm::IsSubDirectory(const rtl::TSearchRec& SR) const {
    return (SR.Attr & rtl::faDirectory) != 0 && SR.Name != "." && SR.Name != "..";
}

bool TBrowserForm::IsDirectoryEntry(const rtl::TSearchRec& SR) const {
    return IsSubDirectory(SR) || SR.Name == "." || SR.Name == "..";
}

// Walks up from the node to a top-level node, putting each parent's text in front, so the result
// always ends in a backslash: Docs under Users under C: gives C:\Users\Docs\.
void TBrowserForm::GetNodePath(TTreeNode* Node, AnsiString& Path) const {
    AnsiString s = Node->Text() + "\\";
    const TTreeNode* first = TreeView1->Items()->GetFirstNode();
    while (Node != first && Node->Parent() != nullptr) {
        Node = Node->Parent();
        s = Node->Text() + "\\" + s;
    }
    Path = s;
}

bool TBrowserForm::HasSubDirectories(const AnsiString& Dir) const {
    rtl::TSearchRec sr;
    bool found = false;
    // Dir comes without its final backslash here, unlike in AddSubDirectoryNodes; the loop checks
    // each entry's attribute itself and stops at the first real subfolder.
    if (rtl::FindFirst(Dir + "\\*.*", rtl::faDirectory, sr) == 0) {
        do {
            found = IsSubDirectory(sr);
        } while (!found && rtl::FindNext(sr) == 0);
        rtl::FindClose(sr);
    }
    return found;
}

void TBrowserForm::AddSubDirectoryNodes(const AnsiString& Dir, TTreeNode* Parent) {
    rtl::TSearchRec sr;
    if (rtl::FindFirst(Dir + "*.*", rtl::faDirectory, sr) == 0) {
        do {
            if (!IsSubDirectory(sr)) continue;
            TTreeNode* node = TreeView1->Items()->AddChild(Parent, sr.Name);
            node->SetSelectedIndex(1);
            // Only a flag, not the grandchildren: it gives the node its expand button, and its
            // folder is read when TreeView1Expanding first opens it.
            if (HasSubDirectories(Dir + sr.Name)) node->SetHasChildren(true);
        } while (rtl::FindNext(sr) == 0);
        rtl::FindClose(sr);
    }
    Parent->AlphaSort();
}

void TBrowserForm::TreeView1Expanding(TObject* /*Sender*/, TTreeNode* Node,
                                      bool& /*AllowExpansion*/) {
    // No children means the folder has not been read yet; a folder without subfolders is read
    // again on each expansion.
    if (Node->Count() == 0) {
        AnsiString path;
        GetNodePath(Node, path);
        AddSubDirectoryNodes(path, Node);
    }
    Node->SetSelected(true);
}

void TBrowserForm::TreeView1Click(TObject* /*Sender*/) {
    if (TreeView1->Selected() == nullptr) return;
    AnsiString path;
    GetNodePath(TreeView1->Selected(), path);
    // Clicking the folder that is already listed leaves the list and status as they are.
    if (path != CurrentDir) {
        CurrentDir = path;
        FillFileList();
        UpdateStatus();
    }
}

void TBrowserForm::DriveComboBox1Change(TObject* /*Sender*/) {
    const char letter = DriveComboBox1->Drive();
    // A drive letter of 0 falls back to C:.
    const AnsiString drive = letter == 0 ? AnsiString("C:") : AnsiString(1, letter) + ":";
    if (!DriveHasDisk(drive[0])) {
        ShowMessage("No Disk in: " + drive);
        return;
    }
    TTreeNodes* nodes = TreeView1->Items();
    nodes->Clear();
    TTreeNode* root = nodes->Add(nullptr, drive);
    root->SetSelectedIndex(1);
    root->SetSelected(true);
    AddSubDirectoryNodes(drive + "\\", root);
    nodes->GetFirstNode()->Expand(false);
    // The root is still the selection here, so CurrentDir becomes the drive's root, such as C:\.
    GetNodePath(TreeView1->Selected(), CurrentDir);
    FillFileList();
    UpdateStatus();
}

}  // namespace BrowserCore
