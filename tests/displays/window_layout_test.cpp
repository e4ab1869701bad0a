/*
 * Checks the layout functions that size and place the display forms. ApplyWindowLayout works from
 * WindowPositions, DisplayStyles and a LayoutContext, and the separate helpers fit commentator
 * fonts, fit the number board name, spread the video judges and load the background picture. Each
 * test gets a fresh Layout fixture whose FixedTextMetrics give predictable text widths and whose
 * message hook collects warnings in order, so results can be compared as exact pixels and whole
 * message lists. Several tests call ApplyWindowLayout again on the same windows after changing the
 * context or positions, which shows the layout overwrites its earlier result rather than needing
 * fresh forms.
 */
#include "displays/window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// gtest builds a new fixture for each TEST_F, so windows, positions and styles start at their
// defaults and messages starts empty in every test.
struct Layout : ::testing::Test {
  DisplayWindows w;
  WindowPositions pos;
  DisplayStyles styles;
  // Deterministic text measurement, so expected widths below can be written as character counts
  // times the width of "8".
  FixedTextMetrics metrics;
  std::vector<std::string> messages;
  LayoutContext ctx;

  // The context holds only a pointer to metrics and a callback capturing this, so both refer into
  // this fixture and stay valid for every layout call made within the test.
  void SetUp() override {
    ctx.metrics = &metrics;
    // Anything the layout would show the operator is appended here in order, letting tests compare
    // the complete list rather than just the last message.
    ctx.message = [this](const std::string& m) { messages.push_back(m); };
  }
};

}  // namespace

// A width of 0 for the number board cannot be laid out, so it falls back to 800 x 600 at left 0
// and reports once; the spectator window keeps its typed left of 1920.
TEST_F(Layout, PlacesEveryWindowAndFallsBackWithAMessage) {
  pos.SLeft.value = 1920;
  pos.NumWidth.value = 0;  // an impossible size
  pos.CWidth.value = 300;  // ignored: the commentator window is always 800 x 600
  ApplyWindowLayout(w, pos, styles, ctx);
  EXPECT_EQ(w.Screen.bounds.left, 1920);
  EXPECT_EQ(w.Screen.bounds.width, 800);
  EXPECT_EQ(w.Commentator.bounds.width, 800);
  EXPECT_EQ(w.Finals.bounds.width, 760);
  EXPECT_EQ(w.Finals.bounds.height, 560);
  EXPECT_EQ(w.NumberBoard.bounds.left, 0);
  EXPECT_EQ(w.NumberBoard.bounds.width, 800);
  EXPECT_EQ(w.NumberBoard.bounds.height, 600);
  // Exactly one message: every other window was placeable, so none of them reports.
  EXPECT_EQ(messages, (std::vector<std::string>{"could not position Number Board display screen"}));
}

TEST_F(Layout, DivingGridGeometryFollowsTheFontAndWindowWidth) {
  ApplyWindowLayout(w, pos, styles, ctx);
  const StringGrid& g = w.Screen.ResGrid;
  Font bold = styles.spectatorFont;  // Arial 18 bold: 13 px a character, 27 px a line
  int ch = metrics.TextWidth(bold, "8");
  EXPECT_EQ(g.defaultRowHeight, 27);
  EXPECT_EQ(w.Screen.Panel1.bounds.height, 27);
  EXPECT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.bounds.height, 54);
  // Each column is a character count times the width of "8" plus 2 pixels; if "8" measures 13 px,
  // column 1 is 7 x 13 + 2 = 93.
  EXPECT_EQ(g.colWidths[0], ch + 2);
  EXPECT_EQ(g.colWidths[1], 7 * ch + 2);
  EXPECT_EQ(g.colWidths[3], 10 * ch + 2);
  EXPECT_EQ(g.colWidths[4], 6 * ch + 2);  // nation mode: short column, as wide as its heading "Nation"
  // Column 2 is not asserted on its own; the sum pins it down once the others are fixed.
  int sum = 0;
  for (int c : g.colWidths) sum += c;
  EXPECT_EQ(sum, 796);  // the grid fills the window inside its 2-pixel border
  EXPECT_TRUE(w.Screen.Panel4.visible);

  // In club mode the fifth column gets ten characters, as wide as column 3, at the default window
  // width.
  ctx.nationMode = false;
  ApplyWindowLayout(w, pos, styles, ctx);
  EXPECT_EQ(g.colWidths[4], 10 * ch + 2);
  pos.SWidth.value = 499;  // narrow: short club column, no legend panel
  ApplyWindowLayout(w, pos, styles, ctx);
  EXPECT_EQ(g.colWidths[4], 6 * ch + 2);
  EXPECT_FALSE(w.Screen.Panel4.visible);
}

