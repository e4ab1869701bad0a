// Alias rules, "Diver.txt" loading, lookups, sorting and known competitors.
#include <gtest/gtest.h>

#include "tests/support/app_test_util.h"
#include "competitor_fixtures.h"
#include "data/competitors.h"

TEST(MakeAlias, TurnsTheListNameAround) {
  struct Case {
    const char* name;
    const char* alias;
  } cases[] = {
      {"SMITH,JOHN", "JOHN SMITH"},
      {"SMITH, JOHN", "JOHN SMITH"},          // the first name is trimmed
      {"MADONNA", "MADONNA "},                // no comma: the name and one blank
      {"A,B,C", "B,C A"},                     // only the first comma counts
      {"M\xdcLLER,JOS\xc9", "JOS\xc9 M\xdcLLER"},  // Windows-1252 letters stay bytes
      {"", " "},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeAlias(c.name), c.alias) << c.name;
}

TEST(MakeAlias, CutsALongNameToExactly25Characters) {
  // "HUBERT BLAINE WOLFESCHLEGELSTEIN" has 32 characters, and the first 25 are kept.
  std::string alias = MakeAlias("WOLFESCHLEGELSTEIN,HUBERT BLAINE");
  EXPECT_EQ(alias, "HUBERT BLAINE WOLFESCHLEG");
  EXPECT_EQ(alias.size(), 25u);
}

TEST(AliasToListName, TurnsTheAliasBack) {
  struct Case {
    const char* alias;
    const char* name;
  } cases[] = {
      {"JOHN SMITH", "SMITH,JOHN"},
      {"JOHN VAN DER BERG", "VAN DER BERG,JOHN"},
      {"SMITH J/JONES K", "SMITH J/JONES K"},  // a pair stays as it is
      {"MADONNA", "MADONNA,"},
      {"HUBERT BLAINE WOLFESCHLEGELSTEIN", "BLAINE WOLFESCHLEGELSTEIN"},  // cut to 25
  };
  // The first word becomes the first name and the rest the last name. "HUBERT BLAINE
  // WOLFESCHLEGELSTEIN" gives "BLAINE WOLFESCHLEGELSTEIN,HUBERT", which is then cut to its first
  // 25 characters.
  for (const auto& c : cases) EXPECT_EQ(AliasToListName(c.alias), c.name) << c.alias;
}

class DiverFileTest : public WorkingFolderTest {};

TEST_F(DiverFileTest, ReadsFixedColumnsTrimmedWithTheAliasHidden) {
  // The input mixes CRLF and bare LF line ends, a short line, a blank line, tabs and trailing
  // blanks.
  std::string bytes = DiverLine("SMITH", "JOHN", "CAN", "Pointe-Claire Diving Club") + "\r\n" +
                      DiverLine("M\xdcLLER", "Jos\xe9", "GER", "SC Berlin") + "\r\n" +
                      "DOE\r\n" +                         // short line
                      "\r\n" +                            // blank line
                      DiverLine("\tTAB", "ANN\t", "USA", "") + "\n" +
                      DiverLine("GARC\xcd" "A", "Ni\xf1o", "ESP", "") + "   \r\n";
  auto file = Write("Diver.txt", bytes);
  StringGrid grid;
  InitReferenceList(grid);
  ASSERT_TRUE(LoadDiverFile(grid, file));
  // 7 rows are the header plus all six lines. The blank line becomes row 4, with the name ",".
  ASSERT_EQ(grid.rowCount(), 7);
  EXPECT_EQ(grid.row(0), (std::vector<std::string>{"Name", "Ctry", "Club", "Alias"}));
  EXPECT_EQ(grid.row(1), (std::vector<std::string>{"SMITH,JOHN", "CAN", "Pointe-Claire Diving Club", "JOHN SMITH"}));
  EXPECT_EQ(grid.row(2), (std::vector<std::string>{"M\xdcLLER,Jos\xe9", "GER", "SC Berlin", "Jos\xe9 M\xdcLLER"}));
  // "DOE" fills only the last-name field, so the name is "DOE," and the alias starts with a blank.
  EXPECT_EQ(grid.row(3), (std::vector<std::string>{"DOE,", "", "", " DOE"}));
  EXPECT_EQ(grid.row(4), (std::vector<std::string>{",", "", "", " "}));
  // The tabs around the fields are trimmed away like blanks.
  EXPECT_EQ(grid.cell(ColName, 5), "TAB,ANN");
  EXPECT_EQ(grid.cell(ColName, 6), "GARC\xcd" "A,Ni\xf1o");
  // The alias column is kept in the grid but has width 0.
  EXPECT_EQ(grid.colWidths[ColAlias], 0);

  // A reload replaces the list; a missing file leaves the placeholder.
  Write("Diver.txt", DiverLine("BROWN", "AMY", "AUS", "") + "\r\n");
  ASSERT_TRUE(LoadDiverFile(grid, file));
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"BROWN,AMY"}));
  EXPECT_FALSE(LoadDiverFile(grid, dir_ / "missing.txt"));
  // A failed load still replaces the previous rows with the placeholder.
  EXPECT_TRUE(HoldsOnlyPlaceholder(grid));
  EXPECT_EQ(grid.row(1), (std::vector<std::string>{"none found", "", "", ""}));
}

