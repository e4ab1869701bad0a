// Display windows on the screens of a venue: a hall screen and a projector,
// as Qt's offscreen platform lays them out from a file, and a projector that
// is plugged in and out during the run.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/ui/output_tabs.h"
#include "tests/support/offscreen_screens.h"
#include "tests/support/ui_test_util.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 128);
const QColor kBlack(0, 0, 0);

const TestScreen kHall{"HALL", 0, 0, 1920, 1080};
const TestScreen kProj{"PROJ", 1920, 0, 1280, 720};
const TestScreen kHdmi{"HDMI-2", 3200, 0, 1280, 720};

class ScreensTest : public DisplayWindowsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SetOffscreenScreens({kHall, kProj}));
    DisplayWindowsFixture::SetUp();
  }
  void TearDown() override {
    DisplayWindowsFixture::TearDown();
    SetOffscreenScreens({kHall, kProj});
  }

  ScreenChoice& Choice(ScreenSlot slot) { return main_->Displays.Screens.Choice(slot); }

  // A spectator window laid out for 800 x 600 with standings in it.
  void FillSpectator() {
    main_->Form.Positions.SLeft.value = 10;
    main_->Form.Positions.STop.value = 20;
    main_->Displays.Screen.visible = true;
    main_->LayoutRefresh();
    TScreenForm& f = main_->Displays.Screen;
    f.LRound.text = "Round:3  ";
    f.LDiver.text = "JOHN SMITH  USA";
    f.LRank.text = "Rank: 5";
    f.LDive.text = "5253B ";
    f.LDD.text = "3.0 ";
    f.LDesc.text = "Back 2 1/2 Somersaults 1 1/2 Twists";
    f.LMarks.text = "Marks: 7.5 8.0 7.5";
    f.LScore.text = "67.50";
    f.LYettoDive.text = "*Yet to dive";
    f.LRankNote.text = "(Prev Rank)";
    StringGrid& g = f.ResGrid;
    g.setRowCount(6);
    g.setRow(0, {"", "Rank", "Name", "Total", "Team"});
    g.setRow(1, {"*", "1(2)", "ANNA BELL", "345.60", "CAN"});
    g.setRow(2, {"", "2(1)", "MARY JONES", "330.00", "AUS"});
    g.setRow(3, {"", "3(3)", "PETER PAN", "301.25", "GBR"});
    g.setRow(4, {"", "4(5)", "LI WEI", "290.10", "CHN"});
    g.setRow(5, {"", "5(4)", "JOHN SMITH", "288.00", "USA"});
    g.bounds.top = f.Panel1.bounds.height + f.Panel2.bounds.height;
    g.bounds.height = 6 * g.defaultRowHeight;
    emit main_->changed();
  }

  void FillBoard() {
    main_->Form.OutputControl.index = ScoreboardTab;
    main_->Form.Positions.NumLeft.value = 0;
    main_->Form.Positions.NumTop.value = 0;
    main_->Form.Positions.NumWidth.value = 640;
    main_->Form.Positions.NumHeight.value = 480;
    TNumberBoardForm& f = main_->Displays.NumberBoard;
    f.visible = true;
    f.Notebook.index = TNumberBoardForm::SynchroPage;
    main_->LayoutRefresh();
    for (int k = 0; k < 12; ++k) {
      std::string line = "LINE " + std::to_string(k + 1) + " ";
      line += std::string(32 - line.size(), static_cast<char>('A' + k));
      f.SetLine(k, line);
    }
    emit main_->changed();
  }

  static std::string ScreenOf(QWidget& w) {
    return w.windowHandle() && w.windowHandle()->screen() ? w.windowHandle()->screen()->name().toStdString() : "";
  }
};

// Waits for a condition with a deadline; the toolkit may settle a window's
// state after the call that changed it.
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

}  // namespace

