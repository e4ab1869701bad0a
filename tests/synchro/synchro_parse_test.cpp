/*
 * Runs ParseSynchroStandings on files made by SynchroBuilder and checks three things it fills: the
 * event fields, the synchro window's results grid and the number board grid. Each test reuses the
 * fixture's e, form and board, so a later run must overwrite what an earlier run in the same test
 * left. The start-order test checks this.
 */
#include "synchro/synchro_parse.h"

#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "tests/support/synchro_fixture.h"

namespace {

// Every entry gets three panel scores. list holds semicolon-separated names with a trailing
// semicolon.
SynchroEntry Entry(const std::string& rank, const std::string& name, const std::string& start,
                   const std::string& routine, const std::string& list = "A, Ann;B, Bea;") {
  SynchroEntry e;
  e.rank = rank;
  e.name = name;
  e.start = start;
  e.list = list;
  e.panel1 = " 30.0000";
  e.panel2 = " 29.0000";
  e.panel3 = " 25.0000";
  e.routine = routine;
  e.champ = routine;
  return e;
}

struct Parse : ::testing::Test {
  SynchroEvent e;
  TSynchroForm form;
  TNumberBoardForm board;
  SynchroParseOptions o;
  void Run(const SynchroBuilder& b) { ParseSynchroStandings(b.Lines(), o, e, form, board); }
  const StringGrid& g() const { return form.ResGrid; }
};

}  // namespace

TEST_F(Parse, HeaderOfTheStandardFile) {
  SynchroBuilder b;
  // Elements are tab-separated key^description pairs. Descriptions come back in capitals and keep
  // their trailing tab, and unused slots stay empty.
  b.elements = "\tK1^First element\tK2^Boost\t";
  b.entries = {Entry("1", "SPAIN", "2", " 88.0000", "GARCIA, Ana;LOPEZ, Eva;"),
               Entry("2", "CANADA", "1", " 84.5000", "SMITH, Jane;DOE, Ann;")};
  Run(b);
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.judgesPerPanel, 5);
  EXPECT_EQ(e.panelCount, 2);
  EXPECT_EQ(e.offset, 0);
  EXPECT_EQ(e.elements[0].key, "K1");
  EXPECT_EQ(e.elements[0].description, "FIRST ELEMENT\t");
  EXPECT_EQ(e.elements[1].description, "BOOST\t");
  EXPECT_EQ(e.elements[2].description, "");
  EXPECT_EQ(e.componentAbbreviations, (std::array<std::string, 3>{"Exe", "Imp", "Ele"}));
  EXPECT_EQ(e.componentNames[2], "REQUIRED ELEMENTS");
  EXPECT_EQ(e.componentCount, 3);
  EXPECT_EQ(e.RowsPerEntry(), 3);
  EXPECT_EQ(e.combinedHeading, "World Championships FINAL - Team Free");
  EXPECT_FALSE(e.prelim);
  EXPECT_DOUBLE_EQ(e.penalty, -1.0);  // 84.5 against 30.0 + 29.5 + 26.0
  EXPECT_EQ(e.previous.name, "CANADA");
  // The previous team's list loses its trailing semicolon, while the board grid checked below
  // keeps it.
  EXPECT_EQ(e.previous.list, "SMITH, Jane;DOE, Ann");
  EXPECT_EQ(e.previousStart, "1");
  EXPECT_EQ(e.previousBodyRank, "2");
  EXPECT_EQ(e.currentStart, "2");
  // One heading row plus two entries makes 7. The board grid has one row per entry plus a heading,
  // which makes 3.
  EXPECT_EQ(g().rowCount(), 7);  // three rows an entry
  EXPECT_EQ(g().cell(1, 1), "SPAIN");
  EXPECT_EQ(g().cell(12, 3), "GARCIA, Ana;LOPEZ, Eva");
  EXPECT_EQ(board.SynGrid.rowCount(), 3);
  EXPECT_EQ(board.SynGrid.row(2)[0], "CANADA");
  EXPECT_EQ(board.SynGrid.cell(6, 2), "SMITH, Jane;DOE, Ann;");
}

