/*
 * Implements the list box's lazily read entries, its single selection and its keyboard moves.
 * Every public reader calls ListNeeded, which asks the derived class once through ReadEntries;
 * that class hands the entries back through SetEntries, which bumps the generation so the peer can
 * tell the list was read again. All selection changes end in SetItemIndex, which tells the peer
 * only on a real change. Presses and keys reach it through UserPressed, UserMoved and UserMovedTo.
 */
#include "forms/listbox.h"

#include <algorithm>

#include "forms/registry.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"
#include "win/collate.h"

namespace forms {

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clWindow);
    SetBounds(0, 0, 145, 97);
}

const rtl::TStrings* TCustomListBox::Items() {
    ListNeeded();
    return &entries_;
}

int TCustomListBox::ItemIndex() {
    ListNeeded();
    return itemIndex_;
}

void TCustomListBox::SetItemIndex(int value) {
    ListNeeded();
    // An out-of-range value, such as 5 on a list of 3 entries or -7, becomes -1 and selects none
    // rather than failing.
    if (value < -1 || value >= entries_.Count()) value = -1;
    if (value == itemIndex_) return;
    itemIndex_ = value;
    PeerChanged(TPeerChange::State);
}

void TCustomListBox::SetItemHeight(int value) {
    if (value <= 0 || value == itemHeight_) return;
    itemHeight_ = value;
    PeerChanged(TPeerChange::State);
}

int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
    ListNeeded();
    TListBoxPeer* peer = ListPeer();
    return peer != nullptr ? peer->ItemAtPos(Pos, Existing) : -1;
}

void TCustomListBox::ListNeeded() {
    if (listed_) return;
    // The flag is set before ReadEntries so that a ReadEntries which reads Items or ItemIndex does
    // not start a second read.
    listed_ = true;
    ReadEntries();
}

void TCustomListBox::SetEntries(std::vector<AnsiString> entries, int selected) {
    listed_ = true;
    entries_.Clear();
    for (AnsiString& entry : entries) entries_.Add(entry);
    // This stores the index directly rather than through SetItemIndex, so the peer below is told
    // even when the index is unchanged; for example, 3 on 3 entries gives -1.
    itemIndex_ = selected >= 0 && selected < entries_.Count() ? selected : -1;
    ++generation_;
    PeerChanged(TPeerChange::State);
}

std::vector<AnsiString> TCustomListBox::SortedByName(std::vector<AnsiString> names) {
    // One collation key per name rather than a collator call per comparison.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(names.size());
    // Each key is paired with its position, and pairs compare by key then by position, so equal
    // keys keep their given order.
    for (std::size_t i = 0; i < names.size(); ++i) keys.emplace_back(win::NameSortKey(names[i]), i);
    std::sort(keys.begin(), keys.end());
    std::vector<AnsiString> sorted;
    sorted.reserve(names.size());
    for (const auto& key : keys) sorted.push_back(std::move(names[key.second]));
    return sorted;
}

void TCustomListBox::UserPressed(TPeerKey, int index) {
    // A press at -1 or past the last entry records false and leaves the selection as it was.
    pressedOnEntry_ = index >= 0 && index < entries_.Count();
    if (pressedOnEntry_) SetItemIndex(index);
}

void TCustomListBox::UserMoved(int rows) {
    // With no selection, any move lands on the first entry; from entry 2, a move of -5 gives -3,
    // which UserMovedTo clamps to 0.
    UserMovedTo(itemIndex_ < 0 ? 0 : itemIndex_ + rows);
}

void TCustomListBox::UserMovedTo(int index) {
    if (entries_.Count() == 0) return;
    // The early return above is needed: with no entries the upper bound would be -1, below the
    // lower bound of the clamp.
    SetItemIndex(std::clamp(index, 0, entries_.Count() - 1));
}

bool TCustomListBox::KeyDown(WORD& key, TShiftState shift) {
    if (!TWinControl::KeyDown(key, shift)) return false;
    TListBoxPeer* peer = ListPeer();
    // One row fewer than is visible, so a row of the old page stays in view: 10 rows give a page
    // of 9, and never less than 1.
    const int page = peer != nullptr ? std::max(1, peer->VisibleRows() - 1) : 1;
    switch (key) {
        case VK_UP:
            UserMoved(-1);
            break;
        case VK_DOWN:
            UserMoved(1);
            break;
        case VK_PRIOR:
            UserMoved(-page);
            break;
        case VK_NEXT:
            UserMoved(page);
            break;
        case VK_HOME:
            UserMovedTo(0);
            break;
        case VK_END:
            UserMovedTo(entries_.Count() - 1);
            break;
        default:
            break;
    }
    return true;
}

std::unique_ptr<TControlPeer> TCustomListBox::CreatePeer() {
    return MakePeer(*this);
}

TListBoxPeer* TCustomListBox::ListPeer() {
    HandleNeeded();
    // HandleNeeded makes the window so that a peer exists; the cast gives nullptr when the peer is
    // not a list box peer.
    return dynamic_cast<TListBoxPeer*>(OwnPeer());
}

void RegisterListBoxClasses() {
    TClassRegistrar<TCustomListBox>("TCustomListBox", "TWinControl", nullptr)
        .Int("ItemHeight", &TCustomListBox::SetItemHeight);
}

}  // namespace forms
