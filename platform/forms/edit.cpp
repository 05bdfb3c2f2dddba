#include "forms/edit.h"

#include <algorithm>

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 21);
    SetColor(clWindow);
}

void TEdit::SetText(const AnsiString& value) {
    if (value == GetText()) return;
    TWinControl::SetText(value);
    selStart_ = std::min<int>(selStart_, static_cast<int>(value.size()));
    selLength_ = 0;
    if (!Loading()) Change();
}

void TEdit::SetMaxLength(int value) {
    maxLength_ = std::max(0, value);
    PeerChanged(TPeerChange::State);
}

void TEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    PeerChanged(TPeerChange::State);
}

void TEdit::SetPasswordChar(char value) {
    passwordChar_ = value;
    PeerChanged(TPeerChange::State);
}

void TEdit::SetSelStart(int value) {
    selStart_ = std::clamp(value, 0, static_cast<int>(Text().size()));
    selLength_ = 0;
    PeerChanged(TPeerChange::State);
}

void TEdit::SetSelLength(int value) {
    selLength_ = std::clamp(value, 0, static_cast<int>(Text().size()) - selStart_);
    PeerChanged(TPeerChange::State);
}

AnsiString TEdit::SelText() const {
    return Text().substr(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_));
}

void TEdit::TextEdited(TPeerKey, const AnsiString& text) {
    if (text == GetText()) return;
    // The widget already shows it; only the state and the event follow.
    TControl::SetTextSilently(text);
    modified_ = true;
    Change();
}

void TEdit::SelectionMoved(TPeerKey, int start, int length) {
    selStart_ = start;
    selLength_ = length;
}

void TEdit::Change() {
    if (OnChange) OnChange(this);
}

std::unique_ptr<TControlPeer> TEdit::CreatePeer() {
    return MakePeer(*this);
}

void RegisterEditClasses() {
    TClassRegistrar<TEdit>("TEdit", "TWinControl")
        .String("Text", &TEdit::SetText)
        .Int("MaxLength", &TEdit::SetMaxLength)
        .Bool("ReadOnly", &TEdit::SetReadOnly)
        .Property("PasswordChar",
                  [](TEdit& e, const TPropValue& v, TReader&) {
                      const AnsiString s = ValueAsString(v);
                      e.SetPasswordChar(s.empty() ? 0 : s[0]);
                  })
        .Event("OnChange", &TEdit::OnChange)
        .Ignore("AutoSelect")
        .Ignore("AutoSize")
        .Ignore("BorderStyle")
        .Ignore("CharCase");
}

}  // namespace forms
