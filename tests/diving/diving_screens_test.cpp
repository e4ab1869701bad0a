/*
 * Tests how DivingScreens fills the operator, spectator, video and number-board windows from a
 * parsed DivingState. The fixture lays out a real set of windows with fixed-width text metrics. It
 * records every number-board line sent, together with its line number, and counts the delay
 * callbacks. FillWindows fills the labels and grids, while FillBoard draws the board page chosen
 * in DivingScreenOptions. NextPage and NextRow carry the results paging over more than one call.
 * Each test drives these calls in sequence and checks window texts, colours, visibility and the
 * lines sent.
 */
#include "diving/diving_screens.h"

#include <gtest/gtest.h>

#include "tests/support/diving_fixture.h"
#include "diving/diving_parse.h"
#include "core/text_ops.h"
#include "displays/window_layout.h"

namespace {

// The two buttons are held as members so that tests can check the visibility that FillBoard sets
// on them.
struct Screens : ::testing::Test {
  DisplayWindows w;
  CountryTable countries;
  FixedTextMetrics fixed;
  const TextMetrics* metrics = &fixed;
  std::vector<std::string> names;
  CheckBox showOfficial{"Results are &Official", false, true};
  Button nextPage{"&Next Page"};
  std::vector<std::pair<int, std::string>> sent;
  int delays = 0;
  DivingScreenOptions o;
  DivingScreens screens{w, countries, metrics, names,
                        DivingScreenLinks{&showOfficial, &nextPage,
                                          [this](int line, int pos, const std::string& t) {
                                            EXPECT_EQ(pos, 1);
                                            sent.emplace_back(line, t);
                                          },
                                          [this] { ++delays; }, nullptr, nullptr}};

  // With the layout applied the windows have real bounds, and the spectator window's width decides
  // between long and short texts.
  void SetUp() override {
    o.nationMode = false;
    o.videoAvailable = true;
    WindowPositions pos;
    DisplayStyles styles;
    LayoutContext ctx;
    ctx.metrics = metrics;
    ApplyWindowLayout(w, pos, styles, ctx);
  }
  DivingState State(const StandingsBuilder& b) { return ParseDivingStandings(b.lines); }
  std::string Line(int k) { return w.NumberBoard.Line(k); }
};

}  // namespace

// A mark of "10.0" is shown as "10.", cut to three characters. "0.0" is hidden on the commentator
// window only, and one fill requests one delay.
TEST_F(Screens, MarksOnBothCommentatorWindows) {
  DivingState s = State(SampleFinal());
  screens.FillWindows(s, o);
  EXPECT_EQ(w.Commentator.LScores[5].text, "10.");
  EXPECT_EQ(w.Finals.LScores[5].text, "10.");
  EXPECT_FALSE(w.Commentator.LScores[6].visible);  // "0.0" hides on the commentator window
  EXPECT_TRUE(w.Finals.LScores[6].visible);        // but stays on the finals window
  EXPECT_FALSE(w.Commentator.LScores[7].visible);
  EXPECT_FALSE(w.Commentator.LScoreNum[7].visible);
  EXPECT_EQ(w.Commentator.LScores[0].color, clWhite);  // individual event
  EXPECT_EQ(w.Video.VScore[5].text, "10.");
  EXPECT_TRUE(w.Video.VJudge[6].visible);
  EXPECT_EQ(delays, 1);
}

TEST_F(Screens, SynchronisedNineJudgesColours) {
  StandingsBuilder b = SampleFinal();
  b.lines[1] += " SYNCHRO";
  b.Marks({"7.5", "7.0", "7.5", "8.0", "7.0", "7.5", "7.5", "7.0", "6.5"}, "55.80");
  screens.FillWindows(State(b), o);
  Color yellow = rgb(255, 255, 128), cyan = rgb(128, 255, 255), pink = rgb(255, 128, 255);
  std::vector<Color> expected = {yellow, yellow, cyan, cyan, pink, pink, pink, pink, pink, pink, pink};
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(w.Commentator.LScores[i].color, expected[i]) << i;
    EXPECT_EQ(w.Finals.LScores[i].color, expected[i]) << i;
  }
}

// The rank boxes say which rank they hold, before and after a fill.
TEST_F(Screens, CommentatorRankBoxesKeepTheirCaptions) {
  const TCommentatorForm& c = w.Commentator;
  const TCommentatorFinalsForm& f = w.Finals;
  struct Box {
    const Label& label;
    const char* design;
    const char* filled;
  } boxes[] = {
      {c.LRank1, "C Rank:", "C Rank: 2"},        {c.LRank2, "P Rank:", "P Rank: 3"},
      {c.CRank, "C Rank:", "C Rank: 1"},         {f.LRank1, "Current Rank:", "Current Rank: 2"},
      {f.LRank2, "Previous:", "Previous: 3"},    {f.CRank, "Current:", "Current: 1"},
  };
  for (const Box& b : boxes) EXPECT_EQ(b.label.text, b.design);
  screens.FillWindows(State(SampleFinal()), o);
  for (const Box& b : boxes) EXPECT_EQ(b.label.text, b.filled);
}

