// The synchro board pages, the synchro window's labels and the TV file lines.
#include "synchro/synchro_board.h"

#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "synchro/synchro_parse.h"
#include "tests/support/synchro_fixture.h"

namespace {

// Builds a solo entry whose rank, name, start and swimmer list all follow n. The routine and
// championship scores are the same text.
SynchroEntry Solo(int n, const std::string& routine) {
  SynchroEntry e;
  e.rank = std::to_string(n);
  e.name = "CLUB " + std::to_string(n);
  e.start = std::to_string(n);
  e.list = "SWIMMER" + std::to_string(n) + ", Ann;";
  e.panel1 = " 30.0000";
  e.panel2 = " 29.0000";
  e.routine = e.champ = routine;
  return e;
}

struct Board : ::testing::Test {
  DisplayWindows w;
  ResultsControls controls;
  CountryTable countries;
  std::vector<std::pair<int, std::string>> sent;
  // board is declared after w, controls, countries and sent because members are built in
  // declaration order. Its last argument records every line sent as a (line, text) pair.
  SynchroBoard board{w, controls, countries, [this](int line, int, const std::string& t) { sent.emplace_back(line, t); }};
  SynchroEvent e;
  SynchroBoardOptions o;
  std::vector<std::string> lines;

  // Parsing must come first because it fills e and the window grids that FillBoard reads. The page
  // is set in both option sets so the parser and the board agree.
  void Fill(const SynchroBuilder& b, int page) {
    lines = b.Lines();
    SynchroParseOptions p;
    p.page = page;
    p.nationMode = o.nationMode = false;
    ParseSynchroStandings(lines, p, e, w.Synchro, w.NumberBoard);
    o.page = page;
    board.FillBoard(e, o);
  }
  std::string Line(int k) const { return w.NumberBoard.Line(k); }
  // Scores fall as n rises (89.0000, 88.0000, ...), so rank order is the same as start order.
  static SynchroBuilder Solos(int n) {
    SynchroBuilder b;
    b.kind = "Solo";
    b.components = "Execution;Impression";
    for (int i = 1; i <= n; ++i) b.entries.push_back(Solo(i, " " + std::to_string(90 - i) + ".0000"));
    return b;
  }
};

}  // namespace

TEST_F(Board, TenSolosPageNinePlusOne) {
  SynchroBuilder b = Solos(10);
  Fill(b, 1);
  EXPECT_EQ(Trim(Line(1)), "START LIST");
  // A list line is the start number right-aligned in two characters, followed by the swimmer name
  // in capitals without its comma.
  EXPECT_EQ(Line(3), " 1 SWIMMER1 ANN");
  EXPECT_EQ(Line(11), " 9 SWIMMER9 ANN");
  EXPECT_TRUE(controls.NextPageButton.visible);
  board.NextPage(e, o);
  EXPECT_EQ(Line(3), "10 SWIMMER10 ANN");
  for (int k = 4; k <= 11; ++k) EXPECT_EQ(Line(k), "") << k;
  EXPECT_EQ(w.NumberBoard.SynGrid.tag, 1);  // the next click starts at the top
}

TEST_F(Board, NextPageStaysAfterTheLastPageAndStartsAgainAtTheTop) {
  // Order and rank pages page the list grid; the presentation page pages the team's members.
  struct Case {
    int page;
    int firstLine;
    int clicksToTheEnd;
  } cases[] = {{1, 3, 1}, {2, 3, 1}, {3, 4, 1}};
  for (const Case& c : cases) {
    SynchroBuilder b = Solos(10);
    if (c.page == 3) {
      b = SynchroBuilder{};
      b.current = "SPAIN";
      for (int m = 1; m <= 10; ++m) b.current += ";MEMBER" + std::to_string(m) + ", Ann";
    }
    Fill(b, c.page);
    const std::string top = Line(c.firstLine);
    ASSERT_FALSE(Trim(top).empty()) << c.page;
    EXPECT_TRUE(controls.NextPageButton.visible) << c.page;
    for (int click = 0; click < c.clicksToTheEnd; ++click) board.NextPage(e, o);
    EXPECT_NE(Line(c.firstLine), top) << c.page;
    EXPECT_TRUE(controls.NextPageButton.visible) << "the click that wraps must stay possible, page " << c.page;
    board.NextPage(e, o);
    EXPECT_EQ(Line(c.firstLine), top) << c.page;
    EXPECT_TRUE(controls.NextPageButton.visible) << c.page;
  }
}

