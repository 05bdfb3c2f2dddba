#pragma once
// TStatusBar: a bar along the bottom of a form, divided into panels of given widths that each
// show a text, or one simple text across the whole bar.

#include <memory>
#include <vector>

#include "forms/wincontrol.h"

namespace forms {

class TStatusPanels;

class TStatusPanel : public TObject {
  public:
    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& value);
    int Width() const { return width_; }
    void SetWidth(int value);
    int Index() const;

  private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusPanels* owner) : owner_(owner) {}

    TStatusPanels* owner_;
    AnsiString text_;
    int width_ = 50;
};

class TStatusBar;

class TStatusPanels : public TObject {
  public:
    explicit TStatusPanels(TStatusBar& bar) : bar_(bar) {}

    int Count() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Items(int index) const;
    TStatusPanel* operator[](int index) const { return Items(index); }
    TStatusPanel* Add();
    void Clear();

  private:
    friend class TStatusPanel;
    void Changed();

    TStatusBar& bar_;
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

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
    friend class TStatusPanels;

    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    AnsiString simpleText_;
};

}  // namespace forms
