// The peer of a list view: a tree view without branches over the list's own table model, in
// report view. Input goes to the control, which owns selection, order and when a caption is
// edited; the widget's own selection only mirrors the control's. The caption editor is the item
// views' own (captioneditor.h).

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>

#include "forms/listview.h"
#include "forms/qt/captioneditor.h"
#include "forms/qt/factory.h"
#include "forms/qt/keys.h"
#include "forms/qt/listmodel.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"
#include "shell/imagelist.h"

namespace forms::qt {

namespace {

// Turns off branches, expansion and built-in editing, so the tree view acts as a flat table whose
// only editor is the one the peer opens.
class ListWidget final : public QTreeView {
  public:
    ListWidget() {
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setExpandsOnDoubleClick(false);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTextElideMode(Qt::ElideRight);
        setFocusPolicy(Qt::StrongFocus);
        // Column widths come from the control through ApplyColumns and are never stretched, and
        // columns cannot be dragged.
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItemDelegate(new CaptionDelegate(this));
    }

    // Where the caption's text is drawn in a row, in viewport coordinates.
    QRect CaptionRect(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        // Fills the option from the view's own style, so the rectangle matches where the caption
        // is drawn.
        initViewItemOption(&option);
        return qt::CaptionRect(*this, option, index);
    }
};

class ListViewPeer final : public TQtPeer, public TListViewPeer {
  public:
    // The base constructor has already created the widget, so List() is valid when editor_ is
    // built.
    explicit ListViewPeer(TListView& view)
        : TQtPeer(view, new ListWidget()), view_(view), editor_(List()) {
        ListWidget& list = List();
        model_ = new ListModel(view, &list);
        list.setModel(model_);
        WatchInput(list.viewport());
        Initialize();
        // Loads the model and copies column widths and selection once. Later changes arrive
        // through ItemsChanged and ColumnsChanged.
        model_->ReloadAll();
        ApplyColumns();
        MirrorSelection();
    }

    // The editor's callback captures this peer, so the editor is dropped before the peer goes.
    ~ListViewPeer() override { editor_.Drop(); }

    // ---- TListViewPeer

    TListItem* ItemAt(int x, int y) override {
        // Applies pending changes first, so the hit test sees the control's current rows.
        RefreshNow();
        ListWidget& list = List();
        const QPoint p = list.viewport()->mapFrom(&list, QPoint(x, y));
        if (!list.viewport()->rect().contains(p)) return nullptr;
        return ItemAtViewport(p);
    }

    bool BeginEdit(TListItem& item) override {
        // Any open edit is ended first, so only one caption is edited at a time.
        if (editor_.Open()) editor_.End(true);
        RefreshNow();
        const int row = view_.Items()->IndexOf(&item);
        if (row < 0) return false;
        ListWidget& list = List();
        const QModelIndex index = model_->index(row, 0);
        list.scrollTo(index);
        editItem_ = &item;
        editor_.Begin(
            ToQt(item.Caption()), list.CaptionRect(index),
            [this](bool accepted, const QString& text) {
                // editItem_ is cleared before the control is told, so EditedItem reports no item
                // during EditEnded.
                TListItem* edited = editItem_;
                editItem_ = nullptr;
                SafeCall([&] { view_.EditEnded(kPeerKey, edited, accepted, FromQt(text)); });
            });
        return true;
    }

    TListItem* EditedItem() const override { return editor_.Open() ? editItem_ : nullptr; }

    void ItemRemoving(TListItem& item) override {
        // Closing the editor and forgetting the item keeps editItem_ from pointing at a removed
        // item.
        if (editor_.Open() && &item == editItem_) DropEditor();
    }

    void ItemsChanged(bool order) override {
        // An order change stays pending until the refresh, so ItemsChanged(false) after
        // ItemsChanged(true) still reloads the rows.
        reloadRows_ = reloadRows_ || order;
        // Several changes in one turn of the event loop lead to a single refresh.
        Schedule();
    }

    void ColumnsChanged() override {
        reloadAll_ = true;
        Schedule();
    }

    int VisibleRows() override {
        const ListWidget& list = List();
        // Counts whole rows by row 0's height, with no division by zero and a minimum of 1. A
        // 200-pixel viewport with 18-pixel rows gives 11.
        return std::max(1, list.viewport()->height() / std::max(1, list.sizeHintForRow(0)));
    }

    void ShowItem(TListItem& item) override {
        RefreshNow();
        const int row = view_.Items()->IndexOf(&item);
        if (row >= 0 && row < model_->rowCount()) List().scrollTo(model_->index(row, 0));
    }

    TRect CaptionRect(TListItem& item) override {
        RefreshNow();
        const int row = view_.Items()->IndexOf(&item);
        if (row < 0 || row >= model_->rowCount()) return {};
        const ListWidget& list = List();
        const QRect text =
            CaptionTextRect(list, list.CaptionRect(model_->index(row, 0)), ToQt(item.Caption()));
        // The viewport lies under the column headers.
        const QRect r = text.translated(list.viewport()->mapTo(&list, QPoint(0, 0)));
        // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the edge past
        // it.
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }

