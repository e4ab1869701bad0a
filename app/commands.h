#pragma once
// The operator's commands by name, so the headless run can do what a mouse
// does: "--click NextPageButton", "--click OutputControl=7". Each command is
// registered once in `Tavolux::Commands`; the operator window builds its
// controls and menus from the same entries.
#include <string>
#include <string_view>
#include <vector>

class Tavolux;

// Registers every operator command into app.Commands.
void RegisterCommands(Tavolux& app);

// Performs one click: "NAME" presses a button or menu item; "NAME=VALUE"
// chooses a tab (by index or caption), ticks a check box (0 or 1) or presses
// a letter key ("Key=O"). Returns an error text, empty on success.
std::string Click(Tavolux& app, std::string_view click);

// The names Click knows, for the usage text.
std::vector<std::string> ClickNames(const Tavolux& app);
