// Every display window drawn with sample content, checked by what a person
// in the hall would see.
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

#include "core/text_ops.h"
#include "displays/grid_drawing.h"
#include "tests/support/ui_test_util.h"

namespace {

// Red and pale yellow are the grid font and grid colours seen in the shots; green fills the test
// background picture.
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 128);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 160, 0);

// A header, then five divers; row 1 carries the asterisk and row 2 is scratched, its name starting
// with SCR. The row count is set first so setRow has rows to write.
void FillStandings(StringGrid& g) {
  g.setRowCount(6);
  g.setRow(0, {"", "Rank", "Name", "Total", "Team"});
  g.setRow(1, {"*", "1(2)", "ANNA BELL", "345.60", "CAN"});
  g.setRow(2, {"", "2(1)", "SCR MARY JONES", "0.00", "AUS"});
  g.setRow(3, {"", "3(3)", "PETER PAN", "301.25", "GBR"});
  g.setRow(4, {"", "4(5)", "LI WEI", "290.10", "CHN"});
  g.setRow(5, {"", "5(4)", "JOHN SMITH", "288.00", "USA"});
}

// A cell's brush: its bottom right corner, away from the text.
QColor Brush(const QImage& shot, const QRect& cell) { return shot.pixelColor(cell.right() - 1, cell.bottom() - 1); }

// A column's left edge inside the grid is the sum of the widths before it; widths 20, 100, 200
// give 120 for column 2.
int Offset(const StringGrid& g, int col) {
  int x = 0;
  for (int c = 0; c < col; ++c) x += g.colWidths[static_cast<std::size_t>(c)];
  return x;
}

}  // namespace

class SpectatorTest : public DisplayWindowsFixture {
 protected:
  // The position is set before LayoutRefresh so the window opens at (10, 20); the labels are
  // filled afterwards, and the grid is placed below Panel1 and Panel2 with room for all six rows.
  void Fill() {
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
    FillStandings(f.ResGrid);
    f.ResGrid.bounds.top = f.Panel1.bounds.height + f.Panel2.bounds.height;
    f.ResGrid.bounds.height = 6 * f.ResGrid.defaultRowHeight;
    // The scored row is found by name, so row 1, ANNA BELL, is drawn inverted.
    main_->Sources.lastDiverName = [] { return std::string("ANNA BELL"); };
    // Each test emits changed after editing so the windows take up the new state before a shot is
    // taken.
    emit main_->changed();
  }
  // Window coordinates of a cell (display row = row here, the grid is not scrolled).
  QRect Cell(int col, int row) {
    const StringGrid& g = main_->Displays.Screen.ResGrid;
    int h = g.defaultRowHeight;
    // The 2 pixels step over the window border, whose black edge the first test finds at x = 0.
    return QRect(2 + g.bounds.left + Offset(g, col), 2 + g.bounds.top + row * h,
                 g.colWidths[static_cast<std::size_t>(col)], h);
  }
};

TEST_F(SpectatorTest, HeaderAndScoredRowInvertedScratchedNameStruckThrough) {
  Fill();
  ScreenWindow& w = set_->Screen();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.geometry(), QRect(10, 20, 800, 600));
  EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
  QImage shot = Shot(w, "spectator");

  EXPECT_TRUE(Near(shot.pixelColor(0, 300), kBlack, 0));  // the main panel's border
  EXPECT_TRUE(Near(Brush(shot, Cell(0, 0)), kRed, 0)) << "header inverted";
  EXPECT_TRUE(Near(Brush(shot, Cell(0, 1)), kRed, 0)) << "the diver just scored";
  EXPECT_TRUE(Near(Brush(shot, Cell(0, 3)), kYellow, 0));
  // Inverted rows write in the grid colour.
  EXPECT_GT(CountColor(shot, Cell(2, 0), kYellow), 20);
  EXPECT_GT(CountColor(shot, Cell(2, 1), kYellow), 20);

  QFont font = ToQFont(main_->Displays.Screen.ResGrid.font);
  font.setBold(true);
  int scratched = QFontMetrics(font).horizontalAdvance("SCR MARY JONES");
  // A strike-out is a red run at least 80% as long as the bold name, while row 3's unstruck text
  // has no run reaching 40 pixels.
  EXPECT_GT(LongestRun(shot, Cell(2, 2), kRed), scratched * 8 / 10);
  EXPECT_LT(LongestRun(shot, Cell(2, 3), kRed), 40);
  // The strike-out runs through every column of the row.
  EXPECT_GT(LongestRun(shot, Cell(1, 2), kRed), 25);
  EXPECT_LT(LongestRun(shot, Cell(1, 3), kRed), 25);
  // Totals end before the column's right edge.
  auto [left, right] = InkSpan(shot, Cell(3, 3), kRed);
  EXPECT_GT(left, Cell(3, 3).left());
  EXPECT_LT(right, Cell(3, 3).right() - 10);
  // The labels above and below the grid.
  EXPECT_GT(CountColor(shot, QRect(2, 2, 796, main_->Displays.Screen.Panel2.bounds.height), kRed), 100);
  EXPECT_GT(CountColor(shot, QRect(2, 560, 796, 36), kRed), 100);
}

