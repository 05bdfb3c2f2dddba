// The peer of a tree view: a QTreeView over a model of the control's own nodes. Input goes to
// the control, which owns selection, expansion and when a caption is edited; the widget only
// shows them. The caption editor is the item views' own (captioneditor.h).

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

#include "forms/imagelist.h"
#include "forms/qt/captioneditor.h"
#include "forms/qt/factory.h"
#include "forms/qt/keys.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/text.h"
#include "forms/qt/treemodel.h"
#include "forms/safecall.h"
#include "forms/treeview.h"
#include "shell/qt/imagelist_qt.h"

namespace forms::qt {

namespace {

class TreeWidget : public QTreeView {
  public:
    TreeWidget() { setItemDelegate(new CaptionDelegate(this)); }

    // The widget outlives its peer by a moment (it is deleted later); from then on it is inert.
    void Detach() {
        QAbstractItemModel* model = this->model();
        setModel(nullptr);
        delete model;
    }

    // Where the caption's text is drawn in a row, in viewport coordinates.
    QRect CaptionRect(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return qt::CaptionRect(*this, option, index);
    }
};

class TreeViewPeer : public TQtPeer, public TTreeViewPeer {
  public:
    explicit TreeViewPeer(TTreeView& tree)
        : TQtPeer(tree, new TreeWidget()),
          tree_(tree),
          view_(static_cast<TreeWidget*>(Widget())),
          editor_(*view_) {
        model_ = new TreeNodesModel(tree.Items(), view_);
        view_->setModel(model_);
        view_->setHeaderHidden(true);
        // The column is as wide as the widest caption, and the view scrolls sideways to it, as
        // the system's tree control does.
        view_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        view_->header()->setStretchLastSection(false);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setUniformRowHeights(true);
        view_->setItemsExpandable(false);
        view_->setExpandsOnDoubleClick(false);
        view_->setSelectionMode(QAbstractItemView::SingleSelection);
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        view_->setLineWidth(2);
        WatchInput(view_->viewport());
        ImagesChanged();
        Initialize();
        ApplyExpanded(nullptr);
        SelectionChanged(tree.Selected());
    }

    ~TreeViewPeer() override {
        editor_.Drop();
        view_->Detach();
    }

    QWidget* ClientWidget() const override { return view_->viewport(); }

    void NodesInserting(TTreeNode* parent, int index) override { model_->Inserting(parent, index); }
    void NodesInserted() override {
        Sync([&] { model_->Inserted(); });
    }
    void NodesRemoving(TTreeNode* parent, int first, int last) override {
        if (editor_.Open()) {
            const auto& siblings = tree_.Items()->ChildrenOf(parent);
            for (int i = first; i <= last; ++i) {
                const TTreeNode* gone = siblings[static_cast<size_t>(i)].get();
                if (editNode_ != nullptr && (editNode_ == gone || editNode_->HasAsParent(gone)))
                    DropEditor();
            }
        }
        model_->Removing(parent, first, last);
    }
    void NodesRemoved() override {
        Sync([&] { model_->Removed(); });
    }
    void NodesReordering(TTreeNode* parent) override { model_->Reordering(parent); }
    void NodesReordered(TTreeNode* parent) override {
        Sync([&] { model_->Reordered(parent); });
    }
    void NodesResetting() override {
        DropEditor();
        model_->Resetting();
    }
    void NodesReset() override {
        Sync([&] { model_->Reset(); });
    }
    void NodeChanged(TTreeNode* node) override {
        model_->Changed(node);
        PlaceEditor();
    }
    void UpdatesBegun() override { view_->setUpdatesEnabled(false); }
    void UpdatesEnded() override { view_->setUpdatesEnabled(true); }

    void ExpandedChanged(TTreeNode* node) override {
        Sync([&] { view_->setExpanded(model_->IndexOf(node), node->Expanded()); });
    }

    void SelectionChanged(TTreeNode* node) override {
        Sync([&] {
            model_->SetSelectedNode(node);
            const QModelIndex index = model_->IndexOf(node);
            if (index.isValid()) {
                view_->selectionModel()->setCurrentIndex(index,
                                                         QItemSelectionModel::ClearAndSelect);
                view_->scrollTo(index);
            } else {
                view_->selectionModel()->clear();
            }
        });
    }

    void ImagesChanged() override {
        TImageList* images = tree_.Images();
        if (images) view_->setIconSize(QSize(images->Width(), images->Height()));
        model_->SetIconSource(images ? TreeNodesModel::IconSource([images](int index) {
            return shell::ImageListIcon(*images->Handle(), index);
        })
                                     : TreeNodesModel::IconSource());
        view_->doItemsLayout();
        view_->viewport()->update();
    }

