// The competitor export read into the competitor list.
#include "data/competitor_import.h"

#include <gtest/gtest.h>

#include "competitor_fixtures.h"
#include "tests/support/app_test_util.h"
#include "tests/support/timetable_fixture.h"

namespace {

// A "Competitors" export with a header row and the given cells (pairs of
// column and value per row, rows from 2).
std::string CompetitorExport(const std::vector<std::vector<std::string>>& rows, int colCount = 12,
                             const std::string& output = "Competitors") {
  // RowCount counts the header row, hence rows.size() + 1. The header names only columns 1 and 4,
  // and HxgCells supplies the other cells, numbering rows from 2.
  return "[General]\r\nOutput=" + output + "\r\nVersion=7.1\r\n[Details]\r\nRowCount=" +
         std::to_string(rows.size() + 1) + "\r\nColCount=" + std::to_string(colCount) +
         "\r\nCol1Row1=Name\r\nCol4Row1=Country\r\n" + HxgCells(rows);
}

std::vector<std::string> Column(const std::vector<std::vector<std::string>>& rows, int col) {
  std::vector<std::string> out;
  // Each row must have more than col entries, because operator[] does no bounds check.
  for (const auto& row : rows) out.push_back(row[static_cast<std::size_t>(col)]);
  return out;
}

}  // namespace

TEST(CleanImportName, BracketsAndTheBlankAfterTheComma) {
  const std::pair<const char*, const char*> cases[] = {
      {"SMITH, JOHN (USA)", "SMITH,JOHN"},
      {"  O'NEIL, Se\xE1n ", "O'NEIL,Se\xE1n"},
      {"WU,Melissa", "WU,Melissa"},              // no blank: the first letter stays
      {"DOE,  JANE", "DOE, JANE"},               // one blank goes
      {"LEE (CAN) ,AMY", "LEE  ,AMY"},           // the blanks around the bracket stay
      {"ROSS (JR", "ROSS (JR"},                  // no closing bracket
      {"TRA (2)", "TRA "},                       // no comma: no second trim
      {"", ""},
  };
  // Streaming the input makes a failing case show which string it was.
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanImportName(in), out) << in;
}

class CompetitorExportTest : public WorkingFolderTest {
 protected:
  std::optional<std::vector<std::vector<std::string>>> Read(const std::string& bytes, SportMode mode) {
    // The bytes go to "list.hxg" in the working folder. A refused export gives an empty optional.
    return ReadCompetitorExport(HxgFile::Load(Write("list.hxg", bytes)), mode);
  }
};