TEST_F(SpectatorTest, TheRankNoteIsAsWideAsItsText) {
  Fill();
  const Label& note = main_->Displays.Screen.LRankNote;
  main_->Displays.Screen.LRankNote.text = "Rank - current(previous)   ";
  emit main_->changed();
  QImage shot = Shot(set_->Screen(), "spectator_legend");
  int h = main_->Displays.Screen.Panel4.bounds.height;
  // The right half of the bottom panel, starting 2 pixels above the window's bottom edge at 600.
  QRect right(400, 598 - h, 398, h);
  auto [first, last] = InkSpan(shot, right, ToQColor(note.font.color));
  // The note's ink must span at least 90% of its text without trailing spaces, so the label is not
  // narrower than its words.
  EXPECT_GT(last - first, QFontMetrics(ToQFont(note.font)).horizontalAdvance("Rank - current(previous)") * 9 / 10);
}

TEST_F(SpectatorTest, BackgroundPictureLeavesOnlyHeaderAndScoredRowSolid) {
  Fill();
  // Bitmap writes a green picture file; with a loader that can read it, ApplyBackgroundPicture
  // must switch PictureInUse on before the repaint.
  main_->Form.Styles.backgroundImage = Bitmap("hall.bmp", kGreen);
  LayoutContext ctx;
  ctx.loadPicture = CanLoadPicture;
  ApplyBackgroundPicture(main_->Displays, main_->Form.Styles, ctx);
  ASSERT_TRUE(main_->Displays.PictureInUse);
  emit main_->changed();
  QImage shot = Shot(set_->Screen(), "spectator_picture");

  EXPECT_TRUE(Near(Brush(shot, Cell(0, 0)), kRed, 0));
  EXPECT_TRUE(Near(Brush(shot, Cell(0, 1)), kRed, 0));
  // Rows 2 to 5 show the green picture and are compared with Near's default tolerance.
  for (int row : {2, 3, 4, 5}) EXPECT_TRUE(Near(Brush(shot, Cell(0, row)), kGreen)) << row;
  // The label panels stay solid; the picture shows in the free space.
  EXPECT_TRUE(Near(shot.pixelColor(5, 5), kYellow, 0));
  // Thirty pixels below the last row, mid-window, the picture also shows in the free space.
  EXPECT_TRUE(Near(shot.pixelColor(400, Cell(0, 5).bottom() + 30), kGreen));
  // No message may be reported while the picture is loaded.
  EXPECT_TRUE(messages_.empty());
}

// Column 12 holds the team key that currentTeamKey is compared with, so the SPAIN row, T2, is
// inverted. The scratched mark sits in the nation column of row 3, yet the strike-out must cross
// the team column.
TEST_F(DisplayWindowsFixture, SynchroHighlightsTheTeamAndStrikesScratchedRows) {
  main_->State.ResMode = SportMode::Synchro;
  main_->Displays.Synchro.visible = true;
  main_->Displays.Screen.visible = false;
  main_->LayoutRefresh();
  TSynchroForm& f = main_->Displays.Synchro;
  f.CDiver.text = "Next: CANADA  Free Routine";
  f.PDiver.text = "Last: SPAIN 91.2345";
  f.LMarks.text = "Women's Team Free";
  StringGrid& g = f.ResGrid;
  g.setRowCount(5);
  g.setRow(0, {"Rk", "Team", "Nat", "", "", "", "", "", "", "", "Total", "Score", ""});
  g.setRow(1, {"1", "SPAIN", "ESP", "", "", "", "", "", "", "", "185.1234", "91.2345", "T2"});
  g.setRow(2, {"2", "CANADA", "CAN", "", "", "", "", "", "", "", "180.5000", "90.1000", "T1"});
  g.setRow(3, {"3", "WITHDRAWN TEAM", "SCR ITA", "", "", "", "", "", "", "", "0.0000", "0.0000", "T3"});
  g.setRow(4, {"4", "JAPAN", "JPN", "", "", "", "", "", "", "", "170.0000", "85.0000", "T4"});
  g.bounds.top = f.TopPanel.bounds.height;
  g.bounds.height = 5 * g.defaultRowHeight;
  main_->Sources.currentTeamKey = [] { return std::string("T2"); };
  emit main_->changed();
  SynchroWindow& w = set_->Synchro();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(set_->Screen().isVisible());
  QImage shot = Shot(w, "synchro");
  int h = g.defaultRowHeight;
  // Only the 2-pixel border is added to the column offset here.
  auto cell = [&](int col, int row) {
    return QRect(2 + Offset(g, col), 2 + g.bounds.top + row * h, g.colWidths[static_cast<std::size_t>(col)], h);
  };
  EXPECT_TRUE(Near(Brush(shot, cell(0, 0)), kRed, 0));
  EXPECT_TRUE(Near(Brush(shot, cell(0, 1)), kRed, 0)) << "team T2";
  EXPECT_TRUE(Near(Brush(shot, cell(0, 2)), kYellow, 0));
  EXPECT_GT(LongestRun(shot, cell(1, 3), kRed), 100);
  EXPECT_LT(LongestRun(shot, cell(1, 4), kRed), 40);
  // Column 10 holds the total, checked for ink in the scored row.
  EXPECT_GT(CountColor(shot, cell(10, 1), kRed), 20);  // totals are drawn
}

