/*
 * Exercises TSponsorList, which reads sponsor pictures and their X and Y positions from the
 * Sponsors section of an ini file and shows one placeholder row when there are none. Additions and
 * changes go through an OperatorUi that supplies a file and then the two positions. On Close the
 * list asks whether to save; a yes rewrites the section as Count plus numbered entries and passes
 * each picture to the upload callback for the sponsor folder. ScriptedOperator answers those
 * questions from queues, and the fixture records the list's messages and uploads.
 */
#include "data/sponsor_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/app_test_util.h"

namespace {

// The operator at the dialog: picks files and answers the questions in order.
struct ScriptedOperator : OperatorUi {
  // Each call takes the front item, and an empty queue answers as a cancel.
  std::deque<std::string> files, answers;
  // The answer given to every yes/no question.
  bool save = true;
  std::vector<std::string> asked;
  bool ChooseFile(const std::string&, const std::string&, std::string& path) override {
    if (files.empty()) return false;
    path = files.front();
    files.pop_front();
    return true;
  }
  // The label is recorded with the offered default in brackets before any answer is taken, so a
  // cancelled question still shows in asked.
  bool AskText(const std::string&, const std::string& label, std::string& text, const std::string&) override {
    asked.push_back(label + " [" + text + "]");
    if (answers.empty()) return false;
    text = answers.front();
    answers.pop_front();
    return true;
  }
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    return save;
  }
};

class SponsorListTest : public WorkingFolderTest {
 protected:
  // Each call builds a fresh list and destroys the previous one, so a reference from an earlier
  // call must not be used afterwards; the callbacks write into members that outlive every list.
  TSponsorList& List() {
    list_ = std::make_unique<TSponsorList>(
        ui_, [this](const std::string& m) { messages_.push_back(m); },
        [this](const std::string& local, const std::string& remote, bool append, const std::string& folder) {
          uploads_.emplace_back(local, remote, append, folder);
        });
    return *list_;
  }

  ScriptedOperator ui_;
  std::vector<std::string> messages_;
  std::vector<std::tuple<std::string, std::string, bool, std::string>> uploads_;
  std::unique_ptr<TSponsorList> list_;
};

}  // namespace

TEST_F(SponsorListTest, AddModifyDeleteAndSaveSendEveryPictureToTheSponsorFolder) {
  IniFile ini(Write("Resolution.ini", "[Settings]\r\nResMode=0\r\n"));
  TSponsorList& list = List();
  list.Load(ini);
  // With no Sponsors section, Load leaves only the placeholder row, whose picture is the
  // none-found text and whose X is 0.
  ASSERT_TRUE(list.OnlyPlaceholder());
  EXPECT_EQ(list.Rows[0].X, "0");
  EXPECT_EQ(list.Rows[0].Image, "***none found***");

  // The first picture takes the placeholder's row, with the offered defaults.
  ui_.files = {"/pics/bank.jpg", "/pics/water.jpg"};
  // The two Adds take the files in order and the answers in pairs: bank.jpg at 30,100, then
  // water.jpg at 640,12.
  ui_.answers = {"30", "100", "640", "12"};
  ASSERT_TRUE(list.AddClick());
  EXPECT_EQ(ui_.asked, (std::vector<std::string>{"X Position(must be a number) [30]", "Y Position(must be a number) [100]"}));
  ASSERT_TRUE(list.AddClick());
  ASSERT_EQ(list.Rows.size(), 2u);
  EXPECT_EQ(list.Rows[1].Image, "/pics/water.jpg");

  // Modify starts from the row's own values.
  ui_.asked.clear();
  ui_.files = {"/pics/water2.jpg"};
  ui_.answers = {"600", "20"};
  // Modify offers the row's own X, 640, as the default and then replaces the file and both
  // positions.
  ASSERT_TRUE(list.ModifyClick(1));
  EXPECT_EQ(ui_.asked[0], "X Position(must be a number) [640]");
  EXPECT_EQ(list.Rows[1].X, "600");

  // With save left true, Close writes Count 2 and entries numbered from 1, so row 1 becomes
  // Sponsor_2. Other sections stay as they were, and each picture is uploaded in row order under
  // its bare file name, without appending.
  ASSERT_TRUE(list.Close(ini));
  ini.reload();
  EXPECT_EQ(ini.readInteger("Sponsors", "Count", -1), 2);
  EXPECT_EQ(ini.readString("Sponsors", "Loc_Y_2", ""), "20");
  EXPECT_EQ(ini.readString("Sponsors", "Sponsor_2", ""), "/pics/water2.jpg");
  EXPECT_EQ(ini.readString("Settings", "ResMode", ""), "0");
  EXPECT_EQ(uploads_, (decltype(uploads_){{"/pics/bank.jpg", "bank.jpg", false, "sponsor"},
                                         {"/pics/water2.jpg", "water2.jpg", false, "sponsor"}}));

  // Deleting every row leaves the placeholder, saved as none, and no old
  // entries behind.
  list.DeleteClick(0);
  list.DeleteClick(0);
  EXPECT_TRUE(list.OnlyPlaceholder());
  uploads_.clear();
  // Saving the placeholder writes Count 0, removes the old numbered keys and uploads nothing.
  ASSERT_TRUE(list.Close(ini));
  ini.reload();
  EXPECT_EQ(ini.readInteger("Sponsors", "Count", -1), 0);
  EXPECT_FALSE(ini.valueExists("Sponsors", "Sponsor_1"));
  EXPECT_TRUE(uploads_.empty());
}

