// The peer of a list box: a tree view without branches or header over the list's own model,
// one column as wide as the window, rows of the control's item height. Input goes to the
// control, which owns the selection; the widget's own selection only mirrors it.

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "forms/listbox.h"
#include "forms/qt/factory.h"
#include "forms/qt/keys.h"
#include "forms/qt/listboxmodel.h"
#include "forms/qt/peerbase.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

// How far one step of an entry's indent moves it, in pixels.
constexpr int kIndentStep = 10;

// Draws each entry moved right by its indent.
class IndentDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->rect.setLeft(option->rect.left() +
                             index.data(ListBoxModel::kIndentRole).toInt() * kIndentStep);
    }
};

class ListBoxWidget final : public QTreeView {
  public:
    ListBoxWidget() {
        setHeaderHidden(true);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setIndentation(0);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextElideMode(Qt::ElideNone);
        setIconSize(QSize(16, 16));
        setFocusPolicy(Qt::StrongFocus);
        header()->setStretchLastSection(true);
        setItemDelegate(new IndentDelegate(this));
    }
};

class ListBoxPeer final : public TQtPeer, public TListBoxPeer {
  public:
    explicit ListBoxPeer(TCustomListBox& box) : TQtPeer(box, new ListBoxWidget()), box_(box) {
        ListBoxWidget& list = List();
        model_ = new ListBoxModel(box, &list);
        list.setModel(model_);
        WatchInput(list.viewport());
        Initialize();
    }

    // ---- TListBoxPeer

    int ItemAtPos(TPoint pos, bool existing) override {
        ListBoxWidget& list = List();
        const QPoint p = list.viewport()->mapFrom(&list, QPoint(pos.x, pos.y));
        if (!list.viewport()->rect().contains(p)) return -1;
        return RowAt(p, existing);
    }

    int VisibleRows() override {
        return std::max(1, List().viewport()->height() / box_.ItemHeight());
    }

  protected:
    void ApplyState() override {
        ListBoxWidget& list = List();
        const bool reload =
            generation_ != box_.Generation(kPeerKey) || itemHeight_ != box_.ItemHeight();
        if (reload) {
            generation_ = box_.Generation(kPeerKey);
            itemHeight_ = box_.ItemHeight();
            model_->Reload();
        }
        const int selected = box_.EntryIndex(kPeerKey);
        QItemSelectionModel& selection = *list.selectionModel();
        if (selected >= 0 && selected < model_->rowCount()) {
            const QModelIndex index = model_->index(selected);
            selection.setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (reload || selected != shownIndex_) list.scrollTo(index);
        } else {
            selection.clearSelection();
            selection.clearCurrentIndex();
        }
        shownIndex_ = selected;
        list.viewport()->update();
    }

    bool MouseEvent(QWidget* source, QMouseEvent& event) override {
        ListBoxWidget& list = List();
        if (source != list.viewport()) return TQtPeer::MouseEvent(source, event);
        const bool press =
            event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
        if (press && event.button() == Qt::LeftButton) {
            // The entry under the pointer is selected before the control hears of the press.
            const int row = RowAt(event.position().toPoint(), true);
            SafeCall([&] { box_.UserPressed(kPeerKey, row); });
        }
        TQtPeer::MouseEvent(source, event);
        // The widget neither selects nor scrolls by itself: the control decides.
        return true;
    }

    bool KeyPressed(QKeyEvent& event) override {
        QPointer<ListBoxPeer> self(this);
        if (TQtPeer::KeyPressed(event) || !self) return true;
        // Tab moves the focus as the toolkit does; every other key stays with the control.
        return VirtualKey(event) != VK_TAB;
    }

  private:
    ListBoxWidget& List() const { return *static_cast<ListBoxWidget*>(Widget()); }

    // The entry at a point of the viewport; below the last entry, -1 when existing, else the
    // number of entries.
    int RowAt(QPoint p, bool existing) const {
        const QModelIndex index = List().indexAt(p);
        if (index.isValid()) return index.row();
        return existing ? -1 : model_->rowCount();
    }

    TCustomListBox& box_;
    ListBoxModel* model_ = nullptr;
    unsigned generation_ = ~0u;
    int itemHeight_ = 0;
    int shownIndex_ = -1;
};

}  // namespace

std::unique_ptr<TControlPeer> NewListBoxPeer(TCustomListBox& box) {
    return std::make_unique<ListBoxPeer>(box);
}

}  // namespace forms::qt