TEST_F(DisplayWindowsFixture, CommentatorUnderlinesTheHeaderAndFillsItsBoxes) {
  main_->Displays.Commentator.visible = true;
  main_->LayoutRefresh();
  TCommentatorForm& f = main_->Displays.Commentator;
  FillStandings(f.ResGrid);
  f.LRound.text = "Round 3";
  f.LDiver.text = "JOHN SMITH";
  f.LClub.text = "USA";
  f.LDive.text = "5253B";
  f.LDesc.text = "Back 2 1/2 Somersaults 1 1/2 Twists Free";
  f.LRank1.text = "C Rank: 12=";
  f.LRank2.text = "P Rank: 11";
  f.CRank.text = "C Rank: 10";
  f.CDiver.text = "ANNA BELL";
  f.CPoints[0].text = "72.5";
  f.LScores[0].text = "7.5";
  f.LScore.text = "67.50";
  emit main_->changed();
  CommentatorWindow& w = set_->Commentator();
  EXPECT_EQ(w.size(), QSize(800, 600));
  QImage shot = Shot(w, "commentator");
  const StringGrid& g = f.ResGrid;
  // This window's rows step by row height plus grid line width, and its cells are taken without
  // the 2-pixel border offset.
  int pitch = g.defaultRowHeight + g.gridLineWidth;
  auto cell = [&](int col, int row) {
    return QRect(g.bounds.left + Offset(g, col), g.bounds.top + row * pitch, g.colWidths[static_cast<std::size_t>(col)],
                 g.defaultRowHeight);
  };
  QFont bold = ToQFont(g.font);
  bold.setBold(true);
  // The underline under the bold header Name gives a black run of at least 80% of its width; row 5
  // has none over 25.
  EXPECT_GT(LongestRun(shot, cell(2, 0), kBlack), QFontMetrics(bold).horizontalAdvance("Name") * 8 / 10);
  EXPECT_LT(LongestRun(shot, cell(2, 5), kBlack), 25);
  EXPECT_GT(CountColor(shot, cell(2, 1), kBlack), 30);
  EXPECT_TRUE(Near(Brush(shot, cell(0, 3)), ToQColor(g.color), 0));
  // Each filled label box must show ink inside a 2-pixel inner margin.
  for (const Label* box : {&f.LDiver, &f.CDiver, &f.CPoints[0], &f.LScores[0], &f.LScore})
    EXPECT_GT(CountColor(shot, ToQRect(box->bounds).adjusted(2, 2, -2, -2), kBlack), 15) << box->text;
  // A description longer than its box is drawn smaller, not cut at the box's edge;
  // so is a rank box with its caption.
  for (const Label* box : {&f.LDesc, &f.LRank1, &f.LRank2, &f.CRank}) {
    // Ink must start inside the box and stop before its inner right edge, as a shrunk text does; a
    // clipped text would run up to the edge.
    QRect inner = ToQRect(box->bounds).adjusted(2, 2, -2, -2);
    auto [left, right] = InkSpan(shot, inner, kBlack);
    EXPECT_GE(left, inner.left()) << box->text;
    EXPECT_LT(right, inner.right() - 1) << box->text;
  }
}