TEST_F(Layout, BoardLinesByDivingTabSynchroAndTrampoline) {
  // 605 is not a multiple of 12 or 10, so the expected steps of 50 (605 / 12) and 60 (605 / 10)
  // show only the whole-pixel part is used.
  pos.NumHeight.value = 605;
  ApplyWindowLayout(w, pos, styles, ctx);  // diving, spectator tab: lines untouched
  EXPECT_EQ(w.NumberBoard.Lines[1].bounds.top, 0);
  EXPECT_TRUE(w.NumberBoard.LHeight.visible);
  EXPECT_EQ(w.NumberBoard.LDive.font.size, 54);

  ctx.outputTab = ScoreboardTab;
  ApplyWindowLayout(w, pos, styles, ctx);
  EXPECT_EQ(w.NumberBoard.Lines[11].bounds.top, 50 * 11);
  EXPECT_EQ(w.NumberBoard.Lines[11].font.name, "Courier New");
  EXPECT_TRUE(w.NumberBoard.Lines[11].visible);

  // The scoreboard tab set above still applies, so trampoline shows ten lines and hides the last
  // two and the height label.
  ctx.sport = SportMode::Trampoline;
  ApplyWindowLayout(w, pos, styles, ctx);
  EXPECT_EQ(w.NumberBoard.Lines[9].bounds.top, 60 * 9);
  EXPECT_FALSE(w.NumberBoard.Lines[10].visible);
  EXPECT_FALSE(w.NumberBoard.Lines[11].visible);
  EXPECT_FALSE(w.NumberBoard.LHeight.visible);
}

TEST_F(Layout, SynchroColumnsByEventKindAndNationMode) {
  ctx.sport = SportMode::Synchro;
  ctx.nationMode = false;
  ctx.synchroEventKind = 1;  // duet: names get half of what the scores leave
  ApplyWindowLayout(w, pos, styles, ctx);
  const StringGrid& g = w.Synchro.ResGrid;
  // In a club-mode duet the seven middle columns collapse to zero width.
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(g.colWidths[static_cast<std::size_t>(c)], 0) << c;
  int ch = metrics.TextWidth(g.font, "8");
  EXPECT_EQ(g.colWidths[10], 14 * ch + 2);
  EXPECT_EQ(g.colWidths[11], 9 * ch + 2 + 2 * ch + 2);  // room for the margin scores are drawn with
  // Integer halving: an odd remainder loses its last pixel before the 2-pixel margin is added.
  EXPECT_EQ(g.colWidths[2], (796 - g.colWidths[10] - g.colWidths[11] - g.colWidths[0]) / 2 + 2);
  ctx.synchroEventKind = 2;  // team: no second name column
  ApplyWindowLayout(w, pos, styles, ctx);
  EXPECT_EQ(g.colWidths[2], 0);
  ctx.nationMode = true;
  ApplyWindowLayout(w, pos, styles, ctx);
  // In nation mode the second column becomes a six-character nation column, as in the diving grid.
  EXPECT_EQ(g.colWidths[2], 6 * ch + 2);
}

