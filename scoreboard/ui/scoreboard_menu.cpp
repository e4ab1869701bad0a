/*
 * Builds the Scoreboard menu from the controls' captions and routes its actions to the link. The
 * lambdas hold the link and controls by reference, so both must outlive the menu.
 */
#include "scoreboard/ui/scoreboard_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/cp1252.h"
#include "scoreboard/scoreboard_controls.h"
#include "scoreboard/scoreboard_link.h"
#include "scoreboard/ui/serial_setup_dialog.h"

namespace {
// Captions are held as cp1252 and converted to UTF-8 for Qt.
QString Q(const std::string& s) { return QString::fromStdString(cp1252::toUtf8(s)); }
}  // namespace

QMenu* AddScoreboardMenu(QMenuBar* bar, ScoreboardLink& link, ScoreboardControls& controls, QWidget* dialogParent) {
  QMenu* menu = bar->addMenu(QStringLiteral("Scoreboard"));
  menu->setObjectName(QStringLiteral("Scoreboard"));

  QAction* setup = menu->addAction(Q(controls.SerialPortConnection1.caption));
  setup->setObjectName(QStringLiteral("SerialPortConnection1"));
  QObject::connect(setup, &QAction::triggered, menu, [&link, dialogParent] {
    // The new settings are only stored; an open connection keeps its own copy until the next
    // connect.
    if (auto s = RunSerialSetupDialog(link.Settings(), dialogParent)) link.SetSettings(*s);
  });

  QAction* turnOn = menu->addAction(Q(controls.TurnScoreboardOn1.caption));
  turnOn->setObjectName(QStringLiteral("TurnScoreboardOn1"));
  // The caption is read from the controls each time, since the link sets it on connect and on
  // disconnect.
  auto refresh = [turnOn, &controls] { turnOn->setText(Q(controls.TurnScoreboardOn1.caption)); };
  QObject::connect(turnOn, &QAction::triggered, menu, [&link, refresh] {
    link.TurnScoreboardOn1Click();
    refresh();
  });
  // The link can also change state on its own (a failed write, shutdown).
  QObject::connect(menu, &QMenu::aboutToShow, menu, refresh);

  QAction* help = menu->addAction(Q(controls.Help2.caption));
  help->setObjectName(QStringLiteral("Help2"));
  QObject::connect(help, &QAction::triggered, menu, [&link] { link.Help2Click(); });
  return menu;
}
