// The real program on synchro standings files: board pages, the synchro
// window and the TV file, against reference files.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/cp1252.h"
#include "tests/support/app_test_util.h"
#include "tests/support/program_run.h"
#include "tests/support/reference_files.h"
#include "tests/support/synchro_fixture.h"

namespace fs = std::filesystem;

namespace {

// Builds a standings entry with fixed panel totals and the routine score copied into `champ`. The
// 15 marks alternate by index: indexes 0, 3, 6, 9 and 12 get 9.5 and the rest 9.0, so five of the
// fifteen are 9.5. Values keep their leading spaces, as in the fixed-width file.
SynchroEntry Team(const std::string& rank, const std::string& name, const std::string& start,
                  const std::string& routine, const std::string& list) {
  SynchroEntry e;
  e.rank = rank;
  e.name = name;
  e.start = start;
  e.list = list;
  e.panel1 = " 30.1000";
  e.panel2 = " 29.2000";
  e.panel3 = " 26.3000";
  e.routine = routine;
  e.champ = routine;
  for (int i = 0; i < 15; ++i) e.marks += i % 3 == 0 ? "  9.5" : "  9.0";
  return e;
}

// A team final in the detailed variant: three panels of five judges.
SynchroBuilder TeamFinal() {
  // CANADA and ITALY share 84.5 but have ranks 2 and 3. SPAIN has no rank and zero scores, so the
  // boards show a tie and an unscored team at once.
  SynchroBuilder b;
  b.detailed = true;
  b.panels = 3;
  b.elements = "\tTE1^Highlight lift\tTE2^Pair acrobatic\t";
  b.previous = "CANADA;SMITH, Jane;DOE, Ann;ROY, Lea;CHU, May";
  b.current = "SPAIN;GARCIA, Ana;LOPEZ, Eva;RUIZ, Sol;VEGA, Pia";
  b.entries = {Team("1", "CHINA", "2", " 95.1000", "WANG, Li;ZHANG, Yu;LI, Na;CHEN, Jia;"),
               Team("2", "CANADA", "1", " 84.5000", "SMITH, Jane;DOE, Ann;ROY, Lea;CHU, May;"),
               Team("3", "ITALY", "3", " 84.5000", "ROSSI, Gia;BIANCHI, Ada;NERI, Ida;BRUNO, Ela;"),
               Team("", "SPAIN", "4", "  0.0000", "GARCIA, Ana;LOPEZ, Eva;RUIZ, Sol;VEGA, Pia;")};
  b.entries[3].panel1 = b.entries[3].panel2 = b.entries[3].panel3 = "  0.0000";
  return b;
}

// `RunOnce` puts `ResMode=1` ahead of the caller's settings, so every run is in synchro mode.
class SynchroEndToEnd : public ProgramRun {
 protected:
  QJsonObject RunOnce(const SynchroBuilder& b, QStringList sets) {
    return ProgramRun::RunOnce(b.Lines(), Sets(QStringList{"ResMode=1"} + sets));
  }
  static std::string Board(const QJsonObject& dump) { return BoardText(dump); }
};

}  // namespace

// Each board page is a separate program run, checked against its own reference file.
TEST_F(SynchroEndToEnd, EveryBoardPageOfATeamFinal) {
  for (int page = 1; page <= 7; ++page) {
    QJsonObject dump = RunOnce(TeamFinal(), {"SynchroTabs=" + QString::number(page), "UseCountryMode=0",
                                             "ShowOfficial=1"});
    CompareWithReference("synchro-team-page-" + std::to_string(page) + ".ref", Board(dump));
  }
}

// A solo event with two components and an unscored third entry. Only page 1 also checks the
// synchro window.
TEST_F(SynchroEndToEnd, SoloPagesAndTheSynchroWindow) {
  SynchroBuilder b;
  b.kind = "Solo";
  b.components = "Execution;Impression";
  b.previous = "ITALY;ROSSI, Gia";
  b.current = "SPAIN;GARCIA, Ana";
  b.entries = {Team("1", "ITALY", "2", " 88.1000", "ROSSI, Gia;"), Team("2", "CANADA", "1", " 85.0000", "ROY, Lea;"),
               Team("", "SPAIN", "3", "  0.0000", "GARCIA, Ana;")};
  b.entries[2].panel1 = "  0.0000";
  for (int page : {1, 2, 4}) {
    QJsonObject dump = RunOnce(b, {"SynchroTabs=" + QString::number(page)});
    CompareWithReference("synchro-solo-page-" + std::to_string(page) + ".ref", Board(dump));
    if (page != 1) continue;
    QJsonObject form = dump["TSynchroForm"].toObject();
    EXPECT_TRUE(form["visible"].toBool());
    EXPECT_EQ(form["CDiver"].toObject()["text"].toString(), "Current: GARCIA, Ana");
    QJsonArray rows = form["ResGrid"].toObject()["rows"].toArray();
    // One header row plus two rows for each of the three entries gives 1 + 3 × 2 = 7. The entries
    // start at rows 1, 3 and 5.
    ASSERT_EQ(rows.size(), 7);  // two rows an entry
    EXPECT_EQ(rows[1].toArray()[1].toString(), "ROSSI, Gia");
    EXPECT_EQ(rows[5].toArray()[0].toString(), "3");  // the unscored entry: the next dense rank
  }
}

