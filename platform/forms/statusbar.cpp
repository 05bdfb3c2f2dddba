/*
 * Builds the status bar together with its panel collection. The collection's change callback calls
 * PeerChanged, so a panel edit, like a new SimplePanel or SimpleText, reaches the peer as a state
 * change. Each setter returns early on an equal value, so no peer update follows. Registration
 * adds Panels, SimplePanel and SimpleText on top of what TWinControl lends.
 */
#include "forms/statusbar.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TStatusBar::TStatusBar(TComponent* AOwner)
    : TWinControl(AOwner),
      panels_(std::make_unique<TStatusPanels>([this] { PeerChanged(TPeerChange::State); })) {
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
    // Item property names match exactly, unlike class properties: "width" returns false and
    // ReadCollection raises an error naming the panel. A panel whose Width is not read keeps 50.
    ReadCollection(v, *bar.Panels(), "panel", [](TStatusPanel& panel, const TPropAssignment& a) {
        if (a.name == "Width")
            panel.SetWidth(ValueAsInteger(a.value));
        else if (a.name == "Text")
            panel.SetText(ValueAsString(a.value));
        else
            return false;
        return true;
    });
}

}  // namespace

void RegisterStatusBarClasses() {
    TClassRegistrar<TStatusBar>("TStatusBar", "TWinControl")
        .Property("Panels", [](TStatusBar& c, const TPropValue& v, TReader&) { ReadPanels(c, v); })
        .Bool("SimplePanel", &TStatusBar::SetSimplePanel)
        .String("SimpleText", &TStatusBar::SetSimpleText);
}

}  // namespace forms