// "Rank:  2(3)" shows the current rank with the previous one in brackets.
TEST_F(Screens, SpectatorTextsFullShortAndFrench) {
  DivingState s = State(SampleFinal());
  screens.FillWindows(s, o);
  const TScreenForm& sp = w.Screen;
  EXPECT_EQ(sp.LRound.text, "Round: 3  ");
  EXPECT_EQ(sp.LRank.text, "Rank:  2(3)  ");
  EXPECT_EQ(sp.LDiver.text, "Next Diver:  2 - Emilie LAROCHE (CANADA)");
  EXPECT_EQ(sp.LMarks.text.substr(0, 7), "Marks: ");
  EXPECT_EQ(sp.LScore.text, "Score:   72.00 ( 1) ");
  EXPECT_TRUE(sp.Panel4.visible);
  EXPECT_EQ(sp.ResGrid.rowCount(), 5);
  // The grid pads the name to 25 characters and the club to 20. Row 0 is the heading row, with
  // "Team" when nation mode is off.
  EXPECT_EQ(sp.ResGrid.row(2), (std::vector<std::string>{"*", " 2( 3)", "Emilie LAROCHE           ", " 238.70",
                                                          "CANADA              "}));
  EXPECT_EQ(sp.ResGrid.cell(4, 0), "Team");
  EXPECT_EQ(w.Commentator.ResGrid.row(2), sp.ResGrid.row(2));
  // The finals grid has no heading row, so its row 0 is the spectator window's row 1.
  EXPECT_EQ(w.Finals.ResGrid.row(0), sp.ResGrid.row(1));
  EXPECT_EQ(w.Video.ResGrid.cell(1, 1), "  1");
  EXPECT_EQ(w.Video.LDiver.text, "Diver:  3 - Maria GARCIA (SPAIN)");

  // Narrow windows take the short forms; a name is shortened only when it does
  // not fit between the round and the rank.
  w.Screen.bounds.width = 499;
  screens.FillWindows(s, o);
  EXPECT_EQ(sp.LRound.text, "R: 3  ");
  EXPECT_EQ(sp.LRank.text, " 2(3)  ");
  EXPECT_EQ(sp.LDiver.text, " 2 - Emilie LAROCHE");
  w.Screen.bounds.width = 300;
  screens.FillWindows(s, o);
  EXPECT_EQ(sp.LDiver.text, " 2 - E. LAROCHE");
  w.Screen.bounds.width = 499;
  // No fill follows this width change, so these texts are still those of the width-300 fill.
  EXPECT_EQ(sp.LMarks.text.substr(0, 3), "M: ");
  EXPECT_EQ(sp.LScore.text, "  72.00 ( 1) ");
  EXPECT_FALSE(sp.Panel4.visible);

  w.Screen.bounds.width = 800;
  // French and nation mode switch the captions and the last grid heading to "Nation".
  o.frenchNow = true;
  o.nationMode = true;
  screens.FillWindows(s, o);
  EXPECT_EQ(sp.LRound.text, "Ronde: 3  ");
  EXPECT_EQ(sp.LDiver.text, "Suivant:  2 - Emilie LAROCHE (CANADA)  ");
  EXPECT_EQ(sp.LScore.text, "Points:   72.00 ( 1) ");
  EXPECT_EQ(sp.ResGrid.cell(1, 0), "Pos.");
  EXPECT_EQ(sp.ResGrid.cell(4, 0), "Nation");
  EXPECT_EQ(w.Video.LRound.text, "Tour:3  ");

  // After the delay the video window shows the next diver and its score boxes are empty.
  screens.EightSecondDelay(s, o);
  EXPECT_EQ(w.Video.LDiver.text, "Plongeur:  2 - Emilie LAROCHE (CANADA)  ");
  EXPECT_EQ(w.Video.VScore[0].text, "");
}

TEST_F(Screens, OrderAndRankPagesWithEqualTotalsAndPaging) {
  StandingsBuilder b = SampleFinal();
  for (int i = 0; i < 8; ++i) b.Competitor(" ", "Extra DIVER" + std::to_string(i), "X", " 100.0" + std::to_string(i), "", "", std::to_string(20 + i));
  b.Competitor(" ", "No NUMBER", "X", "abc", "", "", "");  // a bad total sorts last, the pass goes on
  DivingState s = State(b);
  o.page = 2;
  screens.FillBoard(s, o, EventTitleBoard(s));
  EXPECT_EQ(Line(0), CentreInWidth("WOMEN`S 3 METRE - FINAL", 32));
  EXPECT_EQ(Line(1), CentreInWidth("RESULTS - AFTER ROUND 3 OF 5", 32));
  EXPECT_EQ(Line(3), " 1 MARIA GARCIA           250.00");
  EXPECT_EQ(Line(4), " 2 EMILIE LAROCHE         238.70");
  // 238.70 appears twice, so both get rank 2 and the next row is ranked 4.
  EXPECT_EQ(Line(5), " 2 ANNA SCHMIDT           238.70");  // equal totals share the rank
  EXPECT_EQ(Line(6), " 4 LEE WEI                201.15");
  EXPECT_FALSE(showOfficial.visible);
  EXPECT_TRUE(nextPage.visible);  // 13 rows, 9 shown
  EXPECT_EQ(screens.NextRow(), 10);
  ASSERT_EQ(sent.size(), 12u);
  EXPECT_EQ(sent[3], (std::pair<int, std::string>{3, Line(3)}));

  sent.clear();
  screens.NextPage(s, o);
  EXPECT_EQ(Line(6), "13 NO NUMBER                 abc");
  EXPECT_EQ(Line(7), "");
  EXPECT_EQ(sent.size(), 9u);  // lines 3 to 11
  EXPECT_FALSE(nextPage.visible);
  EXPECT_EQ(screens.NextRow(), 1);

  // Page 1 is the start list. In nation mode it ends each line with the country code in place of
  // the total.
  o.page = 1;
  o.nationMode = true;
  screens.FillBoard(s, o, EventTitleBoard(s));
  EXPECT_EQ(Line(1), CentreInWidth("START LIST", 32));
  EXPECT_EQ(Line(3), " 1 ANNA SCHMIDT              GER");
}