TEST_F(ScreensTest, TheLayoutFileGivesTheToolkitTwoScreens) {
  QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  EXPECT_EQ(screens[1]->name(), "PROJ");
  EXPECT_EQ(screens[1]->geometry(), QRect(1920, 0, 1280, 720));
  ASSERT_EQ(main_->Displays.Screens.screens.size(), 2u);
  EXPECT_EQ(main_->Displays.Screens.screens[0].name, "HALL");
}

TEST_F(ScreensTest, AChosenScreenTakesTheTypedOffsetsAndFullScreenCoversItExactly) {
  FillSpectator();
  ScreenWindow& w = set_->Screen();
  EXPECT_EQ(w.geometry(), QRect(10, 20, 800, 600));  // as typed

  Choice(ScreenSlot::Spectator).screen = "PROJ";
  main_->LayoutRefresh();
  EXPECT_EQ(w.geometry(), QRect(1930, 20, 800, 600));
  EXPECT_EQ(ScreenOf(w), "PROJ");

  Choice(ScreenSlot::Spectator).fullScreen = true;
  main_->LayoutRefresh();
  ASSERT_TRUE(Eventually([&] { return w.geometry() == QRect(1920, 0, 1280, 720); })) << w.geometry().x();
  EXPECT_TRUE(w.isFullScreen());
  EXPECT_EQ(ScreenOf(w), "PROJ");
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  const WindowPlace& at = main_->Displays.Screens.Placed(DisplayId::Screen);
  EXPECT_EQ(at.screen, "PROJ");
  EXPECT_TRUE(at.fullScreen);

  // Unticked: back to the typed place on that screen.
  Choice(ScreenSlot::Spectator).fullScreen = false;
  main_->LayoutRefresh();
  ASSERT_TRUE(Eventually([&] { return w.geometry() == QRect(1930, 20, 800, 600); }));
  EXPECT_FALSE(w.isFullScreen());
}

TEST_F(ScreensTest, AWindowFirstShownFullScreenOpensOnItsScreen) {
  main_->Form.Positions.CountLeft.value = 5;
  main_->Form.Positions.CountTop.value = 5;
  Choice(ScreenSlot::Countdown) = {"PROJ", true, true};
  main_->LayoutRefresh();
  CountDownWindow& w = set_->CountDown();
  EXPECT_FALSE(w.isVisible());
  main_->Displays.CountDown.visible = true;
  emit main_->changed();
  ASSERT_TRUE(Eventually([&] { return w.isVisible() && w.geometry() == QRect(1920, 0, 1280, 720); }));
  EXPECT_TRUE(w.isFullScreen());
  EXPECT_EQ(ScreenOf(w), "PROJ");
}

TEST_F(ScreensTest, TheKeyOnTheWindowTogglesFullScreen) {
  FillSpectator();
  Choice(ScreenSlot::Spectator).screen = "PROJ";
  main_->LayoutRefresh();
  ScreenWindow& w = set_->Screen();
  int told = 0;
  QObject::connect(set_.get(), &DisplayWindowSet::screensChanged, [&] { ++told; });
  QKeyEvent press(QEvent::KeyPress, kFullScreenKey, kFullScreenModifier);
  QApplication::sendEvent(&w, &press);
  ASSERT_TRUE(Eventually([&] { return w.isFullScreen() && w.geometry() == QRect(1920, 0, 1280, 720); }));
  EXPECT_TRUE(Choice(ScreenSlot::Spectator).fullScreen);  // the tab's box follows
  EXPECT_EQ(told, 1);
  QApplication::sendEvent(&w, &press);
  ASSERT_TRUE(Eventually([&] { return !w.isFullScreen() && w.geometry() == QRect(1930, 20, 800, 600); }));
  EXPECT_FALSE(Choice(ScreenSlot::Spectator).fullScreen);
}