TEST(FindCompetitorRow, ComparesTrimmedAliasesAndRetriesScratchedInTrampoline) {
  StringGrid list;
  FillList(list, {{"SMITH,JOHN", "CAN", ""}, {"LEE,ANN", "USA", ""}, {"SCR WOLFESCHLEGELSTEIN,HUBERT BLAINE", "GER", ""}});
  list.setCell(ColAlias, 2, "  ANN LEE ");
  // This alias is exactly 25 characters long.
  list.setCell(ColAlias, 3, "SCR HUBERT BLAINE WOLFESC");  // cut at 25 as the standings carry it
  list.setRowCount(5);
  list.setRow(4, {"BROWN,AMY", "", "", "SCR AMY BROWN"});

  // The result is the 1-based row of the match, or 0 when there is none.
  EXPECT_EQ(FindCompetitorRow(list, "JOHN SMITH", SportMode::Diving), 1);
  // Blanks around both the query and the stored alias are ignored.
  EXPECT_EQ(FindCompetitorRow(list, " ANN LEE  ", SportMode::Diving), 2);
  EXPECT_EQ(FindCompetitorRow(list, "NOBODY", SportMode::Trampoline), 0);
  EXPECT_EQ(FindCompetitorRow(list, "AMY BROWN", SportMode::Diving), 0);
  // Only trampoline retries with the "SCR " prefix, so AMY BROWN is found in row 4 here but not in
  // diving.
  EXPECT_EQ(FindCompetitorRow(list, "AMY BROWN", SportMode::Trampoline), 4);
  // "SCR " plus the query gives 36 characters. The first 25 of them, "SCR HUBERT BLAINE WOLFESC",
  // equal row 3's alias.
  EXPECT_EQ(FindCompetitorRow(list, "HUBERT BLAINE WOLFESCHLEGELSTEIN", SportMode::Trampoline), 3);
}

TEST(SortCompetitors, ThreeOrdersOrdinalWithPairsLast) {
  StringGrid list;
  FillList(list, {{"SMITH,JOHN", "CAN", "MONTREAL", "M"},
                  {"DAVIS,ANN/LEE,KIM", "USA", "ALPHA", "F"},
                  {"ADAMS,BOB", "USA", "MONTREAL", "M"},
                  {"brown,amy", "AUS", "BRISBANE", "F"},
                  {"ZZZYX,ANNA", "NZL", "AUCKLAND", "F"},
                  {"CLARK,EVE", "GBR", "ZURICH", "F"}});

  // Ordinal: the pair sorts as "ZZZDAVIS", lower case after every capital.
  SortCompetitors(list, OrderName);
  // The comparison is by byte: "ZZZDAVIS" sorts before "ZZZYX" because 'D' < 'Y', and "brown"
  // sorts last.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"ADAMS,BOB", "CLARK,EVE", "SMITH,JOHN", "DAVIS,ANN/LEE,KIM",
                                                   "ZZZYX,ANNA", "brown,amy"}));

  SortCompetitors(list, OrderCountry);
  // The countries run AUS, CAN, GBR, NZL, USA, and within USA the pair comes after ADAMS,BOB.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"brown,amy", "SMITH,JOHN", "CLARK,EVE", "ZZZYX,ANNA", "ADAMS,BOB",
                                                   "DAVIS,ANN/LEE,KIM"}));

  // Same club by name; the pair after every single, though its club comes first.
  SortCompetitors(list, OrderClub);
  // The clubs run AUCKLAND, BRISBANE, MONTREAL (ADAMS before SMITH) and ZURICH, and the pair's
  // ALPHA comes last.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"ZZZYX,ANNA", "brown,amy", "ADAMS,BOB", "SMITH,JOHN", "CLARK,EVE",
                                                   "DAVIS,ANN/LEE,KIM"}));
  // Whole rows move; the pair carries no "ZZZ", a name that starts with it keeps it.
  EXPECT_EQ(list.row(6), (std::vector<std::string>{"DAVIS,ANN/LEE,KIM", "USA", "ALPHA", MakeAlias("DAVIS,ANN/LEE,KIM"), "",
                                                   "", "", "", "F"}));
  EXPECT_EQ(list.row(1)[ColName], "ZZZYX,ANNA");
  EXPECT_EQ(list.row(1)[ColCountry], "NZL");
}

TEST(SortCompetitors, ASingleWithALowerCaseClubSortsAfterThePair) {
  StringGrid list;
  FillList(list, {{"A,B/C,D", "", "ZEBRA"}, {"SMITH,JOHN", "", "montreal"}});
  SortCompetitors(list, OrderClub);
  // Lower-case bytes are above every capital, so "montreal" sorts after the pair's key even though
  // that key starts with capitals.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"A,B/C,D", "SMITH,JOHN"}));
}

TEST(KnownCompetitors, ExactNamesOfTheReferenceListWithoutALimit) {
  StringGrid reference, list;
  InitReferenceList(reference);
  // Row 0 is the header, so 401 rows hold 400 names.
  reference.setRowCount(401);
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 400; ++i) {
    std::string name = "DIVER" + std::to_string(1000 + i) + ",X";
    reference.setRow(i + 1, {name, "", "", MakeAlias(name)});
    rows.push_back({name, "", ""});
  }
  // This lower-case copy of a known name is not matched.
  rows.push_back({"diver1000,x", "", ""});  // case counts
  rows.push_back({"STRANGER,Y", "", ""});
  FillList(list, rows);
  KnownCompetitorList known;
  RebuildKnownCompetitors(known, list, reference);
  // 400 of the 402 listed names are on the reference list, and all 400 are counted.
  EXPECT_EQ(known.count(), 400);
  // The first known name is the first list row that matched.
  EXPECT_EQ(known.names.front(), "DIVER1000,X");
  EXPECT_TRUE(known.contains("DIVER1399,X"));
  EXPECT_FALSE(known.contains("STRANGER,Y"));

  // The two placeholders are no competitors.
  InitReferenceList(reference);
  InitCompetitorList(list);
  // Two grids that hold only placeholders give an empty known list.
  RebuildKnownCompetitors(known, list, reference);
  EXPECT_EQ(known.count(), 0);
}
