// The real program with its windows on the screens of a layout file, and
// without windows: the dump says where each display window stands.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

// Fixture over the working folder set up by the base class. Dir gives that folder as a QString for
// process arguments. Dump parses a JSON file the program wrote; a file that is missing,
// half-written or not an object gives an empty object, so its lookups read as empty strings, zero
// and false.
class ScreensE2eTest : public WorkingFolderTest {
 protected:
  QString Dir() const { return QString::fromStdString(dir_.string()); }
  QJsonObject Dump(const fs::path& file) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(Read(file))).object();
  }
};

TEST_F(ScreensE2eTest, WindowsStandOnTheChosenScreenAndTheDumpSaysWhere) {
  Write("Standing.txt", "12:00:01 a\r\n");
  fs::path layout = Write("screens.json",
                          R"({"screens": [{"name": "HALL", "x": 0, "y": 0, "width": 1920, "height": 1080},
                                          {"name": "PROJ", "x": 1920, "y": 0, "width": 1280, "height": 720}]})");
  fs::path dump = dir_ / "dump.json";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform plugin reads its screens from the layout file, so HALL at 0,0 and PROJ
  // at 1920,0 exist for the program without real displays.
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + QString::fromStdString(layout.string()));
  p.setProcessEnvironment(env);
  // NumberBoard names a screen the layout lacks, and Countdown's 5000-character name shows how
  // long names are cut in the note.
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--working-dir", Dir(), "--set", "SpectatorScreen=PROJ", "--set", "SpectatorFullScreen=1", "--set",
           "SpectatorScale=1", "--set", "NumberBoardScreen=HDMI-2", "--set", "NumLeft=40", "--set",
           "CountdownScreen=" + QString(5000, 'X'), "--dump-screens", QString::fromStdString(dump.string())});
  ASSERT_TRUE(p.waitForStarted());
  QJsonObject spectator;
  // The program keeps running, so the dump is polled: up to 600 tries 50 ms apart, about 30 s,
  // until the spectator window reports PROJ. A dump caught half-written parses as empty and the
  // loop simply tries again.
  for (int i = 0; i < 600 && spectator["screen"].toString() != "PROJ"; ++i) {
    if (fs::exists(dump)) spectator = Dump(dump)["TScreenForm"].toObject();
    if (spectator["screen"].toString() != "PROJ") QThread::msleep(50);
  }
  // This run has no --once and does not stop by itself, so it is killed once the dump has been
  // read.
  p.kill();
  p.waitForFinished(10000);
  ASSERT_EQ(spectator["screen"].toString(), "PROJ") << p.readAllStandardError().toStdString();
  // Full screen on PROJ takes that screen's whole geometry from the layout: left 1920, top 0, 1280
  // by 720.
  EXPECT_EQ(spectator["left"].toInt(), 1920);
  EXPECT_EQ(spectator["top"].toInt(), 0);
  EXPECT_EQ(spectator["width"].toInt(), 1280);
  EXPECT_EQ(spectator["height"].toInt(), 720);
  EXPECT_TRUE(spectator["fullScreen"].toBool());
  EXPECT_TRUE(spectator["scaled"].toBool());
  // A screen that is not there: as typed, on the main screen.
  QJsonObject board = Dump(dump)["TNumberBoardForm"].toObject();
  EXPECT_EQ(board["screen"].toString(), "HALL");
  EXPECT_EQ(board["left"].toInt(), 40);
  EXPECT_FALSE(board["fullScreen"].toBool());
  EXPECT_EQ(board["screenNote"].toString(), "screen HDMI-2 not connected");
  EXPECT_EQ(spectator["screenNote"].toString(), "");
  // A name of thousands of characters is shown by its first 60.
  EXPECT_EQ(Dump(dump)["TCountDownForm"].toObject()["screenNote"].toString(),
            "screen " + QString(60, 'X') + " not connected");
  QJsonObject commentator = Dump(dump)["TCommentatorForm"].toObject();
  // The commentator window has no screen choice set, so it keeps the 800 width and is not scaled.
  EXPECT_EQ(commentator["width"].toInt(), 800);
  EXPECT_FALSE(commentator["scaled"].toBool());
}

TEST_F(ScreensE2eTest, WithoutWindowsTheWindowsStandAsTyped) {
  Write("Standing.txt", "12:00:01 a\r\n");
  fs::path dump = dir_ / "dump.json";
  QProcess p;
  // --headless with --once makes a single run that exits, so waitForFinished replaces polling.
  // With no screens at all, the PROJ choice cannot be applied.
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--headless", "--once", "--working-dir", Dir(), "--set", "SpectatorScreen=PROJ", "--set",
           "SpectatorScale=1", "--set", "SLeft=30", "--dump-screens", QString::fromStdString(dump.string())});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QJsonObject spectator = Dump(dump)["TScreenForm"].toObject();
  // Without windows, the position comes as typed: SLeft=30 and the default width 800. The screen
  // stays empty and full screen off, while the scale choice is still reported.
  EXPECT_EQ(spectator["left"].toInt(), 30);
  EXPECT_EQ(spectator["width"].toInt(), 800);
  EXPECT_EQ(spectator["screen"].toString(), "");
  EXPECT_FALSE(spectator["fullScreen"].toBool());
  EXPECT_TRUE(spectator["scaled"].toBool());
  QString err;
  // A full-screen value that is not a flag is refused before any run, and the program exits with
  // code 2.
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--headless", "--once", "--working-dir", Dir(), "--set", "SpectatorFullScreen=perhaps"});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 2);
}
