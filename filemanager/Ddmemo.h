#pragma once
// The text window: a file dragged from the file manager's file list and dropped on its memo is
// loaded whole into the memo, and its name becomes the window's caption.

#include "forms/formclass.h"
#include "forms/memo.h"

namespace Ddmemo {

class TMemoForm : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TMemo* Memo1 = nullptr;

    void Memo1DragDrop(forms::TObject* Sender, forms::TObject* Source, int X, int Y);
    void Memo1DragOver(forms::TObject* Sender, forms::TObject* Source, int X, int Y,
                       forms::TDragState State, bool& Accept);

  protected:
    const forms::TFormClass* FormClass() const override;
};

extern TMemoForm* MemoForm;

}  // namespace Ddmemo