TEST_F(ScreensTest, AProjectorPluggedInLateTakesItsWindowAndUnpluggingBringsItBack) {
  FillBoard();
  Choice(ScreenSlot::NumberBoard) = {"HDMI-2", true, false};
  main_->Form.Positions.NumLeft.value = 40;
  main_->LayoutRefresh();
  NumberBoardWindow& w = set_->NumberBoard();
  // Missing at start: as typed, and the tab says why.
  EXPECT_EQ(w.geometry(), QRect(40, 0, 640, 480));
  EXPECT_FALSE(w.isFullScreen());
  EXPECT_EQ(ScreenNote(Choice(ScreenSlot::NumberBoard), main_->Displays.Screens.screens), "screen HDMI-2 not connected");

  int told = 0;
  QObject::connect(set_.get(), &DisplayWindowSet::screensChanged, [&] { ++told; });
  ASSERT_TRUE(SetOffscreenScreens({kHall, kProj, kHdmi}));
  ASSERT_TRUE(Eventually([&] { return w.geometry() == QRect(3200, 0, 1280, 720) && w.isFullScreen(); }))
      << w.geometry().x() << "," << w.geometry().width();
  EXPECT_EQ(ScreenOf(w), "HDMI-2");
  EXPECT_GE(told, 1);
  EXPECT_EQ(main_->Displays.Screens.Placed(DisplayId::NumberBoard).screen, "HDMI-2");

  ASSERT_TRUE(SetOffscreenScreens({kHall, kProj}));
  ASSERT_TRUE(Eventually([&] { return w.geometry() == QRect(40, 0, 640, 480) && !w.isFullScreen(); }))
      << w.geometry().x() << "," << w.geometry().width();
  EXPECT_EQ(ScreenOf(w), "HALL");
  EXPECT_EQ(main_->Displays.Screens.Placed(DisplayId::NumberBoard).screen, "HALL");
}

TEST_F(ScreensTest, UnpluggingTheMainScreensNeighbourNeverLeavesAWindowOffEveryScreen) {
  FillSpectator();
  // Typed far to the right: on the projector's area, which then goes away.
  main_->Form.Positions.SLeft.value = 2400;
  Choice(ScreenSlot::Spectator).screen = "PROJ";
  main_->LayoutRefresh();
  ScreenWindow& w = set_->Screen();
  ASSERT_TRUE(SetOffscreenScreens({kHall}));
  ASSERT_TRUE(Eventually([&] { return QGuiApplication::screens().size() == 1 && w.geometry().topLeft() == QPoint(0, 0); }))
      << w.geometry().x();
  EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().intersects(w.geometry()));
}

// The layout made for 800 x 600 fills a 1920 x 1080 screen in proportion:
// one factor (1.8), bars at the sides.
TEST_F(ScreensTest, ScaleToFitDrawsTheWholeLayoutLargerWithItsProportions) {
  Choice(ScreenSlot::Spectator) = {"HALL", true, true};
  FillSpectator();
  ScreenWindow& w = set_->Screen();
  ASSERT_TRUE(Eventually([&] { return w.size() == QSize(1920, 1080); }));
  QImage shot = Shot(w, "spectator_scaled_1920x1080");
  // Bars of (1920 - 1.8 x 800) / 2 = 240 pixels on each side.
  EXPECT_TRUE(Near(shot.pixelColor(100, 540), kBlack, 0));
  EXPECT_TRUE(Near(shot.pixelColor(1819, 540), kBlack, 0));
  // The header row, inverted (red), is 1.8 times as high as drawn unscaled.
  const StringGrid& g = main_->Displays.Screen.ResGrid;
  int headerTop = 2 + g.bounds.top, rowHeight = g.defaultRowHeight;
  QRect header(240 + 20, static_cast<int>(1.8 * headerTop) + 2, 1400, static_cast<int>(1.8 * rowHeight) - 4);
  EXPECT_GT(CountColor(shot, header, kRed), header.width() * header.height() / 2);
  // Below the scaled header: the first standings row, light yellow.
  QRect row1(240 + 20, static_cast<int>(1.8 * (headerTop + rowHeight)) + 2, 1400, static_cast<int>(1.8 * rowHeight) - 4);
  EXPECT_GT(CountColor(shot, row1, kYellow, 0), row1.width() * row1.height() / 3);
  // The name is written larger too: its ink is wider than unscaled.
  auto [left, right] = InkSpan(shot, row1.adjusted(0, 0, -700, 0), kRed);
  EXPECT_GT(right - left, QFontMetrics(ToQFont(g.font)).horizontalAdvance("ANNA BELL") * 3 / 2);

  // The projector's 16:9 at 1280 x 720: factor 1.2, bars of 160 pixels.
  Choice(ScreenSlot::Spectator).screen = "PROJ";
  FillSpectator();
  ASSERT_TRUE(Eventually([&] { return w.geometry() == QRect(1920, 0, 1280, 720); }));
  shot = Shot(w, "spectator_scaled_1280x720");
  EXPECT_TRUE(Near(shot.pixelColor(80, 360), kBlack, 0));
  EXPECT_FALSE(Near(shot.pixelColor(640, 360), kBlack, 0));

  // Off: drawn at its design size in the corner, as ever.
  Choice(ScreenSlot::Spectator).scaled = false;
  FillSpectator();
  shot = Shot(w, "spectator_unscaled_full_screen");
  EXPECT_TRUE(Near(shot.pixelColor(5, 5), kYellow, 0));
}

