/*
 * Tests that fixed-column standings lines parse into a DivingState and that the state is turned
 * into controller variable commands, placement commands and the numbered TV XML lines. Most cases
 * start from SampleFinal(), a four-competitor final, and change single fields through the
 * StandingsBuilder before parsing again. Parsed fields keep the padding of their columns, so the
 * expected values carry their spaces. The last test writes the TV file to disk and reads it back
 * with an XML parser to show that any stray bytes still give well-formed XML.
 */
#include "diving/diving_parse.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

#include "tests/support/app_test_util.h"
#include "tests/support/diving_fixture.h"
#include "core/text_ops.h"
#include "platform/cp1252.h"

namespace fs = std::filesystem;

// Fields come back as raw column slices, for example round " 3" and dive code "405B ", and are not
// trimmed.
TEST(DivingParse, ReadsTheHeaderAndCompetitors) {
  DivingState s = ParseDivingStandings(SampleFinal().lines);
  EXPECT_EQ(s.event.phase, "Final");
  EXPECT_EQ(s.event.rounds, "5");
  EXPECT_EQ(s.event.round, " 3");
  EXPECT_EQ(s.next.name, "Emilie LAROCHE");
  EXPECT_EQ(s.next.club, "CANADA");
  EXPECT_EQ(s.nextDive.code, "405B ");
  EXPECT_EQ(s.nextDive.height, "3m   ");
  EXPECT_EQ(s.takeOvers[0].points, "61.5");
  EXPECT_EQ(s.marks[5], "10.0");
  EXPECT_EQ(s.score, "  72.00");
  EXPECT_EQ(s.competitorLines, 4);
  EXPECT_EQ(s.standings[1].marker, "*");
  EXPECT_EQ(s.standings[3].startNumber, "12");
  EXPECT_EQ(s.standings[4].name, "");
  EXPECT_FALSE(s.platform);
  EXPECT_FALSE(s.synchronised);
  // The display title is in mixed case, while the board title is upper case with " - FINAL" taken
  // from the phase.
  EXPECT_EQ(EventTitleDisplay(s), "Women`s 3 Metre");
  EXPECT_EQ(EventTitleBoard(s), "WOMEN`S 3 METRE - FINAL");
}

// Each edit of the builder is followed by a fresh parse, so each expectation shows how one field
// is read.
TEST(DivingParse, SpecialValuesAndDefaults) {
  StandingsBuilder b = SampleFinal();
  b.Diver(2, "Final Results", "", "", "", "");
  b.Dive(3, "5233D", "3.0", "Desc", "5235D");
  b.Dive(18, "5233D", "3.0", "Desc", "5233D");
  // A negative amount needed makes both take-over fields "N/A".
  b.Needed(2, "-12.5", "8.5");
  StandingsBuilder::Put(b.lines[0], 20, 2, "  ");
  b.lines[1].resize(28);
  b.lines[1] += "M";  // the sex field is the single letter at the end of the line
  b.lines[1] += " SYNCHRO";
  DivingState s = ParseDivingStandings(b.lines);
  EXPECT_TRUE(s.final);
  EXPECT_EQ(s.nextDive.code, "5233D/5235D");
  EXPECT_EQ(s.nextDive.description, "");
  EXPECT_EQ(s.lastDive.code, "5233D");
  EXPECT_EQ(Trim(s.lastDive.description), "Desc");
  EXPECT_EQ(s.takeOvers[1].points, "N/A");
  EXPECT_EQ(s.takeOvers[1].average, "N/A");
  EXPECT_EQ(s.event.rounds, "5");  // "M SYNCHRO" is not exactly "M"
  EXPECT_TRUE(s.synchronised);
  b.lines[1].resize(29);
  EXPECT_EQ(ParseDivingStandings(b.lines).event.rounds, "6");

  // A next-diver name starting with "[ex]" marks an exhibition dive, and the name "Results Only"
  // sets resultsOnly.
  b.Diver(2, "[ex] Guest DIVER", "", "", "", "");
  EXPECT_TRUE(ParseDivingStandings(b.lines).exhibition);
  b.Diver(2, "Results Only", "", "", "", "");
  EXPECT_TRUE(ParseDivingStandings(b.lines).resultsOnly);
}