TEST_F(DisplayWindowsFixture, FinalsShowsTopSixAndPointsNeeded) {
  main_->Displays.Finals.visible = true;
  main_->LayoutRefresh();
  TCommentatorFinalsForm& f = main_->Displays.Finals;
  FillStandings(f.ResGrid);
  // Seven rows leave an empty last row after the six from FillStandings.
  f.ResGrid.setRowCount(7);
  f.GridPointsNeeded.setCell(1, 1, "72.50");
  f.GridPointsNeeded.setCell(2, 1, "402.10");
  f.LDiver.text = "JOHN SMITH";
  f.CDiver.text = "ANNA BELL";
  f.LScores[0].text = "7.5";
  emit main_->changed();
  FinalsWindow& w = set_->Finals();
  EXPECT_EQ(w.size(), QSize(760, 560));
  QImage shot = Shot(w, "finals");
  const StringGrid& needed = f.GridPointsNeeded;
  // Column 1 of row 1 in the points-needed grid, where 72.50 was written.
  QRect points(needed.bounds.left + needed.colWidths[0], needed.bounds.top + needed.defaultRowHeight,
               needed.colWidths[1], needed.defaultRowHeight);
  EXPECT_GT(CountColor(shot, points, kBlack), 30);
  const StringGrid& g = f.ResGrid;
  QRect name(g.bounds.left + Offset(g, 2), g.bounds.top + g.defaultRowHeight, g.colWidths[2], g.defaultRowHeight);
  EXPECT_GT(CountColor(shot, name, kBlack), 50);
  EXPECT_GT(CountColor(shot, ToQRect(f.LDiver.bounds), kBlack), 30);
  // Nothing is cut: the rows are as high as their font, the score column as wide as a score.
  QFontMetrics grid(ToQFont(FinalsGridFont()));
  // Rows at least as high as the finals grid font, and the third points column at least as wide as
  // 402.10.
  EXPECT_GE(g.defaultRowHeight, grid.height());
  EXPECT_GE(needed.colWidths[2], grid.horizontalAdvance("402.10"));
}

TEST_F(DisplayWindowsFixture, NumberBoardDrawsTwelveLinesInTheLineFont) {
  // The synchro page is drawn while the scoreboard tab is selected, at 640 by 480.
  main_->Form.OutputControl.index = ScoreboardTab;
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
  QImage shot = Shot(set_->NumberBoard(), "number_board");
  QFontMetrics fm(ToQFont(main_->Form.Styles.numberBoardLineFont));
  // Twelve bands of 40 pixels, one per line, each searched for black ink.
  int band = 480 / 12;
  for (int k = 0; k < 12; ++k) {
    auto [left, right] = InkSpan(shot, QRect(0, k * band, 640, band), kBlack);
    ASSERT_GE(left, 0) << "line " << k;
    // A fixed-width line font: every 32-character line is as wide as the font says.
    int expected = fm.horizontalAdvance(QString::fromStdString(f.Line(k)));
    // The measured ink may differ from the font's advance for the whole line by one M width.
    EXPECT_NEAR(right - left, expected, fm.horizontalAdvance('M')) << "line " << k;
  }
  EXPECT_TRUE(Near(shot.pixelColor(639, 5), kYellow, 0));

  // Page "Diving": the name, and the dive and height at three times its size.
  f.Notebook.index = TNumberBoardForm::DivingPage;
  // The diving page is shown with the number board tab selected.
  main_->Form.OutputControl.index = NumberBoardTab;
  main_->LayoutRefresh();
  f.LDiver.text = "JOHN SMITH";
  f.LDive.text = "5253B";
  f.LHeight.text = "3m";
  emit main_->changed();
  shot = Shot(set_->NumberBoard(), "number_board_diving");
  auto [l1, r1] = InkSpan(shot, QRect(0, 0, 640, 150), kRed);
  EXPECT_GT(r1 - l1, 100);
  // The name in the top 150 pixels is centred at 320 within 10 pixels; the larger dive and height
  // fill more than 2000 red pixels below it.
  EXPECT_NEAR((l1 + r1) / 2, 320, 10);  // centred
  EXPECT_GT(CountColor(shot, QRect(0, 150, 640, 330), kRed), 2000);
}