TEST_F(SynchroEndToEnd, TvFileReadsWithAnXmlParser) {
  SynchroBuilder b = TeamFinal();
  // The previous team's name contains `&` and `< >`, so the TV file must escape them for a parser
  // to read it.
  b.previous = "CANADA & CO <1>;SMITH, Jane;DOE, Ann";
  RunOnce(b, {"SynchroTabs=2", "BuildExcel=1"});
  std::string bytes = Read(dir_ / "QVN-Synchro.xml");
  ASSERT_NE(bytes, "<missing>");
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  std::map<QString, QString> values;
  // Keeps the text of every element except the root `data`, keyed by element name. A later
  // duplicate name would overwrite an earlier one.
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QStringLiteral("data"))
      values[xml.name().toString()] = xml.readElementText();
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(values["line102"], "UNOFFICIAL RESULTS");
  EXPECT_EQ(values["line114"], "REQUIRED ELEMENTS");
  EXPECT_EQ(values["line115"], "HIGHLIGHT LIFT");
  EXPECT_EQ(values["line116"], "TE1");
  EXPECT_EQ(values["line125"], "CANADA & CO <1>");
  // "SMITH, Jane" comes out as "JANE SMITH": the given name first, in upper case.
  EXPECT_EQ(values["line126"], "JANE SMITH");
  // The time stamp is removed before comparing, since it changes with every run.
  CompareWithReference("qvn-synchro.xml.ref", WithoutTimeStamp(bytes));
}

TEST_F(SynchroEndToEnd, SportsTimerPressesRunTheRoutineClock) {
  // The standings file is written before the program starts, so its first run already has the team
  // final.
  Write("Standing.txt", textfile::joinLines(TeamFinal().Lines()));
  fs::path presses = dir_ / "presses", dump = dir_ / "dump.json";
  // A FIFO stands in for the timer device; its path reaches the program through `VX320_SIMULATE`.
  ASSERT_EQ(::mkfifo(presses.c_str(), 0600), 0);
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VX320_SIMULATE", QString::fromStdString(presses.string()));
  p.setProcessEnvironment(env);
  p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
          {"--headless", "--working-dir", QString::fromStdString(dir_.string()), "--set", "ResMode=1", "--click",
           "OutputControl=7", "--click", "SynchroTabs=3", "--dump-screens", QString::fromStdString(dump.string())});
  ASSERT_TRUE(p.waitForStarted());
  // The snapshot follows each change: every step waits for its own effect.
  const auto clockShows = [&](const QString& caption) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
      QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(Read(dump))).object();
      if (root["TMainForm"].toObject()["SynStartStop"].toObject()["text"].toString() == caption) return root;
      QThread::msleep(25);
    }
    return QJsonObject();
  };
  // The first run's snapshot says the program is up; then two presses: start, stop.
  ASSERT_FALSE(clockShows("Start Clock").isEmpty());
  // Opening a FIFO for writing blocks until the program's reader opens it, which is why this
  // follows the first snapshot.
  std::ofstream out(presses);
  // "93" carries the start flag; the first press starts the routine clock and the second stops it.
  out << "93\n" << std::flush;
  ASSERT_FALSE(clockShows("Stop Clock").isEmpty());
  out << "93\n" << std::flush;
  QJsonObject root = clockShows("Start Clock");
  ASSERT_FALSE(root.isEmpty());
  QString time = root["TNumberBoardForm"].toObject()["lines"].toArray()[10].toString();
  EXPECT_TRUE(QRegularExpression("^TIME: 0:\\d\\d\\.\\d$").match(time).hasMatch()) << time.toStdString();
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  // There is no Close click in this run, so the process is ended with SIGTERM and the test waits
  // for it to exit.
  ASSERT_TRUE(p.waitForFinished(20000));
}