TEST_F(ScreensTest, TheNumberBoardScalesItsTwelveLinesToTheScreen) {
  FillBoard();
  Choice(ScreenSlot::NumberBoard) = {"HALL", true, true};
  main_->LayoutRefresh();
  NumberBoardWindow& w = set_->NumberBoard();
  ASSERT_TRUE(Eventually([&] { return w.size() == QSize(1920, 1080); }));
  QImage shot = Shot(w, "number_board_scaled_1920x1080");
  // 640 x 480 into 1920 x 1080: factor 2.25, bars of 240 pixels.
  EXPECT_TRUE(Near(shot.pixelColor(100, 540), kBlack, 0));
  EXPECT_TRUE(Near(shot.pixelColor(300, 5), kYellow, 0));
  QFontMetrics fm(ToQFont(main_->Form.Styles.numberBoardLineFont));
  const int band = 1080 / 12;
  for (int k : {0, 11}) {
    auto [left, right] = InkSpan(shot, QRect(240, k * band, 1440, band), kBlack);
    EXPECT_NEAR(right - left, 2.25 * fm.horizontalAdvance(QString::fromStdString(main_->Displays.NumberBoard.Line(k))),
                3 * fm.horizontalAdvance('M'))
        << k;
  }
  Choice(ScreenSlot::NumberBoard).screen = "PROJ";
  main_->LayoutRefresh();
  ASSERT_TRUE(Eventually([&] { return w.size() == QSize(1280, 720); }));
  Shot(w, "number_board_scaled_1280x720");
}

// The operator chooses on the output tab; the tab lists the screens there are
// now and says when the chosen one is not connected.
TEST_F(ScreensTest, TheOutputTabListsTheScreensAndSaysWhichIsMissing) {
  FillBoard();
  main_->Form.OutputControl.index = NumberBoardTab;
  OutputTabsWidget tabs(*main_);
  QObject::connect(set_.get(), &DisplayWindowSet::screensChanged, main_.get(), &Tavolux::changed);
  tabs.resize(500, 600);
  QComboBox* box = tabs.ScreenBox(ScreenSlot::NumberBoard);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->objectName(), "NumberBoardScreen");
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), "Position as typed");
  EXPECT_EQ(box->itemText(2), "PROJ (1280 x 720)");
  EXPECT_EQ(box->currentIndex(), 0);

  box->setCurrentIndex(2);
  EXPECT_EQ(Choice(ScreenSlot::NumberBoard).screen, "PROJ");
  EXPECT_EQ(set_->NumberBoard().geometry().topLeft(), QPoint(1920, 0));
  auto* full = tabs.findChild<QCheckBox*>("NumberBoardFullScreen");
  auto* scale = tabs.findChild<QCheckBox*>("NumberBoardScale");
  ASSERT_TRUE(full && scale);
  EXPECT_EQ(full->text(), "Full screen");
  EXPECT_EQ(scale->text(), "Scale to fit");
  full->setChecked(true);
  scale->setChecked(true);
  EXPECT_TRUE(Choice(ScreenSlot::NumberBoard).scaled);
  ASSERT_TRUE(Eventually([&] { return set_->NumberBoard().geometry() == QRect(1920, 0, 1280, 720); }));

  // The projector goes away: the box keeps the choice and the tab says so.
  auto* note = tabs.findChild<QLabel*>("NumberBoardScreenNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isHidden());
  ASSERT_TRUE(SetOffscreenScreens({kHall}));
  ASSERT_TRUE(Eventually([&] { return note->text() == "screen PROJ not connected"; })) << note->text().toStdString();
  EXPECT_FALSE(note->isHidden());
  EXPECT_EQ(box->currentText(), "PROJ (not connected)");
  EXPECT_EQ(Choice(ScreenSlot::NumberBoard).screen, "PROJ");
  tabs.show();
  QImage shot = tabs.grab().toImage();
  if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) shot.save(QString(out) + "/output_tab_screens.png");
  // Back again: the window follows, full screen as ticked.
  ASSERT_TRUE(SetOffscreenScreens({kHall, kProj}));
  ASSERT_TRUE(Eventually([&] { return set_->NumberBoard().geometry() == QRect(1920, 0, 1280, 720); }));
  EXPECT_TRUE(note->isHidden());
}

