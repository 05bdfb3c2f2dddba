// The peer of a list view: a tree view without branches over the list's own table model, in
// report view. Input goes to the control, which owns selection and order; the widget's own
// selection only mirrors the control's. The caption editor is a line edit laid over the
// caption, as the original system lays its edit control.

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "forms/application.h"
#include "forms/listview.h"
#include "forms/qt/clock.h"
#include "forms/qt/factory.h"
#include "forms/qt/keys.h"
#include "forms/qt/listmodel.h"
#include "forms/qt/peerbase.h"
#include "shell/imagelist.h"

namespace forms::qt {

namespace {

// Lends the layout of an item's parts, to place the editor on the caption.
class ItemDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::initStyleOption;
    using QStyledItemDelegate::QStyledItemDelegate;
};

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
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItemDelegate(new ItemDelegate(this));
    }

    // Where the caption's text is drawn in a row, in viewport coordinates.
    QRect CaptionRect(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        static_cast<ItemDelegate*>(itemDelegate())->initStyleOption(&option, index);
        return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    }
};

class ListViewPeer final : public TQtPeer, public TListViewPeer {
  public:
    explicit ListViewPeer(TListView& view) : TQtPeer(view, new ListWidget()), view_(view) {
        ListWidget& list = List();
        model_ = new ListModel(view, &list);
        list.setModel(model_);
        WatchInput(list.viewport());
        Initialize();
        model_->ReloadAll();
        ApplyColumns();
        MirrorSelection();
    }

    ~ListViewPeer() override { DropEditor(); }

    // ---- TListViewPeer

    TListItem* ItemAt(int x, int y) override {
        RefreshNow();
        ListWidget& list = List();
        const QPoint p = list.viewport()->mapFrom(&list, QPoint(x, y));
        if (!list.viewport()->rect().contains(p)) return nullptr;
        return ItemAtViewport(p);
    }

    bool BeginEdit(TListItem& item) override {
        if (editor_) EndEdit(true);
        RefreshNow();
        const int row = view_.Items()->IndexOf(&item);
        if (row < 0) return false;
        ListWidget& list = List();
        const QModelIndex index = model_->index(row, 0);
        list.scrollTo(index);
        editItem_ = &item;
        editor_ = new QLineEdit(list.viewport());
        editor_->setFont(list.font());
        editor_->setText(QString::fromStdString(item.Caption()));
        editor_->selectAll();
        PlaceEditor();
        editor_->installEventFilter(this);
        editor_->show();
        // The edit takes the keyboard, also when a menu that has just closed left no window
        // active.
        if (!list.isActiveWindow()) list.activateWindow();
        editor_->setFocus(Qt::OtherFocusReason);
        return true;
    }

    TListItem* EditedItem() const override { return editor_ ? editItem_ : nullptr; }

    void ItemRemoving(TListItem& item) override {
        if (&item == clickItem_) clickItem_ = nullptr;
        if (&item == editCandidate_) {
            editCandidate_ = nullptr;
            editTimer_.reset();
        }
        if (editor_ && &item == editItem_) DropEditor();
    }

    void ItemsChanged(bool order) override {
        reloadRows_ = reloadRows_ || order;
        Schedule();
    }

    void ColumnsChanged() override {
        reloadAll_ = true;
        Schedule();
    }

    int VisibleRows() override {
        const ListWidget& list = List();
        return std::max(1, list.viewport()->height() / std::max(1, list.sizeHintForRow(0)));
    }

    void ShowItem(TListItem& item) override {
        RefreshNow();
        const int row = view_.Items()->IndexOf(&item);
        if (row >= 0 && row < model_->rowCount()) List().scrollTo(model_->index(row, 0));
    }

  protected:
    void ApplyState() override {
        ListWidget& list = List();
        list.setHeaderHidden(view_.ViewStyle() != vsReport);
        list.header()->setSectionsClickable(view_.ColumnClick());
        if (const shell::ImageList* images = view_.SmallImageList(kPeerKey)) {
            list.setIconSize(QSize(images->Width(), images->Height()));
        }
        list.viewport()->update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (editor_ && watched == editor_) return EditorEvent(*event);
        if (watched == Widget() && event->type() == QEvent::FocusIn) {
            focusCameWithPress_ =
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        }
        return TQtPeer::eventFilter(watched, event);
    }

    bool MouseEvent(QWidget* source, QMouseEvent& event) override {
        ListWidget& list = List();
        if (source != list.viewport()) return TQtPeer::MouseEvent(source, event);
        QPointer<ListViewPeer> self(this);
        switch (event.type()) {
            case QEvent::MouseButtonPress: {
                editTimer_.reset();
                editCandidate_ = nullptr;
                RefreshNow();
                // A click on the caption of the item that already had the selection and the
                // focus, in a list that had the focus, asks for an edit.
                const QPoint p = event.position().toPoint();
                TListItem* hit = ItemAtViewport(p);
                const bool hadFocus = !focusCameWithPress_;
                focusCameWithPress_ = false;
                clickItem_ = nullptr;
                if (event.button() == Qt::LeftButton && hit != nullptr && hit->Selected() &&
                    hit->Focused() && hadFocus && OnCaption(*hit, p)) {
                    clickItem_ = hit;
                }
                TQtPeer::MouseEvent(source, event);
                return true;
            }
            case QEvent::MouseButtonRelease: {
                TListItem* candidate = event.button() == Qt::LeftButton ? clickItem_ : nullptr;
                clickItem_ = nullptr;
                // Only a click edits: a press that moved away or began a drag does not.
                const bool clicked = ReportMouse(event) == TMouseResult::Clicked;
                if (self && clicked && candidate != nullptr && candidate->Selected()) {
                    editCandidate_ = candidate;
                    editTimer_ = Timer::Start(QApplication::doubleClickInterval(),
                                              [this] { EditAfterClick(); });
                }
                return true;
            }
            case QEvent::MouseButtonDblClick:
                editTimer_.reset();
                editCandidate_ = nullptr;
                clickItem_ = nullptr;
                TQtPeer::MouseEvent(source, event);
                return true;
            default:
                TQtPeer::MouseEvent(source, event);
                return true;
        }
    }

