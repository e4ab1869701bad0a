// The timetable container, the event grids it fills and the schedule files.
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/browser.h"
#include "tests/support/reference_files.h"
#include "tests/support/timetable_fixture.h"
#include "web/timetable.h"

namespace fs = std::filesystem;

namespace {

// True when part occurs anywhere in text.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts occurrences that do not overlap, because each search restarts after the whole match: "aa"
// occurs once in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

void ExpectWellFormed(const std::string& xml) {
  // Reads every token. Any XML error fails the test and prints the reader's message together with
  // the document.
  QXmlStreamReader r(QByteArray::fromStdString(xml));
  while (!r.atEnd()) r.readNext();
  EXPECT_FALSE(r.hasError()) << r.errorString().toStdString() << "\n" << xml;
}

}  // namespace

// Each test writes its timetable as meet.hxg in a fresh working folder. FillEventGrids fills three
// grids: the timetable table, the diving event list and the trampoline event list.
class TimetableTest : public WorkingFolderTest {
 protected:
  HxgFile Load(const std::string& text) { return HxgFile::Load(Write("meet.hxg", text)); }
  TEventSelect select_;
  TEventSelectTramp tramp_;
  // The table starts with two rows. Filling the grids resizes it to the timetable.
  StringGrid table_{TimeTableColumns, 2};
  // The grids are bundled as references, so a test reads what the fill wrote through the fixture's
  // members.
  TimetableGrids Grids() { return {table_, select_, tramp_}; }
};

