#pragma once
// The sport switch, the output tabs and the operator window's keys.
#include "core/sport_mode.h"

class Tavolux;

// Switches the operator window and the display windows to a sport, then runs
// the output-tab switch and the layout refresh.
void SportSwitch(Tavolux& app, SportMode mode);

// "Use Flash Applet": the operator window's size, captions and judge boxes.
void ApplyFlashOption(Tavolux& app);

// Shows the display window that belongs to the active output tab and hides the others.
void OutputControlChange(Tavolux& app);

// A language menu item (0 English, 1 French, 2 Both); the checked one does nothing.
void LanguageClick(Tavolux& app, int language);

// A key pressed on the operator window (a letter, upper or lower case).
void OperatorKey(Tavolux& app, char key);