TEST_F(Parse, KindsAndComponentsAsWritten) {
  struct Case {
    const char* kind;
    int code;
    const char* components;
    int rows, count;
    const char* second;
  } cases[] = {
      {"Duet", 1, "Execution;Impression", 2, 2, ""},
      {"duet", 0, "Execution;Impression;", 2, 3, "IMPRESSION"},  // the kind word is compared exactly
      {"High", 10, "Execution;Impression;Elements", 3, 3, "IMPRESSION"},
      {"Xyzw", 0, "Technical", 2, 2, ""},
  };
  // The kind code comes only from an exact match of the kind word. A trailing semicolon counts a
  // third, empty component but keeps two rows per entry. A single component still gives a count of
  // 2.
  for (const auto& c : cases) {
    SynchroBuilder b;
    b.kind = c.kind;
    b.components = c.components;
    Run(b);
    EXPECT_EQ(e.kind, c.code) << c.kind;
    EXPECT_EQ(e.RowsPerEntry(), c.rows) << c.components;
    EXPECT_EQ(e.componentCount, c.count) << c.components;
    EXPECT_EQ(e.componentNames[1], c.second) << c.components;
  }
}

TEST_F(Parse, TheCombinedPageEditsTheTitle) {
  struct Case {
    const char* title;
    int page;
    bool champ;
    const char* edited;
  } cases[] = {
      {"FINAL - Duet Free", 6, false, "FINAL - TOTAL - FINAL"},
      {"Prelims Duet", 6, false, "Prelims Duet - TOTAL - PRELIM"},
      {"FINAL - Duet Free", 2, true, "FINAL - TOTAL - FINAL"},
      {"FINAL - Duet Free", 2, false, "FINAL - Duet Free"},
      {"FINAL - Duet Free", 1, true, "FINAL - Duet Free"},
  };
  // Page 6, or page 2 with the championship option, keeps the title up to its first " - " and adds
  // " - TOTAL - " followed by FINAL or PRELIM, as the cases show. Other pages leave the title as
  // written.
  for (const auto& c : cases) {
    SynchroBuilder b;
    b.title = c.title;
    o.page = c.page;
    o.showChamp = c.champ;
    Run(b);
    EXPECT_EQ(e.title, c.edited) << c.title << " on page " << c.page;
  }
}

TEST_F(Parse, DenseRanksWithoutChampionshipScoresAndUnscoredEntries) {
  SynchroBuilder b;
  b.components = "Execution;Impression";
  SynchroEntry unscored = Entry(" ", "JAPAN", "4", "  0.0000");
  unscored.panel1 = "  0.0000";
  SynchroEntry unranked = Entry(" ", "BRAZIL", "5", " 70.0000");
  b.entries = {Entry("1", "SPAIN", "2", " 85.1234"), Entry("1", "CHINA", "3", " 85.1234"),
               Entry("3", "CANADA", "1", " 84.9000"), unscored, unranked};
  Run(b);
  std::vector<std::string> ranks;
  // There are two grid rows per entry, so the odd rows 1, 3, 5, 7 and 9 are the five entries'
  // first rows. CANADA's file rank 3 comes back as 2.
  for (int r = 1; r < g().rowCount(); r += 2) ranks.push_back(Trim(g().cell(0, r)));
  // Equal score texts share a rank; the unscored entry (999) takes the rank of its score.
  EXPECT_EQ(ranks, (std::vector<std::string>{"1", "1", "2", "3", ""}));
  // Row 7 is JAPAN's first row, and column 10 holds its first panel score.
  EXPECT_EQ(g().cell(10, 7), "");  // "0.0000" panels show nothing
  EXPECT_EQ(g().cell(11, 9), "");  // an entry without a rank shows no score
  EXPECT_EQ(g().cell(10, 9), "");
  EXPECT_EQ(g().cell(10, 1), " 30.0000");
}

