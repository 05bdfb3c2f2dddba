/*
 * Converts shortcuts between packed key codes and text, and keeps menus as trees of items. A
 * shortcut holds the key code in its low byte and Shift, Ctrl and Alt as high bits. Each TMenuItem
 * deletes its children when it goes. A TMenu owns a root item whose menu_ points back, so any
 * change to an item reaches the menu's changed_ callback through the chain of parents.
 */
#include "forms/menus.h"

#include <algorithm>
#include <array>

#include "forms/toolkit.h"
#include "rtl/exceptions.h"
#include "rtl/strutils.h"

namespace forms {

namespace {

struct KeyName {
    WORD key;
    std::string_view name;
};

constexpr std::array kKeyNames = {
    KeyName{0x08, "BkSp"},  KeyName{0x09, "Tab"},  KeyName{0x0D, "Enter"}, KeyName{0x1B, "Esc"},
    KeyName{0x20, "Space"}, KeyName{0x21, "PgUp"}, KeyName{0x22, "PgDn"},  KeyName{0x23, "End"},
    KeyName{0x24, "Home"},  KeyName{0x25, "Left"}, KeyName{0x26, "Up"},    KeyName{0x27, "Right"},
    KeyName{0x28, "Down"},  KeyName{0x2D, "Ins"},  KeyName{0x2E, "Del"},
};

// Digits and letters name themselves, and 0x70 to 0x7B become F1 to F12 (0x72 - 0x6F gives F3).
// The table covers the rest, and any other code gives an empty string.
AnsiString KeyToText(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(1, char(key));
    if (key >= 0x70 && key <= 0x7B) return "F" + rtl::IntToStr(key - 0x6F);
    for (const KeyName& k : kKeyNames) {
        if (k.key == key) return AnsiString(k.name);
    }
    return {};
}

WORD TextToKey(std::string_view text) {
    const AnsiString upper = rtl::UpperCase(text);
    if (upper.size() == 1 &&
        ((upper[0] >= '0' && upper[0] <= '9') || (upper[0] >= 'A' && upper[0] <= 'Z'))) {
        return static_cast<WORD>(upper[0]);
    }
    // Any text of two or more characters that starts with F is decided here, so "F3" gives n = 3
    // and key 0x72, while "F13" or "Fx" give 0.
    if (upper.size() >= 2 && upper[0] == 'F') {
        int n = 0;
        for (std::size_t i = 1; i < upper.size(); ++i) {
            if (upper[i] < '0' || upper[i] > '9') return 0;
            n = n * 10 + (upper[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<WORD>(0x6F + n);
        return 0;
    }
    for (const KeyName& k : kKeyNames) {
        if (rtl::UpperCase(k.name) == upper) return k.key;
    }
    if (upper == "DELETE") return 0x2E;
    if (upper == "INSERT") return 0x2D;
    if (upper == "ESCAPE") return 0x1B;
    if (upper == "RETURN") return 0x0D;
    return 0;
}

}  // namespace

// Keeps only the key's low byte and ORs in one bit per held modifier: 'R' with Ctrl gives 0x52 |
// 0x4000 = 0x4052.
TShortCut ShortCut(WORD key, TShiftState shift) {
    TShortCut sc = key & 0xFF;
    if (shift.Contains(ssShift)) sc |= scShift;
    if (shift.Contains(ssCtrl)) sc |= scCtrl;
    if (shift.Contains(ssAlt)) sc |= scAlt;
    return sc;
}

TShortCut TextToShortCut(std::string_view text) {
    TShortCut mods = 0;
    // Strips modifier prefixes in any order and case until none is left; the upper-case copy is
    // remade each pass because text shrinks. "ctrl+shift+Del" gives 0x4000 | 0x2000 | 0x2E =
    // 0x602E.
    for (;;) {
        const AnsiString upper = rtl::UpperCase(text);
        if (upper.starts_with("CTRL+")) {
            mods |= scCtrl;
            text.remove_prefix(5);
        } else if (upper.starts_with("SHIFT+")) {
            mods |= scShift;
            text.remove_prefix(6);
        } else if (upper.starts_with("ALT+")) {
            mods |= scAlt;
            text.remove_prefix(4);
        } else {
            break;
        }
    }
    const WORD key = TextToKey(text);
    return key == 0 ? scNone : static_cast<TShortCut>(key | mods);
}

// Modifiers are always written as Shift, Ctrl, Alt, so "Ctrl+Shift+Del" comes back as
// "Shift+Ctrl+Del". A low byte that KeyToText cannot name gives an empty string even when modifier
// bits are set.
AnsiString ShortCutToText(TShortCut shortCut) {
    const AnsiString key = KeyToText(shortCut & 0xFF);
    if (key.empty()) return {};
    AnsiString text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + key;
}

// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Each child's destructor takes it out of items_ through Remove, so deleting back() shrinks the
// vector and the loop ends.
TMenuItem::~TMenuItem() {
    while (!items_.empty()) delete items_.back();
    if (parent_ != nullptr) parent_->Remove(this);
}

void TMenuItem::SetCaption(const AnsiString& value) {
    if (value == caption_) return;
    caption_ = value;
    Changed();
}

void TMenuItem::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Changed();
}

void TMenuItem::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    Changed();
}

void TMenuItem::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
    if (value == shortCut_) return;
    shortCut_ = value;
    Changed();
}

TMenuItem* TMenuItem::Items(int index) const {
    return items_.at(static_cast<std::size_t>(index));
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

// An item may have only one parent, and adding it again throws. The index is clamped, so
// Insert(99, x) on three items appends at 3.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->parent_ != nullptr) throw rtl::EInvalidOperation("Menu inserted twice");
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* item = this;
    while (item->parent_ != nullptr) item = item->parent_;
    return item->menu_;
}

// Used when a form resource is read: an item joins a parent item, or the menu's root when it sits
// directly under a menu.
void TMenuItem::SetParentComponent(TComponent* parent) {
    if (auto* item = dynamic_cast<TMenuItem*>(parent)) {
        item->Add(this);
    } else if (auto* menu = dynamic_cast<TMenu*>(parent)) {
        menu->Items()->Add(this);
    } else {
        throw rtl::EReadError("Menu item " + Name() + " must be placed inside a menu");
    }
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

void TMenuItem::Changed() {
    TMenu* menu = GetParentMenu();
    if (menu != nullptr && menu->changed_) menu->changed_();
}

// Searches depth first in item order, so the earlier of two items with the same shortcut wins. A
// disabled or hidden item hides its whole subtree, and scNone never matches.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    for (TMenuItem* item : items_) {
        if (!item->enabled_ || !item->visible_) continue;
        if (item->shortCut_ == shortCut && item->shortCut_ != scNone) return item;
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    }
    return nullptr;
}

// TMenu

TMenu::TMenu(TComponent* AOwner)
    : TComponent(AOwner), items_(std::make_unique<TMenuItem>(nullptr)) {
    items_->menu_ = this;
}

TMenu::~TMenu() {
    // Cleared first so the Remove calls below, each of which runs Changed, do not call into the
    // peer during destruction.
    changed_ = nullptr;
    // Items written in a form resource belong to the form; take them off this menu first.
    while (items_->Count() > 0) items_->Remove(items_->Items(items_->Count() - 1));
}

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
    TMenuItem* item = items_->FindShortCut(ShortCut(key, shift));
    if (item == nullptr) return false;
    item->Click();
    return true;
}

// TPopupMenu

void TPopupMenu::Popup(int X, int Y) {
    if (OnPopup) OnPopup(this);
    Toolkit().PopupMenu(*this, X, Y);
}

}  // namespace forms
