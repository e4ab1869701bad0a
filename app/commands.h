#pragma once
// The operator's buttons and menu items by name, so the headless run can do
// what a mouse does: "--click NextPageButton", "--click OutputControl=7".
#include <string>
#include <string_view>
#include <vector>

class Tavolux;

// Performs one click: "NAME" presses a button or menu item; "NAME=VALUE"
// chooses a tab (by index or caption), ticks a check box (0 or 1) or presses
// a letter key ("Key=O"), then runs its change handler. Returns an error
// text, empty on success.
std::string Click(Tavolux& app, std::string_view click);

// The names Click knows, for the usage text.
std::vector<std::string> ClickNames();
