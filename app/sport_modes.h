#pragma once
// The sport switch, the output tabs and the operator window's keys.
#include <optional>
#include <string>
#include <vector>

#include "core/sport_mode.h"

class Tavolux;

// Which sport's standings these lines are, told by each format's own header
// line; nothing when no format (or more than one) matches.
std::optional<SportMode> StandingsSport(const std::vector<std::string>& lines);
// Why the display file cannot feed the sport chosen now ("" when it can):
// not chosen, missing, or another sport's standings.
std::string DisplayFileProblem(Tavolux& app);
// The public windows while nothing of the sport has been read.
void ShowWaitingForResults(Tavolux& app);

// Switches the operator window and the display windows to a sport, then runs
// the output-tab switch and the layout refresh.
void SportSwitch(Tavolux& app, SportMode mode);
// The Sport menu: the switch, then a display file that cannot feed the new
// sport is named on the indicator and the operator is offered the file dialog.
void SportSwitchClick(Tavolux& app, SportMode mode);

// "Use Flash Applet": the operator window's size, captions and judge boxes.
void ApplyFlashOption(Tavolux& app);

// Shows the display window that belongs to the active output tab and hides the others.
void OutputControlChange(Tavolux& app);

// A language menu item (0 English, 1 French, 2 Both); the checked one does nothing.
void LanguageClick(Tavolux& app, int language);

// A key pressed on the operator window (a letter, upper or lower case).
void OperatorKey(Tavolux& app, char key);