// Three outcomes: a failed load clears the style's path and reports it after a carriage return; a
// successful load puts the picture on the background panels; a path that does not exist falls back
// to plain colours.
TEST_F(Layout, BackgroundPictureThatWillNotLoadIsReportedAndForgotten) {
  std::string file = std::string(TAVOLUX_FIXTURES) + "/not-a-picture.bmp";
  styles.backgroundImage = file;
  // The loader is stubbed, so success or failure comes from the stub and not from the file's
  // contents.
  ctx.loadPicture = [](const std::string&) { return false; };
  ApplyBackgroundPicture(w, styles, ctx);
  EXPECT_FALSE(w.PictureInUse);
  EXPECT_EQ(styles.backgroundImage, "");
  EXPECT_EQ(messages, (std::vector<std::string>{"Could not load background bitmap image\r" + file}));

  styles.backgroundImage = file;
  ctx.loadPicture = [](const std::string&) { return true; };
  ApplyBackgroundPicture(w, styles, ctx);
  EXPECT_TRUE(w.PictureInUse);
  EXPECT_EQ(w.Screen.PanelMain.picture, file);
  EXPECT_EQ(w.NumberBoard.SynchroBackground.picture, file);

  styles.backgroundImage = "/no/such/picture.bmp";  // missing: plain colours, no message
  ApplyBackgroundPicture(w, styles, ctx);
  EXPECT_FALSE(w.PictureInUse);
  EXPECT_EQ(w.Screen.PanelMain.picture, "");
  // Still only the message from the failed load.
  EXPECT_EQ(messages.size(), 1u);
}

// Boxes that fit come out at 22 even when set to 30. Long text stops at a floor of 14 for the
// diver box and 12 for the club box. An empty box also ends at 22 but leaves the boxes after it
// untouched, as the commentator club and dive boxes still at 30 show.
TEST_F(Layout, CommentatorFittingKeepsMinimumsAndStopsAtAnEmptyBox) {
  for (Label* l : {&w.Finals.CDiver, &w.Finals.CClub, &w.Finals.CDive, &w.Finals.LDiver, &w.Finals.LClub,
                   &w.Finals.LDive, &w.Commentator.CDiver, &w.Commentator.CClub, &w.Commentator.CDive,
                   &w.Commentator.LDiver, &w.Commentator.LClub, &w.Commentator.LDive}) {
    l->bounds.width = 200;
    l->font.size = 30;
    l->text = "SHORT";
  }
  w.Finals.CDiver.text = std::string(60, 'W');  // never fits: stops at 14
  w.Finals.CClub.text = std::string(60, 'W');   // stops at 12
  w.Commentator.CDiver.text = "";               // empty: later boxes keep their sizes
  FitCommentatorFonts(w.Finals, w.Commentator, metrics);
  EXPECT_EQ(w.Finals.CDiver.font.size, 14);
  EXPECT_EQ(w.Finals.CClub.font.size, 12);
  EXPECT_EQ(w.Finals.CDive.font.size, 22);  // fits at 22
  EXPECT_EQ(w.Commentator.CDiver.font.size, 22);
  EXPECT_EQ(w.Commentator.CClub.font.size, 30);
  EXPECT_EQ(w.Commentator.LDive.font.size, 30);

  w.Finals.LDive.text = std::string(13, 'W');  // 22 -> fits at 13 px a character under 198
  w.Commentator.CDiver.text = "X";
  FitCommentatorFonts(w.Finals, w.Commentator, metrics);
  // Together with the next check, this shows the chosen size is the largest that keeps the text
  // within 198 pixels.
  EXPECT_LE(metrics.TextWidth(w.Finals.LDive.font, w.Finals.LDive.text), 198);
  EXPECT_GT(metrics.TextWidth(Font{"Arial", w.Finals.LDive.font.size + 1}, w.Finals.LDive.text), 198);
  EXPECT_EQ(w.Commentator.LDive.font.size, 22);
}

