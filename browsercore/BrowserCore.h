#pragma once
// What both editions of the disk browser share: the window's components, the folder tree of one
// drive filled one level at a time, the file list of one folder, and the open, delete and rename
// commands on a listed file. Each edition derives its TForm1 from TBrowserForm and adds its own
// start-up, status text and (in the full edition) dragging.

#include "forms/drivecombo.h"
#include "forms/form.h"
#include "forms/formclass.h"
#include "forms/imagelist.h"
#include "forms/listview.h"
#include "forms/menus.h"
#include "forms/panel.h"
#include "forms/statusbar.h"
#include "forms/treeview.h"
#include "rtl/files.h"
#include "shell/fileinfo.h"

namespace BrowserCore {

using rtl::AnsiString;
using rtl::TObject;

// True when the drive holds a readable disk. Raises EConvertError "Not a valid drive ID" for a
// character that is no letter.
bool DriveHasDisk(char Letter);

// The shell's icon index and type name of one file; a zeroed record when the shell knows
// nothing of the path.
shell::SHFILEINFOA GetShellFileInfo(const AnsiString& Path);

class TBrowserForm : public forms::TForm {
  public:
    using forms::TForm::TForm;

    // Components of the form resource.
    forms::TStatusBar* StatusBar1 = nullptr;
    forms::TImageList* ImageList1 = nullptr;
    forms::TPanel* HeaderPanel = nullptr;
    forms::TDriveComboBox* DriveComboBox1 = nullptr;
    forms::TPopupMenu* PopupMenu1 = nullptr;
    forms::TMenuItem* Delete = nullptr;
    forms::TMenuItem* Rename = nullptr;
    forms::TPanel* MainPanel = nullptr;
    forms::TListView* ListView1 = nullptr;
    forms::TTreeView* TreeView1 = nullptr;
    forms::TPanel* SplitterPanel = nullptr;

    // Event handlers both editions bind.
    void TreeView1Expanding(TObject* Sender, forms::TTreeNode* Node, bool& AllowExpansion);
    void TreeView1Click(TObject* Sender);
    void ListView1Click(TObject* Sender);
    void ListView1DblClick(TObject* Sender);
    void SplitterPanelMouseDown(TObject* Sender, forms::TMouseButton Button,
                                forms::TShiftState Shift, int X, int Y);
    void FormResize(TObject* Sender);
    void DriveComboBox1Change(TObject* Sender);
    void RenameClick(TObject* Sender);
    void ListView1Edited(TObject* Sender, forms::TListItem* Item, AnsiString& S);
    void ListView1Change(TObject* Sender, forms::TListItem* Item, forms::TItemChange Change);

    // The folder tree.
    bool IsSubDirectory(const rtl::TSearchRec& SR) const;
    bool IsDirectoryEntry(const rtl::TSearchRec& SR) const;
    void GetNodePath(forms::TTreeNode* Node, AnsiString& Path) const;
    bool HasSubDirectories(const AnsiString& Dir) const;
    void AddSubDirectoryNodes(const AnsiString& Dir, forms::TTreeNode* Parent);

    // The file list and the status bar.
    void FillFileList();
    virtual void UpdateStatus() = 0;

    // The fields and handlers above by name, for the descriptions of both editions' form classes.
    static const forms::TFormMembers<TBrowserForm>& Members();

  protected:
    // Hands the system's small icon list to the file list, which shares it and never frees it.
    void AttachSystemIcons();
    // Asks, then deletes the selected file and refills the list; true when it was deleted.
    bool DeleteSelectedFile();

    AnsiString CurrentDir;     // the listed folder, ending in a backslash
    AnsiString SelectedName;   // the file clicked last; the old name while a rename runs
    bool LabelEdited = false;  // an accepted caption edit waits for its rename
};

}  // namespace BrowserCore