    void BeginEdit(TTreeNode* node) override {
        if (editor_.Open()) editor_.End(true);
        const QModelIndex index = model_->IndexOf(node);
        if (!index.isValid()) return;
        view_->scrollTo(index);
        editNode_ = node;
        editor_.Begin(
            ToQt(node->Text()), view_->CaptionRect(index),
            [this](bool accepted, const QString& text) {
                TTreeNode* edited = editNode_;
                editNode_ = nullptr;
                SafeCall([&] { tree_.EditEnded(kPeerKey, edited, accepted, FromQt(text)); });
            });
    }

    bool IsEditing() const override { return editor_.Open(); }

    TTreeNode* NodeAt(int x, int y) const override {
        // A row reaches across the pane, also past the column of the captions.
        const int columnEnd = view_->header()->sectionViewportPosition(0) + view_->columnWidth(0);
        if (x >= columnEnd && x < view_->viewport()->width()) x = columnEnd - 1;
        return TreeNodesModel::NodeOf(view_->indexAt(QPoint(x, y)));
    }

    TRect NodeRect(const TTreeNode* node, bool textOnly) const override {
        QRect r = view_->visualRect(model_->IndexOf(node));
        if (r.isEmpty()) return {};
        if (!textOnly) r = QRect(0, r.top(), view_->viewport()->width(), r.height());
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }

    TRect CaptionRect(const TTreeNode* node) const override {
        const QModelIndex index = model_->IndexOf(node);
        if (view_->visualRect(index).isEmpty()) return {};
        const QRect r = CaptionTextRect(*view_, view_->CaptionRect(index), ToQt(node->Text()));
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }

    int VisibleRows() const override {
        return std::max(1, view_->viewport()->height() / std::max(1, view_->sizeHintForRow(0)));
    }

  protected:
    void ApplyColor() override {
        TQtPeer::ApplyColor();
        QPalette palette = view_->palette();
        palette.setColor(QPalette::Base, palette.color(view_->backgroundRole()));
        view_->setPalette(palette);
    }

    void ApplyState() override { view_->setIndentation(tree_.Indent()); }

    bool MouseEvent(QWidget* source, QMouseEvent& event) override {
        // What a press on the rows does is the control's; the widget only shows it.
        const bool rows = source == view_->viewport();
        return TQtPeer::MouseEvent(source, event) || rows;
    }

    bool KeyPressed(QKeyEvent& event) override {
        QPointer<TreeViewPeer> self(this);
        if (TQtPeer::KeyPressed(event) || !self) return true;
        // Tab moves the focus as the toolkit does; every other key stays with the control: the
        // widget neither searches nor selects.
        return VirtualKey(event) != VK_TAB;
    }

  private:
    // Runs a change of the model or the view, then keeps the editor on its caption and the
    // view's current row on the control's selection.
    template <class F>
    void Sync(F&& f) {
        f();
        PlaceEditor();
        // The view may have moved its current row on its own; the control's choice stands.
        const QModelIndex wanted = model_->IndexOf(tree_.Selected());
        if (view_->currentIndex() != wanted) {
            if (wanted.isValid())
                view_->selectionModel()->setCurrentIndex(wanted,
                                                         QItemSelectionModel::ClearAndSelect);
            else
                view_->selectionModel()->clear();
        }
    }

    // Opens in the view every node the control holds open, below parent.
    void ApplyExpanded(TTreeNode* parent) {
        for (const auto& node : tree_.Items()->ChildrenOf(parent)) {
            if (node->Expanded()) view_->setExpanded(model_->IndexOf(node.get()), true);
            ApplyExpanded(node.get());
        }
    }

    // Lays the editor over its node's caption where it now is; one that a collapse hid goes.
    void PlaceEditor() {
        if (!editor_.Open()) return;
        const QModelIndex index = model_->IndexOf(editNode_);
        if (view_->visualRect(index).isEmpty())
            DropEditor();
        else
            editor_.Place(view_->CaptionRect(index));
    }

    void DropEditor() {
        editor_.Drop();
        editNode_ = nullptr;
    }

    TTreeView& tree_;
    TreeWidget* view_;
    TreeNodesModel* model_;
    CaptionEditor editor_;
    TTreeNode* editNode_ = nullptr;
};

}  // namespace

std::unique_ptr<TControlPeer> NewTreeViewPeer(TTreeView& tree) {
    return std::make_unique<TreeViewPeer>(tree);
}

}  // namespace forms::qt
