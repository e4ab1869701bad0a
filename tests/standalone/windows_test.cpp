// The two windows on the offscreen platform: keys, drops, dialogs, close,
// and what the board looks like.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <deque>

#include "lumaro_test_util.h"
#include "standalone/windows/scb_window.h"

namespace {

using namespace lumaro;
using namespace lumaro::testing;

// QApplication needs argc and argv to stay valid for as long as it lives, so both are static; the
// application object is created once, on first call, and every later call returns the same one.
QApplication& qapp() {
  static int argc = 1;
  static char name[] = "lumaro_window_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);  // lives until exit
  return *app;
}

struct FakeDialogs : LumaroDialogs {
  std::deque<std::optional<QFont>> fonts;
  std::deque<std::optional<QColor>> colors;
  std::deque<QString> bitmaps;
  std::deque<bool> answers;
  QStringList questions, messages;

  std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return pop(fonts, std::optional<QFont>{}); }
  std::optional<QColor> chooseColor(QWidget*, const QColor&, const QString&) override {
    return pop(colors, std::optional<QColor>{});
  }
  QString chooseBitmap(QWidget*, const QString&) override { return pop(bitmaps, QString()); }
  QString chooseTextFile(QWidget*, const QString&) override { return {}; }
  bool askYesNo(QWidget*, const QString& q) override {
    questions << q;
    return pop(answers, false);
  }
  void showMessage(QWidget*, const QString& text) override { messages << text; }

  // Takes the front of the queue, or returns `none` without touching the queue when it is empty.
  template <class T>
  static T pop(std::deque<T>& q, T none) {
    if (q.empty()) return none;
    T v = q.front();
    q.pop_front();
    return v;
  }
};

// Each test gets a temporary folder, a LumaroApp, the scripted dialogs and, once startIn runs, a
// window over them.
class Windows : public ::testing::Test {
 protected:
  // Makes sure the QApplication exists before startIn creates any widget.
  Windows() { qapp(); }

  // Resolution.ini is written only when ini text is given, so an empty string starts the window
  // with no settings file. The last line runs one watch tick by hand, so the board holds
  // Main.txt's content without waiting for the timer.
  void startIn(const std::string& ini, const std::string& mainTxt) {
    if (!ini.empty()) writeFile(dir / "Resolution.ini", ini);
    writeFile(dir / "Main.txt", mainTxt);
    window = std::make_unique<ScbWindow>(app, dialogs);
    window->startUp(dir.path());
    window->show();
    window->activateWindow();
    // Key clicks go to the active window. Under gtest a fatal assertion here returns only from
    // startIn, not from the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->WatchTimerTimer();
  }
  template <class T>
  T* child(const char* name) {
    return window->findChild<T*>(name);
  }
  // The ResultsButton caption tracks the board: "Closed" or "Open".
  QString switchText() { return child<QPushButton>("ResultsButton")->text(); }

  TempDir dir;
  LumaroApp app;
  FakeDialogs dialogs;
  std::unique_ptr<ScbWindow> window;
};

// Twelve CRLF-ended lines, the first a TIME line.
const char* kSample =
    "TIME: 14:32\r\n"
    "WOMEN 3M SPRINGBOARD FINAL\r\n"
    "ROUND 4 OF 5\r\n"
    " 1 LENNARD M.     GBR 312.45\r\n"
    " 2 OKAFOR A.      NGR 305.10\r\n"
    " 3 DUBOIS C.      FRA 298.75\r\n"
    " 4 BERG H.        SWE 290.20\r\n"
    " 5 MORENO L.      ESP 281.60\r\n"
    " 6 TAKEDA Y.      JPN 277.05\r\n"
    " 7 KOVAC I.       CRO 270.40\r\n"
    " 8 SILVA P.       BRA 265.85\r\n"
    "NEXT: OKAFOR  405B  DD 3.0\r\n";

// F8 toggles the board whether the operator window or the board has the key, and the caption
// follows each change.
TEST_F(Windows, F8OpensAndClosesTheBoardFromEitherWindow) {
  startIn("", kSample);
  EXPECT_EQ(switchText(), "Closed");
  QTest::keyClick(window.get(), Qt::Key_F8);
  EXPECT_TRUE(window->board().isVisible());
  EXPECT_EQ(switchText(), "Open");
  QTest::keyClick(&window->board(), Qt::Key_F8);
  EXPECT_FALSE(window->board().isVisible());
  EXPECT_EQ(switchText(), "Closed");

  // Reopens the board so that closing it directly can be checked to reset both the caption and
  // app.results.visible.
  child<QPushButton>("ResultsButton")->click();
  window->board().close();  // Alt+F4 on the board
  EXPECT_EQ(switchText(), "Closed");
  EXPECT_FALSE(app.results.visible);
}

