// The peer of a tree view: a QTreeView over a model of the control's own nodes. Expansion by
// the user goes through the control first (its OnExpanding may refuse it), so the view's own
// expanding by mouse and keyboard is off and done here instead.

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

#include "forms/application.h"
#include "forms/imagelist.h"
#include "forms/qt/factory.h"
#include "forms/qt/peerbase.h"
#include "forms/qt/treemodel.h"
#include "forms/treeview.h"
#include "shell/qt/imagelist_qt.h"

namespace forms::qt {

namespace {

class TreeWidget : public QTreeView {
  public:
    explicit TreeWidget(TTreeView& control) : control_(&control) {}

    // The widget outlives its peer by a moment (it is deleted later); from then on it is inert.
    void Detach() {
        control_ = nullptr;
        QAbstractItemModel* model = this->model();
        setModel(nullptr);
        delete model;
    }

    // Whether a point of the viewport lies on the expand button of index's row.
    bool OnButton(const QModelIndex& index, QPoint p) const {
        if (!index.isValid() || !model()->hasChildren(index)) return false;
        const QRect item = visualRect(index);
        return p.x() < item.left() && p.x() >= item.left() - indentation();
    }

    using QTreeView::edit;
    bool Editing() const { return state() == EditingState; }
    // While the view takes the focus it moves its current row by itself; that is no selection.
    bool TakingFocus() const { return takingFocus_; }

    void Toggle(const QModelIndex& index) {
        TTreeNode* node = TreeNodesModel::NodeOf(index);
        if (!node || !control_) return;
        SafeCall([&] {
            if (node->Expanded())
                node->Collapse(false);
            else
                node->Expand(false);
        });
    }

  protected:
    void focusInEvent(QFocusEvent* event) override {
        takingFocus_ = true;
        QTreeView::focusInEvent(event);
        takingFocus_ = false;
    }

    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        const QModelIndex index = indexAt(p);
        if (event->button() == Qt::LeftButton && OnButton(index, p)) {
            Toggle(index);
            return;
        }
        QTreeView::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        const QModelIndex index = indexAt(p);
        if (event->button() == Qt::LeftButton && index.isValid()) {
            // The second press of a double click on a button toggles like the first did.
            Toggle(index);
            if (OnButton(index, p)) return;
        }
        QTreeView::mouseDoubleClickEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!control_) return;
        const QModelIndex current = currentIndex();
        TTreeNode* node = TreeNodesModel::NodeOf(current);
        const bool keypad = event->modifiers() & Qt::KeypadModifier;
        if (node && event->modifiers() == Qt::NoModifier) {
            if (event->key() == Qt::Key_Right) {
                if (!node->Expanded())
                    Toggle(current);
                else if (TTreeNode* child = node->GetFirstChild())
                    SafeCall([&] { control_->UserSelect(kPeerKey, child); });
                return;
            }
            if (event->key() == Qt::Key_Left) {
                if (node->Expanded())
                    Toggle(current);
                else if (node->Parent())
                    SafeCall([&] { control_->UserSelect(kPeerKey, node->Parent()); });
                return;
            }
        }
        if (node && keypad && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
            if (node->Expanded() != (event->key() == Qt::Key_Plus)) Toggle(current);
            return;
        }
        QTreeView::keyPressEvent(event);
    }

    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        // A click on the selected node only schedules the edit, which comes back here as
        // AllEditTriggers; the control is asked once, when the editor is about to open.
        const bool opens = trigger == AllEditTriggers ||
                           (trigger != SelectedClicked && (editTriggers() & trigger) != 0);
        if (opens && state() != EditingState) {
            TTreeNode* node = TreeNodesModel::NodeOf(index);
            if (!node || !control_) return false;
            bool allowed = false;
            SafeCall([&] { allowed = control_->CanEdit(kPeerKey, node); });
            if (!allowed) return false;
        }
        return QTreeView::edit(index, trigger, event);
    }

  private:
    TTreeView* control_;
    bool takingFocus_ = false;
};

