#pragma once
// The file manager's main window: a directory list and a file list. Opening a folder in the
// directory list points the file list at it; a press on a listed file starts dragging the
// list, which the text window (unit Ddmemo) takes.

#include "forms/dirlistbox.h"
#include "forms/filelistbox.h"
#include "forms/formclass.h"

namespace Ddfman {

class TForm1 : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TFileListBox* FileListBox1 = nullptr;
    forms::TDirectoryListBox* DirectoryListBox1 = nullptr;

    void FormShow(forms::TObject* Sender);
    void FileListBox1MouseDown(forms::TObject* Sender, forms::TMouseButton Button,
                               forms::TShiftState Shift, int X, int Y);
    void DirectoryListBox1Change(forms::TObject* Sender);

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TForm1* Form1;

}  // namespace Ddfman
