// The trampoline parse, the FIG scoreboard pages and the spectator window.
#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "displays/window_layout.h"
#include "tests/support/trampoline_fixture.h"
#include "trampoline/trampoline_board.h"
#include "trampoline/trampoline_parse.h"

namespace {

TrampolineLine Athlete(int n, const std::string& total, const std::string& club = "ONTARIO") {
  TrampolineLine a;
  a.name = "Athlete" + std::to_string(n) + " SMITH";
  a.club = club;
  a.total = total;
  a.previous = RightAlign(std::to_string(n), 2);
  a.current = RightAlign(std::to_string(n), 2);
  a.number = std::to_string(n % 10);
  a.routines = {"27.50", "28.00"};
  return a;
}

struct Board : ::testing::Test {
  DisplayWindows w;
  ResultsControls controls;
  CountryTable countries;
  TrampolineBoard board{w, controls, countries, nullptr};
  TrampolineState s;
  TrampolineBoardOptions o;

  void Fill(const TrampolineBuilder& b, int page) {
    ParseTrampolineStandings(b.Lines(), s);
    o.page = page;
    board.FillBoard(s, o);
  }
  std::string Line(int k) const { return w.NumberBoard.Line(k); }
};

}  // namespace

TEST(TrampolineParse, HeaderFieldsAsWritten) {
  struct Case {
    const char* discipline;
    const char* travelScore;
    const char* stored;
  } cases[] = {{"   DMT", "0.5", "0.50"}, {"Tumbling", "1.25", "1.25"}, {"Trampoline", ".5", ".5"}};
  for (const auto& c : cases) {
    TrampolineBuilder b;
    b.discipline = c.discipline;
    b.travelScore = c.travelScore;
    b.nextName = "[ex] Zoe KING";
    TrampolineState s;
    ParseTrampolineStandings(b.Lines(), s);
    EXPECT_EQ(s.discipline, Trim(c.discipline));
    EXPECT_EQ(s.travelScore, c.stored) << c.travelScore;
    EXPECT_TRUE(s.exhibition);
  }
  TrampolineBuilder b;
  b.athletes = {Athlete(1, "55.120")};
  TrampolineState s;
  ParseTrampolineStandings(b.Lines(), s);
  EXPECT_EQ(s.difficulty, "14.2");
  EXPECT_EQ(s.timeOfFlight, "17.3");
  ASSERT_EQ(s.athletes.size(), 1u);
  EXPECT_EQ(Trim(s.athletes[0].total), "55.120");
  EXPECT_EQ(Trim(s.athletes[0].routines[1]), "28.00");
  std::vector<std::string> commands = TrampolineVarCommands(s);
  EXPECT_EQ(commands[0], "Var_Round= 2");
  EXPECT_EQ(commands[3], "Var_Dive=17.3");
  EXPECT_EQ(commands[19], "Var_Judge1=9.0");
  EXPECT_EQ(commands.back(), "DONE");
  EXPECT_EQ(TrampolinePlacementCommands(s)[1], "Placement1=1 .Athlete1 SMITH   55.120");
}

TEST(TrampolineParse, ProvincesAndCategoryTags) {
  EXPECT_EQ(ProvinceCode("ONTARIO ", true), "ON");
  EXPECT_EQ(ProvinceCode("Ontario", true), "Ontario");  // exact comparison
  EXPECT_EQ(ProvinceCode("ONTARIO", false), "ONTARIO");
  EXPECT_EQ(StripCategoryTags("SCR Ann LEE-OPEN-"), "Ann LEE");
}

TEST(TrampolineParse, ARoutineCountThatIsNoNumberEndsThePass) {
  TrampolineBuilder b;
  b.routines = " ";
  TrampolineState s;
  EXPECT_NO_THROW(ParseTrampolineStandings(b.Lines(), s));  // no athlete line: the count is not read
  b.athletes = {Athlete(1, "55.120")};
  EXPECT_THROW(ParseTrampolineStandings(b.Lines(), s), ConversionError);
  std::vector<std::string> shortFile = b.Lines();
  shortFile.resize(12);
  EXPECT_THROW(ParseTrampolineStandings(shortFile, s), ConversionError);
}

