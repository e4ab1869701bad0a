// The trampoline parse, the FIG scoreboard pages and the spectator window.
#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "displays/grid_paging.h"
#include "displays/window_layout.h"
#include "tests/support/trampoline_fixture.h"
#include "trampoline/trampoline_board.h"
#include "trampoline/trampoline_parse.h"

namespace {

// Athlete n has a total, previous and current places of n right-aligned to two characters, and two
// routine scores. Its number is only n's last digit, so athlete 12 gets "2".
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

// One board is bound to the window set, controls and countries. s and o persist across Fill calls
// within a test, so loop cases overwrite them in turn.
struct Board : ::testing::Test {
  DisplayWindows w;
  ResultsControls controls;
  CountryTable countries;
  TrampolineBoard board{w, controls, countries, nullptr};
  TrampolineState s;
  TrampolineBoardOptions o;

  // Parses the builder's lines into s, selects the board page, and fills NumberBoard from them.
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
    // A name starting "[ex]" marks the standings as an exhibition.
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
  // The test does not set difficulty or time of flight; these are the builder's own values.
  EXPECT_EQ(s.difficulty, "14.2");
  EXPECT_EQ(s.timeOfFlight, "17.3");
  ASSERT_EQ(s.athletes.size(), 1u);
  EXPECT_EQ(Trim(s.athletes[0].total), "55.120");
  EXPECT_EQ(Trim(s.athletes[0].routines[1]), "28.00");
  // The command list is positional: index 0 is the round, index 3 carries the time of flight as
  // Var_Dive, index 19 is the first judge, and the list ends with DONE.
  std::vector<std::string> commands = TrampolineVarCommands(s);
  EXPECT_EQ(commands[0], "Var_Round= 2");
  EXPECT_EQ(commands[3], "Var_Dive=17.3");
  EXPECT_EQ(commands[19], "Var_Judge1=9.0");
  EXPECT_EQ(commands.back(), "DONE");
  EXPECT_EQ(TrampolinePlacementCommands(s)[1], "Placement1=1 .Athlete1 SMITH   55.120");
}

TEST(TrampolineParse, ProvincesAndCategoryTags) {
  // The trailing space is trimmed before an exact, case-sensitive match. With the flag false the
  // name passes through unchanged.
  EXPECT_EQ(ProvinceCode("ONTARIO ", true), "ON");
  EXPECT_EQ(ProvinceCode("Ontario", true), "Ontario");  // exact comparison
  EXPECT_EQ(ProvinceCode("ONTARIO", false), "ONTARIO");
  // The leading "SCR " and the trailing "-OPEN-" are both removed.
  EXPECT_EQ(StripCategoryTags("SCR Ann LEE-OPEN-"), "Ann LEE");
}

TEST(TrampolineParse, ARoutineCountThatIsNoNumberEndsThePass) {
  TrampolineBuilder b;
  b.routines = " ";
  TrampolineState s;
  // The routine count is parsed only when an athlete line is read, so a blank count is harmless
  // with no athletes. With one athlete, or a file cut to 12 lines, parsing throws ConversionError.
  EXPECT_NO_THROW(ParseTrampolineStandings(b.Lines(), s));  // no athlete line: the count is not read
  b.athletes = {Athlete(1, "55.120")};
  EXPECT_THROW(ParseTrampolineStandings(b.Lines(), s), ConversionError);
  std::vector<std::string> shortFile = b.Lines();
  shortFile.resize(12);
  EXPECT_THROW(ParseTrampolineStandings(shortFile, s), ConversionError);
}

TEST_F(Board, TwelveAthletesPageEightPlusFour) {
  TrampolineBuilder b;
  // Totals fall from 59.000 to 48.000, so start order and rank agree.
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
  // The athletes are given out of order; the ranking page sorts by total. The gap is 55.120 -
  // 54.000 = 1.120, and the leader gets none.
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
  // Page 4 is the last routine. Execution is derived as total minus difficulty minus flight.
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
  // The field sizes are taken from the input: a five-wide mark such as " 10.0" or " 20.0" is shown
  // as "*.0", while "  9.0" keeps its digit.
  EXPECT_EQ(f.LYettoDive.text, "    DD:14.2  TOF:17.3");
  EXPECT_EQ(f.LRankNote.text, "Pen:   -0.3");
  EXPECT_EQ(f.LMarks.text, "Marks: 9.0 *.0  8.5 *.0");
  EXPECT_EQ(f.LDiver.text, "Next :  3 - Anna BELL");
  // Column 4 shows the province code for ONTARIO, under a "Nation" heading, with the fixture's
  // default options.
  EXPECT_EQ(f.ResGrid.cell(4, 1), "ON");
  EXPECT_EQ(f.ResGrid.cell(4, 0), "Nation");
}

TEST_F(Board, LastRoutineLinesByDisciplineFlightAndPenalty) {
  struct Case {
    const char* discipline;
    const char* timeOfFlight;
    const char* syncScore;
    const char* penalty;
    const char* execution;
    const char* five;
    const char* six;
  } cases[] = {
      {"Trampoline", "17.3", "", "    0.0", "24.000", "FLIGHT        17.3", ""},
      {"Trampoline", "17.3", "", "    0.3", "24.300", "FLIGHT        17.3", "              PENALTY   -  0.300"},
      // Synchronised trampoline: the synchronisation score takes the flight's place.
      {"Synchro", "", "9.2", "    0.0", "32.100", "SYNCHRO      9.200", ""},
      {"Synchro", "17.3", "9.2", "    0.0", "14.800", "FLIGHT        17.3", ""},
  };
  for (const Case& c : cases) {
    TrampolineBuilder b;
    b.discipline = c.discipline;
    b.timeOfFlight = c.timeOfFlight;
    b.syncScore = c.syncScore;
    b.penalty = c.penalty;
    b.athletes = {Athlete(5, "55.500")};
    b.athletes[0].name = "Mary JONES";
    Fill(b, 4);
    EXPECT_EQ(Line(4), "MARY          EXECUTION   " + RightAlign(c.execution, 6)) << c.discipline << c.penalty;
    EXPECT_EQ(Line(5), LeftAlign("QUE", 14) + c.five) << c.discipline << c.timeOfFlight;
    EXPECT_EQ(Line(6), c.six) << c.penalty;
  }
}

TEST_F(Board, NextAthleteShowsTheFirstRoutineAfterRoundOneAndTheLeadersOnceThreeHaveGone) {
  struct Case {
    const char* round;
    const char* lastNumber;
    std::string six;
    bool underline;
    bool leaders;
  } cases[] = {
      {" 2", " 2", LeftAlign("ROUTINE 1", 20) + " 50.000" + " " + " (4)" + " ", true, false},
      {" 1", " 2", std::string(32, ' '), false, false},
      {" 1", " 5", std::string(32, ' '), true, true},
  };
  for (const Case& c : cases) {
    TrampolineBuilder b;
    b.round = c.round;
    b.lastNumber = c.lastNumber;
    b.athletes = {Athlete(1, "55.120"), Athlete(2, "54.000")};
    TrampolineLine next = Athlete(4, "50.000");
    next.name = "Anna BELL";
    b.athletes.push_back(next);
    o.nationMode = false;
    Fill(b, 3);
    EXPECT_EQ(Line(3), LeftAlign("BELL ANNA", 32)) << c.round;
    EXPECT_EQ(Line(4), "ONTARIO");
    EXPECT_EQ(Line(6), c.six) << c.round << c.lastNumber;
    EXPECT_TRUE(w.NumberBoard.Lines[6].font.bold);
    EXPECT_EQ(w.NumberBoard.Lines[6].font.underline, c.underline) << c.round << c.lastNumber;
    EXPECT_EQ(Line(7), c.leaders ? " 1 " + LeftAlign("SMITH ATHLETE1", 21) + "  55.120" : "") << c.lastNumber;
    EXPECT_EQ(Line(9), c.leaders ? " 3 " + LeftAlign("BELL ANNA", 21) + "  50.000" : "") << c.lastNumber;
  }
}

TEST_F(Board, SpectatorLegendForEachDisciplineAndTravel) {
  struct Case {
    const char* discipline;
    const char* timeOfFlight;
    const char* displacement;
    const char* travel;
    const char* legend;
  } cases[] = {
      {"Trampoline", "17.3", "", "0", "    DD:14.2  TOF:17.3"},
      {"Trampoline", "", "", "0", "    DD:14.2"},
      {"Trampoline", "17.3", "HD 0.3", "1", "    HD: HD 0.3  DD:14.2  TOF:17.3"},
      {"Trampoline", "17.3", "HD 0.3", "0", "    DD:14.2  TOF:17.3"},  // no travel flag: no displacement
      {"Synchro", "", "", "0", "    DD:14.2  SYN:9.2"},
      {"Synchro", "17.3", "", "0", "    DD:14.2  TOF:17.3  SYN:9.2"},
      {"Synchro", "17.3", "HD 0.3", "2", "    HD: HD 0.3  SYN:9.2"},
  };
  // The displacement appears only with a nonzero travel flag. For synchro with travel "2", the
  // difficulty and flight drop out of the legend.
  for (const Case& c : cases) {
    TrampolineBuilder b;
    b.discipline = c.discipline;
    b.timeOfFlight = c.timeOfFlight;
    b.displacement = c.displacement;
    b.travelScore = "0.3";
    b.travel = c.travel;
    b.syncScore = "9.2";
    b.athletes = {Athlete(1, "55.120")};
    ParseTrampolineStandings(b.Lines(), s);
    board.FillSpectator(s, o);
    EXPECT_EQ(w.Screen.LYettoDive.text, c.legend) << c.discipline << " " << c.timeOfFlight << " " << c.travel;
  }
}

TEST_F(Board, SpectatorTextsInEachLanguageWithTheDisciplineFieldAsRead) {
  struct Case {
    bool french;
    int width;
    const char* discipline;
    std::vector<std::string> headings;
    const char* round;
    const char* next;
    const char* marks;
    const char* score;
    std::string desc;
  } cases[] = {
      {false, 800, "Trampoline", {"Rank", "Name", "Total", "Team"}, "Round: 2  ", "Next :  3 - Anna BELL",
       "Marks: 9.0  8.5", "Score: 55.5", "Trampoline  " + std::string(10, ' ')},
      {false, 400, "   DMT", {"Rank", "Name", "Total", "Team"}, "Round: 2  ", "Next :  3 - Anna BELL",
       "M: 9.0  8.5", "Score: 55.5", "   DMT      " + std::string(10, ' ')},
      {true, 800, "Tumbling", {"Pos.", "Nom", "Total", "\xc9quipe"}, "Tour: 2  ", "Suivant:  3 - Anna BELL",
       "Notes: 9.0  8.5", "Points: 55.5", "Tumbling    "},
      {true, 400, "   DMT", {"Pos.", "Nom", "Total", "\xc9quipe"}, "Tour: 2  ", "Suivant:  3 - Anna BELL",
       "N: 9.0  8.5", "Points: 55.5", "   DMT      "},
  };
  // A 400-pixel width shortens the marks label to one letter. The English description is padded by
  // ten more spaces than the French one. The discipline keeps its leading spaces as read, and the
  // "SCR " tag is stripped from the next name.
  for (const Case& c : cases) {
    TrampolineBuilder b;
    b.discipline = c.discipline;
    b.marks = "  9.0  8.5";
    b.nextName = "SCR Anna BELL";
    b.athletes = {Athlete(1, "55.120")};
    ParseTrampolineStandings(b.Lines(), s);
    o.frenchNow = c.french;
    o.nationMode = false;
    w.Screen.bounds.width = c.width;
    board.FillSpectator(s, o);
    const TScreenForm& f = w.Screen;
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(f.ResGrid.cell(col, 0), c.headings[static_cast<std::size_t>(col - 1)]);
    EXPECT_EQ(f.LRound.text, c.round);
    EXPECT_EQ(f.LDiver.text, c.next);
    EXPECT_EQ(f.LMarks.text, c.marks);
    EXPECT_EQ(f.LScore.text, c.score);
    EXPECT_EQ(f.LDesc.text, c.desc) << c.french << " [" << c.discipline << "]";
    EXPECT_EQ(f.LRank.text, "  ");
    EXPECT_EQ(f.LDive.text, "ONTARIO");
    EXPECT_EQ(f.LDD.text, "");
  }
}

TEST_F(Board, SpectatorPanelsHideForAFinalAndForResultsOnly) {
  struct Case {
    const char* nextName;
    bool panels;
    const char* note;
  } cases[] = {
      {"Anna BELL", true, "Pen:    0.3"},
      {"Final Results", false, "Pen:    0.3"},
      {"Results Only", false, ""},
  };
  for (const Case& c : cases) {
    TrampolineBuilder b;
    b.nextName = c.nextName;
    b.penalty = "    0.3";
    b.athletes = {Athlete(1, "55.120")};
    ParseTrampolineStandings(b.Lines(), s);
    // The panels start in the opposite state, so the assertions see what FillSpectator set. A
    // final hides them but keeps the penalty note; "Results Only" clears the note too.
    w.Screen.Panel1.visible = w.Screen.Panel2.visible = !c.panels;
    board.FillSpectator(s, o);
    EXPECT_EQ(w.Screen.Panel1.visible, c.panels) << c.nextName;
    EXPECT_EQ(w.Screen.Panel2.visible, c.panels) << c.nextName;
    EXPECT_EQ(w.Screen.LRankNote.text, c.note) << c.nextName;
  }
}

TEST(TrampolineSpectator, TheGridTakesItsRowsOrTheFreeSpaceWhicheverIsLess) {
  // Panels 1, 2 and 3 take 30 + 40 + 25 pixels; rows are 20 pixels; five rows, the heading included.
  struct Case {
    int mainHeight;
    bool panel1;
    int top, height;
  } cases[] = {
      {95 + 300, true, 70, 100},  // room to spare: the rows
      {95 + 100, true, 70, 100},  // just room
      {95 + 90, true, 70, 90},    // less than the rows, more than all but one: the free space
      {95 + 50, true, 70, 50},
      {65 + 90, false, 40, 90},
  };
  // Visible panels take 30 + 40 + 25 = 95 pixels, and the grid top is 30 + 40 = 70. Height is the
  // smaller of 5 × 20 = 100 and the free space: 95 + 90 leaves 90. Without panel 1: 40 + 25 = 65,
  // and the top is 40.
  for (const Case& c : cases) {
    TScreenForm f;
    f.Panel1.bounds.height = 30;
    f.Panel2.bounds.height = 40;
    f.Panel3.bounds.height = 25;
    f.Panel1.visible = c.panel1;
    f.Panel2.visible = f.Panel3.visible = true;
    f.Panel4.visible = false;
    f.PanelMain.bounds.height = c.mainHeight;
    f.ResGrid.defaultRowHeight = 20;
    f.ResGrid.setRowCount(5);
    FitSpectatorGridToRows(f);
    EXPECT_EQ(f.ResGrid.bounds.top, c.top) << c.mainHeight;
    EXPECT_EQ(f.ResGrid.bounds.height, c.height) << c.mainHeight;
  }
}

TEST(TrampolineParse, OnlyTheFirstRoutineScoreLosesItsFirstColumnToTheAthleteNumber) {
  // Six columns a routine from column 59; column 59 is also the number's second.
  struct Case {
    std::size_t routine;
    std::string field, score;
  } cases[] = {
      {0, "527.50", "27.50"}, {1, "127.62", "127.62"}, {2, " 27.00", "27.00"},
      {3, "100.25", "100.25"}, {5, "999.99", "999.99"}, {4, "", ""},
  };
  TrampolineBuilder b;
  b.routines = "6";
  b.athletes = {Athlete(1, "55.120")};
  std::vector<std::string> lines = b.Lines();
  std::string& line = lines[20];
  // Makes the line long enough for six routines at a stride of 14, so every replace lands inside
  // the line.
  line.resize(59 + 14 * 6, ' ');
  // Routine 0's field starts at index 58, so its first character becomes the number's second
  // digit: "527.50" gives number "15" and score "27.50". The routines after it keep all six
  // characters. Routine 4 is left blank and reads as empty.
  line[57] = '1';  // athlete number 15
  for (const Case& c : cases)
    if (!c.field.empty()) line.replace(58 + 14 * c.routine, 6, c.field);
  TrampolineState s;
  ParseTrampolineStandings(lines, s);
  ASSERT_EQ(s.athletes.size(), 1u);
  EXPECT_EQ(Trim(s.athletes[0].number), "15");
  for (const Case& c : cases) EXPECT_EQ(RoutineScoreOf(s.athletes[0], c.routine), c.score) << c.routine;
}