TEST_F(Board, FiveDuetsPageFourPlusOne) {
  SynchroBuilder b = Solos(5);
  b.kind = "Duet";
  for (auto& entry : b.entries) entry.list = "FIRST" + entry.start + ", Ann;SECOND" + entry.start + ", Bea;";
  Fill(b, 1);
  EXPECT_EQ(Line(3), " 1 FIRST1 ANN");
  EXPECT_EQ(Line(4), "   SECOND1 BEA");
  EXPECT_EQ(Line(10), "   SECOND4 BEA");
  EXPECT_EQ(Line(11), "");
  board.NextPage(e, o);
  EXPECT_EQ(Line(3), " 5 FIRST5 ANN");
  EXPECT_EQ(Line(4), "   SECOND5 BEA");
  for (int k = 5; k <= 11; ++k) EXPECT_EQ(Line(k), "") << k;
}

TEST_F(Board, RankPageSharesRanksOfEqualScores) {
  SynchroBuilder b;
  b.components = "Execution;Impression";
  for (auto [name, score] : {std::pair{"SPAIN", " 80.5000"}, {"CHINA", " 79.0000"}, {"CANADA", " 80.5000"}}) {
    SynchroEntry entry = Solo(1, score);
    entry.name = name;
    b.entries.push_back(entry);
  }
  controls.ShowOfficial.checked = true;
  Fill(b, 2);
  EXPECT_EQ(Trim(Line(1)), "FINAL RESULTS");
  // Equal score texts share rank 1 and the next score is ranked 3, not 2. Tied entries keep their
  // file order.
  EXPECT_EQ(Line(3), "1  SPAIN                 80.5000");
  EXPECT_EQ(Line(4), "1  CANADA                80.5000");
  EXPECT_EQ(Line(5), "3  CHINA                 79.0000");
  EXPECT_EQ(Line(6), "");
}

TEST_F(Board, ResultsHeadingByStyleAndOfficialBox) {
  struct Case {
    const char* style;
    bool champ, official;
    const char* components;
    const char* heading;
    bool officialShown;
  } cases[] = {
      {"CANADA", false, true, "E;I", "ROUTINE SCORES", false},
      {"CANADA", true, false, "E;I", "COMBINED SCORES", false},
      {"OMEGA", false, true, "E;I", "FINAL RESULTS", true},
      {"OMEGA", false, true, "E;I;Elements", "RESULTS", true},
      {"OMEGA", false, false, "E;I", "UNOFFICIAL RESULTS", true},
  };
  // The CANADA style picks its heading by the championship option alone and hides the official
  // box. OMEGA follows the box, and a third component gives plain RESULTS.
  for (const auto& c : cases) {
    SynchroBuilder b = Solos(2);
    b.detailed = true;
    b.panels = 2;
    b.style = c.style;
    b.components = c.components;
    controls.ShowOfficial.checked = c.official;
    o.showChamp = c.champ;
    Fill(b, 2);
    EXPECT_EQ(Trim(Line(1)), c.heading) << c.style << c.components;
    EXPECT_EQ(controls.ShowOfficial.visible, c.officialShown) << c.style;
  }
}

TEST_F(Board, ScorePageWithAPenalty) {
  SynchroBuilder b;  // a team: 84.5 against 30.0 + 29.5 + 26.0
  b.entries = {Solo(1, " 88.0000")};
  b.entries[0].name = "CANADA";
  b.entries[0].list = "SMITH, Jane;DOE, Ann;";
  b.entries[0].start = "7";
  Fill(b, 4);
  // Page 4 is the single-entry score page. The start number is right-aligned in three characters
  // before the name.
  EXPECT_EQ(Line(2), "  7 CANADA");
  EXPECT_EQ(Line(5), LeftAlign("EXECUTION", 23) + " " + RightAlign("30.0", 8));
  EXPECT_EQ(Line(7), LeftAlign("REQUIRED ELEMENTS", 23) + " " + RightAlign("26.0", 8));
  // The penalty row pads its label to 24 characters and writes the value with its sign, instead of
  // right-aligning it in 8 like the component rows.
  EXPECT_EQ(Line(8), LeftAlign("PENALTY", 24) + " -1.0");
  EXPECT_EQ(Line(9), "   TOTAL                 84.5000");
  EXPECT_EQ(Line(11), "RANK  2");

  // 85.5000 equals 30.0 + 29.5 + 26.0, so the penalty is zero.
  b.routine = "85.5000";  // no penalty: a single blank
  Fill(b, 4);
  EXPECT_EQ(Line(8), " ");
  // A penalty that rounds to zero at one decimal prints without a minus sign.
  EXPECT_EQ(PenaltyText(-0.04), "0.0");
}

