#pragma once
// Collections: items that belong to their collection, in order, such as a list view's columns
// and a status bar's panels. A change to an item or to the set of items is told to the owner
// through the function it gives the collection.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "rtl/classes.h"
#include "rtl/system.h"

namespace forms {

template <class TItem>
class TCollection;

// The base of TItem, an item of a TCollection<TItem>; TItem befriends the collection, which
// alone makes items.
template <class TItem>
class TCollectionItem : public rtl::TObject {
  public:
    int Index() const { return owner_->IndexOf(static_cast<const TItem*>(this)); }

  protected:
    explicit TCollectionItem(TCollection<TItem>& owner) : owner_(&owner) {}

    // Sets a property's field and tells the collection, unless the field holds value already.
    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        owner_->Changed();
    }

  private:
    TCollection<TItem>* owner_;
};

template <class TItem>
class TCollection : public rtl::TObject {
  public:
    explicit TCollection(std::function<void()> changed) : changed_(std::move(changed)) {}

    int Count() const { return static_cast<int>(items_.size()); }
    TItem* Items(int index) const {
        if (index < 0 || index >= Count()) rtl::ListIndexError(index);
        return items_[static_cast<std::size_t>(index)].get();
    }
    TItem* operator[](int index) const { return Items(index); }
    TItem* Add() {
        items_.push_back(std::unique_ptr<TItem>(new TItem(*this)));
        Changed();
        return items_.back().get();
    }
    void Clear() {
        items_.clear();
        Changed();
    }

  private:
    friend class TCollectionItem<TItem>;

    int IndexOf(const TItem* item) const {
        const auto found = std::find_if(items_.begin(), items_.end(),
                                        [item](const auto& held) { return held.get() == item; });
        return static_cast<int>(found - items_.begin());
    }
    void Changed() { changed_(); }

    std::function<void()> changed_;
    std::vector<std::unique_ptr<TItem>> items_;
};

}  // namespace forms