TEST_F(SponsorListTest, APositionThatIsNotAWholeNumberAddsNothing) {
  IniFile ini(Write("Resolution.ini", "[Sponsors]\r\nCount=1\r\nSponsor_1=/pics/bank.jpg\r\n"));
  TSponsorList& list = List();
  list.Load(ini);
  ASSERT_EQ(list.Rows.size(), 1u);
  // Positions missing from the file take the defaults 30 and 100.
  EXPECT_EQ(list.Rows[0].X, "30");  // read defaults
  EXPECT_EQ(list.Rows[0].Y, "100");
  // Digits followed by a letter, or an empty answer in either position, are refused; each try
  // needs a new file because every pick consumes one.
  for (const auto& [x, y] : std::vector<std::pair<std::string, std::string>>{{"12a", "5"}, {"5", ""}, {"", "5"}}) {
    SCOPED_TRACE(x + "/" + y);
    ui_.files = {"/pics/new.jpg"};
    ui_.answers = {x, y};
    EXPECT_FALSE(list.AddClick());
    EXPECT_EQ(messages_.back(), "not a number");
  }
  EXPECT_EQ(list.Rows.size(), 1u);

  // No to "Save Changes?" writes and sends nothing.
  ui_.save = false;
  list.DeleteClick(0);
  // Close still returns true after a no, but the file keeps Count 1 although the row was deleted.
  ASSERT_TRUE(list.Close(ini));
  ini.reload();
  EXPECT_EQ(ini.readInteger("Sponsors", "Count", -1), 1);
  EXPECT_TRUE(uploads_.empty());
}

// "Count" promises entries; only those the section holds are listed, so a
// count of thousands over a short list costs nothing and uploads nothing.
TEST_F(SponsorListTest, TheCountIsHeldToTheEntriesThatExist) {
  struct Case {
    const char* section;
    std::vector<std::string> images;  // the rows' pictures; {} is the placeholder alone
  } cases[] = {
      {"Count=2000\r\nSponsor_1=/a.jpg\r\nSponsor_2=/b.jpg\r\n", {"/a.jpg", "/b.jpg"}},
      {"Count=2000\r\n", {}},
      {"Count=1\r\nSponsor_1=/a.jpg\r\nSponsor_2=/b.jpg\r\n", {"/a.jpg"}},
      // A gap keeps its place with the defaults; the last key ends the list.
      {"Count=9\r\nSponsor_1=/a.jpg\r\nloc_x_3=7\r\n", {"/a.jpg", "", ""}},
      {"Count=-4\r\nSponsor_1=/a.jpg\r\n", {}},
      {"Count=x\r\nSponsor_1=/a.jpg\r\n", {}},
      {"Count=3\r\nSponsor_01=/a.jpg\r\nSponsor_x=/b.jpg\r\nSponsor_99999999999=/c.jpg\r\n", {"/a.jpg"}},
  };
  // Count only bounds the list from above: 2000 over two entries gives two rows, 1 over two gives
  // one, and a negative or non-numeric count gives the placeholder. Key suffixes are read as
  // numbers, so 01 is entry 1, while x and an index too large to hold are skipped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    IniFile ini(Write("Resolution.ini", std::string("[Sponsors]\r\n") + c.section));
    TSponsorList& list = List();
    list.Load(ini);
    std::vector<std::string> images;
    if (!list.OnlyPlaceholder())
      for (const SponsorRow& row : list.Rows) images.push_back(row.Image);
    EXPECT_EQ(images, c.images);
    uploads_.clear();
    ASSERT_TRUE(list.Close(ini));
    // One upload for each listed row, gap rows included, and none for the placeholder.
    EXPECT_EQ(uploads_.size(), c.images.size());
  }
  IniFile gap(Write("Resolution.ini", "[Sponsors]\r\nCount=9\r\nSponsor_1=/a.jpg\r\nloc_x_3=7\r\n"));
  // The last two arguments are the default X and Y: row 2 has no keys and takes them, while row 3
  // gets its X from the lower-case loc_x_3 key.
  const std::vector<SponsorRow> rows = ReadSponsorEntries(gap, "30", "100");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].X + "," + rows[1].Y, "30,100");
  EXPECT_EQ(rows[2].X, "7");
}
