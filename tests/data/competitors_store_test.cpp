// The competitor list in "Resolution.ini".
#include <gtest/gtest.h>

#include "tests/support/app_test_util.h"
#include "competitor_fixtures.h"
#include "data/competitors_store.h"

class CompetitorStoreTest : public WorkingFolderTest {};

TEST_F(CompetitorStoreTest, SaveThenLoadKeepsEveryStoredColumn) {
  TCompetitors saved;
  // Windows-1252 bytes such as \xdc and \xc9 must come back unchanged after a save and a load.
  FillList(saved.DiverList, {{"M\xdcLLER,JOS\xc9", "GER", "SC BERLIN", "M"}, {"SMITH,JOHN", "CAN", "", "F"}});
  // The TRS cell is stored under the key "TRA", as the expected text shows.
  saved.DiverList.setCell(ColTRS, 2, "Q1");
  saved.DiverList.setCell(ColSYN, 2, "F");
  saved.DOrder.index = OrderClub;
  // The file already holds other sections and stale competitor keys, including Count=9 and
  // Competitor9Name.
  auto ini = Write("Resolution.ini", "[Heading]\r\nLine1=Meet\r\n\r\n[Competitors]\r\nCount=9\r\nCompetitor9Name=OLD\r\n"
                                     "\r\n[Phase]\r\nCurrent=F3af\r\n");
  // The save rewrites only [Competitors]. [Heading] and [Phase] keep their bytes and their places,
  // and the stale keys are gone.
  ASSERT_TRUE(SaveCompetitors(saved, ini));
  // Each competitor gets eight keys in a fixed order. The alias is not stored.
  EXPECT_EQ(Read(ini),
            "[Heading]\r\nLine1=Meet\r\n\r\n[Competitors]\r\nCount=2\r\nDiveOrder=2\r\n"
            "Competitor1Name=M\xdcLLER,JOS\xc9\r\nCompetitor1Country=GER\r\nCompetitor1Club=SC BERLIN\r\n"
            "Competitor1TRA=\r\nCompetitor1DMT=\r\nCompetitor1TUM=\r\nCompetitor1SYN=\r\nCompetitor1Sex=M\r\n"
            "Competitor2Name=SMITH,JOHN\r\nCompetitor2Country=CAN\r\nCompetitor2Club=\r\n"
            "Competitor2TRA=Q1\r\nCompetitor2DMT=\r\nCompetitor2TUM=\r\nCompetitor2SYN=F\r\nCompetitor2Sex=F\r\n"
            "\r\n[Phase]\r\nCurrent=F3af\r\n");

  TCompetitors loaded;
  LoadCompetitors(loaded, IniFile(ini));
  // The DiveOrder value read back restores DOrder.index.
  EXPECT_EQ(loaded.DOrder.index, OrderClub);
  ASSERT_EQ(loaded.DiverList.rowCount(), 3);
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(loaded.DiverList.row(r), saved.DiverList.row(r)) << r;
  // The alias is rebuilt on load from the stored name.
  EXPECT_EQ(loaded.DiverList.cell(ColAlias, 1), "JOS\xc9 M\xdcLLER");

  // The shutdown writer gets the same lines.
  IniWriter writer;
  // The writer receives the competitor lines without a file being written.
  AppendCompetitors(saved, writer);
  EXPECT_EQ(writer.lines().front(), "[Competitors]");
  // 3 stands for the header, Count and DiveOrder, and each of the two competitors adds 8 keys.
  EXPECT_EQ(writer.lines().size(), 3u + 2 * 8);
}

TEST_F(CompetitorStoreTest, AnEmptyListIsStoredAsItsPlaceholder) {
  TCompetitors form;
  auto ini = dir_ / "Resolution.ini";
  ASSERT_TRUE(SaveCompetitors(form, ini));
  IniFile file(ini);
  // An empty list is stored as one competitor: the placeholder row with the name "none found".
  EXPECT_EQ(file.readString("Competitors", "Count", ""), "1");
  EXPECT_EQ(file.readString("Competitors", "Competitor1Name", ""), "none found");
  FillList(form.DiverList, {{"A,A", "", ""}});
  // Loading the stored placeholder replaces the filled list with the placeholder again.
  LoadCompetitors(form, file);
  EXPECT_TRUE(HoldsOnlyPlaceholder(form.DiverList));
}

TEST_F(CompetitorStoreTest, LoadsWhatIsThereWhateverCountSays) {
  struct Case {
    const char* name;
    std::string section;
    std::vector<std::string> names;
    int order;
  } cases[] = {
      {"missing section", "", {"none found"}, 0},
      {"count above the rows",
       "[competitors]\r\ncount=50\r\nDiveOrder=7\r\nCompetitor1Name=A,A\r\nCompetitor2Name=B,B\r\nCompetitor3Name=C,C\r\n",
       {"A,A", "B,B", "C,C"},
       0},
      {"count no number", "[Competitors]\r\nCount=lots\r\nDiveOrder=x\r\nCompetitor1Name=A,A\r\nCompetitor2Name=B,B\r\n",
       {"A,A"},
       0},
      {"a gap", "[Competitors]\r\nCount=3\r\nDiveOrder=1\r\nCompetitor1Name=A,A\r\nCompetitor3Name=C,C\r\n", {"A,A", "C,C"}, 1},
      {"negative count", "[Competitors]\r\nCount=-4\r\nCompetitor1Name=A,A\r\n", {"none found"}, 0},
      {"huge count", "[Competitors]\r\nCount=2147483647\r\nCompetitor1Name=A,A\r\n", {"A,A"}, 0},
  };
  // By these cases, the section name matches in lower case, a count of 50 still loads only the
  // three present rows, and a count that is not a number loads one row. A gap is skipped, a
  // negative count gives the placeholder and a huge count loads what exists.
  for (const auto& c : cases) {
    // Each case rewrites the file, and the [Settings] section comes first so that the competitor
    // section is not at the top.
    auto ini = Write("Resolution.ini", "[Settings]\r\nResMode=0\r\n" + c.section);
    TCompetitors form;
    LoadCompetitors(form, IniFile(ini));
    EXPECT_EQ(Names(form.DiverList), c.names) << c.name;
    EXPECT_EQ(form.DOrder.index, c.order) << c.name;
    if (c.names.front() != "none found") {
      // No case stores a Sex key, so the loaded rows read "M".
      EXPECT_EQ(form.DiverList.cell(ColSex, 1), "M") << c.name;
    }
  }
}

TEST_F(CompetitorStoreTest, AFileThatCannotBeReadIsNotReplaced) {
  TCompetitors form;
  // A directory under the file's name makes the save fail.
  std::filesystem::create_directories(dir_ / "Resolution.ini");
  std::string error;
  EXPECT_FALSE(SaveCompetitors(form, dir_ / "Resolution.ini", &error));
  // The failed save leaves the directory in place rather than replacing it with a file.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Resolution.ini"));
}
