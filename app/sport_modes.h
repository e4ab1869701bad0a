#pragma once
// The sport switch, the output tabs and the operator window's keys.
class TMainForm;

// Switches the operator window and the display windows to a sport (0 diving,
// 1 synchro, 2 trampoline), then runs the output-tab switch and the layout refresh.
void SportSwitch(TMainForm& main, int mode);

// "Use Flash Applet": the operator window's size, captions and judge boxes.
void ApplyFlashOption(TMainForm& main);

// Shows the display window that belongs to the active output tab and hides the others.
void OutputControlChange(TMainForm& main);

// A language menu item (0 English, 1 French, 2 Both); the checked one does nothing.
void LanguageClick(TMainForm& main, int language);

// A key pressed on the operator window (a letter, upper or lower case).
void OperatorKey(TMainForm& main, char key);
