/*
 * Reads trampoline and diving event files into EventFile, then turns an EventFile plus
 * LiveDataInputs into the lastfour, data and admin XML documents, and drives LiveDataFiles, which
 * writes and uploads them. The fixtures build event-file lines from spec structs (Trampoline,
 * Round). ParseXml reads each document back into element texts by tag, and some outputs are also
 * compared byte for byte with stored reference files. File-system tests work in temporary folders
 * and set write times to decide which temp file is newer. LiveFilesFixture connects LiveDataFiles
 * to lambdas that return fixed standings and live values, and it records each upload as "file ->
 * folder".
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/text_file.h"
#include "tests/support/event_file_fixture.h"
#include "tests/support/reference_files.h"
#include "web/event_file.h"
#include "web/live_data.h"
#include "web/live_data_files.h"

namespace fs = std::filesystem;

namespace {

// Every element's text, by tag name, in document order; fails the test on
// XML that a parser refuses.
std::map<std::string, std::vector<std::string>> ParseXml(const std::string& xml) {
  // Every start element appends an empty entry, so elements without text still count and positions
  // stay aligned across rounds, such as the empty dp of a round not performed.
  std::map<std::string, std::vector<std::string>> texts;
  QXmlStreamReader r(QByteArray::fromStdString(xml));
  // A stack of open tags, so character data goes to the innermost element.
  std::vector<std::string> open;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartDocument()) {
      // Each parsed document must declare UTF-8.
      EXPECT_EQ(r.documentEncoding().toString(), "UTF-8");
    } else if (r.isStartElement()) {
      open.push_back(r.name().toString().toStdString());
      // The point attribute is stored under the extra key "mark@point", so marks can be checked
      // without their element text.
      if (open.back() == "mark") texts["mark@point"].push_back(r.attributes().value("point").toString().toStdString());
      texts[open.back()].emplace_back();
    } else if (r.isCharacters() && !open.empty()) {
      // Appended rather than assigned, because the reader may hand over one element's text in
      // several pieces.
      texts[open.back()].back() += r.text().toString().toStdString();
    } else if (r.isEndElement()) {
      open.pop_back();
    }
  }
  // Prints the whole document with the parser's error, so a malformed build can be read in the
  // failure output.
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString() << "\n" << xml;
  return texts;
}

EventRoundSpec Round(const std::string& score, std::vector<std::string> marks = {"8.5", "8.6", "8.7", "8.8", "8.9"}) {
  EventRoundSpec r;
  r.score = score;
  r.marks = std::move(marks);
  return r;
}

// n performers, every round performed.
TrampolineEventSpec Trampoline(int n, int rounds = 2) {
  // Performer p scores "50+p.10" in every round, so Athlete 1 always shows 51.10; later tests rely
  // on this.
  TrampolineEventSpec s;
  s.rounds = rounds;
  for (int p = 1; p <= n; ++p) {
    EventPerformerSpec a;
    a.name = "Athlete " + std::to_string(p);
    for (int r = 0; r < rounds; ++r) a.rounds.push_back(Round(std::to_string(50 + p) + ".10"));
    s.performers.push_back(a);
  }
  return s;
}

// A missing file reads as "<missing>", so comparisons fail with a visible value instead of an
// exception.
std::string ReadFile(const fs::path& p) { return textfile::readBytes(p).value_or("<missing>"); }

LiveDataInputs Live(const std::string& round, const std::string& position, bool final = false) {
  LiveDataInputs in;
  // A fixed time of day keeps the output identical to the stored reference files.
  in.timeOfDay = "2026-05-01-10-20-30";
  // Round and position are given as the right-aligned two-character fields that the reader
  // expects, such as " 2".
  in.values.round = round;
  in.values.nextPosition = position;
  in.values.currentName = "Athlete 1";
  in.values.final = final;
  return in;
}

}  // namespace

TEST(EventFileTest, ReadsTheTrampolineLayoutAtItsColumns) {
  TrampolineEventSpec s = Trampoline(2);
  s.performers[0].rounds[0].dd = "14.2";
  s.performers[0].rounds[0].penalty = "0.3";
  s.performers[0].rounds[0].bonus = "0.5";
  // A score of "0.0" with no marks is read as a round still to come.
  s.performers[0].rounds[1] = Round("0.0", {});  // right-aligned zero: still to come
  EventFile f = ReadTrampolineEventFile(s.Lines());
  EXPECT_EQ(f.rounds, 2);
  EXPECT_EQ(f.judgeCount, 5);
  ASSERT_EQ(f.performers.size(), 2u);
  EXPECT_EQ(f.judges[4].name, "Ed GRAY");
  const EventRound& r = f.performers[0].rounds[0];
  EXPECT_EQ(r.dd, "14.2");
  EXPECT_EQ(r.penalty, "0.3");
  EXPECT_EQ(r.bonus, "0.5");
  // Airtime and the fifth judge's name come from the spec's defaults, since the test does not set
  // them.
  EXPECT_EQ(r.airtime, "15.20");
  EXPECT_EQ(r.score, "51.10");
  EXPECT_TRUE(r.performed);
  EXPECT_EQ(r.marks, (std::vector<std::string>{"8.5", "8.6", "8.7", "8.8", "8.9"}));
  EXPECT_FALSE(f.performers[0].rounds[1].performed);
}

TEST(EventFileTest, TenJudgePanelReadsJudgeTenFromColumn123) {
  TrampolineEventSpec s = Trampoline(1, 1);
  // Grows the panel to ten judges; each added entry is the copy "X Y=9".
  s.judges.resize(10, "X Y=9");
  s.performers[0].rounds[0].marks = {"1.1", "2.2", "3.3", "4.4", "5.5", "6.6", "7.7", "8.8", "9.9", "9.5"};
  EventFile f = ReadTrampolineEventFile(s.Lines());
  ASSERT_EQ(f.performers[0].rounds[0].marks.size(), 10u);
  EXPECT_EQ(f.performers[0].rounds[0].marks[8], "9.9");
  EXPECT_EQ(f.performers[0].rounds[0].marks[9], "9.5");
}

TEST(EventFileTest, MissingHeadKeysAndShortJudgesSectionKeepDefaults) {
  TrampolineEventSpec s = Trampoline(1, 1);
  // With no count key, the judge count stays at five. Only one judge line is given, so judges two
  // to five keep empty names.
  s.writeJudgeCount = false;  // five judges by default
  s.judges = {"Only ONE=1"};
  EventFile f = ReadTrampolineEventFile(s.Lines());
  EXPECT_EQ(f.judgeCount, 5);
  ASSERT_EQ(f.judges.size(), 5u);
  EXPECT_EQ(f.judges[0].name, "Only ONE");
  EXPECT_EQ(f.judges[1].name, "");
}

TEST(EventFileTest, UnreadableFilesAreReportedNotReadPastTheirEnd) {
  std::vector<std::string> cut = Trampoline(2).Lines();
  // Dropping the last line cuts the last performer's final round.
  cut.pop_back();  // the last block lacks its last round
  std::vector<std::vector<std::string>> bad{
      cut,
      {"Rounds=x", "[Athlete Data]"},
      {"Rounds=2"},  // no data section
  };
  for (const auto& lines : bad) EXPECT_THROW(ReadTrampolineEventFile(lines), EventFileError);
  // The diving reader rejects an empty file and a head line that is too short.
  EXPECT_THROW(ReadDivingEventFile({}), EventFileError);
  EXPECT_THROW(ReadDivingEventFile({"too short a head"}), EventFileError);
}

TEST(EventFileTest, ReadsTheDivingLayoutWithElevenJudges) {
  DivingEventSpec s;
  s.offset = 3;
  s.judges = {"J1-CAN", "J2-USA", "J3-MEX", "J4-GBR", "J5-FRA", "J6-ITA", "J7-ESP", "J8-GER", "J9-CHN",
              "Jean-Paul TEN-SUI", "J11-AUS"};
  EventPerformerSpec d;
  d.name = "Ann DIVER";
  d.nation = "CAN";
  d.rounds = {Round("61.50", {"7.0", "7.5", "6.5", "7.0", "7.0", "7.5", "6.0", "7.0", "7.0", "8.0", "9.0"}),
              Round("0.0", {})};
  s.performers = {d};
  EventFile f = ReadDivingEventFile(s.Lines());
  EXPECT_EQ(f.judgeCount, 11);
  EXPECT_EQ(f.judges[9].name, "Jean-Paul TEN");
  EXPECT_EQ(f.judges[9].nation, "SUI");
  EXPECT_EQ(f.judges[10].nation, "AUS");
  ASSERT_EQ(f.performers.size(), 1u);
  EXPECT_EQ(f.performers[0].nation, "CAN");
  EXPECT_EQ(f.performers[0].rounds[0].marks[9], "8.0");
  EXPECT_EQ(f.performers[0].rounds[0].marks[10], "9.0");
  // The routine "105B" comes from the spec's default, since the test does not set it.
  EXPECT_EQ(f.performers[0].rounds[0].routine, "105B");
  EXPECT_FALSE(f.performers[0].rounds[1].performed);
}

TEST(EventFileTest, LocatesTheEventFileAndItsLiveCode) {
  QTemporaryDir dir;
  fs::path folder = dir.path().toStdString();
  // A standings line: time, two blanks, then the file name.
  const std::string first = "12:00:01  F+TR_SEN.txt";
  // The live code is the file name lowercased, without its extension, with "+" turned into "_".
  EXPECT_EQ(TrampolineLiveCode(first), "f_tr_sen");
  EXPECT_EQ(TrampolineEventFilePath(folder, first), folder / "F+TR_SEN.evt");
  textfile::writeAtomic(folder / "F+TR_SEN.evb", "x");
  // Once a .evb file with the same base name exists, it is chosen over the .evt name.
  EXPECT_EQ(TrampolineEventFilePath(folder, first), folder / "F+TR_SEN.evb");
  EXPECT_THROW(TrampolineLiveCode("12:00:01 "), EventFileError);  // a first line under 14 characters
}

TEST(EventFileTest, NewerTempFileWinsAndTheSecondWinsATie) {
  QTemporaryDir dir;
  fs::path folder = dir.path().toStdString();
  // Both an empty folder and a folder with only one temp file give 0.
  EXPECT_EQ(NewerTempFile(folder), 0);
  textfile::writeAtomic(folder / "temp0001.evt", "a");
  EXPECT_EQ(NewerTempFile(folder), 0);
  textfile::writeAtomic(folder / "temp0002.evt", "b");
  auto now = fs::file_time_type::clock::now();
  fs::last_write_time(folder / "temp0001.evt", now);
  fs::last_write_time(folder / "temp0002.evt", now);
  // With equal write times the second file wins, giving 2.
  EXPECT_EQ(NewerTempFile(folder), 2);
  fs::last_write_time(folder / "temp0001.evt", now + std::chrono::seconds(1));
  // temp0001 is now one second newer, so it wins.
  EXPECT_EQ(NewerTempFile(folder), 1);
}

TEST(LastFourTest, WalksAcrossRounds) {
  struct Case {
    const char* what;
    std::string round, position;
    bool final;
    int performers;
    // The last entries are listed by entry number; the XML writes them from entry 4 down to entry
    // 1.
    std::vector<std::string> lastIds, nextIds;  // by entry number 1-4
  };
  // The identifier is the performer number, so the walks can be read.
  const std::vector<Case> cases{
      {"round 2 position 1 of 8", " 2", " 1", false, 8, {"5", "6", "7", "8"}, {"1", "2", "3", "4"}},
      {"inside a round", " 1", " 4", false, 8, {"0", "1", "2", "3"}, {"4", "5", "6", "7"}},
      {"across into round 2", " 1", " 7", false, 8, {"3", "4", "5", "6"}, {"7", "8", "1", "2"}},
      {"final at the last position", " 2", " 8", true, 8, {"5", "6", "7", "8"}, {"0", "0", "0", "0"}},
      {"last round runs out", " 2", " 7", false, 8, {"3", "4", "5", "6"}, {"7", "8", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventFile f = ReadTrampolineEventFile(Trampoline(c.performers).Lines());
    LiveDataInputs in = Live(c.round, c.position, c.final);
    // "Athlete " is eight characters, so substr(8) turns "Athlete N" into the number N.
    in.identifier = [](const std::string& name) { return std::stoi(name.substr(8)); };
    std::vector<std::string> summary;
    auto xml = ParseXml(BuildLastFourXml(f, in, summary));
    std::vector<std::string> ids = xml["id"];
    ASSERT_EQ(ids.size(), 8u);
    // The XML lists entries 4, 3, 2, 1 first, hence the reversed comparison.
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 4),
              (std::vector<std::string>{c.lastIds[3], c.lastIds[2], c.lastIds[1], c.lastIds[0]}));
    EXPECT_EQ(std::vector<std::string>(ids.begin() + 4, ids.end()), c.nextIds);
    // The summary has one line per entry, four last and four next.
    EXPECT_EQ(summary.size(), 8u);
  }
}

TEST(LastFourTest, WaitingWithFewerThanFourPerformers) {
  EventFile f = ReadTrampolineEventFile(Trampoline(2).Lines());
  LiveDataInputs in = Live(" 1", " 1");
  // With no current name, the summary opens with "Waiting to Start".
  in.values.currentName.clear();
  in.identifier = [](const std::string& name) { return std::stoi(name.substr(8)); };
  std::vector<std::string> summary;
  std::string xml = BuildLastFourXml(f, in, summary);
  auto t = ParseXml(xml);
  // Traced: round 1 position 1 of two performers has no last entries (all 0). The next entries are
  // performers 1 and 2, then 0 for the two places nobody fills.
  EXPECT_EQ(t["id"], (std::vector<std::string>{"0", "0", "0", "0", "1", "2", "0", "0"}));
  EXPECT_EQ(t["nextdiver_4"].size(), 1u);
  EXPECT_EQ(t["mark@point"], std::vector<std::string>(20, "0.0"));
  EXPECT_EQ(summary.front(), "Waiting to Start");
  EXPECT_EQ(summary.back(), "No Athlete 4");
}

TEST(LastFourTest, TheRoutineIsTheRoundLinesFirstFiveColumns) {
  struct Case {
    std::string columns, routine;
  };
  const std::vector<Case> cases{{" 1.2 ", "1.2"}, {"13.45", "13.45"}, {"     ", ""}, {"T1 ab", "T1 ab"}};
  for (const Case& c : cases) {
    std::vector<std::string> lines = Trampoline(4).Lines();
    auto data = std::find(lines.begin(), lines.end(), "[Athlete Data]");
    ASSERT_NE(data, lines.end());
    // Two lines past the data heading, as the next comment states.
    std::string& roundOne = *(data + 2);  // the first performer's first round
    // Overwrites only the first five columns, the routine field, and leaves the rest of the round
    // line as written.
    roundOne.replace(0, 5, c.columns);
    EventFile f = ReadTrampolineEventFile(lines);
    std::vector<std::string> summary;
    // Round 1, next position 2: the last entry (written first) is performer 1's round 1.
    auto t = ParseXml(BuildLastFourXml(f, Live(" 1", " 2"), summary));
    ASSERT_FALSE(t["routine"].empty());
    // The routine is trimmed: " 1.2 " gives "1.2", and five blanks give an empty routine.
    EXPECT_EQ(t["routine"][0], c.routine) << c.columns;
    EXPECT_EQ(t["routine"][4], "1.2");  // the next entry: performer 2's round 1 as the fixture writes it
  }
}

TEST(LastFourTest, BadRoundOrPositionIsReported) {
  EventFile f = ReadTrampolineEventFile(Trampoline(2).Lines());
  std::vector<std::string> summary;
  // A blank round and a position that is not a number must both throw rather than walk the file.
  for (auto [round, position] : {std::pair{"  ", " 1"}, std::pair{" 1", "x1"}})
    EXPECT_THROW(BuildLastFourXml(f, Live(round, position), summary), EventFileError);
}

TEST(DataXmlTest, ANotPerformedRoundWritesNoValuesOrMarks) {
  TrampolineEventSpec s = Trampoline(1);
  // The round has marks but a score of "0.0", so its marks are dropped with its values.
  s.performers[0].rounds[1] = Round("0.0", {"9.0", "9.0", "9.0", "9.0", "9.0"});
  EventFile f = ReadTrampolineEventFile(s.Lines());
  LiveDataInputs in = Live(" 2", " 1");
  // One performer's execution and difficulty by round; the second round is empty.
  in.scores = {{"Athlete 1", {"8.90", ""}, {"9.80", ""}}};
  auto t = ParseXml(BuildDataXml(f, in));
  EXPECT_EQ(t["dp"], (std::vector<std::string>{"51.10", ""}));
  EXPECT_EQ(t["exec"], (std::vector<std::string>{"8.90", ""}));
  EXPECT_EQ(t["hd"], (std::vector<std::string>{"9.80", ""}));
  EXPECT_EQ(t["penalty"], (std::vector<std::string>{"0.0", ""}));
  // Penalty "0.0" and bonus "0.1" are the fixture's defaults for a performed round.
  EXPECT_EQ(t["bonus"], (std::vector<std::string>{"0.1", ""}));
  EXPECT_EQ(t["airtime"], (std::vector<std::string>{"15.20", ""}));
  // The first five j entries belong to round 1, the next five to round 2.
  std::vector<std::string> secondRoundMarks(t["j"].begin() + 5, t["j"].end());
  EXPECT_EQ(secondRoundMarks, std::vector<std::string>(5, ""));
}

TEST(DataXmlTest, StatusAndJudgeRules) {
  EventFile f = ReadTrampolineEventFile(Trampoline(1).Lines());
  struct Case {
    bool paused;
    int kind;
    bool manual, nation;
    std::string status, round, judgeName, judgeNation;
  };
  const std::vector<Case> cases{
      {false, 1, false, true, "p", "2", "Ann COLE", "CAN"},
      {true, 1, false, true, "b", "2", "Ann COLE", "CAN"},
      {true, 2, true, true, "f", "2", "Judge", "SUI"},
      {true, 0, false, false, "b", "0", "Ann COLE", "Judge1"},
  };
  for (const Case& c : cases) {
    LiveDataInputs in = Live(" 2", " 1");
    in.paused = c.paused;
    in.kind = c.kind;
    in.status = "b";
    in.manualJudges = c.manual;
    in.nationMode = c.nation;
    // Only box 0 holds a value (SUI); the other boxes are empty.
    std::array<std::string, 11> boxes{"SUI"};
    in.judgeBoxes = &boxes;
    CountryTable countries;
    countries.Loaded = true;
    countries.LineHeads = {"CAN", "SUI"};
    in.countries = &countries;
    auto t = ParseXml(BuildDataXml(f, in));
    EXPECT_EQ(t["status"][0], c.status);
    EXPECT_EQ(t["round"][0], c.round);
    EXPECT_EQ(t["judge"].size(), 5u);
    EXPECT_EQ(t["name"][0], c.judgeName);
    EXPECT_EQ(t["nation"][0], c.judgeNation);
    EXPECT_EQ(t["club"][0], c.judgeNation);
    // Automatic judges overwrite box 0 with the file's nation CAN. Manual judges keep SUI, and the
    // XML nation follows the box. Without nation mode, "Judge1" is written instead.
    EXPECT_EQ(boxes[0], c.manual ? "SUI" : "CAN");
  }
}

TEST(DataXmlTest, AutomaticJudgesSelectTheBoxItemOfTheirNation) {
  struct Case {
    const char* what;
    bool diving, fileLoaded;
    std::vector<std::string> heads;
    std::string box, selected;
  };
  const std::vector<Case> cases{
      {"trampoline, CAN an item", false, true, {"CAN", "USA"}, "USA", "CAN"},
      {"trampoline, CAN no item", false, true, {"USA", "MEX"}, "USA", "Judge1"},
      {"no country file, the box holds CAN", false, false, {}, "CAN", "CAN"},
      {"no country file, the box holds its first item", false, false, {}, "Judge1", "Judge1"},
      {"diving, the file's nation an item", true, true, {"CAN", "USA"}, "CAN", "USA"},
      {"diving, the file's nation no item", true, true, {"CAN", "MEX"}, "CAN", "Judge1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DivingEventSpec d;
    // Judge 0 of the diving file carries the nation USA, unlike the trampoline judge's CAN.
    d.judges[0] = "Bob DALE-USA";
    d.performers = {EventPerformerSpec{"Diver 1", "CAN", "10.0", " 1", {EventRoundSpec{}, EventRoundSpec{}}}};
    EventFile f = c.diving ? ReadDivingEventFile(d.Lines()) : ReadTrampolineEventFile(Trampoline(1).Lines());
    LiveDataInputs in = Live(" 1", " 1");
    CountryTable countries;
    countries.Loaded = c.fileLoaded;
    countries.LineHeads = c.heads;
    in.countries = &countries;
    std::array<std::string, 11> boxes{c.box};
    in.judgeBoxes = &boxes;
    auto t = ParseXml(BuildDataXml(f, in));
    // The box takes the nation only when it is an item of the country table. Otherwise it takes
    // "Judge1", unless there is no country file, in which case the box keeps its value.
    EXPECT_EQ(boxes[0], c.selected);
    // The XML nation comes from the file, whatever the box ends up holding.
    EXPECT_EQ(t["nation"][0], c.diving ? "USA" : "CAN");  // the file is written with the nation itself
  }
}

TEST(DataXmlTest, YetToDiveAndPreviousRankComeFromTheSpectatorGrid) {
  EventFile f = ReadTrampolineEventFile(Trampoline(2).Lines());
  StringGrid grid(5, 3);
  // Grid columns: a "*" flag, rank with the previous rank in parentheses, name, score and club.
  grid.setRow(1, {" ", " 1 ( 2)", "Athlete   2", "110.0", "ON"});
  grid.setRow(2, {"*", " 2 ( 1)", "Athlete 1", "100.0", "QC"});
  LiveDataInputs in = Live(" 2", " 1");
  in.resultsGrid = &grid;
  auto t = ParseXml(BuildDataXml(f, in));
  // Athlete 1's row carries "*", so Athlete 1 is yet to dive and Athlete 2 is not.
  EXPECT_EQ(t["ytd"], (std::vector<std::string>{"true", "false"}));
  // current and next performer first, then the two performers.
  EXPECT_EQ(std::vector<std::string>(t["prev"].end() - 2, t["prev"].end()), (std::vector<std::string>{"1", "2"}));
  // With kind 0, every performer counts as yet to dive, whatever the grid says.
  in.kind = 0;
  t = ParseXml(BuildDataXml(f, in));
  EXPECT_EQ(t["ytd"], (std::vector<std::string>{"true", "true"}));
}

TEST(LiveDataReferenceTest, TrampolineFiles) {
  TrampolineEventSpec s = Trampoline(5);
  s.performers[1].name = "Zo\xe9 SMITH & <Co>";  // Windows-1252 e acute
  s.performers[3].rounds[1] = Round("0.0", {});
  // The judge line ends in "=2"; only the text before "=" is the name, quotes and apostrophe kept.
  s.judges[1] = "Bob \"Q\" D'ALE=2";
  EventFile f = ReadTrampolineEventFile(s.Lines());
  LiveDataInputs in = Live(" 2", " 2");
  in.values.score = "55.10";
  in.values.prev = " 2";
  in.values.rank = " 1";
  in.values.dd = "14.2";
  in.values.marks = {"8.5", "8.6", "", "8.8", "8.9"};
  in.values.nextName = "Zo\xe9 SMITH & <Co>";
  in.values.nextDd = "13.0";
  in.scores = {{"Athlete 1", {"8.90", "8.70"}, {"9.80", "9.60"}}};
  // Only Athlete 3 has an identifier (12); every other performer gets 0.
  in.identifier = [](const std::string& name) { return name == "Athlete 3" ? 12 : 0; };
  std::vector<std::string> summary;
  std::string lastFour = BuildLastFourXml(f, in, summary);
  std::string data = BuildDataXml(f, in);
  auto t = ParseXml(data);
  // Parsed only to check that the document is well-formed XML.
  ParseXml(lastFour);
  EXPECT_EQ(t["name"][1], "Bob \"Q\" D'ALE");
  // Both documents must match the stored reference files byte for byte.
  CompareWithReference("live/trampoline_lastfour.xml", lastFour);
  CompareWithReference("live/trampoline_data.xml", data);
}

TEST(LiveDataReferenceTest, DivingFiles) {
  DivingEventSpec s;
  s.offset = 2;
  for (int p = 1; p <= 3; ++p) {
    EventPerformerSpec d;
    d.name = "Diver " + std::to_string(p);
    d.nation = p == 2 ? "USA" : "CAN";
    d.rounds = {Round("5" + std::to_string(p) + ".50"), Round(p == 1 ? "48.Y0" : "0.0")};
    s.performers.push_back(d);
  }
  EventFile f = ReadDivingEventFile(s.Lines());
  LiveDataInputs in = Live(" 2", " 2");
  in.values.currentName = "Diver 1";
  in.values.marks = {"7.0", "7.5", "6.5", "7.0", "7.0"};
  in.values.dive = "205B";
  std::array<std::string, 11> boxes;
  in.judgeBoxes = &boxes;
  CountryTable countries;
  countries.Loaded = true;
  countries.LineHeads = {"CAN", "USA", "MEX", "GBR", "FRA"};
  in.countries = &countries;
  std::vector<std::string> summary;
  std::string lastFour = BuildLastFourXml(f, in, summary);
  std::string data = BuildDataXml(f, in);
  auto t = ParseXml(data);
  ParseXml(lastFour);
  // The judge nations written are the country table's entries in order, and judge box 1 is set to
  // USA.
  EXPECT_EQ(t["nation"], (std::vector<std::string>{"CAN", "USA", "MEX", "GBR", "FRA"}));
  EXPECT_EQ(boxes[1], "USA");
  EXPECT_EQ(t["mark@point"], (std::vector<std::string>{"7.0", "7.5", "6.5", "7.0", "7.0"}));
  // Two dp values per performer, in file order; a round not performed writes "".
  EXPECT_EQ(t["dp"], (std::vector<std::string>{"51.50", "48.B0", "52.50", "", "53.50", ""}));
  CompareWithReference("live/diving_lastfour.xml", lastFour);
  CompareWithReference("live/diving_data.xml", data);
}

TEST(LiveDataReferenceTest, AdminFiles) {
  std::vector<AdminEvent> events{{1, "trampoline"}, {3, "dmt"}};
  // Kind 0 with an event list versus kind 4 without one, to check each path against its own
  // reference file.
  std::string tramp = BuildAdminXml("Warm-up <10 min> & \"go\"", "2026-05-01-10-20-30", 0, &events);
  std::string other = BuildAdminXml("Caf\xe9 open", "2026-05-01-10-20-30", 4, nullptr);
  auto t = ParseXml(tramp);
  EXPECT_EQ(t["admin_msg"][0], "Warm-up <10 min> & \"go\"");
  // The one-byte 0xE9 comes back as the two UTF-8 bytes C3 A9, so the message is converted.
  EXPECT_EQ(ParseXml(other)["admin_msg"][0], "Caf\xc3\xa9 open");
  CompareWithReference("live/trampoline_admin.xml", tramp);
  CompareWithReference("live/diving_admin.xml", other);
}

TEST(SavedEventStatusTest, CodesCompareInOneForm) {
  QTemporaryDir dir;
  fs::path ini = fs::path(dir.path().toStdString()) / "Resolution.ini";
  // The stored keys are "F+TR" and "m3af", written with CRLF line ends.
  textfile::writeAtomic(ini, "[Phase]\r\nCurrent=F+TR\r\nF+TR=p\r\nm3af=f\r\n");
  // "f_tr" finds "F+TR": codes are compared after lowercasing and turning "+" into "_".
  EXPECT_EQ(SavedEventStatus(ini, "f_tr"), "p");
  EXPECT_EQ(SavedEventStatus(ini, "M3AF"), "f");
  // A code with no entry gives "w".
  EXPECT_EQ(SavedEventStatus(ini, "x1"), "w");
}

namespace {
struct LiveFilesFixture {
  QTemporaryDir dir;
  // Members are built in declaration order, so dir exists before work reads its path. files comes
  // last because its context holds references to all the members above it.
  fs::path work = fs::path(dir.path().toStdString());
  TSpyForm log;
  ResultsControls controls;
  CheckBox standby{"Pause", true};
  Label tempLabel;
  StringGrid grid;
  // The event file is looked up in work/meet, the folder of the display.txt path the context
  // returns. The tests write F+TR_SEN.evt there.
  std::vector<std::string> standings{"12:00:01  F+TR_SEN.txt"};
  std::vector<std::string> uploads;
  std::function<int(const std::string&)> identifier;
  LiveDataFiles files{LiveDataContext{
      log, controls, standby, tempLabel, grid, work, [] { return SportMode::Trampoline; },
      [this](int) { return (work / "meet" / "display.txt").string(); }, [this] { return standings; },
      [] {
        LiveValues v;
        v.round = " 1";
        v.nextPosition = " 2";
        v.currentName = "Athlete 1";
        v.nextName = "Athlete 2";
        return v;
      },
      [] { return std::vector<PerformerScores>{}; },
      [this](const std::string& name) { return identifier ? identifier(name) : 0; }, [] { return true; },
      [](const std::string&) {}, [] { return std::string("Womens Trampoline"); },
      [this](const std::string& local, const std::string&, bool, const std::string& folder) {
        // Records only the file name and its target folder, so the tests can compare a plain list.
        uploads.push_back(fs::path(local).filename().string() + " -> " + folder);
      },
      nullptr, [] { return fs::path(); }}};

  // The display folder must exist before any event file is written into it.
  LiveFilesFixture() { fs::create_directories(work / "meet"); }
  // Looks in both memos, since messages can go to either one.
  bool Logged(const std::string& part) const {
    for (const std::string& l : log.MemoExtended.lines)
      if (l.find(part) != std::string::npos) return true;
    for (const std::string& l : log.memo1.lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};
}  // namespace

TEST(LiveDataFilesTest, WritesAndUploadsIntoTheLiveFolder) {
  LiveFilesFixture fx;
  textfile::writeLines(fx.work / "meet" / "F+TR_SEN.evt", Trampoline(3).Lines());
  fx.files.BuildWebResultsTrampoline(1, "ignored", 1);
  EXPECT_TRUE(fs::exists(fx.work / "data.xml"));
  EXPECT_TRUE(fs::exists(fx.work / "lastfour.xml"));
  EXPECT_TRUE(fs::exists(fx.work / "admin.xml"));
  // The standby box starts checked (paused), so only admin.xml is uploaded, to "xml".
  EXPECT_EQ(fx.uploads, (std::vector<std::string>{"admin.xml -> xml"}));  // paused
  EXPECT_TRUE(fx.Logged("41  Finished building file lastfour.xml"));
  EXPECT_FALSE(fx.log.Memo2.lines.empty());

  fx.standby.checked = false;
  fx.uploads.clear();
  fx.files.BuildWebResultsTrampoline(1, "ignored", 1);
  // Unpaused, data.xml and lastfour.xml also go into "live/" plus the live code, which is f_tr_sen
  // for F+TR_SEN.txt.
  EXPECT_EQ(fx.uploads, (std::vector<std::string>{"admin.xml -> xml", "data.xml -> live/f_tr_sen",
                                                  "lastfour.xml -> live/f_tr_sen"}));
  EXPECT_TRUE(fx.Logged("44  Uploading file data.xml from BuildFlashResults for "));
}

TEST(LiveDataFilesTest, EveryBuildKindWalksTheLastFourAndChangesOnlyDataXmlsRoundAndIds) {
  struct Case {
    int kind;
    std::string round, currentId, nextId;
  };
  // Kind 0 writes round "0" and no current identifier; kind 2 writes 0 for both identifiers.
  const std::vector<Case> cases{{0, "0", "0", "3"}, {1, "1", "1", "3"}, {2, "2", "0", "0"}};
  std::string lastFour;
  for (const Case& c : cases) {
    LiveFilesFixture fx;
    textfile::writeLines(fx.work / "meet" / "F+TR_SEN.evt", Trampoline(3).Lines());
    // Athlete 1 maps to 1 and Athlete 2 to 3; everyone else maps to 0.
    fx.identifier = [](const std::string& name) { return name == "Athlete 1" ? 1 : name == "Athlete 2" ? 3 : 0; };
    fx.files.BuildWebResultsTrampoline(c.kind, "ignored", 1);
    // The standings: round 1, next position 2, Athlete 1 just scored.
    auto last = ParseXml(ReadFile(fx.work / "lastfour.xml"));
    EXPECT_EQ(last["score"][0], "51.10") << c.kind;  // entry 4: Athlete 1's round 1
    EXPECT_EQ(last["id"][0], "1") << c.kind;
    // The first kind's lastfour.xml is kept, and every later kind must write it byte for byte the
    // same.
    if (lastFour.empty()) lastFour = ReadFile(fx.work / "lastfour.xml");
    EXPECT_EQ(ReadFile(fx.work / "lastfour.xml"), lastFour) << c.kind;
    auto data = ParseXml(ReadFile(fx.work / "data.xml"));
    EXPECT_EQ(data["round"][0], c.round) << c.kind;
    EXPECT_EQ(data["id"][0], c.currentId) << c.kind;
    EXPECT_EQ(data["id"][1], c.nextId) << c.kind;
  }
}

TEST(LiveDataFilesTest, BadOrMissingFilesWriteNothing) {
  LiveFilesFixture fx;
  // No event file exists yet, so the run only logs the missing path.
  fx.files.BuildWebResultsTrampoline(1, "x", 1);
  EXPECT_TRUE(fx.Logged("Could not find " + (fx.work / "meet" / "F+TR_SEN.evt").string()));
  std::vector<std::string> cut = Trampoline(3).Lines();
  cut.pop_back();
  textfile::writeLines(fx.work / "meet" / "F+TR_SEN.evt", cut);
  fx.files.BuildWebResultsTrampoline(1, "x", 1);
  // A file cut inside a performer block is reported and not written out.
  EXPECT_TRUE(fx.Logged("ends inside a performer block"));
  // A standings line with only a time names no file.
  fx.standings = {"12:00:01"};
  fx.files.BuildWebResultsTrampoline(1, "x", 1);
  EXPECT_TRUE(fx.Logged("names no event file"));
  // None of the three failing runs wrote data.xml or uploaded anything.
  EXPECT_FALSE(fs::exists(fx.work / "data.xml"));
  EXPECT_TRUE(fx.uploads.empty());
}

TEST(LiveDataFilesTest, TempFileLabelShowsTheNewerTempFile) {
  LiveFilesFixture fx;
  for (const char* name : {"temp0001.evt", "temp0002.evt"}) textfile::writeLines(fx.work / "meet" / name, Trampoline(2).Lines());
  auto now = fs::file_time_type::clock::now();
  // temp0001 is five seconds newer, so the label shows "1".
  fs::last_write_time(fx.work / "meet" / "temp0001.evt", now + std::chrono::seconds(5));
  fs::last_write_time(fx.work / "meet" / "temp0002.evt", now);
  fx.files.BuildWebResultsTrampoline(1, "x", 1);
  EXPECT_EQ(fx.tempLabel.text, "1");
  EXPECT_TRUE(fs::exists(fx.work / "data.xml"));
}
