#pragma once
// The items of a list view: TListItem (caption, image, sub-items, selection and focus) and
// TListItems, which owns them and keeps them in order.
//
// With caption sorting on, the list behaves as if it re-sorted all items, stably, each time a
// caption is set: an item newly added waits at the end until the next caption set, and among
// equal captions the order is the one those re-sorts would leave. The sorting itself is done
// lazily, once, before the order is next read: adding many items costs one sort, not one each.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/types.h"
#include "rtl/classes.h"

namespace forms {

class TListItem;
class TListItems;

// What changed on an item, for OnChange.
enum class TItemChange { ctText, ctImage, ctState };
using enum TItemChange;

using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, AnsiString& S)>;

// What a list of items tells the control that shows it.
class TListItemsHost {
  public:
    // A caption, image or state changed: the control raises OnChange.
    virtual void ItemChanged(TListItem& item, TItemChange change) = 0;
    // Something shown changed; `order` when items were added, removed or may have moved.
    virtual void ItemsChanged(bool order) = 0;
    // The item is about to go away.
    virtual void ItemRemoving(TListItem& item) = 0;
    // Begins the in-place editing of the item's caption.
    virtual bool EditItem(TListItem& item) = 0;

  protected:
    virtual ~TListItemsHost() = default;
};

// The sub-item texts of an item; every change is shown.
class TSubItems final : public rtl::TStringList {
  public:
    explicit TSubItems(TListItems& owner) : owner_(owner) {}
    void Put(int index, const AnsiString& s) override;
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;

  private:
    TListItems& owner_;
};

class TListItem : public TObject {
  public:
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    // The texts of the columns after the first.
    rtl::TStrings* SubItems() { return &subItems_; }
    const rtl::TStrings* SubItems() const { return &subItems_; }
    bool Selected() const { return selected_; }
    void SetSelected(bool value);
    bool Focused() const { return focused_; }
    void SetFocused(bool value);
    // The item's position in the list's present order.
    int Index() const;
    void* Data() const { return data_; }
    void SetData(void* value) { data_ = value; }

    TListItems* Owner() const { return owner_; }
    // Begins the in-place editing of the caption; false when the list cannot edit.
    bool EditCaption();
    // Removes the item from its list and releases it.
    void Delete();

    ~TListItem() override;

  private:
    friend class TListItems;
    explicit TListItem(TListItems* owner);

    TListItems* owner_;
    AnsiString caption_;
    int imageIndex_ = -1;
    TSubItems subItems_;
    void* data_ = nullptr;
    bool selected_ = false;
    bool focused_ = false;
    // Place in the order: the caption's collation key, then a tie-breaker for equal keys. The
    // key is worked out when the items are next sorted (keyed_ says it is up to date), so that
    // filling a list costs no key before the list is shown.
    bool keyed_ = false;
    std::string sortKey_;
    std::int64_t tie_ = 0;
    int index_ = 0;  // position in the owner's vector
};

class TListItems : public TObject {
  public:
    explicit TListItems(TListItemsHost* host);
    ~TListItems() override;

    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Item(int index) const;
    TListItem* operator[](int index) const { return Item(index); }
    TListItem* Add();
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;

    // Holds back the painting of the control until the matching EndUpdate.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    // Kept by the owning list view: whether items are kept in caption order.
    bool SortByCaption() const { return sortByCaption_; }
    void SetSortByCaption(bool value);

    // The single selected and the focused item, or nullptr.
    TListItem* Selected() const { return selected_; }
    TListItem* Focused() const { return focused_; }
    // Changes the selection and focus of the items so that `item` alone is selected and has
    // the focus (nullptr: none is selected; the focus stays). One OnChange per item changed.
    void SelectAndFocus(TListItem* item);

  private:
    friend class TListItem;
    friend class TSubItems;
    void SetItemState(TListItem& item, bool selected, bool focused);
    // The caption is about to change: a placed item's key must tell its old place.
    void CaptionSetting(TListItem& item) const;
    void CaptionSet(TListItem& item);
    void SubItemsChanged();
    void Changed(bool order);
    // Sorts what earlier caption sets left unsorted.
    void Arrange() const;
    void Key(TListItem& item) const;
    void FreeItems();
    void Renumber(std::size_t from) const;
    // Whether the item is still in the list, after handlers that might have removed it ran.
    bool Holds(const TListItem* item, std::uint64_t removalsBefore) const;

    TListItemsHost* host_;
    mutable std::vector<std::unique_ptr<TListItem>> items_;
    // items_[0, placed_) are in caption order (once arranged); the rest were added since the
    // last caption set and stay at the end in the order of adding.
    std::size_t placed_ = 0;
    mutable bool unsorted_ = false;
    bool sortByCaption_ = false;
    std::int64_t firstTie_ = 0;
    std::int64_t lastTie_ = 0;
    std::uint64_t removals_ = 0;  // counts removals, so that handlers' removals are noticed
    TListItem* selected_ = nullptr;
    TListItem* focused_ = nullptr;
    int updateCount_ = 0;
    bool changedInUpdate_ = false;
    bool orderChangedInUpdate_ = false;
};

}  // namespace forms
