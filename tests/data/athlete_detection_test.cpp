// New athletes of an event file added to the competitor list.
#include "data/athlete_detection.h"

#include <gtest/gtest.h>

#include "competitor_fixtures.h"
#include "tests/support/app_test_util.h"
#include "tests/support/event_file_fixture.h"

namespace {

// Answers the question as told and remembers what was asked and shown.
class ScriptedUi : public OperatorUi {
 public:
  bool answer = true;
  std::vector<std::string> asked, shown;
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    return answer;
  }
  bool ShowMessage(const std::string& text) override {
    shown.push_back(text);
    return true;
  }
};

EventPerformerSpec Performer(const std::string& name, const std::string& nation, int rounds) {
  EventPerformerSpec p;
  p.name = name;
  p.nation = nation;
  p.rounds.resize(static_cast<std::size_t>(rounds));
  return p;
}

// Log lines without their time.
std::vector<std::string> Untimed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) out.push_back(l.substr(8));
  return out;
}

}  // namespace

class AthleteDetectionTest : public WorkingFolderTest {
 protected:
  void SetUp() override {
    WorkingFolderTest::SetUp();
    InitReferenceList(form_.FullDiverList);
    InitCompetitorList(form_.DiverList);
  }
  DetectionLog Log() {
    return [this](const std::string& line) { log_.push_back(line); };
  }
  TCompetitors form_;
  ScriptedUi ui_;
  std::vector<std::string> log_;
};

// Both grids start as their placeholders, so the expected list shows the detected divers taking
// the place of the placeholder row and not being added after it.
TEST_F(AthleteDetectionTest, DivingAddsTheNewDiversInPlaceOfThePlaceholder) {
  DivingEventSpec event;
  event.rounds = 2;
  event.offset = 3;
  // ANNA LEE appears twice but is expected to be added once, so the count below is 2 and not 3.
  event.performers = {Performer("ANNA LEE", "CAN Dolphins", 2), Performer("JOHN SMITH", "USA", 2),
                     Performer("ANNA LEE", "CAN Dolphins", 2),
                     // Its athlete line is the file's last line: never read.
                     Performer("LAST LINE", "GBR", 0)};
  // The file name and its extension are chosen by the test; DetectNewDivers is given the path that
  // Write returns.
  const auto file = Write("F3af.evt", textfile::joinLines(event.Lines()));

  // 2 counts ANNA LEE once and JOHN SMITH; LAST LINE is never read, so it is neither counted nor
  // logged.
  EXPECT_EQ(DetectNewDivers(file, form_, ui_, Log()), 2);
  EXPECT_EQ(ui_.asked, (std::vector<std::string>{"New divers have been detected\rWould you like them added automatically?"}));
  EXPECT_EQ(ui_.shown, (std::vector<std::string>{"Restart and upload competitor list"}));
  // Performer names arrive as "FIRST LAST" and are stored as "LAST,FIRST".
  EXPECT_EQ(Names(form_.DiverList), (std::vector<std::string>{"LEE,ANNA", "SMITH,JOHN"}));
  // A club field of 4 or more characters is taken whole, else none.
  EXPECT_EQ(form_.DiverList.cell(ColClub, 1), "CAN Dolphins        ");
  // The expected country is the first three characters of the club field, so "CAN Dolphins" gives
  // "CAN".
  EXPECT_EQ(form_.DiverList.cell(ColCountry, 1), "CAN");
  // "USA" is only three characters long, so no club is taken from it.
  EXPECT_EQ(form_.DiverList.cell(ColClub, 2), "");
  // The alias is expected in "FIRST LAST" order, the same spelling the event file uses.
  EXPECT_EQ(form_.DiverList.cell(ColAlias, 2), "JOHN SMITH");
  // Untimed drops the timestamp, so the expected lines start with the blank that follows it. The
  // lines come in the file's order.
  EXPECT_EQ(Untimed(log_), (std::vector<std::string>{" added diver ANNA LEE", " added diver JOHN SMITH"}));

  // Everyone is known now: nothing is asked, nothing added.
  ui_.asked.clear();
  EXPECT_EQ(DetectNewDivers(file, form_, ui_, Log()), 0);
  EXPECT_TRUE(ui_.asked.empty());
}

