// The "Scoreboard" menu and the setup dialog, offscreen.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/app_test_util.h"
#include "tests/support/pty_pair.h"
#include "scoreboard/scoreboard_link.h"
#include "scoreboard/ui/scoreboard_menu.h"
#include "scoreboard/ui/serial_setup_dialog.h"

TEST(SerialSetupDialog, ShowsTheSettingsAndKeepsValuesItDoesNotList) {
  SerialSettings odd;
  odd.port = "/dev/ttyUSB3";
  odd.baudRate = "14400";
  odd.parity = "Even";
  // The dialog shows values it does not list, such as baud rate 14400, and hands them back
  // unchanged.
  SerialSetupDialog dialog(odd);
  EXPECT_EQ(dialog.settings(), odd);

  dialog.findChild<QComboBox*>("BaudRate")->setCurrentText("19200");
  dialog.findChild<QComboBox*>("FlowControl")->setCurrentText("Hardware");
  // Spaces around an edited port name are trimmed.
  dialog.findChild<QComboBox*>("Port")->setEditText(" COM2 ");
  SerialSettings s = dialog.settings();
  EXPECT_EQ(s.baudRate, "19200");
  EXPECT_EQ(s.flowControl, "Hardware");
  EXPECT_EQ(s.port, "COM2");
  EXPECT_EQ(s.parity, "Even");
}

TEST(SerialSetupDialog, OffersThisMachinesPortsAndNamesAComPortOnlyFromAnOldFile) {
  // Builds a dialog, checks that its current text is the given port, and returns the port list it
  // offers.
  auto listed = [](const SerialSettings& s) {
    SerialSetupDialog dialog(s);
    auto* box = dialog.findChild<QComboBox*>("Port");
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    EXPECT_EQ(box->currentText().toStdString(), s.port);
    return items;
  };
  // The expected list is built from the same call the dialog uses, so the test holds on any
  // machine.
  std::vector<std::string> present = AvailableSerialPorts();
  SerialSettings s;
  s.port = present.empty() ? "/dev/ttyUSB0" : present.front();
  std::vector<std::string> expected = present;
  // The configured port is added only when it is not already among the machine's ports.
  if (present.empty()) expected.push_back(s.port);
  EXPECT_EQ(listed(s), expected);

  s.port = "COM2";  // from a Scb.ini of the Windows program
  expected = present;
  expected.push_back("COM2");
  // A COM name is appended after the machine's own ports.
  EXPECT_EQ(listed(s), expected);
}

class ScoreboardMenuTest : public WorkingFolderTest {};

TEST_F(ScoreboardMenuTest, ItemsDriveTheLinkAndTheCaptionFollows) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  TSpyForm spy;
  ScoreboardControls controls;
  TerminalSerialPort port;
  std::vector<std::string> messages;
  // Only the message hook is given; the other three are left empty.
  ScoreboardLink link(spy, controls, port, dir_ / "Scb.ini", dir_ / "ScbLog.txt",
                      {[&](const std::string& m) { messages.push_back(m); }, {}, {}, {}});
  SerialSettings s;
  s.port = pty.path();
  link.SetSettings(s);

  QMenuBar bar;
  // Item names and captions are checked in menu order.
  QMenu* menu = AddScoreboardMenu(&bar, link, controls, nullptr);
  ASSERT_EQ(menu->title(), "Scoreboard");
  QStringList names, texts;
  for (QAction* a : menu->actions()) {
    names << a->objectName();
    texts << a->text();
  }
  EXPECT_EQ(names, (QStringList{"SerialPortConnection1", "TurnScoreboardOn1", "Help2"}));
  EXPECT_EQ(texts, (QStringList{"Serial Port Configuration", "Connect Scoreboard", "Help"}));

  auto* turnOn = menu->findChild<QAction*>("TurnScoreboardOn1");
  // Triggering connects on the pseudo-terminal, switches the caption and shows the spy form;
  // triggering again disconnects.
  turnOn->trigger();
  EXPECT_TRUE(link.Connected());
  EXPECT_EQ(turnOn->text(), "Disconnect Scoreboard");
  EXPECT_TRUE(spy.visible);
  turnOn->trigger();
  EXPECT_FALSE(link.Connected());
  EXPECT_EQ(turnOn->text(), "Connect Scoreboard");
  // Disconnecting sends 12 blank frames of 43 bytes each, 516 bytes in all.
  EXPECT_EQ(pty.Read(12 * 43).size(), 12u * 43);

  menu->findChild<QAction*>("Help2")->trigger();
  EXPECT_EQ(messages, std::vector<std::string>{"The scoreboard protocol is Swiss Timing Alpha"});
}

int main(int argc, char** argv) {
  // A QApplication must exist before any widget is built, so it is created before the tests run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