TEST_F(DisplayWindowsFixture, VideoInvertsTheScoredRow) {
  main_->Displays.Video.visible = true;
  main_->LayoutRefresh();  // a new installation's colours: white on navy, navy on white
  TVideoForm& f = main_->Displays.Video;
  FillStandings(f.ResGrid);
  f.LDiver.text = "JOHN SMITH";
  for (int i = 0; i < 5; ++i) f.VScore[static_cast<std::size_t>(i)].text = "7.5";
  // Only five judges: the other six score labels are hidden before LayoutVideoJudges arranges
  // them.
  for (int i = 5; i < 11; ++i) f.VScore[static_cast<std::size_t>(i)].visible = false;
  f.Score.text = "67.50";
  LayoutVideoJudges(f);
  // PETER PAN is row 3 of FillStandings, so that row's background turns white.
  main_->Sources.lastDiverName = [] { return std::string("PETER PAN"); };
  emit main_->changed();
  VideoWindow& w = set_->Video();
  EXPECT_EQ(w.geometry(), QRect(0, 0, 1024, 768));
  QImage shot = Shot(w, "video");
  const StringGrid& g = f.ResGrid;
  int top = f.PanelTop.bounds.height, h = g.defaultRowHeight;
  const QColor navy(0, 0, 128);
  // Samples 6 pixels in and half a row below each row's top, counted from under the top panel.
  EXPECT_TRUE(Near(shot.pixelColor(6, top + 3 * h + h / 2), kWhite, 0)) << "the diver just scored";
  EXPECT_TRUE(Near(shot.pixelColor(6, top + 2 * h + h / 2), navy, 0));
  EXPECT_TRUE(Near(shot.pixelColor(6, top + h / 2), navy, 0)) << "the header is not inverted";
  EXPECT_TRUE(Near(shot.pixelColor(2, 2), kWhite, 0));  // the top band in the font colour
  EXPECT_GT(CountColor(shot, QRect(0, 0, 1024, top), navy), 200);
  EXPECT_GT(CountColor(shot, QRect(0, 768 - f.PanelBottom.bounds.height, 1024, f.PanelBottom.bounds.height), navy), 200);
}

TEST_F(DisplayWindowsFixture, SponsorCentresItsPictureOrSaysFileNotFound) {
  TSponsorForm& f = main_->Displays.Sponsor;
  f.visible = true;
  main_->LayoutRefresh();
  emit main_->changed();
  QImage shot = Shot(set_->Sponsor(), "sponsor_missing");
  // Without a picture, the text in the band from 280 to 320 is centred at 400 within 6 pixels.
  auto [left, right] = InkSpan(shot, QRect(0, 280, 800, 40), kBlack);
  EXPECT_NEAR((left + right) / 2, 400, 6);
  EXPECT_TRUE(Near(shot.pixelColor(5, 5), kWhite, 0));

  // A 200 by 100 blue picture centred in 800 by 600 covers x 300 to 499 and y 250 to 349, so x 299
  // is background and (301, 251) is picture.
  f.SponsorImage.file = Bitmap("sponsor.bmp", QColor(0, 0, 255), QSize(200, 100));
  emit main_->changed();
  shot = Shot(set_->Sponsor(), "sponsor");
  EXPECT_TRUE(Near(shot.pixelColor(400, 300), QColor(0, 0, 255), 0));
  EXPECT_TRUE(Near(shot.pixelColor(299, 300), kWhite, 0));
  EXPECT_TRUE(Near(shot.pixelColor(301, 251), QColor(0, 0, 255), 0));

  // The next sponsor's picture under the same name is read again.
  Bitmap("sponsor.bmp", QColor(255, 0, 0), QSize(200, 100));
  // The file is rewritten red under the same name and stamped, and the next paint must show red,
  // so the blue image is not kept.
  Stamp(f.SponsorImage.file, 5000);
  emit main_->changed();
  EXPECT_TRUE(Near(Shot(set_->Sponsor(), "sponsor_next").pixelColor(400, 300), QColor(255, 0, 0), 0));
}

TEST_F(DisplayWindowsFixture, CountdownDigitsInItsFontAndColour) {
  main_->Displays.CountDown.visible = true;
  main_->Form.Styles.countdownFont.size = 24;  // drawn three times as large
  main_->LayoutRefresh();
  // Eight labels make 01:23:45; at the enlarged size its ink must be centred within 30 pixels of
  // 400 and span more than 300.
  const char* digits[8] = {"0", "1", ":", "2", "3", ":", "4", "5"};
  for (int i = 0; i < 8; ++i) main_->Displays.CountDown.LCount[static_cast<std::size_t>(i)].text = digits[i];
  emit main_->changed();
  QImage shot = Shot(set_->CountDown(), "countdown");
  auto [left, right] = InkSpan(shot, QRect(0, 0, 800, 600), kBlack);
  EXPECT_NEAR((left + right) / 2, 400, 30);
  EXPECT_GT(right - left, 300);
  EXPECT_TRUE(Near(shot.pixelColor(5, 5), kYellow, 0));
}

