/*
 * Builds toolkit menus from the library's menu items and sends choices back to those items.
 * BuildMenu walks an item's children recursively: a line becomes a separator, an item with
 * children becomes a submenu, and any other item becomes a plain action. SetUpAction stores each
 * item's address in its action's data, and ItemOf reads it back. BuildMenuBar does the same for a
 * bar's top level and connects each leaf action to its item's Click. PopupMenu builds without
 * connections, runs the menu modally and clicks the chosen item after the menu has closed.
 */
#include "forms/qt/menubuilder.h"

#include "forms/application.h"
#include "forms/library_access.h"
#include "forms/qt/factory.h"
#include "forms/qt/text.h"
#include "forms/safecall.h"

namespace forms::qt {

namespace {

void ConnectClick(QAction& action, TMenuItem& item) {
    // The action is the connection's context, so the connection ends with the action. The lambda
    // holds the item by reference, so the item has to outlive the action, and the click runs
    // inside SafeCall.
    QObject::connect(&action, &QAction::triggered, &action,
                     [&item] { SafeCall([&item] { item.Click(); }); });
}

void SetUpAction(QAction& action, TMenuItem& item) {
    // ItemOf casts this address back.
    action.setData(QVariant::fromValue(static_cast<void*>(&item)));
    action.setEnabled(item.Enabled());
    action.setVisible(item.Visible());
    // Only a checked item makes its action checkable; an unchecked item's action is left as the
    // toolkit made it.
    if (item.Checked()) {
        action.setCheckable(true);
        action.setChecked(true);
    }
}

}  // namespace

QString MenuItemText(const TMenuItem& item) {
    QString text = ToQt(item.Caption());
    const AnsiString shortCut = ShortCutToText(item.ShortCut());
    // The toolkit shows text after a tab as the shortcut column, giving caption, tab, shortcut; an
    // empty shortcut text adds nothing.
    if (!shortCut.empty()) text += '\t' + ToQt(shortCut);
    return text;
}

TMenuItem* ItemOf(const QAction* action) {
    if (action == nullptr) return nullptr;
    // An action without such data gives an invalid variant, which reads as a null pointer.
    return static_cast<TMenuItem*>(action->data().value<void*>());
}

void BuildMenu(QMenu& menu, TMenuItem& parent, bool clicks) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem& item = *parent.Items(i);
        if (item.IsLine()) {
            // A separator gets no item address, so ItemOf returns null for it.
            menu.addSeparator()->setVisible(item.Visible());
            continue;
        }
        QAction* action;
        if (item.Count() > 0) {
            QMenu* sub = menu.addMenu(MenuItemText(item));
            BuildMenu(*sub, item, clicks);
            action = sub->menuAction();
        } else {
            action = menu.addAction(MenuItemText(item));
            // Without clicks, as in PopupMenu, the choice comes from the menu's run instead.
            if (clicks) ConnectClick(*action, item);
        }
        SetUpAction(*action, item);
    }
}

void BuildMenuBar(QMenuBar& bar, TMenuItem& root) {
    // The old menus go with their actions; one may be handling the click that changed the bar.
    for (QMenu* old : bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    // clear drops the bar's actions, while the menus themselves are deleted later.
    bar.clear();
    for (int i = 0; i < root.Count(); ++i) {
        TMenuItem& item = *root.Items(i);
        QAction* action;
        if (item.Count() > 0) {
            QMenu* sub = bar.addMenu(MenuItemText(item));
            BuildMenu(*sub, item, true);
            action = sub->menuAction();
        } else {
            action = bar.addAction(MenuItemText(item));
            ConnectClick(*action, item);
        }
        SetUpAction(*action, item);
    }
}

void PopupMenu(TPopupMenu& menu, int x, int y) {
    EnsureApplication();
    QMenu popup;
    popup.setObjectName(ToQt(menu.Name()));
    BuildMenu(popup, *menu.Items(), false);
    QAction* chosen = nullptr;
    {
        // The modal-loop guard covers only the run, so Click below runs after it has ended.
        const TLibraryAccess::TModalLoop loop;
        chosen = popup.exec(QPoint(x, y));
    }
    // The choice runs once the menu is closed.
    if (TMenuItem* item = ItemOf(chosen)) item->Click();
}

}  // namespace forms::qt
