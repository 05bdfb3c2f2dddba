#include "forms/button.h"

#include "forms/form.h"
#include "forms/qt/factory.h"
#include "forms/registry.h"

namespace forms {

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::SetDefault(bool value) {
    if (value == default_) return;
    default_ = value;
    PeerChanged(TPeerChange::State);
}

void TButton::Click() {
    if (modalResult_ != mrNone) {
        if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
    }
    TWinControl::Click();
}

std::unique_ptr<TControlPeer> TButton::CreatePeer() { return qt::NewButtonPeer(*this); }

namespace {

const auto registration = TClassRegistrar<TButton>("TButton", "TWinControl")
                              .String("Caption", &TButton::SetCaption)
                              .Int("ModalResult", &TButton::SetModalResult)
                              .Bool("Default", &TButton::SetDefault)
                              .Bool("Cancel", &TButton::SetCancel);

}  // namespace

}  // namespace forms