// No lines gives no competitors and the default of five rounds. With 20 header lines and 230
// further lines, only 200 become competitor lines and 30 are counted as ignored, so the placement
// commands are 1 count line plus 200.
TEST(DivingParse, ShortAndOverlongFiles) {
  DivingState empty = ParseDivingStandings({});
  EXPECT_EQ(empty.competitorLines, 0);
  EXPECT_EQ(empty.event.rounds, "5");
  StandingsBuilder b = SampleFinal();
  b.lines.resize(20 + 230, std::string(60, 'x'));
  DivingState big = ParseDivingStandings(b.lines);
  EXPECT_EQ(big.competitorLines, 200);
  EXPECT_EQ(big.ignoredLines, 30);
  EXPECT_EQ(DivingPlacementCommands(big).size(), 201u);
}

// The variable commands follow a fixed order of 31 lines: round, diver and so on, then judges 1 to
// 9 at indexes 20 to 28, the total, and "DONE".
TEST(DivingParse, ControllerLinesInOrder) {
  StandingsBuilder b = SampleFinal();
  b.Header("Final", "5", "Womens", "Platform", " 3", " 2");
  DivingState s = ParseDivingStandings(b.lines);
  std::vector<std::string> v = DivingVarCommands(s);
  ASSERT_EQ(v.size(), 31u);
  EXPECT_EQ(v[0], "Var_Round= 3");
  EXPECT_EQ(v[1], "Var_Diver=Maria GARCIA");
  EXPECT_EQ(v[5], "Var_Height=3m   ");
  EXPECT_EQ(v[19], "Var_Exhibition=");
  EXPECT_EQ(v[20], "Var_Judge1=7.5");
  EXPECT_EQ(v[28], "Var_Judge9=");
  EXPECT_EQ(v[29], "Var_Total=  72.00");
  EXPECT_EQ(v[30], "DONE");  // placement lines come later in the pass
  // With a "3 Metre" header in place of "Platform", the height variable becomes "1" instead of the
  // dive's height column.
  b.Header("Final", "5", "Womens", "3 Metre", " 3", " 2");
  EXPECT_EQ(DivingVarCommands(ParseDivingStandings(b.lines))[5], "Var_Height=1");

  // The placement count line comes first, then one line per competitor. Each line holds a rank
  // padded to 2, then the name padded to 16, then the total.
  std::vector<std::string> p = DivingPlacementCommands(s);
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], "Var_PlacementCount=4");
  EXPECT_EQ(p[1], "Placement1= 1.Maria GARCIA    " " 250.00");
  EXPECT_EQ(p[4], "Placement4= 4.Lee WEI         " " 201.15");  // file order, not ranking
}

// The status text of the TV file depends on round, position and next name. At position " 1" it
// counts one round fewer than the current round, so round 1 gives "Waiting to Start" and round 3
// gives "After 2 Rounds". At position " 4" it counts the current round. A next name of "Final
// Results" overrides both.
TEST(DivingParse, RoundStatusInTheTvFile) {
  struct Case {
    std::string round, position, next;
    const char* status;
  } cases[] = {
      {" 1", " 1", "Anna", "Waiting to Start"},
      {" 3", " 1", "Anna", "After 2 Rounds"},
      {" 2", " 1", "Anna", "After 1 Round"},
      {" 1", " 4", "Anna", "After 1 Round"},
      {" 3", " 4", "Anna", "After 3 Rounds"},
      {" 3", " 4", "Final Results", "Final Results"},
  };
  for (const auto& c : cases) {
    StandingsBuilder b = SampleFinal();
    b.Header("Final", "5", "Womens", "3 Metre", c.round, c.position).Diver(2, c.next, "", "", "", " 7");
    // The first three entries are the XML prologue, so index 7 holds line105 (3 + 4 gives 101 +
    // 4).
    std::vector<std::string> xml = DivingXmlLines(ParseDivingStandings(b.lines), {}, "12/12/2026 22:41:07");
    EXPECT_EQ(xml[7], "<line105>" + std::string(c.status) + "</line105>") << c.round << c.position;
  }
}

