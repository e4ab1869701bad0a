#pragma once
// The menu items of the site commands: the Flash settings and headings
// items of "Options", the site items of "Upload", the "Links" menu and the
// "???" menu with "Settings".
class QMenuBar;
class QWidget;
class Tavolux;

// Adds the items to the menu bar's "Options" and "Upload" menus and adds the
// two menus of their own; the items follow the program's state from then on.
void AddSiteMenus(QMenuBar* bar, Tavolux& app, QWidget* owner);
