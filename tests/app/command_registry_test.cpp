// Every control and menu item of the operator window runs the registry entry
// of its own name, with the caption and shortcut the entry gives.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QComboBox>
#include <QMenuBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/tavolux.h"
#include "app/ui/main_window.h"
#include "app/ui/output_tabs.h"
#include "tests/support/app_test_util.h"

class CommandRegistryTest : public WorkingFolderTest {};

TEST_F(CommandRegistryTest, EveryControlAndMenuItemOfTheOperatorWindowRunsItsEntry) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  MainWindow window(main);
  window.show();
  if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) {
    window.grab().save(QString(out) + "/operator_window.png");
    int n = 0;
    for (QAction* bar : window.menuBar()->actions())
      if (QMenu* menu = bar->menu()) {
        menu->popup(window.geometry().center());
        QApplication::processEvents();
        menu->grab().save(QString(out) + QStringLiteral("/menu%1.png").arg(++n));
        for (QAction* item : menu->actions())
          if (item->menu()) item->menu()->grab().save(QString(out) + QStringLiteral("/menu%1_%2.png").arg(n).arg(item->menu()->objectName()));
        menu->hide();
      }
  }
  // The output tabs' own controls are settings (fonts, colours, screens),
  // reached by --set; a bare pane names them. What the window adds to its
  // pages is a command.
  QSet<QString> settings;
  {
    OutputTabsWidget bare(main);
    for (QWidget* w : bare.findChildren<QWidget*>()) settings << w->objectName();
  }
  std::vector<std::string> seen;
  main.Commands.SetRunner([&seen](const char* name, const std::function<void()>&) { seen.emplace_back(name); });
  int walked = 0;
  const auto expectRuns = [&](QObject* control, const std::function<void()>& act) {
    const std::string name = control->objectName().toStdString();
    SCOPED_TRACE(name + " (" + control->metaObject()->className() + " " + control->property("text").toString().toStdString() + ")");
    ASSERT_FALSE(name.empty()) << "a control without a name cannot be reached by name";
    const Command* command = main.Commands.Find(name);
    ASSERT_NE(command, nullptr) << "not registered";
    seen.clear();
    act();
    EXPECT_EQ(seen, std::vector<std::string>{command->name});
    ++walked;
  };
  const auto isSetting = [&](QWidget* w) {
    return window.OutputTabs()->isAncestorOf(w) && settings.contains(w->objectName());
  };

  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->isSeparator() || action->menu() || action->objectName().startsWith("_q_")) continue;
    expectRuns(action, [action] {
      action->setEnabled(true);
      action->trigger();
    });
    if (const Command* c = main.Commands.Find(action->objectName().toStdString())) {
      EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromStdString(c->shortcut))) << c->name;
      EXPECT_EQ(action->text().toStdString(), main.Commands.CaptionNow(c->name)) << c->name;
    }
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    // The toolkit's own arrows (names "qt_..."; a tab bar's scroll buttons)
    // and the spy, a window of its own, are not the operator window's.
    if (isSetting(button) || button->objectName().startsWith("qt_") || qobject_cast<QTabBar*>(button->parent()) ||
        window.Spy()->isAncestorOf(button))
      continue;
    expectRuns(button, [button] {
      button->setEnabled(true);
      button->click();
    });
  }
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    // The judges' boxes are data of the form (--set Judge1=...).
    if (isSetting(box) || box->objectName().startsWith("Judge")) continue;
    ASSERT_GE(box->count(), 2) << box->objectName().toStdString();
    expectRuns(box, [box] {
      const int other = box->currentIndex() == 1 ? 0 : 1;
      box->setCurrentIndex(other);
      emit box->activated(other);
    });
  }
  for (QTabBar* tabs : window.findChildren<QTabBar*>()) {
    if (tabs->objectName().startsWith("qt_")) continue;  // a tab widget's own bar
    expectRuns(tabs, [tabs] { tabs->setCurrentIndex(tabs->currentIndex() == 1 ? 0 : 1); });
  }
  QTabWidget* output = window.OutputTabs();
  expectRuns(output, [output] { output->setCurrentIndex(output->currentIndex() == 1 ? 0 : 1); });
  EXPECT_GT(walked, 90);

  // The remote pages, the video modes, the font reset and the spy keep their keys.
  const std::pair<const char*, const char*> keys[] = {
      {"Countdown1", "F3"}, {"NumberBoard1", "F4"}, {"Spectator1", "F5"}, {"Commentator1", "F6"},
      {"Sponsors1", "F7"}, {"CommentatorFinals1", "F8"}, {"VideoScoreboardMode1", "F9"}, {"ResetFontSizes", "F10"},
      {"VideoScoreboardModeFullScreen1", "F11"}, {"ShowSpy1", "F12"}};
  for (const auto& [name, key] : keys)
    EXPECT_EQ(window.findChild<QAction*>(name)->shortcut(), QKeySequence(QString::fromLatin1(key))) << name;
}

// The items that could not be reached by name now can, and Close by name
// asks the same question as the window's Close.
TEST_F(CommandRegistryTest, CloseAutoSwitchHelpAndSerialPortAreReachableByName) {
  OperatorUi ui;
  Tavolux main(dir_, ui);
  EXPECT_EQ(Click(main, "AutoSwitchTramp=1"), "");
  EXPECT_TRUE(main.Form.AutoSwitchTramp.checked);
  EXPECT_EQ(Click(main, "AutoSwitchTramp"), "");
  EXPECT_FALSE(main.Form.AutoSwitchTramp.checked);
  EXPECT_EQ(Click(main, "SerialPortConnection1=/dev/ttyUSB3"), "");
  EXPECT_EQ(main.ScbLink.Settings().port, "/dev/ttyUSB3");
  EXPECT_EQ(Click(main, "Help2"), "");
  EXPECT_NE(main.SpyForm.MemoExtended.lines.back().find("Swiss Timing Alpha"), std::string::npos);

  bool refuse = true;
  QObject::connect(&main, &Tavolux::closeRequested, &main, [&refuse](bool& canClose) { canClose = !refuse; });
  bool ended = false;
  main.Commands.SetWindowRun("Close", [&ended] { ended = true; });
  EXPECT_EQ(Click(main, "Close"), "Disable web results posting before closing");
  EXPECT_FALSE(ended);
  refuse = false;
  EXPECT_EQ(Click(main, "Close"), "");
  EXPECT_TRUE(ended);
}