// An empty name keeps its font; a long one shrinks until it fits the 300-pixel label, and 80
// letters that still overflow stop at 14.
TEST_F(Layout, NumberBoardNameShrinksButNotBelowFourteen) {
  TNumberBoardForm& nb = w.NumberBoard;
  nb.LDiver.bounds.width = 300;
  nb.LDiver.font.size = 40;
  nb.LDiver.text = "";
  FitNumberBoardDiver(nb, metrics);
  EXPECT_EQ(nb.LDiver.font.size, 40);
  nb.LDiver.text = std::string(20, 'M');
  FitNumberBoardDiver(nb, metrics);
  EXPECT_LE(metrics.TextWidth(nb.LDiver.font, nb.LDiver.text), 300);
  nb.LDiver.text = std::string(80, 'M');
  FitNumberBoardDiver(nb, metrics);
  EXPECT_EQ(nb.LDiver.font.size, 14);
}

// With five visible boxes the step is (1024 - 150) / 5 = 174, so box 0 starts at (174 - 60) / 2 =
// 57 and box 1 at 57 + 174 = 231.
TEST_F(Layout, VideoJudgesSpreadAcrossTheBottom) {
  TVideoForm& v = w.Video;
  v.PanelBottom.bounds.width = 1024;
  for (std::size_t i = 0; i < v.VScore.size(); ++i) {
    v.VScore[i].bounds.width = 60;
    v.VScore[i].visible = i < 5;
  }
  LayoutVideoJudges(v);
  int step = (1024 - 150) / 5;
  EXPECT_EQ(v.VScore[0].bounds.left, (step - 60) / 2);
  EXPECT_EQ(v.VScore[1].bounds.left, (step - 60) / 2 + step);
  // Each judge label sits 7 pixels right of its score box; the total score is placed 125 pixels
  // from the panel's right edge.
  EXPECT_EQ(v.VJudge[1].bounds.left, v.VScore[1].bounds.left + 7);
  EXPECT_EQ(v.Score.bounds.left, 1024 - 125);
  for (auto& s : v.VScore) s.visible = false;  // none visible counts as seven
  LayoutVideoJudges(v);
  // Seven steps over 874 pixels give 124 pixels between neighbouring boxes.
  EXPECT_EQ(v.VScore[1].bounds.left - v.VScore[0].bounds.left, (1024 - 150) / 7);
}

// Boxes 1 to 3 start yellow, 4 to 6 cyan and 7 to 11 pink.
TEST_F(Layout, FinalsMarkBoxesStartInThePanelColours) {
  ApplyWindowLayout(w, pos, styles, ctx);
  const Color yellow = rgb(255, 255, 128), cyan = rgb(128, 255, 255), pink = rgb(255, 128, 255);
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_EQ(w.Finals.LScores[i].color, i < 3 ? yellow : i < 6 ? cyan : pink) << "box " << i + 1;
}

namespace {

// The contrast ratio of two colours, as the web's readability rules count it.
double Contrast(Color a, Color b) {
  // Relative luminance: each 0-255 channel is linearised, then weighted with green heaviest and
  // blue lightest.
  auto luminance = [](Color c) {
    auto channel = [](int v) {
      double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colorRed(c)) + 0.7152 * channel(colorGreen(c)) + 0.0722 * channel(colorBlue(c));
  };
  double x = luminance(a), y = luminance(b);
  // Lighter over darker, each plus 0.05, so the ratio runs from 1 for equal colours to 21 for
  // white on black; the tests below require at least 4.5.
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

// Video is made available so the video form is laid out with its default colours before checking
// them.
TEST_F(Layout, TheVideoScoreboardReadsWithTheDefaultColours) {
  ctx.videoAvailable = true;
  ApplyWindowLayout(w, pos, styles, ctx);
  const TVideoForm& v = w.Video;
  // The labels sit on the top and bottom bands; the grid draws on its own colour.
  for (const Label* l : {&v.LRound, &v.LDiver, &v.LRank, &v.LDive, &v.LDD, &v.LDesc})
    EXPECT_GE(Contrast(l->font.color, v.PanelTop.color), 4.5);
  for (const Label* l : {&v.VScore[0], &v.LabelScore, &v.Score}) EXPECT_GE(Contrast(l->font.color, v.PanelBottom.color), 4.5);
  EXPECT_GE(Contrast(v.ResGrid.font.color, v.ResGrid.color), 4.5);
}