TEST_F(AthleteDetectionTest, NoMissingFileOrBadHeadAddsNothing) {
  FillList(form_.DiverList, {{"KNOWN,ONE", "CAN", ""}});
  DivingEventSpec event;
  event.performers = {Performer("NEW DIVER", "CAN", 2), Performer("SECOND DIVER", "CAN", 2)};
  const auto file = Write("F1af.evt", textfile::joinLines(event.Lines()));
  // The operator declines. The question is still asked once, but nothing is added and no restart
  // message is shown.
  ui_.answer = false;
  EXPECT_EQ(DetectNewDivers(file, form_, ui_, Log()), 0);
  EXPECT_EQ(ui_.asked.size(), 1u);
  EXPECT_TRUE(ui_.shown.empty());
  EXPECT_EQ(Names(form_.DiverList), (std::vector<std::string>{"KNOWN,ONE"}));

  ui_.answer = true;
  // A missing file gives 0 without asking, because ui_.answer is true here and yet asked stays at
  // one entry.
  EXPECT_EQ(DetectNewDivers(dir_ / "missing.evt", form_, ui_, Log()), 0);
  auto lines = event.Lines();
  // Replacing the first line leaves the header without the numbers the reader needs.
  lines[0] = "no numbers here";
  EXPECT_EQ(DetectNewDivers(Write("bad.evt", textfile::joinLines(lines)), form_, ui_, Log()), 0);
  EXPECT_EQ(ui_.asked.size(), 1u);
  // Declining and both failures write nothing to the log.
  EXPECT_TRUE(log_.empty());
}

TEST_F(AthleteDetectionTest, TrampolineAddsSynchroEntryAndSex) {
  // KIM,JO is already listed, so the event's "JO KIM" must match it and not be counted as new.
  FillList(form_.DiverList, {{"KIM,JO", "CAN", ""}});
  TrampolineEventSpec event;
  event.rounds = 1;
  event.performers = {Performer("JO KIM", "", 1), Performer("AL POP/ED RAY", "", 1), Performer("ZED ZU", "", 1)};
  auto lines = event.Lines();
  std::size_t first = 0;
  while (lines[first] != "[Athlete Data]") ++first;
  // PutAt writes the club at column 26 and the sex at column 46. By the checks below, line first+3
  // belongs to the pair and line first+5 to ZED ZU.
  PutAt(lines[first + 3], 26, "CAN Air Club");
  PutAt(lines[first + 3], 46, "F");
  PutAt(lines[first + 5], 26, "USA");
  PutAt(lines[first + 5], 46, "M");
  const auto file = Write("F+TRA1.evb", textfile::joinLines(lines));

  // 2 counts the pair and ZED ZU. JO KIM is already on the list.
  EXPECT_EQ(DetectNewTrampolineAthletes(file, form_, ui_, Log()), 2);
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0],
            "Synchro Teams have been detected\rWould you like them added automatically?Live Results won`t work if you don`t");
  // The pair keeps its "A/B" spelling without a comma and is sorted after the single athletes.
  EXPECT_EQ(Names(form_.DiverList), (std::vector<std::string>{"KIM,JO", "ZU,ZED", "AL POP/ED RAY"}));
  // These are the row indexes that the sorted list above gives: ZU,ZED at 2 and the pair at 3.
  const int pair = 3, single = 2;
  EXPECT_EQ(form_.DiverList.cell(ColSex, pair), "F");
  EXPECT_EQ(form_.DiverList.cell(ColClub, pair), "CAN Air Club        ");
  EXPECT_EQ(form_.DiverList.cell(ColSex, single), "M");
  EXPECT_EQ(form_.DiverList.cell(ColCountry, single), "USA");
  for (int r : {pair, single}) {
    // Both new rows get the SYN mark "X" and no TRS, DMT or TUM entry.
    EXPECT_EQ(form_.DiverList.cell(ColSYN, r), "X");
    EXPECT_EQ(form_.DiverList.cell(ColTRS, r) + form_.DiverList.cell(ColDMT, r) + form_.DiverList.cell(ColTUM, r), "");
  }
  // The log follows the file's order, so the pair comes before ZED ZU.
  EXPECT_EQ(Untimed(log_), (std::vector<std::string>{" added athlete AL POP/ED RAY", " added athlete ZED ZU"}));
}
