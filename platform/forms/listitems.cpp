#include "forms/listitems.h"

#include <algorithm>

#include "rtl/classes.h"
#include "rtl/exceptions.h"
#include "win/collate.h"

namespace forms {

// ---- TSubItems

void TSubItems::Put(int index, const AnsiString& s) {
    TStringList::Put(index, s);
    owner_.SubItemsChanged();
}

void TSubItems::Insert(int index, const AnsiString& s) {
    TStringList::Insert(index, s);
    owner_.SubItemsChanged();
}

void TSubItems::Delete(int index) {
    TStringList::Delete(index);
    owner_.SubItemsChanged();
}

void TSubItems::Clear() {
    TStringList::Clear();
    owner_.SubItemsChanged();
}

// ---- TListItem

TListItem::TListItem(TListItems* owner) : owner_(owner), subItems_(*owner) {}

TListItem::~TListItem() = default;

void TListItem::SetCaption(const AnsiString& value) {
    owner_->CaptionSetting(*this);
    caption_ = value;
    owner_->CaptionSet(*this);
}

void TListItem::SetImageIndex(int value) {
    if (value == imageIndex_) return;
    imageIndex_ = value;
    owner_->host_->ItemChanged(*this, ctImage);
    owner_->Changed(false);
}

void TListItem::SetSelected(bool value) {
    if (value == selected_) return;
    TListItem* other = owner_->selected_;
    const std::uint64_t removals = owner_->removals_;
    if (value && other != nullptr && other != this) {
        owner_->SetItemState(*other, false, other->focused_);
        if (!owner_->Holds(this, removals)) return;
    }
    owner_->SetItemState(*this, value, focused_);
}

void TListItem::SetFocused(bool value) {
    if (value == focused_) return;
    TListItem* other = owner_->focused_;
    const std::uint64_t removals = owner_->removals_;
    if (value && other != nullptr && other != this) {
        owner_->SetItemState(*other, other->selected_, false);
        if (!owner_->Holds(this, removals)) return;
    }
    owner_->SetItemState(*this, selected_, value);
}

int TListItem::Index() const {
    return owner_->IndexOf(this);
}

bool TListItem::EditCaption() {
    return owner_->host_->EditItem(*this);
}

void TListItem::Delete() {
    owner_->Delete(Index());
}

// ---- TListItems

TListItems::TListItems(TListItemsHost* host) : host_(host) {}

TListItems::~TListItems() {
    FreeItems();
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count()) rtl::ListIndexError(index);
    Arrange();
    return items_[static_cast<std::size_t>(index)].get();
}

TListItem* TListItems::Add() {
    auto item = std::unique_ptr<TListItem>(new TListItem(this));
    item->index_ = Count();
    items_.push_back(std::move(item));
    Changed(true);
    return items_.back().get();
}

void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    host_->ItemRemoving(*item);
    if (selected_ == item) selected_ = nullptr;
    if (focused_ == item) focused_ = nullptr;
    const auto at = static_cast<std::size_t>(item->index_);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    if (at < placed_) --placed_;
    ++removals_;
    Renumber(at);
    Changed(true);
}

void TListItems::Clear() {
    for (const auto& item : items_) host_->ItemRemoving(*item);
    FreeItems();
    placed_ = 0;
    unsorted_ = false;
    selected_ = nullptr;
    focused_ = nullptr;
    ++removals_;
    Changed(true);
}

int TListItems::IndexOf(const TListItem* item) const {
    if (item == nullptr || item->owner_ != this) return -1;
    Arrange();
    return item->index_;
}

void TListItems::EndUpdate() {
    if (updateCount_ == 0 || --updateCount_ > 0 || !changedInUpdate_) return;
    const bool order = orderChangedInUpdate_;
    changedInUpdate_ = orderChangedInUpdate_ = false;
    host_->ItemsChanged(order);
}

void TListItems::SetSortByCaption(bool value) {
    if (value == sortByCaption_) return;
    Arrange();
    sortByCaption_ = value;
    if (!value) return;
    // Sorting begins from the present order: it breaks the ties.
    for (const auto& item : items_) {
        item->keyed_ = false;
        item->tie_ = ++lastTie_;
    }
    placed_ = items_.size();
    unsorted_ = true;
    Changed(true);
}

void TListItems::SelectAndFocus(TListItem* item) {
    TListItem* selected = selected_;
    TListItem* focused = focused_;
    const std::uint64_t removals = removals_;
    if (item == nullptr) {
        if (selected != nullptr) SetItemState(*selected, false, selected->focused_);
        return;
    }
    if (selected != nullptr && selected != item) {
        SetItemState(*selected, false, selected == focused ? false : selected->focused_);
    }
    if (focused != nullptr && focused != item && focused != selected && Holds(focused, removals)) {
        SetItemState(*focused, focused->selected_, false);
    }
    if (Holds(item, removals)) SetItemState(*item, true, true);
}

