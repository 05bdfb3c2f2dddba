/*
 * Implements a box control whose setters store the bevel and border settings and report each
 * change to the peer. The frame's total inset shrinks the client rectangle that aligned children
 * fill. RegisterPanelClasses names the properties and enum values a form resource may set.
 */
#include "forms/panel.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelInner(TBevelCut value) {
    if (value == bevelInner_) return;
    bevelInner_ = value;
    FrameChanged();
}

void TPanel::SetBevelOuter(TBevelCut value) {
    if (value == bevelOuter_) return;
    bevelOuter_ = value;
    FrameChanged();
}

// The width is capped at kMaxCoordinate first. A bevel width below 1, like a negative border width
// below, is ignored and keeps the old value.
void TPanel::SetBevelWidth(int value) {
    value = std::min(value, kMaxCoordinate);
    if (value == bevelWidth_ || value < 1) return;
    bevelWidth_ = value;
    FrameChanged();
}

void TPanel::SetBorderWidth(int value) {
    value = std::min(value, kMaxCoordinate);
    if (value == borderWidth_ || value < 0) return;
    borderWidth_ = value;
    FrameChanged();
}

void TPanel::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    PeerChanged(TPeerChange::State);
}

// Each bevel that is not bvNone adds the bevel width once: border 2 with both bevels on at width 3
// gives 2 + 3 + 3 = 8.
int TPanel::FrameInset() const {
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    return inset;
}

void TPanel::AdjustClientRect(TRect& rect) const {
    const int inset = FrameInset();
    rect.Left += inset;
    rect.Top += inset;
    rect.Right -= inset;
    rect.Bottom -= inset;
}

// A frame change moves the client rectangle, so aligned children are laid out again; Alignment
// only changes the peer's state.
void TPanel::FrameChanged() {
    PeerChanged(TPeerChange::State);
    Realign();
}

std::unique_ptr<TControlPeer> TPanel::CreatePeer() {
    return MakePeer(*this);
}

namespace {

const TEnumNames<TBevelCut> kBevelNames = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};

}  // namespace

void RegisterPanelClasses() {
    TClassRegistrar<TPanel>("TPanel", "TWinControl")
        .String("Caption", &TPanel::SetCaption)
        .Enum<TBevelCut>("BevelInner", &TPanel::SetBevelInner, kBevelNames)
        .Enum<TBevelCut>("BevelOuter", &TPanel::SetBevelOuter, kBevelNames)
        .Int("BevelWidth", &TPanel::SetBevelWidth)
        .Int("BorderWidth", &TPanel::SetBorderWidth)
        .Enum<TAlignment>("Alignment", &TPanel::SetAlignment,
                          {{"taLeftJustify", taLeftJustify},
                           {"taRightJustify", taRightJustify},
                           {"taCenter", taCenter}});
}

}  // namespace forms