    bool KeyPressed(QKeyEvent& event) override {
        QPointer<ListViewPeer> self(this);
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

    bool OnCaption(const TListItem& item, QPoint p) const {
        const int row = view_.Items()->IndexOf(&item);
        const QRect rect = List().CaptionRect(model_->index(row, 0));
        const int textWidth =
            List().fontMetrics().horizontalAdvance(QString::fromStdString(item.Caption()));
        return rect.contains(p) && p.x() <= rect.left() + textWidth + 4;
    }

    // ---- keeping the widget in step

    void Schedule() {
        if (scheduled_) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(
            this, [this] { RefreshNow(); }, Qt::QueuedConnection);
    }

    // Brings the widget up to the control's items now: rows, columns, selection. Reading the
    // rows sorts what is pending, once.
    void RefreshNow() {
        if (!scheduled_) return;
        scheduled_ = false;
        if (reloadAll_) {
            model_->ReloadAll();
            ApplyColumns();
        } else if (reloadRows_) {
            model_->ReloadRows();
        }
        const bool moved = reloadAll_ || reloadRows_;
        reloadAll_ = reloadRows_ = false;
        if (moved && editor_) PlaceEditor();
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
            selection.setCurrentIndex(model_->index(focused, 0), QItemSelectionModel::NoUpdate);
        } else {
            selection.clearCurrentIndex();
        }
    }

    // ---- the caption editor

    void EditAfterClick() {
        TListItem* item = editCandidate_;
        editCandidate_ = nullptr;
        if (item == nullptr || !item->Selected() || !item->Focused()) return;
        SafeCall([&] { item->EditCaption(); });
    }

    void PlaceEditor() {
        ListWidget& list = List();
        const int row = view_.Items()->IndexOf(editItem_);
        if (row < 0 || row >= model_->rowCount()) return;
        QRect rect = list.CaptionRect(model_->index(row, 0));
        const int wanted = editor_->fontMetrics().horizontalAdvance(editor_->text()) + 24;
        rect.setWidth(
            std::max(rect.width(), std::min(wanted, list.viewport()->width() - rect.left())));
        rect.setHeight(std::max(rect.height(), editor_->sizeHint().height()));
        editor_->setGeometry(rect);
    }

    bool EditorEvent(QEvent& event) {
        switch (event.type()) {
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent&>(event).key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    EndEdit(true);
                    return true;
                }
                if (key == Qt::Key_Escape) {
                    EndEdit(false);
                    return true;
                }
                return false;
            }
            case QEvent::ShortcutOverride: {
                // Enter and Esc end the edit; they are no shortcuts of the form here.
                const int key = static_cast<QKeyEvent&>(event).key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                    event.accept();
                    return true;
                }
                return false;
            }
            case QEvent::FocusOut:
                // The editor's own context menu takes the focus for a while; anything else
                // that takes it ends the edit, accepted.
                if (static_cast<QFocusEvent&>(event).reason() != Qt::PopupFocusReason)
                    EndEdit(true);
                return false;
            default:
                return false;
        }
    }

    // Ends the edit: the control hears of it only when it is accepted.
    void EndEdit(bool accepted) {
        if (!editor_) return;
        const bool hadFocus = editor_->hasFocus();
        const std::string text = editor_->text().toStdString();
        TListItem* item = editItem_;
        DropEditor();
        if (hadFocus) List().setFocus(Qt::OtherFocusReason);
        SafeCall([&] { view_.EditEnded(kPeerKey, item, accepted, text); });
    }

    void DropEditor() {
        QPointer<QLineEdit> editor = editor_;
        editor_ = nullptr;
        editItem_ = nullptr;
        if (!editor) return;
        editor->removeEventFilter(this);
        editor->hide();
        editor->deleteLater();
    }

    TListView& view_;
    ListModel* model_ = nullptr;
    bool scheduled_ = false;
    bool reloadRows_ = false;
    bool reloadAll_ = false;
    bool focusCameWithPress_ = false;
    TListItem* clickItem_ = nullptr;      // pressed on its caption while selected and focused
    TListItem* editCandidate_ = nullptr;  // to be edited when the double-click time is over
    std::unique_ptr<Timer> editTimer_;
    QPointer<QLineEdit> editor_;
    TListItem* editItem_ = nullptr;
};

}  // namespace

std::unique_ptr<TControlPeer> NewListViewPeer(TListView& view) {
    return std::make_unique<ListViewPeer>(view);
}

}  // namespace forms::qt
