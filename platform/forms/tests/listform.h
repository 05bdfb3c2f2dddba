#pragma once
// The form class of ListForm.form: its handlers write what they saw into a log.

#include <string>
#include <vector>

#include "forms/formclass.h"
#include "forms/imagelist.h"
#include "forms/listview.h"
#include "forms/menus.h"
#include "forms/statusbar.h"

class TListForm : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TStatusBar* StatusBar1 = nullptr;
    forms::TImageList* ImageList1 = nullptr;
    forms::TListView* ListView1 = nullptr;
    forms::TPopupMenu* PopupMenu1 = nullptr;
    forms::TMenuItem* Delete = nullptr;
    forms::TMenuItem* Rename = nullptr;

    void FormCreate(forms::TObject* Sender);
    void ListView1Click(forms::TObject* Sender);
    void ListView1DblClick(forms::TObject* Sender);
    void ListView1Change(forms::TObject* Sender, forms::TListItem* Item, forms::TItemChange Change);
    void ListView1Edited(forms::TObject* Sender, forms::TListItem* Item, forms::AnsiString& S);
    void ListView1MouseDown(forms::TObject* Sender, forms::TMouseButton Button,
                            forms::TShiftState Shift, int X, int Y);
    void DeleteClick(forms::TObject* Sender);
    void RenameClick(forms::TObject* Sender);

    // Adds an item as the disk browser does: caption, image, four sub-items.
    forms::TListItem* AddFile(const std::string& name);

    std::vector<std::string> log;
    // Replaces the accepted text in OnEdited when set.
    std::string editedReplacement;

  protected:
    const forms::TFormClass* FormClass() const override;
};
