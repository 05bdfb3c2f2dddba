/*
 * Implements the list view: it owns the columns and items and, as their host, turns item changes
 * into OnChange calls and peer updates. Presses and keys move selection and focus through
 * TListItems::SelectAndFocus. A press on the caption of the item that is already selected and
 * focused is recorded in MouseDown, turned into a pending edit in Click and run later by the
 * clickEdit_ callback if nothing changed meanwhile. DropClickEdit cancels that edit on any new
 * press, on exit, or when the item is removed. Finished edits come back through EditEnded, which
 * runs OnEdited before storing the caption.
 */
#include "forms/listview.h"

#include <algorithm>
#include <utility>

#include "forms/input.h"
#include "forms/registry.h"
#include "forms/safecall.h"
#include "forms/stdclasses.h"
#include "forms/toolkit.h"

namespace forms {

// ---- TListView

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner),
      columns_(std::make_unique<TListColumns>([this] {
          // A change to the columns is passed to the peer only while one exists.
          if (TListViewPeer* peer = ListPeer()) peer->ColumnsChanged();
      })),
      items_(std::make_unique<TListItems>(static_cast<TListItemsHost*>(this))) {
    SetBounds(0, 0, 250, 150);
    SetColor(clWindow);
}

TListView::~TListView() {
    // The peer reads the items; it goes before they do.
    DestroyPeer();
}

void TListView::SetViewStyle(TViewStyle value) {
    if (value == viewStyle_) return;
    viewStyle_ = value;
    PeerChanged(TPeerChange::State);
}

void TListView::SetColumnClick(bool value) {
    if (value == columnClick_) return;
    columnClick_ = value;
    PeerChanged(TPeerChange::State);
}

void TListView::SetSortType(TSortType value) {
    // Only stText and stBoth turn caption sorting on; stNone and stData turn it off, though the
    // type is kept either way.
    sortType_ = value;
    items_->SetSortByCaption(value == stText || value == stBoth);
}

void TListView::SetSelected(TListItem* item) {
    if (item == nullptr) {
        // Passing nullptr clears only the selection; the focused item keeps the focus.
        if (TListItem* selected = Selected()) selected->SetSelected(false);
        return;
    }
    // Selecting an item first deselects the one that held the selection.
    item->SetSelected(true);
}

void TListView::SetItemFocused(TListItem* item) {
    if (item == nullptr) {
        if (TListItem* focused = ItemFocused()) focused->SetFocused(false);
        return;
    }
    item->SetFocused(true);
}

TListItem* TListView::GetItemAt(int X, int Y) {
    TListViewPeer* peer = ListPeer();
    return peer == nullptr ? nullptr : peer->ItemAt(X, Y);
}

bool TListView::IsEditing() const {
    const TListViewPeer* peer = ListPeer();
    return peer != nullptr && peer->EditedItem() != nullptr;
}

void TListView::WndProc(TMessage& message) {
    if (message.Msg == LVM_SETIMAGELIST) {
        shell::ImageList* list = reinterpret_cast<shell::ImageList*>(message.LParam);
        // Small icons go to the small slot and any other WParam value to the large one; the
        // message returns the list that was there before.
        shell::ImageList*& slot = message.WParam == LVSIL_SMALL ? smallImages_ : largeImages_;
        message.Result = reinterpret_cast<LRESULT>(slot);
        slot = list;
        PeerChanged(TPeerChange::State);
        return;
    }
    TWinControl::WndProc(message);
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Any press cancels a pending click edit before anything else.
    DropClickEdit();
    TListItem* hit = GetItemAt(x, y);
    // A press on the caption of the item that already had the selection and the focus, in a
    // list that had the focus before it, may edit; the second press of a double click does not.
    if (button == mbLeft && !shift.Contains(ssDouble) && hit != nullptr && hit->Selected() &&
        hit->Focused() && !Input().PressTookFocus() && OnCaption(*hit, x, y)) {
        clickItem_ = hit;
    }
    // Left and right presses select and focus the item hit; a press on empty space clears the
    // selection but leaves the focus.
    if (button == mbLeft || button == mbRight) items_->SelectAndFocus(hit);
    TWinControl::MouseDown(button, shift, x, y);
}

void TListView::Click() {
    TWinControl::Click();
    // Read after OnClick: an item that the handler removed is forgotten.
    TListItem* item = std::exchange(clickItem_, nullptr);
    if (item == nullptr || !item->Selected()) return;
    editItem_ = item;
    // The callback checks again because selection, focus or the control's focus may have changed
    // during the delay; editItem_ is cleared first.
    clickEdit_.Start([this] {
        TListItem* edited = editItem_;
        editItem_ = nullptr;
        if (edited->Selected() && edited->Focused() && Focused()) edited->EditCaption();
    });
}

void TListView::DoExit() {
    DropClickEdit();
    TWinControl::DoExit();
}

void TListView::DropClickEdit() {
    clickEdit_.Drop();
    clickItem_ = nullptr;
    editItem_ = nullptr;
}

bool TListView::OnCaption(TListItem& item, int x, int y) {
    TListViewPeer* peer = ListPeer();
    if (peer == nullptr) return false;
    return peer->CaptionRect(item).Contains({x, y});
}