TEST_F(DisplayWindowsFixture, F2AndEscapeBringTheOperatorWindowForward) {
  std::vector<bool>& cursor = ui_.cursor;
  std::vector<int> boardKeys;
  set_->numberBoardKey = [&](QKeyEvent* e) { boardKeys.push_back(e->key()); };
  main_->Displays.CountDown.visible = true;
  emit main_->changed();
  DisplayWindow& w = set_->CountDown();
  for (int key : {Qt::Key_F2, Qt::Key_Escape}) {
    // The operator window is hidden and the countdown window made active, so the key press must
    // both show and focus it.
    operator_->hide();
    w.activateWindow();
    QApplication::processEvents();
    ASSERT_NE(QGuiApplication::focusWindow(), operator_->windowHandle());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
    QApplication::processEvents();
    EXPECT_TRUE(operator_->isVisible()) << key;
    EXPECT_EQ(QGuiApplication::focusWindow(), operator_->windowHandle()) << key;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // The release is sent after the checks, once focus has moved.
    QApplication::sendEvent(&w, &release);
  }
  // After both keys, the fixture's cursor record must read false, false.
  EXPECT_EQ(cursor, (std::vector<bool>{false, false}));
  // Letters reach the number board's handler; other windows ignore them.
  QKeyEvent o(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, "o");
  QApplication::sendEvent(&set_->Screen(), &o);
  QApplication::sendEvent(&set_->NumberBoard(), &o);
  EXPECT_EQ(boardKeys, (std::vector<int>{Qt::Key_O}));
}

