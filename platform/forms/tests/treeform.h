/*
 * Declares TTreeForm, whose component pointers start null and whose handlers record into log. Its
 * public flags, set by tests, choose what the handlers answer.
 */
#pragma once
// The form class of TreeForm.form: its handlers record what they saw, and tests set what they
// answer.

#include <string>
#include <vector>

#include "forms/drivecombo.h"
#include "forms/edit.h"
#include "forms/formclass.h"
#include "forms/imagelist.h"
#include "forms/listview.h"
#include "forms/menus.h"
#include "forms/panel.h"
#include "forms/treeview.h"

class TTreeForm : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TPanel* Header = nullptr;
    forms::TDriveComboBox* DriveComboBox1 = nullptr;
    forms::TEdit* NameEdit = nullptr;
    forms::TImageList* ImageList1 = nullptr;
    forms::TTreeView* TreeView1 = nullptr;
    // The drag-over handler accepts this panel as a source alongside any list view, and a left
    // press on it starts a drag.
    forms::TPanel* DragSource = nullptr;
    forms::TPanel* Plain = nullptr;
    forms::TListView* ListView1 = nullptr;
    forms::TPopupMenu* PopupMenu1 = nullptr;
    forms::TMenuItem* Delete = nullptr;

    void DriveComboBox1Change(forms::TObject* Sender);
    void TreeView1Expanding(forms::TObject* Sender, forms::TTreeNode* Node, bool& AllowExpansion);
    void TreeView1Click(forms::TObject* Sender);
    void TreeView1Change(forms::TObject* Sender, forms::TTreeNode* Node);
    void TreeView1DragOver(forms::TObject* Sender, forms::TObject* Source, int X, int Y,
                           forms::TDragState State, bool& Accept);
    void TreeView1DragDrop(forms::TObject* Sender, forms::TObject* Source, int X, int Y);
    void DragSourceMouseDown(forms::TObject* Sender, forms::TMouseButton Button,
                             forms::TShiftState Shift, int X, int Y);
    void ListView1Click(forms::TObject* Sender);
    void ListView1MouseDown(forms::TObject* Sender, forms::TMouseButton Button,
                            forms::TShiftState Shift, int X, int Y);
    void DeleteClick(forms::TObject* Sender);

    // Holds one line per handler call, in call order, for tests to compare against.
    std::vector<std::string> log;
    // What the handlers answer.
    bool allowExpansion = true;
    // When false, every drag-over answers Accept false, whatever the source.
    bool acceptDrag = true;
    // When true, TreeView1DragDrop throws after logging the drop.
    bool failDrop = false;
    // DragSourceMouseDown passes this to BeginDrag.
    bool immediateDrag = false;
    // Whether Accept was still True when the drag-over handler was called, every time.
    bool acceptTrueOnEntry = true;

  protected:
    const forms::TFormClass* FormClass() const override;
};