TEST_F(Parse, ChampionshipOrderKeepsTheLastTwoEntriesInPlace) {
  SynchroBuilder b;
  b.components = "Execution;Impression";
  o.showChamp = true;
  SynchroEntry unscored = Entry("", "JAPAN", "9", "  0.0000");
  unscored.panel1 = "  0.0000";
  b.entries = {unscored, Entry("3", "CHINA", "3", " 80.0000"), Entry("1", "SPAIN", "2", " 90.0000"),
               Entry("5", "ITALY", "5", " 70.0000"), Entry("4", "MEXICO", "6", " 75.0000")};
  Run(b);
  std::vector<std::string> order;
  // MEXICO (rank 4) stays after ITALY (rank 5) because only the entries before the last two are
  // sorted.
  for (int r = 1; r < g().rowCount(); r += 2) order.push_back(g().cell(1, r));
  // 999 sorts behind the ranked entries; ITALY and MEXICO stay where the file has them.
  EXPECT_EQ(order, (std::vector<std::string>{"SPAIN", "CHINA", "JAPAN", "ITALY", "MEXICO"}));
  // Row 5 is the third entry, JAPAN, whose empty rank is shown as 999.
  EXPECT_EQ(g().cell(0, 5), "999");
}

TEST_F(Parse, DetailedFileReadsPanelsAndMarksAtTheirOffset) {
  SynchroBuilder b;
  b.detailed = true;
  b.panels = 3;
  b.style = "canada";
  SynchroEntry canada = Entry("2", "CANADA", "1", " 84.5000", "SMITH, Jane;DOE, Ann;");
  // Fifteen marks of five characters each: judge 1 is 10.0 and the rest are 9.5. Each panel of
  // five judges fills one grid row.
  for (int i = 0; i < 15; ++i) canada.marks += i == 0 ? " 10.0" : "  9.5";
  b.entries = {Entry("1", "SPAIN", "2", " 88.0000", "GARCIA, Ana;LOPEZ, Eva;"), canada};
  Run(b);
  EXPECT_EQ(e.panelCount, 3);
  EXPECT_EQ(e.offset, 125);
  // The style is turned to capitals, and canadian follows from it.
  EXPECT_EQ(e.scoringStyle, "CANADA");
  EXPECT_TRUE(e.canadian);
  EXPECT_EQ(e.previousMarks.substr(0, 10), " 10.0  9.5");
  // Rows 1 to 3 belong to SPAIN, so CANADA starts on row 4. Judge columns start at 3, with their
  // leading spaces trimmed.
  EXPECT_EQ(g().cell(3, 4), "10.0");   // CANADA's first row, judge 1
  EXPECT_EQ(g().cell(3, 5), "9.5");    // second row from the second block of five
  EXPECT_EQ(g().cell(10, 6), " 25.0000");  // the third panel's score on the third row
  EXPECT_EQ(e.currentStart, "2");
}

TEST_F(Parse, TeamsNoDataLineMatchesHaveNoStartOrder) {
  SynchroBuilder b;
  b.entries = {Entry("1", "SPAIN", "7", " 88.0000", "GARCIA, Ana;LOPEZ, Eva;")};
  Run(b);
  EXPECT_EQ(e.currentStart, "7");
  // The 41-character name matches no entry's name, so no start order or marks are found.
  b.current = std::string(41, 'X') + ";A, Ann;B, Bea";  // matched on its first 40 characters
  b.entries = {Entry("1", "SPAIN", "7", " 88.0000", "GARCIA, Ana;LOPEZ, Eva;")};
  Run(b);
  EXPECT_EQ(e.current.matchName, std::string(40, 'X'));
  EXPECT_EQ(e.currentStart, "0");  // not the start order of the refresh before
  EXPECT_EQ(e.previousStart, "0");
  EXPECT_EQ(e.previousMarks, "");
}

TEST_F(Parse, AFileTooShortOrANumberThatDoesNotParseEndsTheRefresh) {
  std::vector<std::string> lines = SynchroBuilder().Lines();
  lines.resize(9);
  // Nine lines is too short a file, and parsing it throws ConversionError.
  EXPECT_THROW(ParseSynchroStandings(lines, o, e, form, board), ConversionError);
  SynchroBuilder b;
  std::vector<std::string> bad = b.Lines();
  // Columns 8 and 9 of line index 2 hold the judges per panel. Letters there throw the same error.
  bad[2].replace(7, 2, "xx");  // judges per panel
  EXPECT_THROW(ParseSynchroStandings(bad, o, e, form, board), ConversionError);
}
