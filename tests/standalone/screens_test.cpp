// Lumaro's board on a venue's screens: a hall screen and a projector laid out
// by Qt's offscreen platform from a file, and a projector plugged in late.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "lumaro_test_util.h"
#include "standalone/windows/scb_window.h"
#include "tests/support/offscreen_screens.h"

namespace {

using namespace lumaro;
using namespace lumaro::testing;

// Fake screens laid side by side: PROJ begins where HALL ends at x 1920, and HDMI-2 begins where
// PROJ ends at 3200; setup connects only HALL and PROJ.
const TestScreen kHall{"HALL", 0, 0, 1920, 1080};
const TestScreen kProj{"PROJ", 1920, 0, 1280, 720};
const TestScreen kHdmi{"HDMI-2", 3200, 0, 1280, 720};

// Cancels or declines every dialog and drops messages, so no test waits on a modal window.
struct NoDialogs : LumaroDialogs {
  std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return {}; }
  std::optional<QColor> chooseColor(QWidget*, const QColor&, const QString&) override { return {}; }
  QString chooseBitmap(QWidget*, const QString&) override { return {}; }
  QString chooseTextFile(QWidget*, const QString&) override { return {}; }
  bool askYesNo(QWidget*, const QString&) override { return false; }
  void showMessage(QWidget*, const QString&) override {}
};

// Polls done while running Qt events in 20 ms slices and gives up after 5 seconds; geometry and
// full-screen changes arrive through the event loop, so checking at once would race them.
template <class F>
bool Eventually(F done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class Screens : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetOffscreenScreens({kHall, kProj})); }
  // The window is destroyed before the two-screen layout is restored, so a test that connected
  // HDMI-2 does not hand it to the next test.
  void TearDown() override {
    window.reset();
    SetOffscreenScreens({kHall, kProj});
  }
  // Writes the settings and a Main.txt that starts with a time line, starts the window on the
  // folder, runs one watch tick so the board has lines, then presses the results button.
  void startIn(const std::string& ini) {
    writeFile(dir / "Resolution.ini", ini);
    writeFile(dir / "Main.txt", "TIME: 14:32\r\nWOMEN 3M SPRINGBOARD FINAL\r\n 1 LENNARD M.     GBR 312.45\r\n");
    window = std::make_unique<ScbWindow>(app, dialogs);
    window->startUp(dir.path());
    window->show();
    window->WatchTimerTimer();
    window->ResultsButtonClick();
  }
  template <class T>
  T* child(const char* name) {
    return window->findChild<T*>(name);
  }

  // Declared before window, so window is destroyed first while app and dialogs still exist.
  TempDir dir;
  LumaroApp app;
  NoDialogs dialogs;
  std::unique_ptr<ScbWindow> window;
};

}  // namespace