class TreeViewPeer : public TQtPeer, public TTreeViewPeer {
  public:
    explicit TreeViewPeer(TTreeView& tree)
        : TQtPeer(tree, new TreeWidget(tree)),
          tree_(tree),
          view_(static_cast<TreeWidget*>(Widget())) {
        model_ = new TreeNodesModel(tree.Items(), view_);
        model_->SetCaptionStore([this](TTreeNode* node, const QString& text) {
            SafeCall([&] { tree_.UserEdited(kPeerKey, node, text.toStdString()); });
        });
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
        view_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        view_->setLineWidth(2);
        QObject::connect(
            view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || view_->TakingFocus()) return;
                SafeCall([&] { tree_.UserSelect(kPeerKey, TreeNodesModel::NodeOf(current)); });
            });
        WatchInput(view_->viewport());
        ImagesChanged();
        Initialize();
        ApplyExpanded(nullptr);
        SelectionChanged(tree.Selected());
    }

    ~TreeViewPeer() override {
        QObject::disconnect(view_->selectionModel(), nullptr, this, nullptr);
        view_->Detach();
    }

    QWidget* ClientWidget() const override { return view_->viewport(); }

    void NodesInserting(TTreeNode* parent, int index) override { model_->Inserting(parent, index); }
    void NodesInserted() override {
        Sync([&] { model_->Inserted(); });
    }
    void NodesRemoving(TTreeNode* parent, int first, int last) override {
        syncing_ = true;
        model_->Removing(parent, first, last);
    }
    void NodesRemoved() override {
        Sync([&] { model_->Removed(); });
    }
    void NodesReordering(TTreeNode* parent) override {
        syncing_ = true;
        model_->Reordering(parent);
    }
    void NodesReordered(TTreeNode* parent) override {
        Sync([&] { model_->Reordered(parent); });
    }
    void NodesResetting() override {
        syncing_ = true;
        model_->Resetting();
    }
    void NodesReset() override {
        Sync([&] { model_->Reset(); });
    }
    void NodeChanged(TTreeNode* node) override { model_->Changed(node); }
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
        const QModelIndex index = model_->IndexOf(node);
        if (index.isValid()) view_->edit(index);
    }

    bool IsEditing() const override { return view_->Editing(); }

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

  protected:
    void ApplyColor() override {
        TQtPeer::ApplyColor();
        QPalette palette = view_->palette();
        palette.setColor(QPalette::Base, palette.color(view_->backgroundRole()));
        view_->setPalette(palette);
    }

    void ApplyState() override {
        view_->setIndentation(tree_.Indent());
        model_->SetEditable(!tree_.ReadOnly());
        view_->setEditTriggers(tree_.ReadOnly() ? QAbstractItemView::NoEditTriggers
                                                : QAbstractItemView::SelectedClicked |
                                                      QAbstractItemView::EditKeyPressed);
    }

  private:
    // Runs a change of the model or the view in which the view's own moves of the current
    // node are not the user's.
    template <class F>
    void Sync(F&& f) {
        syncing_ = true;
        f();
        syncing_ = false;
        // The view may have moved its current row on its own; the control's choice stands.
        const QModelIndex wanted = model_->IndexOf(tree_.Selected());
        if (view_->currentIndex() != wanted) {
            syncing_ = true;
            if (wanted.isValid())
                view_->selectionModel()->setCurrentIndex(wanted,
                                                         QItemSelectionModel::ClearAndSelect);
            else
                view_->selectionModel()->clear();
            syncing_ = false;
        }
    }

    // Opens in the view every node the control holds open, below parent.
    void ApplyExpanded(TTreeNode* parent) {
        for (const auto& node : tree_.Items()->ChildrenOf(parent)) {
            if (node->Expanded()) view_->setExpanded(model_->IndexOf(node.get()), true);
            ApplyExpanded(node.get());
        }
    }

    TTreeView& tree_;
    TreeWidget* view_;
    TreeNodesModel* model_;
    bool syncing_ = false;
};

}  // namespace

std::unique_ptr<TControlPeer> NewTreeViewPeer(TTreeView& tree) {
    return std::make_unique<TreeViewPeer>(tree);
}

}  // namespace forms::qt
