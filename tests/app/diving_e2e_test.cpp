// The real program on a diving standings file: TV file, screens and board.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

#include "tests/support/diving_fixture.h"
#include "tests/support/app_test_util.h"
#include "tests/support/reference_files.h"
#include "platform/cp1252.h"
#include "core/text_ops.h"

namespace fs = std::filesystem;

class DivingEndToEnd : public WorkingFolderTest {
 protected:
  // Writes the builder's lines as Standing.txt, runs the program once without windows, passes each
  // entry of sets as its own --set option, and returns the parsed screen dump.
  QJsonObject RunOnce(const StandingsBuilder& b, QStringList sets) {
    Write("Standing.txt", textfile::joinLines(b.lines));
    QStringList args = {"--headless", "--once", "--working-dir", QString::fromStdString(dir_.string()),
                        "--dump-screens", QString::fromStdString((dir_ / "dump.json").string())};
    for (const QString& s : sets) args << "--set" << s;
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux", args);
    // EXPECT rather than ASSERT lets a failed run still return; if no JSON was written, the parse
    // yields an empty object and the later checks fail.
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(QByteArray::fromStdString(Read(dir_ / "dump.json"))).object();
  }
  // Number board lines in dump order; empty when the dump has no TNumberBoardForm.
  static std::vector<std::string> Board(const QJsonObject& dump) {
    std::vector<std::string> lines;
    for (const auto& v : dump["TNumberBoardForm"].toObject()["lines"].toArray()) lines.push_back(v.toString().toStdString());
    return lines;
  }
  // The "text" of one control on one form, or an empty string when either is missing.
  static QString Text(const QJsonObject& dump, const char* form, const char* control) {
    return dump[form].toObject()[control].toObject()["text"].toString();
  }
};

TEST_F(DivingEndToEnd, TvFileReadsWithAnXmlParser) {
  StandingsBuilder b = SampleFinal();
  // The club name holds an ampersand and angle brackets, which the parser check below must read
  // back unchanged.
  b.Diver(17, "Maria GARCIA", "Smith & Sons <A>", " 1", " 1", " 3");
  // The dive name holds a single non-ASCII byte; the check below expects it written as "2 1/2".
  b.Dive(3, "405B", "3.0", "Inward 2\xbd Somersault");
  // BuildExcel=1 switches on writing QVN-Diving.xml; the second run below shows it is not written
  // without this option.
  RunOnce(b, {"BuildExcel=1"});
  std::string bytes = Read(dir_ / "QVN-Diving.xml");
  ASSERT_NE(bytes, "<missing>");
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  std::map<QString, QString> values;
  while (!xml.atEnd()) {
    // Collects each element's text under its name, except the data root; a repeated name would
    // overwrite, so the count below also shows the names are unique.
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QStringLiteral("data")) {
      QString name = xml.name().toString();
      values[name] = xml.readElementText();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  // 238 = 1 last_updated + (337 − 101 + 1 = 237) numbered lines.
  EXPECT_EQ(values.size(), 238u);  // last_updated and lines 101 to 337
  EXPECT_EQ(values["line101"], "Women`s 3 Metre");
  EXPECT_EQ(values["line113"], "Inward 2 1/2 Somersault");
  EXPECT_EQ(values["line116"], "Smith & Sons <A>");
  EXPECT_EQ(values["line138"], "Maria GARCIA");
  EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(values["last_updated"]).hasMatch());

  // The file is removed so the check below shows whether the second run writes it again.
  fs::remove(dir_ / "QVN-Diving.xml");
  RunOnce(b, {});  // the option unticked: no file
  EXPECT_FALSE(fs::exists(dir_ / "QVN-Diving.xml"));
}

