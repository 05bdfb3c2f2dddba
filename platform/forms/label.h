#pragma once
// TLabel: a line of text on its parent; with AutoSize it takes the size of its text.
// TGraphicControl: a control without a window of its own.

#include "forms/control.h"

namespace forms {

class TGraphicControl : public TControl {
  public:
    using TControl::TControl;
};

class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* AOwner);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    void SetText(const AnsiString& value) override;

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void Loaded() override;
    // Takes the size of the text, when AutoSize is on.
    void AdjustBounds();

  private:
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

}  // namespace forms
