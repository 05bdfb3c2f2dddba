#pragma once
// TListView: items with a caption, a small icon and sub-item texts, shown in report view under
// column headers, with single selection and in-place editing of captions.
//
// The items and their order live here (listitems.h), and so do the rules of the mouse and the
// keys; the peer shows the items through a model of its own, reports input and lays the caption
// editor over the caption:
// - a press of the left or right button selects and focuses the item under the pointer (none:
//   the selection goes) before OnMouseDown; OnClick follows the release of the left button
//   only; a right click then opens the popup menu; the keyboard moves the selection without
//   OnClick;
// - a click on the caption of the item that was already selected and focused, in a list that
//   already had the focus, begins an edit once the double-click time has passed without a
//   second click, a key or a modal window, and while the list keeps the focus; F2 edits the
//   focused item;
// - an edit ends accepted with Enter or when the focus leaves it: OnEdited gets the text by
//   reference, then the text is stored as the caption (OnChange ctText, also for the same
//   text); Esc cancels it without events.

#include <memory>
#include <vector>

#include "forms/collection.h"
#include "forms/delayededit.h"
#include "forms/listitems.h"
#include "forms/wincontrol.h"

namespace shell {
class ImageList;
}

namespace forms {

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
using enum TViewStyle;

enum class TSortType { stNone, stData, stText, stBoth };
using enum TSortType;

class TListColumn : public TCollectionItem<TListColumn> {
  public:
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& value) { Change(caption_, value); }
    int Width() const { return width_; }
    void SetWidth(int value) { Change(width_, value); }

  private:
    friend class TCollection<TListColumn>;
    explicit TListColumn(TCollection<TListColumn>& owner) : TCollectionItem(owner) {}

    AnsiString caption_;
    int width_ = 50;
};

using TListColumns = TCollection<TListColumn>;

// What the list view asks of its peer beyond what every peer does.
class TListViewPeer {
  public:
    // The item at a point of the client area, or nullptr.
    virtual TListItem* ItemAt(int x, int y) = 0;
    virtual bool BeginEdit(TListItem& item) = 0;
    // The item whose caption is being edited, or nullptr.
    virtual TListItem* EditedItem() const = 0;
    // The item is going away: an edit of it is cancelled.
    virtual void ItemRemoving(TListItem& item) = 0;
    // Items changed; `order` when rows were added, removed or may have moved.
    virtual void ItemsChanged(bool order) = 0;
    virtual void ColumnsChanged() = 0;
    // How many whole rows the window shows.
    virtual int VisibleRows() = 0;
    // Scrolls the item into view.
    virtual void ShowItem(TListItem& item) = 0;
    // Where the item's caption text is drawn, in client coordinates; empty when it is not shown.
    virtual TRect CaptionRect(TListItem& item) = 0;

  protected:
    ~TListViewPeer() = default;
};

class TListView : public TWinControl, private TListItemsHost {
  public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    TListColumns* Columns() const { return columns_.get(); }
    TListItems* Items() const { return items_.get(); }

    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle value);
    // Whether the column headers act as buttons.
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool value);
    // Whether captions are kept from being edited in place.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // stText and stBoth keep the items in caption order (the system's lstrcmpA).
    TSortType SortType() const { return sortType_; }
    void SetSortType(TSortType value);

    // The selected item, or nullptr. Setting it selects that item alone.
    TListItem* Selected() const { return items_->Selected(); }
    void SetSelected(TListItem* item);
    TListItem* ItemFocused() const { return items_->Focused(); }
    void SetItemFocused(TListItem* item);

    // The item at a point of the client area; nullptr where there is none or without a window.
    TListItem* GetItemAt(int X, int Y);
    bool IsEditing() const;

    // For the peer: the small image list attached with LVM_SETIMAGELIST and LVSIL_SMALL; not
    // owned.
    shell::ImageList* SmallImageList(TPeerKey) const { return smallImages_; }

    TLVChangeEvent OnChange;
    TLVEditedEvent OnEdited;

    void WndProc(TMessage& message) override;

    // An in-place edit ended: accepted with the text, or cancelled.
    void EditEnded(TPeerKey, TListItem* item, bool accepted, AnsiString text);

  protected:
    std::unique_ptr<TControlPeer> CreatePeer() override;
    // Selects the item under the pointer before OnMouseDown; notes a press that may edit.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    // OnClick; then a click that may edit waits for the double-click time.
    void Click() override;
    void DoExit() override;
    // The arrows, page keys, Home and End move the selection and focus; F2 edits the caption.
    bool KeyDown(WORD& key, TShiftState shift) override;
    bool DetectsDrags() const override { return true; }

  private:
    TListViewPeer* ListPeer() const;
    // The keyboard moves the selection and focus to the item at index, kept within the list.
    void UserMovedTo(int index);
    bool OnCaption(TListItem& item, int x, int y);
    void DropClickEdit();

    // TListItemsHost
    void ItemChanged(TListItem& item, TItemChange change) override;
    void ItemsChanged(bool order) override;
    void ItemRemoving(TListItem& item) override;
    bool EditItem(TListItem& item) override;

    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    bool columnClick_ = true;
    bool readOnly_ = false;
    TSortType sortType_ = stNone;
    shell::ImageList* smallImages_ = nullptr;
    shell::ImageList* largeImages_ = nullptr;
    TListViewPeer* listPeer_ = nullptr;  // the list side of the peer made last
    TListItem* clickItem_ = nullptr;     // pressed on its caption, may edit once clicked
    TListItem* editItem_ = nullptr;      // to be edited once the double-click time is over
    TDelayedEdit clickEdit_;
};

}  // namespace forms