TEST_F(DivingEndToEnd, BoardPagesForIndividualAndSynchronisedEvents) {
  StandingsBuilder individual = SampleFinal();
  StandingsBuilder pairs = SampleFinal();
  // Adding " SYNCHRO" to the title line turns the file into a synchronised event; Marks adds seven
  // marks and a total.
  pairs.lines[1] += " SYNCHRO";
  pairs.Marks({"7.5", "7.0", "7.5", "8.0", "7.0", "7.5", "6.5"}, "55.80");
  struct Case {
    StandingsBuilder* file;
    int page;
    int line;
    std::string text;
  } cases[] = {
      {&individual, 1, 1, CentreInWidth("START LIST", 32)},
      {&individual, 1, 3, " 1 ANNA SCHMIDT                 "},
      {&individual, 2, 3, " 1 MARIA GARCIA           250.00"},
      {&individual, 3, 9, "    CURRENT: POINTS     238.70"},
      {&individual, 4, 8, "--------CURRENT RANKING---------"},
      {&pairs, 1, 0, CentreInWidth("WOMEN`S SYNCHRO 3 METRE - FINAL", 32)},
      {&pairs, 2, 4, "   " + LeftAlign("MARIA GARCIA", 20)},
      {&pairs, 3, 2, " 7 CANADA"},
      {&pairs, 4, 4, "         E1 7.5   |"},
  };
  for (const auto& c : cases) {
    // Each case is a separate run, and SynchroTabs chooses the board page it dumps.
    QJsonObject dump = RunOnce(*c.file, {"SynchroTabs=" + QString::number(c.page), "UseCountryMode=0"});
    std::vector<std::string> board = Board(dump);
    // The board always has 12 lines, indexed from 0 in the cases and 32 characters wide; ASSERT
    // stops before an out-of-range index.
    ASSERT_EQ(board.size(), 12u);
    EXPECT_EQ(board[static_cast<std::size_t>(c.line)], c.text) << "page " << c.page << " line " << c.line;
  }
}

TEST_F(DivingEndToEnd, SpectatorLabelsAndGrids) {
  QJsonObject dump = RunOnce(SampleFinal(), {"UseCountryMode=0"});
  // Exact text, including the two trailing spaces.
  EXPECT_EQ(Text(dump, "TScreenForm", "LRound"), "Round: 3  ");
  EXPECT_EQ(Text(dump, "TScreenForm", "LDiver"), "Next Diver:  2 - Emilie LAROCHE (CANADA)");
  QJsonObject grid = dump["TScreenForm"].toObject()["ResGrid"].toObject();
  EXPECT_EQ(grid["rowCount"].toInt(), 5);
  // Row 1, column 2 holds the leader's name, padded, hence trimmed.
  EXPECT_EQ(grid["rows"].toArray()[1].toArray()[2].toString().trimmed(), "Maria GARCIA");
  EXPECT_EQ(dump["TCommentatorForm"].toObject()["LScore6"].toObject()["text"].toString(), "10.");
  EXPECT_EQ(Text(dump, "TVideoForm", "LDiver"), "Diver:  3 - Maria GARCIA (SPAIN)");

  // A narrow spectator window keeps a name that fits.
  dump = RunOnce(SampleFinal(), {"UseCountryMode=0", "SWidth=499"});
  EXPECT_EQ(Text(dump, "TScreenForm", "LDiver"), " 2 - Emilie LAROCHE");
}

using DivingReferences = DivingEndToEnd;

TEST_F(DivingReferences, TvFileAndBoardPagesOfTheSampleFinal) {
  StandingsBuilder b = SampleFinal();
  for (int page = 1; page <= 4; ++page) {
    // BuildExcel=1 is set on every run, so a TV file exists once the loop ends.
    QJsonObject dump = RunOnce(b, {"BuildExcel=1", "UseCountryMode=0", "SynchroTabs=" + QString::number(page)});
    std::vector<std::string> lines;
    // Dump lines are UTF-8 and are converted to cp1252 before being compared with the stored
    // references.
    for (const std::string& line : Board(dump)) lines.push_back(cp1252::fromUtf8(line));
    CompareWithReference("board-page-" + std::to_string(page) + ".ref", textfile::joinLines(lines));
  }
  // The TV file compared here is the one written by the last run, page 4.
  CompareWithReference("qvn-diving.xml.ref", WithoutTimeStamp(Read(dir_ / "QVN-Diving.xml")));
}
