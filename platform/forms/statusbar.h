#pragma once
// TStatusBar: a bar along the bottom of a form, divided into panels of given widths that each
// show a text, or one simple text across the whole bar.

#include <memory>

#include "forms/collection.h"
#include "forms/wincontrol.h"

namespace forms {

class TStatusPanel : public TCollectionItem<TStatusPanel> {
  public:
    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& value) { Change(text_, value); }
    int Width() const { return width_; }
    void SetWidth(int value) { Change(width_, value); }

  private:
    friend class TCollection<TStatusPanel>;
    explicit TStatusPanel(TCollection<TStatusPanel>& owner) : TCollectionItem(owner) {}

    AnsiString text_;
    int width_ = 50;
};

using TStatusPanels = TCollection<TStatusPanel>;

class TStatusBar : public TWinControl {
  public:
    // Aligned to the bottom, 19 pixels high.
    explicit TStatusBar(TComponent* AOwner);

    TStatusPanels* Panels() const { return panels_.get(); }
    // Whether the bar shows SimpleText alone instead of its panels.
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool value);
    const AnsiString& SimpleText() const { return simpleText_; }
    void SetSimpleText(const AnsiString& value);

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;

  private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
};

}  // namespace forms