TEST_F(Board, TwelveAthletesPageEightPlusFour) {
  TrampolineBuilder b;
  for (int n = 1; n <= 12; ++n) b.athletes.push_back(Athlete(n, std::to_string(60 - n) + ".000"));
  o.nationMode = false;
  Fill(b, 1);
  EXPECT_EQ(Trim(Line(0)), "TRA WOMEN`S FINAL");
  EXPECT_EQ(Trim(Line(1)), "START LIST");
  EXPECT_EQ(Line(2), " 1 " + LeftAlign("SMITH ATHLETE1", 28));
  EXPECT_EQ(Line(9).substr(0, 2), " 8");
  EXPECT_TRUE(controls.NextPageButton.visible);
  board.NextPage(s, o);
  EXPECT_EQ(Line(2).substr(0, 2), " 9");
  EXPECT_EQ(Line(5).substr(0, 2), "12");
  for (int k = 6; k <= 9; ++k) EXPECT_EQ(Line(k), "") << k;
  EXPECT_EQ(w.NumberBoard.SynGrid.tag, 1);
}

TEST_F(Board, RankingShowsTheGapToTheLeader) {
  TrampolineBuilder b;
  b.athletes = {Athlete(2, "54.000"), Athlete(1, "55.120")};
  o.nationMode = false;
  Fill(b, 2);
  EXPECT_EQ(Line(1), "RK                  TOTAL   GAP");
  EXPECT_EQ(Line(2), " 1 SMITH ATHLETE1  55.120");
  EXPECT_EQ(Line(3), " 2 SMITH ATHLETE2  54.000  1.120");
}

TEST_F(Board, LastRoutineExecutionAndWaitingToStart) {
  TrampolineBuilder b;
  b.routineNumber = "1";
  b.athletes = {Athlete(5, "55.500")};
  b.athletes[0].name = "Mary JONES";
  Fill(b, 4);
  EXPECT_EQ(Line(3), "JONES         DIFFICULTY  14.200");
  EXPECT_EQ(Line(4), "MARY          EXECUTION   24.000");  // 55.5 - 14.2 - 17.3
  EXPECT_EQ(Line(5), "QUE           FLIGHT        17.3");
  EXPECT_EQ(Line(6), "");
  EXPECT_EQ(Line(7), std::string(13, ' ') + " TOTAL         55.5");
  b.penalty = "       ";  // a blank penalty is no penalty
  Fill(b, 4);
  EXPECT_EQ(Line(4), "MARY          EXECUTION   24.000");
  b.score = "";
  Fill(b, 4);
  for (int k = 3; k <= 9; ++k) EXPECT_EQ(Trim(Line(k)), "Waiting to Start") << k;
}

TEST_F(Board, QualificationResultsMarkQualifiersAndReserves) {
  TrampolineBuilder b;
  b.phase = "P";
  for (int n = 1; n <= 10; ++n) b.athletes.push_back(Athlete(n, std::to_string(60 - n) + ".000", "CAN"));
  o.nationMode = true;
  Fill(b, 5);
  EXPECT_EQ(Line(2).substr(Line(2).size() - 2), " Q");
  EXPECT_EQ(Line(9).substr(Line(9).size() - 2), " Q");
  board.NextPage(s, o);
  EXPECT_EQ(Line(2).substr(Line(2).size() - 2), " R");
  EXPECT_EQ(Line(3).substr(Line(3).size() - 2), " R");
}

TEST_F(Board, SpectatorLegendsMarksAndProvinces) {
  TrampolineBuilder b;
  b.marks = "  9.0 10.0  8.5 20.0";
  b.penalty = "   -0.3";
  b.athletes = {Athlete(1, "55.120")};
  ParseTrampolineStandings(b.Lines(), s);
  board.FillSpectator(s, o);
  const TScreenForm& f = w.Screen;
  EXPECT_EQ(f.LYettoDive.text, "    DD:14.2  TOF:17.3");
  EXPECT_EQ(f.LRankNote.text, "Pen:   -0.3");
  EXPECT_EQ(f.LMarks.text, "Marks: 9.0 *.0  8.5 *.0");
  EXPECT_EQ(f.LDiver.text, "Next :  3 - Anna BELL");
  EXPECT_EQ(f.ResGrid.cell(4, 1), "ON");
  EXPECT_EQ(f.ResGrid.cell(4, 0), "Nation");
}