// Index i from 3 onward holds element line(98 + i), so 3 + 12 is line113.
TEST(DivingParse, TvFileLinesNamesAndEscaping) {
  StandingsBuilder b = SampleFinal();
  b.Dive(3, "405B", "3.0", "Inward 2\xbd Somersault");
  b.Diver(17, "J. SM / A. JONES", "Smith & Sons <A>", " 1", " 1", " 3");
  DivingState s = ParseDivingStandings(b.lines);
  std::vector<std::string> names = {"SMITH,JOHN", "JONES,ANNA", "JONES,ALICE"};
  std::vector<std::string> xml = DivingXmlLines(s, names, "12/12/2026 22:41:07");
  ASSERT_EQ(xml.size(), 3u + 237u + 1u);
  EXPECT_EQ(xml[0], "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>");
  EXPECT_EQ(xml[2], "<last_updated>12/12/2026 22:41:07</last_updated>");
  EXPECT_EQ(xml[3], "<line101>Women`s 3 Metre</line101>");
  // The code-page byte for one half is written out as " 1/2".
  EXPECT_EQ(xml[3 + 12], "<line113>Inward 2 1/2 Somersault</line113>");
  EXPECT_EQ(xml[3 + 13], "<line114> 238.70</line114>");  // the next diver's total by start number
  EXPECT_EQ(xml[3 + 14], "<line115>J. SMITH / A. JONES</line115>");  // the last matching entry wins
  EXPECT_EQ(xml[3 + 15], "<line116>Smith &amp; Sons &lt;A&gt;</line116>");
  EXPECT_EQ(xml[3 + 27], "<line128>10.0</line128>");
  EXPECT_EQ(xml[3 + 35], "<line136>1</line136>");
  EXPECT_EQ(xml[3 + 37], "<line138>Maria GARCIA</line138>");
  // Competitor blocks start at line136 and take five lines each. The fifth block, which is empty
  // in the sample, starts at line156 and keeps only its position number.
  EXPECT_EQ(xml[3 + 35 + 5 * 4], "<line156>5</line156>");  // empty entries keep their position only
  EXPECT_EQ(xml[3 + 35 + 5 * 4 + 2], "<line158></line158>");
  EXPECT_EQ(xml[3 + 235], "<line336> 238.70</line336>");
  EXPECT_EQ(xml[3 + 236], "<line337>0.00</line337>");  // the pair is no competitor line
  EXPECT_EQ(xml.back(), "</data>");
  // A name with no abbreviated part that matches the list comes back unchanged. " / J. SM" is
  // completed from "SMITH,JOHN".
  EXPECT_EQ(PairNormalisedName("Anna SMITH", names), "Anna SMITH");
  EXPECT_EQ(PairNormalisedName(" / J. SM", names), " / J. SMITH");
}

class DivingTvFile : public WorkingFolderTest {};

TEST_F(DivingTvFile, ReadsWithAnXmlParserWhateverBytesTheStandingsHold) {
  StandingsBuilder b = SampleFinal();
  // A meet manager's stray bytes: controls, a zero, and bytes the code page leaves undefined.
  b.Competitor(" ", std::string("Ann\x01" "a\x1f BE\0RG\x0b", 13), "SWE\x81\x8d\x8f\x90\x9d\tDEN \x80\xe9",
               " 199.00", " 5", " 5", " 9");
  fs::path file = dir_ / "QVN-Diving.xml";
  // The name contains control bytes and, through the explicit length of 13, a zero byte. The club
  // contains code-page bytes with no character assigned.
  ASSERT_TRUE(WriteDivingXml(file, DivingXmlLines(ParseDivingStandings(b.lines), {}, "12/12/2026 22:41:07")));

  QXmlStreamReader xml(QByteArray::fromStdString(Read(file)));
  std::map<QString, QString> values;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QStringLiteral("data"))
      values[xml.name().toString()] = xml.readElementText();
  // The error is checked only after the reading loop, so the message reports the line where the
  // reader stopped.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  // There are 237 numbered lines plus last_updated. The data root element is skipped and the XML
  // declaration is no element.
  EXPECT_EQ(values.size(), 238u);
  // The fifth competitor's name and club.
  EXPECT_EQ(values["line158"], "Anna BERG");
  // Only the tab and the two assigned high bytes remain, compared after conversion from the code
  // page to UTF-8.
  EXPECT_EQ(values["line159"], QString::fromStdString(cp1252::toUtf8("SWE\tDEN \x80\xe9")));
}