  protected:
    void ApplyState() override {
        ListWidget& list = List();
        // Column headers show only in report style.
        list.setHeaderHidden(view_.ViewStyle() != vsReport);
        list.header()->setSectionsClickable(view_.ColumnClick());
        if (const shell::ImageList* images = view_.SmallImageList(kPeerKey)) {
            list.setIconSize(QSize(images->Width(), images->Height()));
        }
        list.viewport()->update();
    }

    bool MouseEvent(QWidget* source, QMouseEvent& event) override {
        // What a press on the rows does is the control's; the widget only shows it.
        const bool rows = source == List().viewport();
        // Events on the rows are consumed even when the base does not handle them, so the view
        // never selects or scrolls on its own.
        return TQtPeer::MouseEvent(source, event) || rows;
    }

    bool KeyPressed(QKeyEvent& event) override {
        QPointer<ListViewPeer> self(this);
        // The control's key handling may destroy the peer. The QPointer catches that, and nothing
        // more is touched.
        if (TQtPeer::KeyPressed(event) || !self) return true;
        // Tab moves the focus as the toolkit does; every other key stays with the control: the
        // widget neither searches nor selects.
        return VirtualKey(event) != VK_TAB;
    }

  private:
    ListWidget& List() const { return *static_cast<ListWidget*>(Widget()); }

    TListItem* ItemAtViewport(QPoint p) const {
        ListWidget& list = List();
        const QModelIndex index = list.indexAt(p);
        if (!index.isValid()) return nullptr;
        return model_->ItemAt(index.row());
    }

    // ---- keeping the widget in step

    void Schedule() {
        if (scheduled_) return;
        scheduled_ = true;
        // Queued with the peer as context, so it runs after the current event, and not at all once
        // the peer is gone.
        QMetaObject::invokeMethod(
            this, [this] { RefreshNow(); }, Qt::QueuedConnection);
    }

    // Brings the widget up to the control's items now: rows, columns, selection. Reading the
    // rows sorts what is pending, once.
    void RefreshNow() {
        // Does nothing unless a refresh is pending, so a queued call that comes after an earlier
        // RefreshNow finds no work.
        if (!scheduled_) return;
        scheduled_ = false;
        // ReloadAll also reloads the rows, so it takes the place of ReloadRows.
        if (reloadAll_) {
            model_->ReloadAll();
            ApplyColumns();
        } else if (reloadRows_) {
            model_->ReloadRows();
        }
        const bool moved = reloadAll_ || reloadRows_;
        reloadAll_ = reloadRows_ = false;
        // Rows may have moved, so an open editor is placed again over its item.
        if (moved && editor_.Open()) PlaceEditor();
        MirrorSelection();
        List().viewport()->update();
    }

    void ApplyColumns() {
        QHeaderView& header = *List().header();
        const TListColumns& columns = *view_.Columns();
        for (int i = 0; i < columns.Count(); ++i) header.resizeSection(i, columns[i]->Width());
    }

    void MirrorSelection() {
        ListWidget& list = List();
        QItemSelectionModel& selection = *list.selectionModel();
        const int selected = view_.Items()->IndexOf(view_.Selected());
        const int focused = view_.Items()->IndexOf(view_.ItemFocused());
        if (selected >= 0 && selected < model_->rowCount()) {
            selection.select(model_->index(selected, 0),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        } else {
            selection.clearSelection();
        }
        if (focused >= 0 && focused < model_->rowCount()) {
            // NoUpdate moves the current row without changing the selection, so the focused and
            // selected items can differ.
            selection.setCurrentIndex(model_->index(focused, 0), QItemSelectionModel::NoUpdate);
        } else {
            selection.clearCurrentIndex();
        }
    }

    // ---- the caption editor

    void PlaceEditor() {
        const int row = view_.Items()->IndexOf(editItem_);
        // An edited item that is not found leaves the editor where it is.
        if (row < 0 || row >= model_->rowCount()) return;
        editor_.Place(List().CaptionRect(model_->index(row, 0)));
    }

    void DropEditor() {
        editor_.Drop();
        editItem_ = nullptr;
    }

    TListView& view_;
    ListModel* model_ = nullptr;
    // Set while a queued refresh is pending, and cleared by RefreshNow.
    bool scheduled_ = false;
    bool reloadRows_ = false;
    bool reloadAll_ = false;
    CaptionEditor editor_;
    // The item whose caption is being edited. It is meaningful only while editor_ is open.
    TListItem* editItem_ = nullptr;
};

}  // namespace

std::unique_ptr<TControlPeer> NewListViewPeer(TListView& view) {
    return std::make_unique<ListViewPeer>(view);
}

}  // namespace forms::qt