// A real clip through the media backend: it reaches its end and the window
// says so, so the program goes back to the results.
TEST_F(DisplayWindowsFixture, AClipPlaysToItsEndAtHalfSpeed) {
  // The test is skipped on machines with no media backend, and also when the clip cannot be made.
  if (!VideoWindow::PlayerAvailable()) GTEST_SKIP() << "no media backend on this machine";
  // The process id in the name keeps runs at the same time from sharing one clip file.
  const std::string clip = (std::filesystem::temp_directory_path() /
                            ("tavolux_clip_" + std::to_string(::getpid()) + ".webm")).string();
  // Ten frames at 10 frames per second make one second of 160 by 90 VP8 video in WebM.
  const std::string make = "gst-launch-1.0 -q videotestsrc num-buffers=10 ! video/x-raw,width=160,height=90,"
                           "framerate=10/1 ! videoconvert ! vp8enc deadline=1 ! webmmux ! filesink location='" +
                           clip + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "gst-launch-1.0 could not make a clip";
  main_->Displays.Video.visible = true;
  main_->LayoutRefresh();
  VideoWindow& w = set_->Video();
  // Holds the clipEnded argument; an empty string means the clip ended without a problem.
  QString problem = QStringLiteral("never ended");
  bool ended = false;
  QObject::connect(&w, &VideoWindow::clipEnded, &w, [&](const QString& p) {
    problem = p;
    ended = true;
  });
  QElapsedTimer clock;
  clock.start();
  // The second argument is true here, and the timing below expects half speed.
  w.Play(QString::fromStdString(clip), true);
  while (!ended && clock.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // The clip is removed before the assertions, since a failed ASSERT returns at once.
  std::filesystem::remove(clip);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
  // One second of clip at half speed.
  EXPECT_GE(clock.elapsed(), 1500);
}

// Every grid column must hold the widest value its sport writes into it, at
// the window's font, as the text metrics measure it: totals and ranks whole,
// names and clubs cut inside their cell.
namespace {

enum class Grid { Spectator, Synchro, Commentator, Finals, Video };

// One layout to check: sport, grid, nation mode, window width, window font size and, for synchro,
// the event kind handed to the layout.
struct FitCase {
  const char* name;
  SportMode sport;
  Grid grid;
  bool nationMode;
  int width;     // the spectator or video window
  int fontSize;  // the window's font
  int synchroKind = 0;
};

const std::string kLongName = "WWWWWWWWWWWW WWWWWWWWWWWW";  // 25 characters, the name field
const std::string kLongClub(20, 'W');                       // the club field

// Header rows in both languages, then the widest values. Which columns hold a
// number (never cut) follows each row set.
struct GridRows {
  // English header, French header and widest values, in that order; numeric lists the columns
  // whose values must appear whole.
  std::vector<std::vector<std::string>> rows;
  std::vector<int> numeric;
};

GridRows WidestRows(const FitCase& c) {
  // Trampoline keeps a club that is no province whole even in nation mode.
  std::string club = c.nationMode && c.sport != SportMode::Trampoline ? "WWW" : kLongClub;
  switch (c.grid) {
    case Grid::Synchro: {
      std::vector<std::string> en(13, ""), fr(13, ""), values(13, "");
      en[0] = "Rk", en[1] = "Swimmers", en[2] = c.nationMode ? "Nation" : "Club", en[10] = "TC;ART;EXE", en[11] = "Combined";
      fr[0] = "Po", fr[1] = "Equipe", fr[2] = c.nationMode ? "Pays" : "Club", fr[10] = "TC;ART;EXE", fr[11] = "Routine";
      // Synchro names both swimmers joined by a semicolon; column 12 holds a team key that is
      // never measured.
      values[0] = "999", values[1] = kLongName + ";" + kLongName, values[2] = club;
      values[10] = "888.8888", values[11] = "888.8888", values[12] = "T1";
      return {{en, fr, values}, {0, 10, 11}};
    }
    case Grid::Video:
      return {{{"", "Rank", "Name", "Total", "Nation"}, {"", "Pos.", "Nom", "Total", "\xc9quipe"},
               {"*", " 88", kLongName, "888.88", club}},
              {0, 1, 3}};
    default: {
      bool tramp = c.sport == SportMode::Trampoline;
      return {{{"", "Rank", "Name", "Total", c.nationMode ? "Nation" : "Team"},
               {"", "Pos.", "Nom", "Total", "\xc9quipe"},
               {tramp ? "*" : "*", tramp ? "88 (88)" : "88(88)", kLongName, tramp ? "888.888" : "888.88", club}},
              {0, 1, 3}};
    }
  }
}

class GridFit : public ::testing::TestWithParam<FitCase> {};

// Lays out the windows from the case's font size and width, then fills the chosen grid with both
// headers and the widest values. It asks the grid's cell function for each cell's look and
// measures that text with the Qt metrics.
TEST_P(GridFit, EveryColumnHoldsItsWidestValue) {
  const FitCase& c = GetParam();
  DisplayWindows w;
  WindowPositions pos;
  DisplayStyles styles;
  styles.spectatorFont.size = c.fontSize;
  styles.commentatorFont.size = c.fontSize;
  styles.videoFont.size = c.fontSize;
  pos.SWidth.value = c.width;
  pos.VideoWidth.value = c.width;
  QtTextMetrics metrics;
  LayoutContext ctx;
  ctx.sport = c.sport;
  ctx.nationMode = c.nationMode;
  ctx.synchroEventKind = c.synchroKind;
  ctx.metrics = &metrics;
  ApplyWindowLayout(w, pos, styles, ctx);

  StringGrid* g = nullptr;
  Bounds window;
  switch (c.grid) {
    case Grid::Spectator: g = &w.Screen.ResGrid, window = w.Screen.bounds; break;
    case Grid::Synchro: g = &w.Synchro.ResGrid, window = w.Synchro.bounds; break;
    case Grid::Commentator: g = &w.Commentator.ResGrid, window = w.Commentator.bounds; break;
    case Grid::Finals: g = &w.Finals.ResGrid, window = w.Finals.bounds; break;
    case Grid::Video: g = &w.Video.ResGrid, window = w.Video.bounds; break;
  }
  GridRows sample = WidestRows(c);
  g->setRowCount(static_cast<int>(sample.rows.size()));
  for (std::size_t r = 0; r < sample.rows.size(); ++r) g->setRow(static_cast<int>(r), sample.rows[r]);
  // The height covers every row, so no cell is skipped as lying below the grid.
  g->bounds.height = g->rowCount() * g->defaultRowHeight;

  GridDrawContext draw;
  draw.sport = c.sport;
  draw.nationMode = c.nationMode;
  // Window size decides name shortening, as in the cell tests.
  draw.windowWidth = window.width;
  draw.windowHeight = window.height;
  draw.metrics = &metrics;
  int gridWidth = g->bounds.width;
  for (int row = 0; row < g->rowCount(); ++row) {
    int x = 0;
    for (int col = 0; col < g->colCount(); ++col) {
      int width = g->colWidths[static_cast<std::size_t>(col)];
      CellRect r{x, row * g->defaultRowHeight, width, g->defaultRowHeight};
      int left = x;
      x += width;
      // x moves on before the skip, so later columns keep their offsets; zero-width columns and
      // the synchro key column are not checked.
      if (width <= 0 || (c.grid == Grid::Synchro && col == 12)) continue;
      CellLook look;
      switch (c.grid) {
        case Grid::Spectator: look = SpectatorCell(*g, col, row, r, draw); break;
        case Grid::Synchro: look = SynchroCell(*g, col, row, r, draw); break;
        case Grid::Commentator: look = CommentatorCell(*g, col, row, draw); break;
        case Grid::Finals: look = FinalsCell(*g, col, row, draw); break;
        case Grid::Video: look = VideoCell(*g, col, row, draw); break;
      }
      if (look.text.empty()) continue;
      std::string value = g->cell(col, row);
      int ink = metrics.TextWidth(look.font, look.text);
      // A column running past the grid's right edge has only its inside part; at left 700 with
      // width 150 in an 800-wide grid, room is 100.
      int room = std::min(width, gridWidth - left);
      bool numeric = std::find(sample.numeric.begin(), sample.numeric.end(), col) != sample.numeric.end();
      // Only the last row holds values; the rows above it are headers.
      bool values = row == g->rowCount() - 1;
      std::string where = std::string(c.name) + " column " + std::to_string(col) + " row " + std::to_string(row) +
                          " \"" + look.text + "\"";
      // Right-aligned text, and numeric values whatever their alignment, must fit with their
      // inset; in the value row they must also equal the trimmed value.
      if (look.align == HAlign::Right || (numeric && values)) {
        // Totals, ranks and the headings over them: whole, inside the cell.
        EXPECT_LE(ink + look.inset, room) << where;
        if (values) EXPECT_EQ(Trim(look.text), Trim(value)) << where << ": a number is never cut";
      } else if (look.align == HAlign::Center) {
        EXPECT_LE(ink, room) << where;
      } else {
        // A long name or club starts in its cell and loses its end at the edge.
        EXPECT_GE(look.inset, 0) << where;
        EXPECT_FALSE(Trim(look.text).empty()) << where;
        // Only the first letter must survive, so a name shortened to initial and surname still
        // passes.
        EXPECT_EQ(look.text.front(), Trim(value).front()) << where;
      }
    }
  }
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Widest, GridFit,
    ::testing::Values(FitCase{"trampoline_800", SportMode::Trampoline, Grid::Spectator, false, 800, 18},
                      FitCase{"trampoline_nation", SportMode::Trampoline, Grid::Spectator, true, 800, 18},
                      FitCase{"trampoline_narrow", SportMode::Trampoline, Grid::Spectator, true, 480, 18},
                      FitCase{"trampoline_large_font", SportMode::Trampoline, Grid::Spectator, false, 1280, 28},
                      FitCase{"diving_800", SportMode::Diving, Grid::Spectator, false, 800, 18},
                      FitCase{"diving_nation", SportMode::Diving, Grid::Spectator, true, 1024, 24},
                      FitCase{"diving_narrow", SportMode::Diving, Grid::Spectator, false, 480, 14},
                      FitCase{"video", SportMode::Diving, Grid::Video, false, 1024, 16},
                      FitCase{"video_narrow", SportMode::Diving, Grid::Video, true, 480, 16},
                      FitCase{"commentator", SportMode::Diving, Grid::Commentator, false, 800, 16},
                      FitCase{"commentator_large_font", SportMode::Diving, Grid::Commentator, true, 800, 22},
                      FitCase{"finals", SportMode::Diving, Grid::Finals, false, 800, 16},
                      FitCase{"synchro_duet", SportMode::Synchro, Grid::Synchro, false, 800, 18, 1},
                      FitCase{"synchro_team_nation", SportMode::Synchro, Grid::Synchro, true, 1024, 18, 2}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace

// The trampoline final as the hall sees it: two routines make totals over 100,
// and every digit of them is drawn inside the total column.
TEST_F(SpectatorTest, ThreeDigitTrampolineTotalsKeepEveryDigit) {
  // The sport and club mode are set before Fill, whose LayoutRefresh then lays out for them.
  main_->State.ResMode = SportMode::Trampoline;
  main_->Form.UseCountryMode.checked = false;
  Fill();
  StringGrid& g = main_->Displays.Screen.ResGrid;
  g.setRow(0, {"", "Rank", "Name", "Total", "Team"});
  g.setRow(1, {"*", " 1 ( 2)", "ANNA BELL", "109.360", "Club de Trampoline Laval"});
  g.setRow(2, {"", " 2 ( 1)", "SCR MARY JONES", "  0.000", "Winnipeg Trampoline Club"});
  g.setRow(3, {"", " 3 ( 3)", "PETER PAN", "113.250", "Ottawa Gymnastics Centre"});
  g.setRow(4, {"", " 4 ( 5)", "LI WEI", "108.885", "Beijing"});
  g.setRow(5, {"", " 5 ( 4)", "JOHN SMITH", " 99.990", "Alberta Trampoline"});
  emit main_->changed();
  QImage shot = Shot(set_->Screen(), "trampoline_spectator");
  QFont bold = ToQFont(g.font);
  bold.setBold(true);
  // The bold width of 113.250; rows 3 and 4 hold 113.250 and 108.885.
  int whole = QFontMetrics(bold).horizontalAdvance("113.250");
  for (int row : {3, 4}) {
    QRect cell = Cell(3, row);
    auto [left, right] = InkSpan(shot, cell, kRed);
    EXPECT_GT(left, cell.left()) << "row " << row << ": the first digit is inside the column";
    // The ink span plus 2 must reach 90% of that width, so no digit is lost at the column's left
    // edge.
    EXPECT_GE(right - left + 2, whole * 9 / 10) << "row " << row;
  }
}