// Offsets typed for the hall screen would put the board partly off the
// projector: it goes onto the projector and the tab says so.
TEST_F(ScreensTest, AWindowPartlyOffItsScreenIsMovedOntoItAndTheTabSaysSo) {
  FillBoard();
  main_->Form.OutputControl.index = NumberBoardTab;
  main_->Form.Positions.NumLeft.value = 801;
  main_->Form.Positions.NumWidth.value = 800;
  main_->Form.Positions.NumHeight.value = 600;
  OutputTabsWidget tabs(*main_);
  tabs.resize(500, 600);
  auto* note = tabs.findChild<QLabel*>("NumberBoardScreenNote");
  ASSERT_NE(note, nullptr);
  tabs.ScreenBox(ScreenSlot::NumberBoard)->setCurrentIndex(2);
  ASSERT_EQ(Choice(ScreenSlot::NumberBoard).screen, "PROJ");
  ASSERT_TRUE(Eventually([&] { return set_->NumberBoard().geometry() == QRect(2400, 0, 800, 600); }))
      << set_->NumberBoard().geometry().x();
  EXPECT_EQ(note->text(), "moved onto PROJ: Left and Top put part of the window off it");
  EXPECT_FALSE(note->isHidden());
  tabs.show();
  QImage shot = tabs.grab().toImage();
  if (const char* out = std::getenv("TAVOLUX_SCREENSHOTS")) shot.save(QString(out) + "/output_tab_moved_onto.png");
  // Typed offsets that fit: the window stands where typed and the note goes.
  QSpinBox* left = tabs.Spin("NumLeft");
  ASSERT_NE(left, nullptr);
  left->setValue(100);
  ASSERT_TRUE(Eventually([&] { return set_->NumberBoard().geometry() == QRect(2020, 0, 800, 600); }));
  EXPECT_TRUE(note->isHidden());
}

// A screen name of thousands of characters (from the settings) keeps the tab
// and the operator window their size: the drop-down shows its first 60.
TEST_F(ScreensTest, ALongScreenNameIsCutInTheDropDown) {
  FillBoard();
  main_->Form.OutputControl.index = NumberBoardTab;
  Choice(ScreenSlot::NumberBoard).screen = std::string(5000, 'X');
  OutputTabsWidget tabs(*main_);
  tabs.Refresh();
  QComboBox* box = tabs.ScreenBox(ScreenSlot::NumberBoard);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), QString(60, 'X') + " (not connected)");
  EXPECT_EQ(box->currentData().toString().size(), 5000) << "the choice itself is kept whole";
  EXPECT_LT(tabs.sizeHint().width(), 1000);
}

int main(int argc, char** argv) {
  // The platform reads its screens from a file before the application exists.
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