TEST_F(Board, InterimRankAroundThePreviousTeam) {
  SynchroBuilder b = Solos(5);
  b.previous = "CLUB 5;SWIMMER5, Ann";
  b.routineRank = "5";  // the last row: nothing after it
  Fill(b, 7);
  EXPECT_EQ(Trim(Line(2)), "INTERIM RANK IN SEGMENT");
  EXPECT_EQ(Line(4).substr(0, 2), " 1");
  EXPECT_EQ(Line(6).substr(0, 2), " 3");
  EXPECT_EQ(Line(7), std::string(32, '-'));
  EXPECT_EQ(Line(8).substr(0, 2), " 4");
  EXPECT_EQ(Line(9).substr(0, 2), " 5");
  EXPECT_EQ(Line(10), "");
  b.routineRank = "4";  // the second-to-last row: also nothing after it
  Fill(b, 7);
  EXPECT_EQ(Line(9).substr(0, 2), " 4");
  EXPECT_EQ(Line(10), "");
  b.routineRank = "2";
  Fill(b, 7);
  EXPECT_EQ(Line(8).substr(0, 2), " 1");
  EXPECT_EQ(Line(10).substr(0, 2), " 3");
}

TEST_F(Board, AFrozenBoardKeepsItsLinesWhileTheWindowFollows) {
  SynchroBuilder b = Solos(3);
  Fill(b, 1);
  std::string before = Line(3);
  sent.clear();
  // Freeze leaves the number board and the sent lines alone, while the synchro window labels still
  // take the new current entry.
  o.freeze = true;
  b.entries[0].list = "CHANGED, Ann;";
  b.current = "CLUB 2;SWIMMER2, Ann";
  lines = b.Lines();
  SynchroParseOptions p;
  p.page = 1;
  ParseSynchroStandings(lines, p, e, w.Synchro, w.NumberBoard);
  board.FillBoard(e, o);
  board.FillSpectator(e, o);
  EXPECT_EQ(Line(3), before);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(w.Synchro.CDiver.text, "Current: SWIMMER2, Ann");
}

TEST_F(Board, SpectatorLabelsAndHeadingsInBothLanguages) {
  SynchroBuilder b;
  b.entries = {Solo(1, " 88.0000")};
  Fill(b, 1);
  board.FillSpectator(e, o);
  const TSynchroForm& f = w.Synchro;
  EXPECT_EQ(f.CDiver.text, "Current: SPAIN");
  EXPECT_EQ(f.LMarks.text, "Previous: CANADA");
  // The summary uses the component abbreviations with one decimal, followed by the routine score
  // as written.
  EXPECT_EQ(f.PDiver.text, "  Exe: 30.0  Imp: 29.5  Ele: 26.0  Routine: 84.5000");
  EXPECT_EQ(f.ResGrid.row(0)[1], "Team");
  EXPECT_EQ(f.ResGrid.cell(10, 0), "Exe;Imp;Ele");
  EXPECT_EQ(f.ResGrid.cell(11, 0), "Routine");
  // French text and nation mode change both the labels and the grid headings.
  o.frenchNow = true;
  o.nationMode = true;
  board.FillSpectator(e, o);
  EXPECT_EQ(f.CDiver.text, "Suivant: SPAIN");
  EXPECT_EQ(f.ResGrid.row(0)[0], "Po");
  EXPECT_EQ(f.ResGrid.cell(2, 0), "Pays");
}

TEST_F(Board, TvLinesAreEscapedAndPaddedToTheFixedCount) {
  SynchroBuilder b;
  b.previous = "SMITH & SONS <A>;SMITH, Jane;DOE, Ann";
  b.entries = {Solo(1, " 88.0000")};
  Fill(b, 2);
  // TvLines takes the time stamp as text and writes it unchanged into last_updated.
  std::vector<std::string> xml = board.TvLines(e, o, lines, "12/12/2026 12:00:00");
  EXPECT_EQ(xml[2], "<last_updated>12/12/2026 12:00:00</last_updated>");
  EXPECT_EQ(xml[3], "<line101>" + Trim(Line(0)) + "</line101>");
  // The characters &, < and > in names become XML entities. A member written "SMITH, Jane" comes
  // out as the given name then the family name, in capitals.
  EXPECT_EQ(xml[3 + 24], "<line125>SMITH &amp; SONS &lt;A&gt;</line125>");
  EXPECT_EQ(xml[3 + 25], "<line126>JANE SMITH</line126>");
  EXPECT_EQ(xml.back(), "</data>");
  // 16 lines: five groups of three blanks bring the entries to 21 lines' worth.
  ASSERT_EQ(lines.size(), 16u);
  // 3 opening lines, 53 numbered lines, 15 blank padding lines and the closing tag make 72. The 68
  // numbered lines run from line101 to line168.
  EXPECT_EQ(xml.size(), 3u + 53u + 5u * 3u + 1u);
  EXPECT_EQ(xml[xml.size() - 2], "<line168> </line168>");
}