// With freeze set the board grid is still rebuilt, a heading plus 4 rows, but no board line is
// changed or sent.
TEST_F(Screens, FreezeRebuildsTheDataButWritesNoLine) {
  DivingState s = State(SampleFinal());
  o.page = 2;
  o.freeze = true;
  w.NumberBoard.SetLine(3, "kept");
  screens.FillBoard(s, o, EventTitleBoard(s));
  EXPECT_EQ(w.NumberBoard.SynGrid.rowCount(), 5);
  EXPECT_EQ(Line(3), "kept");
  EXPECT_TRUE(sent.empty());
}

// Page 4 shows the last diver's marks, with J1 to J6 for six marks, then the points, total and
// rank line. Under it comes a ranking window of the row above, the diver's own row and the row
// below.
TEST_F(Screens, ScorePageAroundTheLastDiversRank) {
  DivingState s = State(SampleFinal());
  o.page = 4;
  w.NumberBoard.SetLine(9, "previous text");
  screens.FillBoard(s, o, EventTitleBoard(s));
  EXPECT_EQ(Line(2), " 3 MARIA GARCIA             SPA");
  EXPECT_EQ(Line(3), CentreInWidth("J1  J2  J3  J4  J5  J6", 32));
  EXPECT_EQ(Line(4), CentreInWidth("7.5 7.0 7.5 8.0 7.0 10.0", 32));
  EXPECT_EQ(Line(6), "POINTS 72.00  TOT  250.00  RK  1");
  EXPECT_EQ(Line(8), "--------CURRENT RANKING---------");
  EXPECT_EQ(Line(9), "previous text");  // ranked first: nobody above
  EXPECT_EQ(Line(10), " 1 MARIA GARCIA           250.00");
  EXPECT_EQ(Line(11), " 2 ANNA SCHMIDT           238.70");  // tied: the last matching row wins
  for (const auto& [line, text] : sent) EXPECT_NE(line, 9);
}

// Page 3 presents the next diver: start number, name and club, the dive code with its degree, and
// current points and rank.
TEST_F(Screens, PresentationAndSynchronisedJudgePanel) {
  DivingState s = State(SampleFinal());
  o.page = 3;
  screens.FillBoard(s, o, EventTitleBoard(s));
  EXPECT_EQ(Line(1), CentreInWidth("ROUND 3 OF 5", 32));
  EXPECT_EQ(Line(3), " 7 " + LeftAlign("EMILIE LAROCHE", 29));
  EXPECT_EQ(Line(4), "   " + LeftAlign("CANADA", 29));
  EXPECT_EQ(Line(5), CentreInWidth("405B  / 3.0", 32));
  EXPECT_EQ(Line(9), "    CURRENT: POINTS     238.70");
  EXPECT_EQ(Line(10), "            RANK             2");

  StandingsBuilder b = SampleFinal();
  b.lines[1] += " SYNCHRO";
  b.Marks({"7.5", "7.0", "7.5", "8.0", "7.0", "7.5", "6.5"}, "55.80");
  o.page = 4;
  s = State(b);
  screens.FillBoard(s, o, EventTitleBoard(s));
  EXPECT_EQ(Line(4), "         E1 7.5   |");
  EXPECT_EQ(Line(5), "         E2 7.0   |    S1 7.0   ");
  EXPECT_EQ(Line(6), "                  |    S2 7.5   ");
  EXPECT_EQ(Line(11), "POINTS 55.80  TOT  250.00  RK  1");
}

TEST_F(Screens, BoardNamesTakeTheLastListEntryThatFitsAPairPart) {
  // Both "JONES" entries start like "A. JONES"; as in the TV file, the last one wins.
  names = {"SMITH,JOHN", "JONES,ANNA", "JONES,ALICE"};
  // A pair name is completed from the list and put surname first, then formatted the same way as
  // swimmer names for diving.
  EXPECT_EQ(screens.BoardName("A. JONES / J. SMITH", 1, 40), FormatSwimmerName("JONES ALICE / SMITH JOHN", 1, 40, false,
                                                                                {SportMode::Diving, false}));
}
