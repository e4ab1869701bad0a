// The site items in the operator window's menus follow the program and run their commands.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/sport_modes.h"
#include "app/startup.h"
#include "app/tavolux.h"
#include "app/ui/main_window.h"
#include "tests/support/app_test_util.h"

// Reuses only the folder set-up of `WorkingFolderTest`.
class SiteMenusTest : public WorkingFolderTest {};

// Settings give a UTC-7 time zone and a checked live A/B option. `Blank.html` is written before
// start-up, so it is already in the folder when the blank-pages command runs later.
TEST_F(SiteMenusTest, ItemsFollowTheSportAndTheFlashOptionAndRunTheirCommands) {
  Write("Resolution.ini", "[Settings]\r\nTimeZone=-7\r\nShowLiveAB=1\r\n");
  Write("Blank.html", "soon\r\n");
  OperatorUi ui;
  // Order matters: the core reads its settings in `StartUp` before the window is built from it, so
  // the menu items start from the loaded values.
  Tavolux main(dir_, ui);
  StartUp(main);
  MainWindow window(main);
  window.show();
  // Looks the action up by object name. A missing item is recorded, but the `nullptr` it returns
  // would crash the call that follows.
  const auto item = [&](const char* name) {
    QAction* action = window.findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  };
  EXPECT_EQ(item("SetTimeZone1")->text(), "Set Time Zone UTC [-7]");
  EXPECT_TRUE(item("ShowLiveAB")->isChecked());
  EXPECT_TRUE(item("HeadingsPage2")->isVisible());
  EXPECT_TRUE(item("BuildBlankSite1")->isVisible());  // the pages' files, in every sport
  EXPECT_FALSE(item("ChatRoomMonitor1")->isVisible());
  // The headings page can be built with no web link configured; the default live results item
  // cannot.
  EXPECT_TRUE(item("HeadingsPage2")->isEnabled());  // builds its page without a link
  EXPECT_FALSE(item("DefaultLiveResults1")->isEnabled());  // only uploads: no link yet
  EXPECT_TRUE(item("HeadingsPage3")->isEnabled());

  // Changing core fields directly does not touch the menus; the `changed` signal is what makes the
  // window resync them.
  main.Form.UseFlash.checked = true;
  SportSwitch(main, SportMode::Trampoline);
  emit main.changed();
  EXPECT_FALSE(item("HeadingsPage2")->isVisible());
  EXPECT_TRUE(item("BuildBlankSite1")->isVisible());
  // The caption of the same action depends on the sport: trampoline posts final results only,
  // while synchro also posts the start order.
  EXPECT_EQ(item("FinalResults1")->text(), "Post Final Results");
  main.Form.UseFlash.checked = false;
  SportSwitch(main, SportMode::Synchro);
  emit main.changed();
  EXPECT_EQ(item("FinalResults1")->text(), "Post Start Order / Results");

  // A single trigger flips both the core's setting and the menu's check mark.
  item("ShowLiveAB")->trigger();
  EXPECT_FALSE(main.Form.Site.ShowLiveAB.checked);
  EXPECT_FALSE(item("ShowLiveAB")->isChecked());
  item("GenerateDefaultResultsPageslocal1")->trigger();
  // The blank-pages command writes its pages into a separate "Results Blank" folder.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "Results Blank" / "w1mprelims.html"));

  // Runs only when the environment variable names an output folder. The menu is popped up and
  // events are processed so that `grab` captures a menu that has actually been painted.
  if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) {
    main.Form.UseFlash.checked = true;
    emit main.changed();
    auto* flash = window.findChild<QMenu*>("FLASHLiveDivingSettings1");
    flash->popup(window.geometry().center());
    QApplication::processEvents();
    flash->grab().save(QString(out) + "/FlashSettingsMenu.png");
    flash->hide();
  }
}
