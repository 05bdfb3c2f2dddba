#pragma once
// TPanel: a box with bevels and a caption that holds other controls. Aligned children sit
// inside the border and the bevels.

#include "forms/wincontrol.h"

namespace forms {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;

enum class TBorderStyle { bsNone, bsSingle };

class TPanel : public TWinControl {
  public:
    explicit TPanel(TComponent* AOwner);

    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    // How far the border and bevels reach in from each edge.
    int FrameInset() const;

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void AdjustClientRect(TRect& rect) const override;

  private:
    void FrameChanged();

    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};

}  // namespace forms