// SLeft=100 puts the board at x=100. Right, Right, Left in 10-pixel steps gives 100+10+10-10 =
// 110, and the ScreenLeft spin box is kept in step.
TEST_F(Windows, ArrowsMoveTheBoard10Pixels) {
  startIn("[Settings]\r\nSLeft=100\r\n", kSample);
  window->ResultsButtonClick();
  QTest::keyClick(&window->board(), Qt::Key_Right);
  QTest::keyClick(&window->board(), Qt::Key_Right);
  QTest::keyClick(&window->board(), Qt::Key_Left);
  EXPECT_EQ(window->board().geometry().left(), 110);
  EXPECT_EQ(child<QSpinBox>("ScreenLeft")->value(), 110);
}

TEST_F(Windows, ScreenEditsApplyTheLayout) {
  startIn("", kSample);
  window->ResultsButtonClick();
  // A height of 360 over twelve rows gives the expected row height of 30.
  child<QSpinBox>("ScreenHeight")->setValue(360);
  EXPECT_EQ(window->board().height(), 360);
  EXPECT_EQ(app.results.ScbGrid.defaultRowHeight, 30);
}

TEST_F(Windows, DroppedFileBecomesTheWatchedFile) {
  startIn("", kSample);
  // The dropped file's content differs from Main.txt, so cells[1] shows whether the new file was
  // read.
  writeFile(dir / "Other.txt", "TIME:\r\nDROPPED\r\n");
  // Written within one clock tick of Main.txt, the new file could share its
  // age, which the watch would take for "unchanged".
  std::filesystem::last_write_time(dir / "Other.txt",
                                   std::filesystem::last_write_time(dir / "Main.txt") + std::chrono::seconds(1));
  QMimeData mime;
  // Two files are dropped; only the first is expected to become the watched file, and the second
  // path need not exist.
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString((dir / "Other.txt").string())),
                QUrl::fromLocalFile("/tmp/second.txt")});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &enter);
  // A drop is only delivered if the drag-enter was accepted.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &drop);
  EXPECT_EQ(child<QLineEdit>("XMLFile")->text().toStdString(), (dir / "Other.txt").string());
  // The newly watched file is read on the next watch tick, not at the drop.
  window->WatchTimerTimer();
  EXPECT_EQ(app.results.ScbGrid.cells[1], "DROPPED");
}

TEST_F(Windows, ClosingWritesShowBorder0WhenTheBorderIsOff) {
  // The ini has no ShowBorder key, so the border starts on and the click below turns it off. The
  // saved file must still hold FSize from the loaded settings and name the watched Main.txt.
  startIn("[Settings]\r\nFSize=30\r\nJunk=1\r\n", kSample);
  child<QCheckBox>("ScbBorder")->click();
  EXPECT_FALSE(app.results.ScbGrid.border);
  window->close();
  auto lines = *textfile::readLines(dir / "Resolution.ini");
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[6], "ShowBorder=0");
  EXPECT_EQ(lines[8], "FSize=30");
  EXPECT_EQ(lines[11], "DisplayFile=" + (dir / "Main.txt").string());
}

// Button1Click takes both a font and a colour from the queues. The colour is stored as BBGGRR, so
// blue (0,0,255) reads as 0xFF0000.
TEST_F(Windows, FontAndColourDialogs) {
  startIn("", kSample);
  dialogs.fonts.push_back(QFont("Liberation Mono", 30));
  dialogs.colors.push_back(QColor(0, 0, 255));
  window->Button1Click();
  EXPECT_EQ(app.results.font.name, "Liberation Mono");
  EXPECT_EQ(app.results.font.size, 30);
  EXPECT_FALSE(app.results.font.bold);
  EXPECT_EQ(app.results.fontColor, 0xFF0000u);  // blue as BBGGRR

  // The colour queue is empty here, so the dialog reports a cancel.
  window->CustomFontColorClick();  // cancelled: the colour stays
  EXPECT_EQ(app.results.fontColor, 0xFF0000u);
  dialogs.colors.push_back(QColor(0, 0, 0));
  // Button2Click sets app.results.color; black gives 0.
  window->Button2Click();
  EXPECT_EQ(app.results.color, 0u);
}

// Pixels of `color` inside the rectangle.
int count(const QImage& img, const QRect& r, QColor color) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y) == color;
  return n;
}

