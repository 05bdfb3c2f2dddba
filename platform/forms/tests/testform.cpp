/*
 * Binds the components and handlers named in TestForm.form to TTestForm's members through a
 * description built once, on the first call to FormClass. Each handler appends a line to log, so
 * tests can compare both which events arrived and their order. Some handlers also change their
 * outcome from fields a test sets beforehand: failNextCreate, zeroKeys and dropChars.
 */
#include "testform.h"

#include <algorithm>

#include "rtl/exceptions.h"
#include "rtl/strutils.h"

const forms::TFormClass* TTestForm::FormClass() const {
    // This function-local static is built on the first call and shared by every TTestForm. It
    // pairs each name with the member it stands for: first the component fields, then the event
    // handlers.
    static const forms::TFormDescription<TTestForm> description(
        "TTestForm", ":/tests/TestForm.form",
        {{"Header", &TTestForm::Header},
         {"NameEdit", &TTestForm::NameEdit},
         {"Title", &TTestForm::Title},
         {"OkButton", &TTestForm::OkButton},
         {"Check", &TTestForm::Check},
         {"Popup", &TTestForm::Popup},
         {"DeleteItem", &TTestForm::DeleteItem}},
        {{"FormCreate", &TTestForm::FormCreate},
         {"FormActivate", &TTestForm::FormActivate},
         {"NameEditKeyDown", &TTestForm::NameEditKeyDown},
         {"NameEditKeyPress", &TTestForm::NameEditKeyPress},
         {"NameEditKeyUp", &TTestForm::NameEditKeyUp},
         {"NameEditChange", &TTestForm::NameEditChange},
         {"OkButtonClick", &TTestForm::OkButtonClick},
         {"CheckClick", &TTestForm::CheckClick},
         {"DeleteItemClick", &TTestForm::DeleteItemClick}});
    return &description;
}

void TTestForm::FormCreate(forms::TObject*) {
    log.push_back("create");
    // failNextCreate is static and is cleared before the throw, so only the first form made after
    // a test sets it fails. That form's log then holds "create" without "create done".
    if (failNextCreate) {
        failNextCreate = false;
        throw rtl::EInvalidOperation("Not a valid drive ID");
    }
    log.push_back("create done");
}

void TTestForm::FormActivate(forms::TObject*) {
    log.push_back("activate");
}

void TTestForm::NameEditKeyDown(forms::TObject*, forms::WORD& Key, forms::TShiftState Shift) {
    log.push_back("down " + rtl::IntToStr(Key) + " " + rtl::IntToStr(Shift.Bits()));
    // Writes 0 back through the reference, so the caller sees the key cleared. For example, with
    // zeroKeys {13}, a down of key 13 is logged and then zeroed.
    if (std::find(zeroKeys.begin(), zeroKeys.end(), Key) != zeroKeys.end()) Key = 0;
}

void TTestForm::NameEditKeyPress(forms::TObject*, char& Key) {
    // Casting to unsigned char first makes a byte such as 0xE9 log as 233 rather than as a
    // negative number.
    log.push_back("press " + rtl::IntToStr(static_cast<unsigned char>(Key)));
    // Any character listed in dropChars is zeroed after it is logged; an empty dropChars zeroes
    // nothing.
    if (dropChars.find(Key) != std::string::npos) Key = 0;
}

void TTestForm::NameEditKeyUp(forms::TObject*, forms::WORD& Key, forms::TShiftState Shift) {
    log.push_back("up " + rtl::IntToStr(Key) + " " + rtl::IntToStr(Shift.Bits()));
}

void TTestForm::NameEditChange(forms::TObject*) {
    log.push_back("change " + NameEdit->Text());
}

void TTestForm::OkButtonClick(forms::TObject*) {
    log.push_back("ok");
}

void TTestForm::CheckClick(forms::TObject*) {
    // Logs whatever state Check reports while the click handler runs.
    log.push_back(Check->Checked() ? "checked" : "cleared");
}

void TTestForm::DeleteItemClick(forms::TObject*) {
    log.push_back("delete");
}
