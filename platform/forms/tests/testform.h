#pragma once
// The form class of TestForm.form, recording what its handlers saw.

#include <string>
#include <vector>

#include "forms/button.h"
#include "forms/checkbox.h"
#include "forms/edit.h"
#include "forms/formclass.h"
#include "forms/label.h"
#include "forms/menus.h"
#include "forms/panel.h"

class TTestForm : public forms::TForm {
  public:
    using TForm::TForm;

    forms::TPanel* Header = nullptr;
    forms::TEdit* NameEdit = nullptr;
    forms::TLabel* Title = nullptr;
    forms::TButton* OkButton = nullptr;
    forms::TCheckBox* Check = nullptr;
    forms::TPopupMenu* Popup = nullptr;
    forms::TMenuItem* DeleteItem = nullptr;

    std::vector<std::string> log;
    bool failInCreate = false;

    void FormCreate(forms::TObject* Sender);
    void FormActivate(forms::TObject* Sender);
    void NameEditKeyDown(forms::TObject* Sender, forms::WORD& Key, forms::TShiftState Shift);
    void NameEditKeyPress(forms::TObject* Sender, char& Key);
    void NameEditKeyUp(forms::TObject* Sender, forms::WORD& Key, forms::TShiftState Shift);
    void NameEditChange(forms::TObject* Sender);
    void OkButtonClick(forms::TObject* Sender);
    void CheckClick(forms::TObject* Sender);
    void DeleteItemClick(forms::TObject* Sender);

    // Set before the form is made, read by FormCreate.
    static inline bool failNextCreate = false;
    // Zeroes these typed characters in NameEditKeyPress.
    std::string dropChars;
    // Zeroes these keys in NameEditKeyDown.
    std::vector<forms::WORD> zeroKeys;

  protected:
    const forms::TFormClass* FormClass() const override;
};