TEST_F(Windows, BoardDrawsTwelveRowsInTheBoardFont) {
  // Board is 1024×768 with twelve rows, so each band is 768/12 = 64 pixels high. Every band must
  // hold more than 200 yellow pixels, with none in the first two columns or in x 900 to 1023.
  startIn("[Settings]\r\nSLeft=0\r\nSWidth=1024\r\nSHeight=768\r\nBColor=0\r\nFColor=65535\r\nFSize=34\r\n"
          "ShowBorder=0\r\n",
          kSample);
  window->ResultsButtonClick();
  QImage shot = window->board().grab().toImage();
  // Setting LUMARO_SCREENSHOTS to a folder saves both windows there for a person to look at.
  if (const char* out = std::getenv("LUMARO_SCREENSHOTS")) {
    shot.save(QString(out) + "/board.png");
    window->grab().save(QString(out) + "/operator.png");
  }
  ASSERT_EQ(shot.size(), QSize(1024, 768));
  const QColor yellow(255, 255, 0);
  const int rh = 64;
  for (int row = 0; row < 12; ++row)
    EXPECT_GT(count(shot, QRect(0, row * rh, 1024, rh), yellow), 200) << "row " << row + 1;
  // Text starts 2 pixels in and stays on the left.
  EXPECT_EQ(count(shot, QRect(0, 0, 2, 768), yellow), 0);
  EXPECT_EQ(count(shot, QRect(900, 0, 124, 768), yellow), 0);

  // The new age lets the tick below see Main.txt as changed and reload it.
  writeFile(dir / "Main.txt", "TIME: 14:33\r\nONE LINE\r\n");
  setAge(dir / "Main.txt", 12345);
  window->WatchTimerTimer();
  shot = window->board().grab().toImage();
  // With one line after TIME, only the second band has text: bands 3 to 12 stay empty, and the far
  // corner keeps the black background.
  EXPECT_GT(count(shot, QRect(0, rh, 1024, rh), yellow), 100);
  EXPECT_EQ(count(shot, QRect(0, 2 * rh, 1024, 10 * rh), yellow), 0);
  EXPECT_EQ(shot.pixelColor(1000, 700), QColor(0, 0, 0));
}

// The 300×200 image is drawn from the board's top-left corner on a 600×480 black board, so
// (250,150) falls on green while (450,150) and (250,300) fall outside it.
TEST_F(Windows, BackgroundImageBehindTheRowsAndItsFailures) {
  startIn("[Settings]\r\nSLeft=0\r\nSWidth=600\r\nSHeight=480\r\nBColor=0\r\nShowBorder=0\r\n", "");
  QImage green(300, 200, QImage::Format_RGB32);
  green.fill(QColor(0, 128, 0));
  const QString bmp = QString::fromStdString((dir / "pool.bmp").string());
  ASSERT_TRUE(green.save(bmp, "BMP"));
  dialogs.bitmaps.push_back(bmp);
  window->ButtonBackgroundImageClick();
  window->ResultsButtonClick();
  QImage shot = window->board().grab().toImage();
  EXPECT_EQ(shot.pixelColor(250, 150), QColor(0, 128, 0));
  EXPECT_EQ(shot.pixelColor(450, 150), QColor(0, 0, 0));
  EXPECT_EQ(shot.pixelColor(250, 300), QColor(0, 0, 0));

  // A file named .bmp that is not a bitmap yields one message (the text, a CR, then the path),
  // leaves no image set and draws no green.
  writeFile(dir / "broken.bmp", "BM not really");
  dialogs.bitmaps.push_back(QString::fromStdString((dir / "broken.bmp").string()));
  window->ButtonBackgroundImageClick();
  ASSERT_EQ(dialogs.messages.size(), 1);
  EXPECT_EQ(dialogs.messages[0], "Could not load background bitmap image\r" + QString::fromStdString((dir / "broken.bmp").string()));
  EXPECT_EQ(app.backgroundImage(), "");
  EXPECT_EQ(window->board().grab().toImage().pixelColor(250, 150), QColor(0, 0, 0));

  // Cancel, then No keeps the path; Cancel, then Yes forgets it.
  app.chooseBackground(fromQString(bmp));
  window->ButtonBackgroundImageClick();
  EXPECT_EQ(dialogs.questions.back(), "Clear the image?");
  EXPECT_EQ(app.backgroundImage(), fromQString(bmp));
  // Queues Yes for the next question.
  dialogs.answers.push_back(true);
  window->ButtonBackgroundImageClick();
  EXPECT_EQ(app.backgroundImage(), "");
}

}  // namespace
