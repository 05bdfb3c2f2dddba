#pragma once
// The disk browser's window, full edition: the shared browser with a panel that names the
// listed folder, a file count in the status bar, and files dragged onto a folder of the tree to
// move them there (or, with Ctrl held at the press, to copy them).

#include "BrowserCore.h"

namespace dbrowse {

using BrowserCore::DriveHasDisk;
using BrowserCore::GetShellFileInfo;

// True: a drop moves the file; False: it copies it. Set at every left press on the list.
extern bool MoveOnDrop;

class TForm1 : public BrowserCore::TBrowserForm {
  public:
    using TBrowserForm::TBrowserForm;

    forms::TPanel* DirPanel = nullptr;

    void FormCreate(rtl::TObject* Sender);
    void DeleteClick(rtl::TObject* Sender);
    void ListView1MouseDown(rtl::TObject* Sender, forms::TMouseButton Button,
                            forms::TShiftState Shift, int X, int Y);
    void TreeView1DragOver(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y,
                           forms::TDragState State, bool& Accept);
    void TreeView1DragDrop(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y);

    void UpdateStatus() override;

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TForm1* Form1;

}  // namespace dbrowse