void TListItems::SetItemState(TListItem& item, bool selected, bool focused) {
    if (item.selected_ == selected && item.focused_ == focused) return;
    if (selected && selected_ != nullptr && selected_ != &item) selected_->selected_ = false;
    if (focused && focused_ != nullptr && focused_ != &item) focused_->focused_ = false;
    item.selected_ = selected;
    item.focused_ = focused;
    if (selected)
        selected_ = &item;
    else if (selected_ == &item)
        selected_ = nullptr;
    if (focused)
        focused_ = &item;
    else if (focused_ == &item)
        focused_ = nullptr;
    host_->ItemChanged(item, ctState);
    Changed(false);
}

void TListItems::CaptionSetting(TListItem& item) const {
    if (sortByCaption_ && static_cast<std::size_t>(item.index_) < placed_) Key(item);
}

// The store is reported before the list re-sorts, as a list that sorts at once would; so the
// item keeps its old sort key while OnChange runs.
//
// Ties: a stable re-sort after each caption set leaves an item whose key grew first among its
// new equals (it stood before all of them) and one whose key shrank last; an item added since
// the last set stood at the end, so it comes after its equals, in the order of adding. Fresh
// tie numbers from either end of a counter give exactly that order.
void TListItems::CaptionSet(TListItem& item) {
    const std::uint64_t removals = removals_;
    host_->ItemChanged(item, ctText);
    if (!Holds(&item, removals)) return;
    if (sortByCaption_) {
        // An item added since the last caption set gets its key when the list is next sorted;
        // so does one placed by a handler since its caption was stored, which has not moved.
        if (static_cast<std::size_t>(item.index_) < placed_ && item.keyed_) {
            std::string key = win::NameSortKey(item.caption_);
            const int order = key.compare(item.sortKey_);
            if (order > 0) item.tie_ = --firstTie_;
            if (order < 0) item.tie_ = ++lastTie_;
            item.sortKey_ = std::move(key);
        } else {
            item.keyed_ = false;
        }
        for (std::size_t i = placed_; i < items_.size(); ++i) items_[i]->tie_ = ++lastTie_;
        placed_ = items_.size();
        unsorted_ = true;
    }
    Changed(sortByCaption_);
}

void TListItems::SubItemsChanged() {
    Changed(false);
}

void TListItems::Changed(bool order) {
    if (updateCount_ > 0) {
        changedInUpdate_ = true;
        orderChangedInUpdate_ = orderChangedInUpdate_ || order;
        return;
    }
    host_->ItemsChanged(order);
}

namespace {

// An item's place in a sort: the first bytes of its key beside its position, so that most
// comparisons read neither the item nor the rest of its key.
struct Place {
    std::uint64_t head[2];
    std::size_t at;
};

std::uint64_t KeyBytes(const std::string& key, std::size_t from) {
    std::uint64_t bytes = 0;
    for (std::size_t i = from; i < from + 8; ++i)
        bytes = (bytes << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return bytes;
}

}  // namespace

void TListItems::Arrange() const {
    if (!unsorted_) return;
    unsorted_ = false;
    // Padding a short key with zero bytes keeps the order of the heads that of the keys; equal
    // heads leave the order to the whole keys, then to the tie-breakers.
    std::vector<Place> places(placed_);
    for (std::size_t i = 0; i < placed_; ++i) {
        Key(*items_[i]);
        const std::string& key = items_[i]->sortKey_;
        places[i] = {{KeyBytes(key, 0), KeyBytes(key, 8)}, i};
    }
    std::sort(places.begin(), places.end(), [this](const Place& a, const Place& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const TListItem& x = *items_[a.at];
        const TListItem& y = *items_[b.at];
        const int order = x.sortKey_.compare(y.sortKey_);
        return order != 0 ? order < 0 : x.tie_ < y.tie_;
    });
    std::vector<std::unique_ptr<TListItem>> sorted;
    sorted.reserve(placed_);
    for (const Place& place : places) sorted.push_back(std::move(items_[place.at]));
    std::move(sorted.begin(), sorted.end(), items_.begin());
    Renumber(0);
}

void TListItems::Key(TListItem& item) const {
    if (item.keyed_) return;
    item.sortKey_ = win::NameSortKey(item.caption_);
    item.keyed_ = true;
}

// In the order of their addresses, which is near the order they were made in: the allocator
// then walks its memory forwards, which for a long list is several times faster than the jumps
// that the caption order makes.
void TListItems::FreeItems() {
    std::sort(items_.begin(), items_.end(),
              [](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
                  return std::less<const TListItem*>()(a.get(), b.get());
              });
    items_.clear();
}

void TListItems::Renumber(std::size_t from) const {
    for (std::size_t i = from; i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i);
}

bool TListItems::Holds(const TListItem* item, std::uint64_t removalsBefore) const {
    if (removals_ == removalsBefore) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [item](const std::unique_ptr<TListItem>& own) { return own.get() == item; });
}

}  // namespace forms
