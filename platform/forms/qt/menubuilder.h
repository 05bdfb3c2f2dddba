#pragma once
// Menus on the toolkit: the items of a menu as actions of a menu bar or popup.

#include <QMenu>
#include <QMenuBar>

#include "forms/menus.h"

namespace forms::qt {

// The text the toolkit shows for an item: the caption, and its shortcut after a tab.
QString MenuItemText(const TMenuItem& item);
// Fills a menu bar with the menu's items, each top item a drop-down menu; choosing an item
// clicks it.
void BuildMenuBar(QMenuBar& bar, TMenuItem& root);
// Fills a drop-down or popup menu with the items under parent; with clicks, choosing an item
// clicks it (a popup's choice is taken from its run instead).
void BuildMenu(QMenu& menu, TMenuItem& parent, bool clicks);
// The item an action of a built menu stands for.
TMenuItem* ItemOf(const QAction* action);

}  // namespace forms::qt