TEST_F(Screens, TheBoardGoesOnTheChosenScreenAndFillsItScaled) {
  startIn("[Settings]\r\nSLeft=10\r\nSTop=20\r\nSWidth=640\r\nSHeight=480\r\nBColor=0\r\nFColor=65535\r\n");
  ResultsWindow& board = window->board();
  EXPECT_EQ(board.geometry(), QRect(10, 20, 640, 480));
  QComboBox* screen = child<QComboBox>("Screen");
  ASSERT_NE(screen, nullptr);
  // One "Position as typed" entry followed by one entry per connected screen, here HALL and PROJ.
  ASSERT_EQ(screen->count(), 3);
  EXPECT_EQ(screen->itemText(0), "Position as typed");
  EXPECT_EQ(screen->itemText(2), "PROJ (1280 x 720)");
  screen->setCurrentIndex(2);
  // Choosing PROJ offsets the typed position by the screen's origin: 1920 + 10 = 1930 and 0 + 20 =
  // 20; the size stays as typed.
  EXPECT_EQ(board.geometry(), QRect(1930, 20, 640, 480));
  EXPECT_EQ(board.screenName(), "PROJ");

  child<QCheckBox>("ScaleToFit")->setChecked(true);
  child<QCheckBox>("FullScreen")->setChecked(true);
  ASSERT_TRUE(Eventually([&] { return board.geometry() == QRect(1920, 0, 1280, 720) && board.isFullScreen(); }));
  // 640 x 480 into 1280 x 720: factor 1.5, bars of 160 pixels at the sides.
  QImage shot = board.grab().toImage();
  // The screenshot is saved only when LUMARO_SCREENSHOTS names a folder.
  if (const char* out = std::getenv("LUMARO_SCREENSHOTS")) shot.save(QString(out) + "/board_scaled_1280x720.png");
  const QColor yellow(255, 255, 0);
  // Counts yellow text pixels and finds the leftmost one: over 500 shows the text was drawn, and a
  // leftmost column from 160 up to 200 lies just inside the scaled board.
  int ink = 0, left = 1280;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      if (shot.pixelColor(x, y) == yellow) {
        ++ink;
        left = std::min(left, x);
      }
  EXPECT_GT(ink, 500);
  EXPECT_GE(left, 160);  // the text starts inside the scaled board, not in the bar
  EXPECT_LT(left, 200);

  // Ctrl+F on the board leaves full screen, and the box follows.
  QTest::keyClick(&board, Qt::Key_F, Qt::ControlModifier);
  // Leaving full screen returns the board to the offset typed geometry, and the FullScreen box is
  // unchecked to match.
  ASSERT_TRUE(Eventually([&] { return board.geometry() == QRect(1930, 20, 640, 480) && !board.isFullScreen(); }));
  EXPECT_FALSE(child<QCheckBox>("FullScreen")->isChecked());

  // The [Screens] section records PROJ, FullScreen 0 after Ctrl+F, and Scale 1.
  ASSERT_TRUE(app.close());
  EXPECT_NE(textfile::readBytes(dir / "Resolution.ini")->find("[Screens]\r\nScreen=PROJ\r\nFullScreen=0\r\nScale=1\r\n"),
            std::string::npos);
}

// The stored screen HDMI-2 is absent at start, so the board keeps its typed place and the note and
// combo report it as not connected. Connecting HDMI-2 moves the board there in full screen and
// hides the note. Removing it again returns the board to the typed place on HALL, no longer full
// screen.
TEST_F(Screens, AProjectorPluggedInLateTakesTheBoardAndGivesItBack) {
  startIn("[Settings]\r\nSLeft=40\r\nSTop=0\r\nSWidth=640\r\nSHeight=480\r\n[Screens]\r\nScreen=HDMI-2\r\nFullScreen=1\r\n");
  ResultsWindow& board = window->board();
  EXPECT_EQ(board.geometry(), QRect(40, 0, 640, 480));
  EXPECT_EQ(child<QLabel>("ScreenNote")->text(), "screen HDMI-2 not connected");
  EXPECT_EQ(child<QComboBox>("Screen")->currentText(), "HDMI-2 (not connected)");

  ASSERT_TRUE(SetOffscreenScreens({kHall, kProj, kHdmi}));
  ASSERT_TRUE(Eventually([&] { return board.geometry() == QRect(3200, 0, 1280, 720) && board.isFullScreen(); }));
  ASSERT_TRUE(Eventually([&] { return child<QLabel>("ScreenNote")->isHidden(); }));

  ASSERT_TRUE(SetOffscreenScreens({kHall, kProj}));
  ASSERT_TRUE(Eventually([&] { return board.geometry() == QRect(40, 0, 640, 480) && !board.isFullScreen(); }));
  EXPECT_EQ(board.screenName(), "HALL");
}

// The offscreen platform reads its starting screens from the JSON file named in QT_QPA_PLATFORM,
// so the file must be written and the variable set before QApplication is built; main returns 1 if
// the file cannot be written.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  const QString file = dir.filePath("screens.json");
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(OffscreenConfig({kHall, kProj})) < 0) return 1;
  out.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toUtf8());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
