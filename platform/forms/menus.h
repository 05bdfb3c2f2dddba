#pragma once
// Menus: items with captions ("&" marks the access key, "-" makes a separator), shortcuts,
// nesting, and the menu bar and popup menus that hold them.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/component.h"
#include "forms/peer.h"

namespace forms {

// A key with Shift, Ctrl and Alt bits: the virtual-key code in the low byte.
using TShortCut = WORD;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD key, TShiftState shift);
// "Ctrl+R", "Shift+Del", "F3"...; scNone for text that names no key.
TShortCut TextToShortCut(std::string_view text);
AnsiString ShortCutToText(TShortCut shortCut);

class TMenu;

class TMenuItem : public TComponent {
  public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& value);
    bool IsLine() const { return caption_ == "-"; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut value);

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return parent_; }
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // The menu this item belongs to, through its parents.
    TMenu* GetParentMenu() const;

    void SetParentComponent(TComponent* parent) override;

    // Runs OnClick when the item is enabled.
    virtual void Click();

    TNotifyEvent OnClick;

  private:
    friend class TMenu;
    void Changed();
    // The enabled item with this shortcut under this item, or nullptr.
    TMenuItem* FindShortCut(TShortCut shortCut);

    AnsiString caption_;
    bool enabled_ = true;
    bool checked_ = false;
    bool visible_ = true;
    TShortCut shortCut_ = scNone;
    std::vector<TMenuItem*> items_;
    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;  // set on the root item only
};

class TMenu : public TComponent {
  public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; its children are the menu's items.
    TMenuItem* Items() const { return items_.get(); }
    // Runs the enabled item with this key and shift state; false when no item has it.
    bool IsShortCut(WORD key, TShiftState shift);

    // For the peer that shows the menu: changed runs after any change of an item (nullptr:
    // nothing runs).
    void WatchChanges(TPeerKey, std::function<void()> changed) { changed_ = std::move(changed); }

  private:
    friend class TMenuItem;
    std::unique_ptr<TMenuItem> items_;
    std::function<void()> changed_;
};

class TMainMenu : public TMenu {
  public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
  public:
    using TMenu::TMenu;
    // Shows the menu at a screen point and waits until it is closed.
    virtual void Popup(int X, int Y);
    // The control whose right click opened the menu.
    TComponent* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent* component) { popupComponent_ = component; }
    TNotifyEvent OnPopup;

  private:
    TComponent* popupComponent_ = nullptr;
};

}  // namespace forms
