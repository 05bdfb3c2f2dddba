/*
 * Implements the check box. SetChecked stores the state, tells the peer, and raises Click unless
 * the box is still being read from a form resource. RegisterCheckBoxClasses binds its resource
 * properties to the setters.
 */
#include "forms/checkbox.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    PeerChanged(TPeerChange::State);
    // Skipping Click while Loading keeps OnClick from running when a resource sets Checked before
    // the form is fully read.
    if (!Loading()) Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    PeerChanged(TPeerChange::State);
}

std::unique_ptr<TControlPeer> TCheckBox::CreatePeer() {
    return MakePeer(*this);
}

void RegisterCheckBoxClasses() {
    TClassRegistrar<TCheckBox>("TCheckBox", "TWinControl")
        .String("Caption", &TCheckBox::SetCaption)
        .Bool("Checked", &TCheckBox::SetChecked)
        .Enum<TAlignment>("Alignment", &TCheckBox::SetAlignment,
                          {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}});
}

}  // namespace forms
