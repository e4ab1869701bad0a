#pragma once
// The operator window's "Scoreboard" menu.
#include <functional>

class QMenu;
class QMenuBar;
class QWidget;
class ScoreboardLink;
struct ScoreboardControls;

// Adds "Scoreboard" with "Serial Port Configuration", "Connect Scoreboard"
// (its caption follows the link) and "Help". The actions carry the control
// names as object names. `dialogParent` owns the setup dialog.
QMenu* AddScoreboardMenu(QMenuBar* bar, ScoreboardLink& link, ScoreboardControls& controls, QWidget* dialogParent);