TEST_F(CompetitorExportTest, RefusedExports) {
  const std::vector<std::vector<std::string>> three = {
      {"1", "A,B", "4", "CAN"}, {"1", "C,D", "4", "CAN"}, {"1", "E,F", "4", "CAN"}};
  // "Header and two competitors" has RowCount=3 and is refused, while three competitors
  // (RowCount=4) are accepted below.
  const std::pair<const char*, std::string> cases[] = {
      {"header and two competitors", CompetitorExport({three[0], three[1]})},
      {"a single column", CompetitorExport(three, 1)},
      {"a timetable", CompetitorExport(three, 12, "Timetable")},
      {"no kind", "[Details]\r\nRowCount=9\r\nColCount=9\r\n"},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(Read(bytes, SportMode::Diving)) << what;
  // A file that does not exist is refused as well.
  EXPECT_FALSE(ReadCompetitorExport(HxgFile::Load(dir_ / "missing.hxg"), SportMode::Diving));
  EXPECT_TRUE(Read(CompetitorExport(three), SportMode::Diving));
}

TEST_F(CompetitorExportTest, DivingTakesANameAndCountryOnce) {
  // Each row lists pairs of column and value. In diving, column 1 holds the name, 3 the club and 4
  // the country.
  auto rows = Read(CompetitorExport({{"1", "SMITH, JOHN (USA)", "3", "Dolphins - Ontario", "4", "CANADA"},
                                     {"1", "SMITH,  JOHN", "3", "Other", "4", "CAN"},
                                     {"1", "SMITH, JOHN", "3", "Sharks", "4", "USA"},
                                     {"1", "", "4", "CAN"},
                                     {"1", "WU,Melissa", "3", "Solo", "4", "CHN"}}),
                   SportMode::Diving);
  ASSERT_TRUE(rows);
  // The row with an empty name is dropped. All three SMITH rows stay, because they differ in
  // spelling after cleaning or in country.
  EXPECT_EQ(Column(*rows, ColName), (std::vector<std::string>{"SMITH,JOHN", "SMITH, JOHN", "SMITH,JOHN", "WU,Melissa"}));
  // The country is cut to three characters, so "CANADA" becomes "CAN".
  EXPECT_EQ(Column(*rows, ColCountry), (std::vector<std::string>{"CAN", "CAN", "USA", "CHN"}));
  // "Dolphins - Ontario" keeps the text before the dash, together with the blank that comes before
  // it.
  EXPECT_EQ(Column(*rows, ColClub), (std::vector<std::string>{"Dolphins ", "Other", "Sharks", "Solo"}));
  // The aliases are built from the cleaned names, so "SMITH, JOHN" gives "JOHN SMITH" as well.
  EXPECT_EQ(Column(*rows, ColAlias), (std::vector<std::string>{"JOHN SMITH", "JOHN SMITH", "JOHN SMITH", "Melissa WU"}));
  EXPECT_EQ(Column(*rows, ColSex), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(CompetitorExportTest, SynchroColumns) {
  // In synchro, column 2 holds the name, 0 the club and 7 the country. Column 4 is ignored.
  auto rows = Read(CompetitorExport({{"0", "Club - A - B", "2", "LEE,AMY", "4", "XX", "7", "FRANCE"},
                                     {"0", "Club - A - B", "2", "LEE,AMY", "7", "FRA"},
                                     {"0", "Nage", "2", "ROY,ZOE", "7", "FRA"}}),
                   SportMode::Synchro);
  ASSERT_TRUE(rows);
  // The first two rows clean to the same name, country and club and are expected as one row, so
  // three rows give two.
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[0][ColName], "LEE,AMY");
  EXPECT_EQ((*rows)[0][ColCountry], "FRA");
  EXPECT_EQ((*rows)[0][ColClub], "Club - A - B");  // synchro keeps the whole club
}

TEST_F(CompetitorExportTest, TrampolineKeepsEveryRowWithEntriesAndSex) {
  // In trampoline, column 5 holds the sex and columns 8 to 11 hold the TRS, DMT, TUM and SYN
  // entries.
  auto rows = Read(CompetitorExport({{"1", "KIM,JO", "3", "Air - BC", "4", "CAN", "5", "0", "8", "X (1)", "11", "X"},
                                     {"1", "KIM,JO", "3", "Air", "4", "CAN", "5", "1", "9", "X"},
                                     {"1", "POP,AL", "4", "CAN", "5", "", "10", "X"},
                                     {"1", "RAY,ED", "4", "CAN"}}),
                   SportMode::Trampoline);
  ASSERT_TRUE(rows);
  // Unlike the diving case, the two KIM,JO rows both stay.
  EXPECT_EQ(Column(*rows, ColName), (std::vector<std::string>{"KIM,JO", "KIM,JO", "POP,AL", "RAY,ED"}));
  // "0" gives F, "1" M, an empty cell M, a missing one reads "0".
  EXPECT_EQ(Column(*rows, ColSex), (std::vector<std::string>{"F", "M", "M", "F"}));
  EXPECT_EQ(Column(*rows, ColClub), (std::vector<std::string>{"Air ", "Air", "", ""}));
  // "X (1)" loses its bracket but keeps the blank in front of it.
  EXPECT_EQ((*rows)[0][ColTRS], "X ");
  EXPECT_EQ((*rows)[0][ColSYN], "X");
  EXPECT_EQ((*rows)[1][ColDMT], "X");
  EXPECT_EQ((*rows)[2][ColTUM], "X");
}

TEST(ReplaceCompetitorList, SortsBuildsKnownNamesAndKeepsThePlaceholderWhenEmpty) {
  TCompetitors form;
  InitReferenceList(form.FullDiverList);
  form.FullDiverList.setRowCount(2);
  // Only WU,Melissa is on the reference list, so it is the one name expected among the known
  // competitors.
  form.FullDiverList.setRow(1, {"WU,Melissa", "CHN", "", "Melissa WU"});
  FillList(form.DiverList, {{"OLD,ONE", "CAN", ""}});
  std::vector<std::vector<std::string>> rows(2, std::vector<std::string>(CompetitorColumns));
  rows[0][ColName] = "WU,Melissa";
  rows[1][ColName] = "ADAMS,AL";
  // The rows replace the old list, are sorted by name and rebuild KnownCompetitors against
  // FullDiverList.
  ReplaceCompetitorList(form, rows);
  EXPECT_EQ(Names(form.DiverList), (std::vector<std::string>{"ADAMS,AL", "WU,Melissa"}));
  EXPECT_EQ(form.KnownCompetitors.names, (std::vector<std::string>{"WU,Melissa"}));
  // An empty row set leaves the placeholder and not an empty grid.
  ReplaceCompetitorList(form, {});
  EXPECT_TRUE(HoldsOnlyPlaceholder(form.DiverList));
}
