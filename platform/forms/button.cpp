/*
 * Implements the push button and the picture button. Each setter stores its value and tells the
 * peer through PeerChanged. Click hands the button's modal result to its form before the base
 * click raises OnClick, and PressedByDialogKey lets a default or cancel button press itself on
 * Enter or Esc. TBitBtn::SetKind fills the caption, modal result, Default and Cancel from a fixed
 * table, and its Click closes the form for the close kind. RegisterButtonClasses binds resource
 * property names to these setters.
 */
#include "forms/button.h"

#include "forms/form.h"
#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool value) {
    // Returning early on an unchanged value keeps the peer from being told of a change that did
    // not happen.
    if (value == default_) return;
    default_ = value;
    PeerChanged(TPeerChange::State);
}

void TButton::Click() {
    // The form's modal result is set before TWinControl::Click raises OnClick, so a handler sees
    // it and may still overwrite it. mrNone leaves the form's result alone, and a button with no
    // parent form sets nothing.
    if (modalResult_ != mrNone) {
        if (TCustomForm* form = ParentForm()) form->SetModalResult(modalResult_);
    }
    TWinControl::Click();
}

bool TButton::PressedByDialogKey(WORD key) {
    // Answers false, leaving the key to other controls, unless Enter reaches a default button or
    // Esc a cancel button. For example, Esc on a button that is default but not cancel returns
    // false.
    if (!(key == VK_RETURN && default_) && !(key == VK_ESCAPE && cancel_)) return false;
    Click();
    return true;
}

std::unique_ptr<TControlPeer> TButton::CreatePeer() {
    return MakePeer(*this);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {
    // Any change to the glyph bitmap tells the peer that the button's state changed, so it can
    // redraw.
    glyph_.OnChange = [this] { PeerChanged(TPeerChange::State); };
}

void TBitBtn::SetLayout(TButtonLayout value) {
    if (value == layout_) return;
    layout_ = value;
    PeerChanged(TPeerChange::State);
}

void TBitBtn::SetMargin(int value) {
    // Unlike SetLayout, there is no equality check here, so setting the same margin still notifies
    // the peer.
    margin_ = value;
    PeerChanged(TPeerChange::State);
}

void TBitBtn::SetSpacing(int value) {
    spacing_ = value;
    PeerChanged(TPeerChange::State);
}

void TBitBtn::SetKind(TBitBtnKind value) {
    // kind_ is stored before the switch, so bkCustom is remembered even though it returns without
    // touching anything else.
    kind_ = value;
    struct Standard {
        const char* caption;
        TModalResult result;
        bool isDefault;
        bool isCancel;
    };
    Standard s{nullptr, mrNone, false, false};
    switch (value) {
        case bkCustom:
            // bkCustom returns before the four setters below, keeping the button's current
            // caption, modal result, Default and Cancel.
            return;
        case bkOK:
            s = {"OK", mrOk, true, false};
            break;
        case bkCancel:
            s = {"Cancel", mrCancel, false, true};
            break;
        case bkHelp:
            s = {"&Help", mrNone, false, false};
            break;
        case bkYes:
            s = {"&Yes", mrYes, true, false};
            break;
        case bkNo:
            s = {"&No", mrNo, false, true};
            break;
        case bkClose:
            s = {"&Close", mrNone, false, false};
            break;
        case bkAbort:
            s = {"Abort", mrAbort, false, true};
            break;
        case bkRetry:
            s = {"&Retry", mrRetry, false, false};
            break;
        case bkIgnore:
            s = {"&Ignore", mrIgnore, false, false};
            break;
        case bkAll:
            s = {"&All", mrAll, true, false};
            break;
    }
    // Every other kind applies all four values. For example, bkNo gives the caption "&No", mrNo,
    // Default false and Cancel true, so Esc presses it.
    SetCaption(s.caption);
    SetModalResult(s.result);
    SetDefault(s.isDefault);
    SetCancel(s.isCancel);
}

void TBitBtn::Click() {
    // The close kind closes its form.
    if (kind_ == bkClose) {
        // With a parent form, only TWinControl::Click runs, skipping TButton's modal-result step,
        // and then the form closes. With no form, control falls through to TButton::Click.
        if (TCustomForm* form = ParentForm()) {
            TWinControl::Click();
            form->Close();
            return;
        }
    }
    TButton::Click();
}

std::unique_ptr<TControlPeer> TBitBtn::CreatePeer() {
    return MakePeer(*this);
}

void RegisterButtonClasses() {
    // Registers each class under its resource name and its base class's name, and binds each
    // property name to its setter. The enum tables map identifiers written in a resource to their
    // values.
    TClassRegistrar<TButton>("TButton", "TWinControl")
        .String("Caption", &TButton::SetCaption)
        .Int("ModalResult", &TButton::SetModalResult)
        .Bool("Default", &TButton::SetDefault)
        .Bool("Cancel", &TButton::SetCancel);
    TClassRegistrar<TBitBtn>("TBitBtn", "TButton")
        .Enum<TButtonLayout>("Layout", &TBitBtn::SetLayout,
                             {{"blGlyphLeft", blGlyphLeft},
                              {"blGlyphRight", blGlyphRight},
                              {"blGlyphTop", blGlyphTop},
                              {"blGlyphBottom", blGlyphBottom}})
        .Enum<TBitBtnKind>("Kind", &TBitBtn::SetKind,
                           {{"bkCustom", bkCustom},
                            {"bkOK", bkOK},
                            {"bkCancel", bkCancel},
                            {"bkHelp", bkHelp},
                            {"bkYes", bkYes},
                            {"bkNo", bkNo},
                            {"bkClose", bkClose},
                            {"bkAbort", bkAbort},
                            {"bkRetry", bkRetry},
                            {"bkIgnore", bkIgnore},
                            {"bkAll", bkAll}})
        .Int("Margin", &TBitBtn::SetMargin)
        .Int("Spacing", &TBitBtn::SetSpacing);
}

}  // namespace forms
