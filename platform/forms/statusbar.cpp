#include "forms/statusbar.h"

#include <algorithm>

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "rtl/classes.h"
#include "rtl/exceptions.h"

namespace forms {

void TStatusPanel::SetText(const AnsiString& value) {
    if (value == text_) return;
    text_ = value;
    owner_->Changed();
}

void TStatusPanel::SetWidth(int value) {
    if (value == width_) return;
    width_ = value;
    owner_->Changed();
}

int TStatusPanel::Index() const {
    const auto& panels = owner_->panels_;
    const auto found = std::find_if(panels.begin(), panels.end(),
                                    [this](const auto& p) { return p.get() == this; });
    return static_cast<int>(found - panels.begin());
}

TStatusPanel* TStatusPanels::Items(int index) const {
    if (index < 0 || index >= Count()) rtl::ListIndexError(index);
    return panels_[static_cast<std::size_t>(index)].get();
}

TStatusPanel* TStatusPanels::Add() {
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(this)));
    Changed();
    return panels_.back().get();
}

void TStatusPanels::Clear() {
    panels_.clear();
    Changed();
}

void TStatusPanels::Changed() {
    bar_.PeerChanged(TPeerChange::State);
}

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner), panels_(std::make_unique<TStatusPanels>(*this)) {
    SetBounds(0, 0, 0, 19);
    SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool value) {
    if (value == simplePanel_) return;
    simplePanel_ = value;
    PeerChanged(TPeerChange::State);
}

void TStatusBar::SetSimpleText(const AnsiString& value) {
    if (value == simpleText_) return;
    simpleText_ = value;
    PeerChanged(TPeerChange::State);
}

std::unique_ptr<TControlPeer> TStatusBar::CreatePeer() {
    return MakePeer(*this);
}

namespace {

// Panels = { item Width = 200 end ... }
void ReadPanels(TStatusBar& bar, const TPropValue& v) {
    if (v.kind != TPropValue::Kind::Collection)
        ValueError(v, "a collection { item ... end } is expected");
    bar.Panels()->Clear();
    for (const auto& assignments : v.items) {
        TStatusPanel* panel = bar.Panels()->Add();
        for (const TPropAssignment& a : assignments) {
            if (a.name == "Width")
                panel->SetWidth(ValueAsInteger(a.value));
            else if (a.name == "Text")
                panel->SetText(ValueAsString(a.value));
            else
                ValueError(a.value, "a panel has no property " + a.name);
        }
    }
}

}  // namespace

void RegisterStatusBarClasses() {
    TClassRegistrar<TStatusBar>("TStatusBar", "TWinControl")
        .Property("Panels", [](TStatusBar& c, const TPropValue& v, TReader&) { ReadPanels(c, v); })
        .Bool("SimplePanel", &TStatusBar::SetSimplePanel)
        .String("SimpleText", &TStatusBar::SetSimpleText);
}

}  // namespace forms