TEST_F(TimetableTest, ValidityOfTheContainer) {
  struct Case {
    const char* name;
    std::string text;
    bool timetable;
  };
  // A file counts as a timetable only when Output is Timetable and both counts are numbers above
  // one. A single row fails even if it has cells.
  const Case cases[] = {
      {"a timetable", DivingTimetable(), true},
      {"one row, even with cells", "[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=1\r\nColCount=39\r\nCol39Row2=F3op\r\n", false},
      {"one column", "[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=5\r\nColCount=1\r\n", false},
      {"letters for the count", "[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=ten\r\nColCount=39\r\n", false},
      {"a competitor list", "[General]\r\nOutput=Competitors\r\n[Details]\r\nRowCount=5\r\nColCount=12\r\n", false},
      {"no Output", "[Details]\r\nRowCount=5\r\nColCount=39\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxgFile f = Load(c.text);
    EXPECT_EQ(f.IsTimetable(), c.timetable);
    // The grids are filled exactly when the file is a timetable, so a rejected file never
    // half-fills them.
    EXPECT_EQ(FillEventGrids(f, SportMode::Diving, Grids()), c.timetable);
  }
  // A missing file loads without failing. It reports that it does not exist and gives "Invalid" as
  // its output.
  EXPECT_FALSE(HxgFile::Load(dir_ / "gone.hxg").Exists());
  EXPECT_EQ(HxgFile::Load(dir_ / "gone.hxg").Output(), "Invalid");
  // A damaged count cannot make the grids take all memory.
  HxgFile huge = Load("[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=2000000000\r\nColCount=39\r\n");
  // The row count is clamped to kMaxRows, so sizing the grids from a damaged file stays bounded.
  EXPECT_EQ(huge.RowCount(), HxgFile::kMaxRows);
}

TEST_F(TimetableTest, DivingGridsAndSavedStatuses) {
  ASSERT_TRUE(FillEventGrids(Load(DivingTimetable()), SportMode::Diving, Grids()));
  const StringGrid& g = select_.TreeGrid2;
  // One heading row plus four event rows.
  ASSERT_EQ(g.rowCount(), 5);
  // The event code is upper-cased in the event list, followed by the sex letter and the board.
  EXPECT_EQ(g.row(1), (std::vector<std::string>{"F3OP", "F", "", "3", "", "", ""}));
  EXPECT_EQ(g.cell(EvBoard, 2), "10");
  EXPECT_EQ(g.cell(EvBoard, 3), "1");
  EXPECT_EQ(g.cell(EvBoard, 4), "3");  // mixed synchro 3m
  // The table's column 7 holds the event file name, the lower-case code plus ".evt". Column 1
  // holds the date.
  EXPECT_EQ(table_.cell(7, 1), "f3op.evt");
  EXPECT_EQ(table_.cell(1, 1), "2026-12-12");
  // In diving mode the trampoline list gets the same rows as the diving list.
  EXPECT_EQ(tramp_.TreeGrid2.row(2), g.row(2));

  Write("Resolution.ini", "[Phase]\r\nCurrent=m10op\r\nF3OP=f\r\nM10OP=p\r\n");
  // Statuses come from the [Phase] section, looked up by code. The current code selects its row.
  ShowSavedStatuses(select_, IniFile(dir_ / "Resolution.ini"), "m10op");
  EXPECT_EQ(g.cell(EvCurrent, 1), "f");
  EXPECT_EQ(g.cell(EvProposed, 2), "p");
  // An event with no saved entry shows "u".
  EXPECT_EQ(g.cell(EvCurrent, 3), "u");  // never saved
  // m10op is the second event, so its row is selected.
  EXPECT_EQ(select_.Row, 2);

  IniFile ini(dir_ / "Resolution.ini");
  // The lookup ignores case, so "f3op" finds the F3OP entry, and an unknown code gives "u".
  EXPECT_EQ(EventPhaseStatus(ini, "f3op"), "f");
  EXPECT_EQ(EventPhaseStatus(ini, "X3SYN"), "u");
  // Resetting removes the whole [Phase] section from the file and writes "u" back into the grid
  // cells.
  ASSERT_TRUE(SetAllEventsNotStarted(ini, select_, nullptr));
  EXPECT_FALSE(IniFile(dir_ / "Resolution.ini").sectionExists("Phase"));
  EXPECT_EQ(g.cell(EvCurrent, 1) + g.cell(EvProposed, 2), "uu");
}

TEST_F(TimetableTest, TrampolineGridsFillEverySexLetter) {
  ASSERT_TRUE(FillEventGrids(Load(TrampolineTimetable()), SportMode::Trampoline, Grids()));
  const StringGrid& g = tramp_.TreeGrid2;
  // The trampoline code keeps its "+", and the row carries the division, the event type and the
  // phase.
  EXPECT_EQ(g.row(1), (std::vector<std::string>{"M+TRA1", "M", "Senior", "Trampoline", "Final", "", ""}));
  // Mixed events get their titles too, so their documents can be found.
  EXPECT_EQ(g.row(3), (std::vector<std::string>{"X+DMT2", "X", "Junior", "DMT", "Prelims", "", ""}));
}

TEST_F(TimetableTest, DivingConfigXml) {
  HxgFile t = Load(DivingTimetable());
  Write("Resolution.ini",
        "[Phase]\r\nF3OP=f\r\nM10OP=p\r\n[Sponsors]\r\nCount=1\r\nSponsor_1=C:\\Promo\\maple.png\r\nLoc_X_1=30\r\nLoc_Y_1=100\r\n");
  IniFile ini(dir_ / "Resolution.ini");
  // Set to -1 so the test can see that BuildConfigXml writes the live index.
  int live = -1;
  // The host, the time-zone text, the sponsors read from the ini file and a status lookup for each
  // event code are passed in. The flags between them are set for this case.
  ConfigXmlInputs in{t, SportMode::Diving, "results.example.org", true, "-5", true, ReadSiteSponsors(ini),
                     [&ini](const std::string& code) { return EventPhaseStatus(ini, code); }};
  const std::string xml = BuildConfigXml(in, live);
  ExpectWellFormed(xml);
  CompareWithReference("config_diving.xml", xml);
  // M10OP, saved with status "p", is the second event.
  EXPECT_EQ(live, 2);  // the event in progress
  // Only the file name of the sponsor image is kept; its local folder is dropped.
  EXPECT_TRUE(Contains(xml, "<image>maple.png</image>"));
  // The title of the file is text, and UTF-8 as declared.
  EXPECT_TRUE(Contains(xml, "<title_detail>Open &amp; Masters</title_detail>"));
  // The location is written in UTF-8, as the XML declares.
  EXPECT_TRUE(Contains(xml, "<location>Montr\xC3\xA9" "al</location>"));
  EXPECT_TRUE(Contains(xml, "<name>Womens Open 3m Prelims  (Live - A)</name>"));
}

TEST_F(TimetableTest, TrampolineConfigXmlGroupsEventsByType) {
  HxgFile t = Load(TrampolineTimetable());
  int live = -1;
  ConfigXmlInputs in{t, SportMode::Trampoline, "results.example.org", false, "-4", false, {},
                     [](const std::string& code) { return code == "m+tra1" ? "p" : "u"; }};
  const std::string xml = BuildConfigXml(in, live);
  ExpectWellFormed(xml);
  CompareWithReference("config_trampoline.xml", xml);
  // A "+" in a code is "_" in its live folder.
  EXPECT_TRUE(Contains(xml, "<xml_location>live/m_tra1/</xml_location>"));
  EXPECT_TRUE(Contains(xml, "<division abrev=\"SR\">Senior</division>"));
  // Each event sits inside the element for its event type, so the type element comes before the
  // event's folder.
  EXPECT_LT(xml.find("<event type=\"Trampoline\">"), xml.find("m_tra1"));
  EXPECT_LT(xml.find("<event type=\"DMT\">"), xml.find("x_dmt2"));
  EXPECT_TRUE(Contains(xml, "<clubLabel>Club</clubLabel>"));
}

// Both sports build their schedule page from the same input: the title, two empty base addresses,
// the results folder and the time stamp.
TEST_F(TimetableTest, ScheduleDayRowsAndNames) {
  struct Case {
    const char* name;
    std::string timetable;
    SportMode mode;
    const char* reference;
    int dayRows;
  };
  const Case cases[] = {
      {"diving", DivingTimetable(), SportMode::Diving, "timetable_diving.html", 2},
      {"trampoline", TrampolineTimetable(), SportMode::Trampoline, "timetable_trampoline.html", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxgFile t = Load(c.timetable);
    const std::string html = BuildTimetableHtml({t, c.mode, "Open <Masters>", "", "", dir_ / "Results", "09:00:00 Dec-12,2026"});
    CompareWithReference(c.reference, html);
    // The fixtures span two days, and each day gets one bold heading row.
    EXPECT_EQ(Count(html, "<b>Saturday</b>") + Count(html, "<b>Sunday</b>"), c.dayRows);
    EXPECT_FALSE(Contains(html, "Not Found"));
    // Angle brackets in the meet title are escaped in the page title.
    EXPECT_TRUE(Contains(html, "<TITLE> Open &lt;Masters&gt; </TITLE>"));
  }
}

TEST_F(TimetableTest, SynchroScheduleLinksPostedDocuments) {
  HxgFile t = Load(SynchroTimetable());
  fs::create_directories(dir_ / "Results");
  // A document posted under the name the schedule derives for this event makes the schedule link
  // to it.
  Write("Results/12_&_under_duet_free_final_routine_results.pdf", "%PDF");
  const std::string html = BuildTimetableHtml(
      {t, SportMode::Synchro, "Meet", "https://style.example/", "https://fonts.example/", dir_ / "Results", "stamp"});
  CompareWithReference("timetable_synchro.html", html);
  // The "&" in the file name is escaped inside the href.
  EXPECT_TRUE(Contains(html, "\t<TD><a href=\"12_&amp;_under_duet_free_final_routine_results.pdf\" target=\"results\"> "
                             "Results </a></TD>"));
  // The start order is not posted yet.
  EXPECT_TRUE(Contains(html, "\t<TD>12 &amp; Under Duet Free Final </TD>\r\n\t<TD>&nbsp;</TD>"));
  // A new day flips the rows' class.
  const std::size_t second = html.find("<b>Sunday</b>");
  ASSERT_NE(second, std::string::npos);
  // Rows take the "row-even" class before the second day's heading and none after it, because the
  // alternation starts again with each day.
  EXPECT_TRUE(Contains(html.substr(0, second), "row-even"));
  EXPECT_FALSE(Contains(html.substr(second), "row-even"));
  // The style sheet address is the style base with a fixed path added.
  EXPECT_TRUE(Contains(html, "https://style.example/QVNLiveScores/css/QVN_AS-styles.css"));
}

TEST_F(TimetableTest, SynchroIndexTreeListsGroupsInUse) {
  const std::string html = BuildSynchroIndexHtml(Load(SynchroTimetable()), "https://provider.example/");
  CompareWithReference("synchro_index.html", html);
  // Each age group that has events becomes a folder node in the script tree, with "&" escaped.
  EXPECT_TRUE(Contains(html, "aux1 = appendChild(foldersTree, folderNode(\"12 &amp; Under\"))"));
  // A group with no events in the timetable gets no node.
  EXPECT_FALSE(Contains(html, "folderNode(\"Junior\")"));  // no events
  EXPECT_TRUE(Contains(html, "  appendChild(aux2, generateDocEntry(0, \"<font size=-2>Free Final  </font>\", "
                             "\"12_&amp;_under_duet_free_final_routine_results.pdf\", \"\"))"));
}

// The schedules as a visitor sees them: the table's text in the document a
// browser builds (Chromium reads the pages' declared code page).
TEST_F(TimetableTest, SchedulesInABrowser) {
  struct Case {
    const char* name;
    std::string timetable;
    SportMode mode;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"timetable_diving", DivingTimetable(), SportMode::Diving,
       {"<td><b>Saturday</b></td>", "<td>Womens Open 3m Prelims </td>", "<title> Open &amp; Masters </title>"}},
      {"timetable_synchro", SynchroTimetable(), SportMode::Synchro,
       {"<td><b>Sunday</b></td>", "<td>12 &amp; Under Team Finals </td>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HxgFile t = Load(c.timetable);
    const fs::path page = Write(std::string(c.name) + ".html",
                                BuildTimetableHtml({t, c.mode, "Open & Masters", "", "", dir_ / "Results", "09:00:00 Dec-12,2026"}));
    // Loads the page in a headless browser and returns the document it built, or no value when no
    // browser is available.
    auto dom = BrowseFile(page, c.name);
    // Skips the test instead of failing it on machines without a browser.
    if (!dom) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    for (const std::string& text : c.shown) EXPECT_TRUE(Contains(*dom, text)) << text << "\n" << *dom;
  }
}

TEST_F(TimetableTest, SynchroIndexInABrowser) {
  const fs::path page = Write("index.html", BuildSynchroIndexHtml(Load(SynchroTimetable()), "https://provider.example/"));
  // The frame the index page loads must exist next to it for the browser to build the frameset.
  Write("window.html", "<html><body></body></html>");
  auto dom = BrowseFile(page, "synchro_index");
  if (!dom) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  // The tree frame points at window.html by name.
  EXPECT_TRUE(Contains(*dom, "<frame src=\"window.html\" name=\"treeFrame\"")) << *dom;
}