bool TListView::KeyDown(WORD& key, TShiftState shift) {
    if (!TWinControl::KeyDown(key, shift)) return false;
    // Ctrl and Alt combinations are passed on without moving the focus.
    if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return true;
    TListViewPeer* peer = ListPeer();
    const int page = peer != nullptr ? std::max(1, peer->VisibleRows() - 1) : 1;
    // With no focused item, IndexOf gives -1 and every move goes to the first item; from item 4
    // with a page of 9, Page Up gives -5, which is clamped to 0.
    const int focused = items_->IndexOf(ItemFocused());
    switch (key) {
        case VK_UP:
            UserMovedTo(focused < 0 ? 0 : focused - 1);
            break;
        case VK_DOWN:
            UserMovedTo(focused < 0 ? 0 : focused + 1);
            break;
        case VK_PRIOR:
            UserMovedTo(focused < 0 ? 0 : focused - page);
            break;
        case VK_NEXT:
            UserMovedTo(focused < 0 ? 0 : focused + page);
            break;
        case VK_HOME:
            UserMovedTo(0);
            break;
        case VK_END:
            UserMovedTo(items_->Count() - 1);
            break;
        case VK_F2:
            if (TListItem* item = ItemFocused()) item->EditCaption();
            break;
        default:
            break;
    }
    return true;
}

void TListView::UserMovedTo(int index) {
    if (items_->Count() == 0) return;
    TListItem* item = items_->Item(std::clamp(index, 0, items_->Count() - 1));
    items_->SelectAndFocus(item);
    // OnChange handlers run inside SelectAndFocus may remove the item, so it is scrolled into view
    // only if it is still in the list.
    if (TListViewPeer* peer = ListPeer(); peer != nullptr && items_->IndexOf(item) >= 0)
        peer->ShowItem(*item);
}

void TListView::EditEnded(TPeerKey, TListItem* item, bool accepted, AnsiString text) {
    // Cancelled edits, and items removed while editing, are ignored.
    if (!accepted || item == nullptr || items_->IndexOf(item) < 0) return;
    // OnEdited may change the text through its reference or remove the item, which is why the item
    // is checked again.
    if (OnEdited) OnEdited(this, item, text);
    if (items_->IndexOf(item) >= 0) item->SetCaption(text);
}

std::unique_ptr<TControlPeer> TListView::CreatePeer() {
    std::unique_ptr<TControlPeer> peer = MakePeer(*this);
    // The cast is done once here; ListPeer trusts it only while the control has a peer.
    listPeer_ = dynamic_cast<TListViewPeer*>(peer.get());
    return peer;
}

// Asked at every change of an item: the peer's list side is found once, when it is made. A
// control's peer is always the one it made last, and none while it is made or goes away.
TListViewPeer* TListView::ListPeer() const {
    return OwnPeer() != nullptr ? listPeer_ : nullptr;
}

void TListView::ItemChanged(TListItem& item, TItemChange change) {
    // SafeCall wraps the handler, so one that fails does not break the change in progress.
    if (OnChange) SafeCall([&] { OnChange(this, &item, change); });
}

void TListView::ItemsChanged(bool order) {
    if (TListViewPeer* peer = ListPeer()) peer->ItemsChanged(order);
}

void TListView::ItemRemoving(TListItem& item) {
    // References to the item are cleared before it goes, so neither Click nor the pending edit
    // reach it afterwards.
    if (&item == clickItem_) clickItem_ = nullptr;
    if (&item == editItem_) DropClickEdit();
    if (TListViewPeer* peer = ListPeer()) peer->ItemRemoving(item);
}

bool TListView::EditItem(TListItem& item) {
    // A read-only list never begins editing and reports false.
    if (readOnly_) return false;
    HandleNeeded();
    // The edited item is the selected and focused one, as the rename that follows expects.
    if (!item.Selected() || !item.Focused()) items_->SelectAndFocus(&item);
    TListViewPeer* peer = ListPeer();
    return peer != nullptr && peer->BeginEdit(item);
}

namespace {

// Columns = { item Caption = "Name" Width = 200 end ... }
void ReadColumns(TListView& view, const TPropValue& v) {
    // The lambda returns false for any name other than Caption and Width, leaving that name to
    // ReadCollection.
    ReadCollection(v, *view.Columns(), "column", [](TListColumn& column, const TPropAssignment& a) {
        if (a.name == "Caption")
            column.SetCaption(ValueAsString(a.value));
        else if (a.name == "Width")
            column.SetWidth(ValueAsInteger(a.value));
        else
            return false;
        return true;
    });
}

}  // namespace

void RegisterListViewClasses() {
    TClassRegistrar<TListView>("TListView", "TWinControl")
        .Property("Columns", [](TListView& c, const TPropValue& v, TReader&) { ReadColumns(c, v); })
        .Enum<TViewStyle>("ViewStyle", &TListView::SetViewStyle,
                          {{"vsIcon", vsIcon},
                           {"vsSmallIcon", vsSmallIcon},
                           {"vsList", vsList},
                           {"vsReport", vsReport}})
        .Bool("ColumnClick", &TListView::SetColumnClick)
        .Bool("ReadOnly", &TListView::SetReadOnly)
        .Enum<TSortType>(
            "SortType", &TListView::SetSortType,
            {{"stNone", stNone}, {"stData", stData}, {"stText", stText}, {"stBoth", stBoth}})
        .Event("OnChange", &TListView::OnChange)
        .Event("OnEdited", &TListView::OnEdited);
}

}  // namespace forms
