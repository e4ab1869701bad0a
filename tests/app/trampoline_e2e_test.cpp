// The real program on trampoline standings files: FIG scoreboard pages and the
// spectator window, against reference files.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "tests/support/app_test_util.h"
#include "tests/support/program_run.h"
#include "tests/support/reference_files.h"
#include "tests/support/trampoline_fixture.h"

namespace {

// Five athletes in rank order, the fifth marked "*" with a zero total; the previous and current
// ranks equal the position, and each athlete has two routine scores.
TrampolineBuilder Final() {
  TrampolineBuilder b;
  const char* names[] = {"Anna BELL", "Mary JONES", "Zoe KING", "Lea ROY", "Amy FOX"};
  const char* clubs[] = {"ONTARIO", "QUEBEC", "ALBERTA", "QUEBEC", "MANITOBA"};
  const char* totals[] = {"55.120", "54.000", "53.250", "51.900", "0.000"};
  for (int i = 0; i < 5; ++i) {
    TrampolineLine a;
    a.marker = i == 4 ? "*" : " ";
    a.name = names[i];
    a.club = clubs[i];
    a.total = totals[i];
    // Pads to two columns, so athlete 1 gets " 1".
    a.previous = RightAlign(std::to_string(i + 1), 2);
    a.current = RightAlign(std::to_string(i + 1), 2);
    a.number = std::to_string(i + 1);
    a.routines = {"27.50", "27.62"};
    b.athletes.push_back(a);
  }
  return b;
}

class TrampolineEndToEnd : public ProgramRun {
 protected:
  QJsonObject RunOnce(const TrampolineBuilder& b, QStringList sets) {
    // Every run gets ResMode=2 ahead of the case's own settings.
    return ProgramRun::RunOnce(b.Lines(), Sets(QStringList{"ResMode=2"} + sets));
  }
  static std::string Board(const QJsonObject& dump) { return BoardText(dump); }
};

}  // namespace

TEST_F(TrampolineEndToEnd, FigScoreboardPagesInBothModes) {
  // Ten runs: pages 1 to 5, each without and then with country mode; page 3 in country mode
  // compares against "trampoline-page-3-nation.ref".
  for (int nation : {0, 1})
    for (int page = 1; page <= 5; ++page) {
      QJsonObject dump = RunOnce(Final(), {"SynchroTabs=" + QString::number(page), "UseCountryMode=" + QString::number(nation)});
      CompareWithReference("trampoline-page-" + std::to_string(page) + (nation ? "-nation" : "") + ".ref", Board(dump));
    }
}

TEST_F(TrampolineEndToEnd, QualificationWithTravelAndTheSpectatorWindow) {
  TrampolineBuilder b = Final();
  // Phase "P" with the travel fields set, so that page 4 and the spectator window show
  // displacement and travel.
  b.phase = "P";
  b.travel = "1";
  b.displacement = "0.1 0.2";
  b.travelScore = "0.5";
  QJsonObject dump = RunOnce(b, {"SynchroTabs=4"});
  CompareWithReference("trampoline-qualification-page-4.ref", Board(dump));
  QJsonObject screen = dump["TScreenForm"].toObject();
  EXPECT_EQ(screen["LYettoDive"].toObject()["text"].toString(), "    HD: 0.1 0.2  DD:14.2  TOF:17.3");
  EXPECT_EQ(screen["LDiver"].toObject()["text"].toString(), "Next :  3 - Anna BELL");
  QJsonArray rows = screen["ResGrid"].toObject()["rows"].toArray();
  // One header row plus the five athletes, so rows[1] is Anna BELL (club ONTARIO, shown as "ON")
  // and rows[5] is the athlete marked "*".
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[1].toArray()[4].toString(), "ON");
  EXPECT_EQ(rows[5].toArray()[0].toString(), "*");
}

// Flash mode: the run writes the live data files of the event the standings
// name, with each routine's execution read from its own columns.
TEST_F(TrampolineEndToEnd, FlashModeWritesTheLiveDataFiles) {
  TrampolineBuilder b = Final();
  std::vector<std::string> lines = b.Lines();
  // The first line names the event file; its stem W+TR_SEN matches the .evt written below, which
  // holds the judges and the routine scores.
  lines[0] = "12:00:01  W+TR_SEN.txt";
  for (std::size_t i = 20; i < lines.size(); ++i) lines[i][58] = '5';  // a two-digit athlete number
  // One judge and one athlete; the name is padded with 51 blanks so that the total falls in the
  // columns that are read.
  std::vector<std::string> evt{"Rounds=2", "Judges=1", "Athletes=1", "[Judges]", "Count=1", "Ann COLE=1",
                               "[Athlete Data]", std::string("Anna BELL") + std::string(51, ' ') + " 55.120 1"};
  // Each of the two routine lines holds 80 blanks, then the execution score 27.50 in its own
  // columns.
  for (int r = 0; r < 2; ++r) evt.push_back(std::string(80, ' ') + "  27.50");
  Write("W+TR_SEN.evt", textfile::joinLines(evt));
  // Resolution.ini names the current phase for the live files.
  Write("Resolution.ini", "[Phase]\r\nCurrent=Womens Trampoline Senior\r\n");
  ProgramRun::RunOnce(lines, Sets({"ResMode=2", "UseFlash=1"}));
  std::string data = Read(dir_ / "data.xml");
  EXPECT_NE(data.find("<exec>27.50</exec>"), std::string::npos) << data;
  EXPECT_NE(data.find("<dp>27.50</dp>"), std::string::npos);
  EXPECT_NE(Read(dir_ / "lastfour.xml").find("<athlete_4>"), std::string::npos);
  EXPECT_NE(Read(dir_ / "admin.xml").find("<admin>"), std::string::npos);
}
