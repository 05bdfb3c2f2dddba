/*
 * Implements a windowless text control whose size follows its caption and font while AutoSize is
 * on. Changes to the caption, font, AutoSize or WordWrap call AdjustBounds, which measures the
 * caption through the toolkit and keeps the left, right or centre edge according to the alignment.
 * AdjustBounds does nothing while the control is loading, so Loaded applies it once the stored
 * properties are in. Alignment and transparency only notify the peer.
 */
#include "forms/label.h"

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
    // The new handler chains to the font's earlier one, so a font change still does what it did
    // before and also resizes the label.
    Font().OnChange = [this, previous = Font().OnChange] {
        previous();
        AdjustBounds();
    };
}

void TLabel::SetText(const AnsiString& value) {
    TGraphicControl::SetText(value);
    AdjustBounds();
}

void TLabel::SetAutoSize(bool value) {
    if (value == autoSize_) return;
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    PeerChanged(TPeerChange::State);
}

void TLabel::SetWordWrap(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    PeerChanged(TPeerChange::State);
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    PeerChanged(TPeerChange::Color);
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    // A word-wrapped label keeps the size it has.
    if (!autoSize_ || Loading() || wordWrap_) return;
    const TPoint size = Toolkit().TextExtent(Font(), Caption());
    // Right-aligned text keeps its right edge, centred text its centre.
    int left = Left();
    // E.g. with left 100, width 65 and text 40 wide, right-justified text gives left 125 and
    // centred text gives 112.
    if (alignment_ == taRightJustify)
        left = Left() + Width() - size.x;
    else if (alignment_ == taCenter)
        left = Left() + (Width() - size.x) / 2;
    SetBounds(left, Top(), size.x, size.y);
}

std::unique_ptr<TControlPeer> TLabel::CreatePeer() {
    return MakePeer(*this);
}

void RegisterLabelClasses() {
    TClassRegistrar<TLabel>("TLabel", "TControl")
        .String("Caption", &TLabel::SetCaption)
        .Bool("AutoSize", &TLabel::SetAutoSize)
        .Enum<TAlignment>("Alignment", &TLabel::SetAlignment,
                          {{"taLeftJustify", taLeftJustify},
                           {"taRightJustify", taRightJustify},
                           {"taCenter", taCenter}})
        .Bool("WordWrap", &TLabel::SetWordWrap)
        .Bool("Transparent", &TLabel::SetTransparent);
}

}  // namespace forms
