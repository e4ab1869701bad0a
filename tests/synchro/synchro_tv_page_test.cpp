/*
 * Tests the synchro TV results page in two ways. SynchroTvHtml is a pure builder: it gets one
 * fixed three-entry duet grid and event, and the tests search its text for exact markup.
 * SynchroTvPage wraps that builder with a working folder and three callbacks (log, pause query,
 * upload); the tests drive it through builds that succeed, are paused, or throw. The last test
 * writes the page to disk and reads it back through a headless browser, and skips itself when none
 * is installed. DuetGrid and Duet feed every test, so editing their values shifts the counts
 * asserted in several places.
 */
#include "synchro/synchro_tv_page.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/app_test_util.h"
#include "tests/support/browser.h"

namespace {

// Restarts each search one past the previous match's start, so overlapping matches count: "aaa"
// holds "aa" twice.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Two rows per entry: each team's rank, swimmers, club, panel scores (10) and routine total (11).
StringGrid DuetGrid() {
  // Rows 1 to 6 hold three entries of two rows each; row 0 keeps whatever the constructor put
  // there.
  StringGrid g(12, 7);
  // The club holds "&" and "<...>" so the page's escaping shows in the output.
  g.setRow(1, {"1", "ANNA SMITH", "Smith & Sons <SC>", "", "", "", "", "", "", "", "88.1000", "175.3000"});
  g.setRow(2, {"", "BEA JONES", "", "", "", "", "", "", "", "", "87.2000", ""});
  // The routine total "x" is not a number; the championship test relies on it to leave the sum
  // cell blank.
  g.setRow(3, {"2", "CARA LEE", "Dolphins", "", "", "", "", "", "", "", "86.0000", "x"});
  // No second swimmer name, so this entry's swimmer cell gets no "<br>".
  g.setRow(4, {"", "", "", "", "", "", "", "", "", "", "85.5000", ""});
  // Rows 5 and 6 have no panel or routine scores; this is the entry whose routine cell becomes
  // "&nbsp".
  g.setRow(5, {"3", "DEE KIM", "Orcas", "", "", "", "", "", "", "", "", ""});
  g.setRow(6, {"", "EVE MOSS", "", "", "", "", "", "", "", "", "", ""});
  return g;
}

// The heading's double quotes test attribute-free text escaping. The empty third abbreviation goes
// with componentCount 3. current.list is what the side panel under "NEXT ROUTINE" splits on ';'.
SynchroEvent Duet() {
  SynchroEvent e;
  e.kindWord = "Duet";
  e.kind = 1;
  e.combinedHeading = "Duet Free \"A\" Final";
  e.componentAbbreviations = {"TM", "AI", ""};
  e.componentCount = 3;  // a component line ending in ";": still two rows per entry
  e.previous = {"Smith & Sons", "ANNA SMITH;BEA JONES", "", ""};
  e.current = {"Orcas", "DEE KIM;EVE MOSS", "", ""};
  e.previousComponents = {"88.1", "87.2", "175.3"};
  e.previousBodyScore = "170.0";
  return e;
}

}  // namespace

TEST(SynchroTvPage, ADuetPageStepsByEntryAndEscapesWhatComesFromFiles) {
  const StringGrid g = DuetGrid();
  const SynchroEvent e = Duet();
  CountryTable countries;
  // Fields by position are grid, event, countries, two flags, style host and a last string. The
  // style host's trailing slash is joined straight onto the QVNLiveScores path checked below.
  SynchroTvInputs in{g, e, countries, false, false, "https://style.venue.test/", ""};
  const std::string page = SynchroTvHtml(in, "05:24:10 Dec-13,2026");

  // Row classes are counted per entry, not per grid row: three entries alternate even, odd, even,
  // and the first is even.
  EXPECT_EQ(Count(page, "<tr class=\"row-even\">"), 2u);
  EXPECT_EQ(Count(page, "<tr class=\"row-odd\">"), 1u);
  EXPECT_LT(page.find("row-even"), page.find("row-odd"));
  EXPECT_NE(page.find("<td width=\"360\">Swimmers</td>"), std::string::npos);
  EXPECT_NE(page.find("<td width=\"360\">ANNA SMITH<br>BEA JONES</td>"), std::string::npos);
  EXPECT_NE(page.find("<td width=\"360\">CARA LEE</td>"), std::string::npos);  // no second swimmer
  EXPECT_NE(page.find("<td width=\"360\">Smith &amp; Sons &lt;SC&gt;</td>"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"page-title\">Duet Free &quot;A&quot; Final</p>"), std::string::npos);
  // Two panel cells per entry, and the routine only where there is a panel score.
  EXPECT_EQ(Count(page, "<td width=\"120\">"), 3u + 3 * 3);
  // The first grid row's column 11 is the value shown as the entry's routine total.
  EXPECT_NE(page.find("<td width=\"120\">175.3000</td>"), std::string::npos);
  EXPECT_EQ(Count(page, "<td width=\"120\">&nbsp</td>"), 1u);  // the third team has no scores yet
  EXPECT_NE(page.find("<p>ANNA SMITH<br>BEA JONES</p>"), std::string::npos);
  EXPECT_NE(page.find("href = \"https://style.venue.test/QVNLiveScores/css/QVN_AS-styles.css\""), std::string::npos);
  // The timestamp argument is copied verbatim into a creation comment that ends in CR LF.
  EXPECT_NE(page.find("<!-- Created 05:24:10 Dec-13,2026 -->\r\n"), std::string::npos);
  // Blank lines made of CR LF pairs give "\r\n\r\n", which has no "\n\n". So this only fails where
  // two bare line feeds meet.
  EXPECT_EQ(page.find("\n\n"), std::string::npos) << "every line ends in CR LF";
}

TEST(SynchroTvPage, TheChampionshipColumnSumsThePanelsOrLeavesACellBlank) {
  StringGrid g = DuetGrid();
  SynchroEvent e = Duet();
  e.kindWord = "Team";
  e.kind = 2;
  CountryTable countries;
  // Both flags are set; this is what brings in the Nation and Champ columns asserted below.
  SynchroTvInputs in{g, e, countries, true, true, "", ""};
  const std::string page = SynchroTvHtml(in, "t");
  EXPECT_EQ(page.find("Swimmers"), std::string::npos);  // a team page has no swimmers column
  EXPECT_NE(page.find("<td width=\"360\">Nation</td>"), std::string::npos);
  EXPECT_NE(page.find("<td width=\"120\">Champ</td>"), std::string::npos);
  // First entry: 88.1000 + 87.2000 = 175.3, written with four decimals in the sum cell, then the
  // routine's own 175.3000.
  EXPECT_NE(page.find("<td width=\"120\">175.3000</td>\r\n         <td width=\"120\">175.3000</td>"), std::string::npos);
  // "x" is no number: the sum cell stays blank, the routine text is shown.
  EXPECT_NE(page.find("<td width=\"120\">&nbsp</td>\r\n         <td width=\"120\">x</td>"), std::string::npos);
  // Pins the number of borderless spacer cells of each width emitted in this mode.
  EXPECT_EQ(Count(page, "<td width=120 style='border:none'></td>"), 4u);
  EXPECT_EQ(Count(page, "<td width=360 style='border:none'></td>"), 1u);
}

TEST(SynchroTvPage, TheSidePanelBreaksTheSwimmerListBeforeEscapingEachName) {
  struct Case {
    const char* list;
    const char* paragraph;
  } cases[] = {
      {"SMITH & CO;DOE, Ann", "<p>SMITH &amp; CO<br>DOE, Ann</p>"},
      {"A <B>;\"C\";", "<p>A &lt;B&gt;<br>&quot;C&quot;<br></p>"},
      {"ANNA SMITH;BEA JONES", "<p>ANNA SMITH<br>BEA JONES</p>"},
      {"", "<p></p>"},
  };
  const StringGrid g = DuetGrid();
  CountryTable countries;
  // Splitting on ';' must happen before escaping. Otherwise the ';' inside "&amp;" would start a
  // new line. A trailing ';' leaves a trailing "<br>", and an empty list leaves an empty
  // paragraph.
  for (const Case& c : cases) {
    SynchroEvent e = Duet();
    e.current.list = c.list;
    const std::string page = SynchroTvHtml({g, e, countries, false, false, "", ""}, "t");
    // The search starts after "NEXT ROUTINE" so that it hits the side panel's paragraph and not
    // the same names in the table. The indent and CR LF make the match a whole line.
    const std::size_t next = page.find("NEXT ROUTINE");
    ASSERT_NE(next, std::string::npos);
    EXPECT_NE(page.find("           " + std::string(c.paragraph) + "\r\n", next), std::string::npos) << c.list;
  }
}

class SynchroTvBuild : public WorkingFolderTest {};

TEST_F(SynchroTvBuild, WrittenWholeUploadedUnlessPausedAndNothingBeforeTheFirstRefresh) {
  const StringGrid g = DuetGrid();
  const SynchroEvent e = Duet();
  CountryTable countries;
  SynchroTvInputs in{g, e, countries, false, false, "", ""};
  bool paused = false;
  std::vector<std::string> log, uploads;
  // The callbacks are: log a line, report whether uploads are paused, and upload (local path,
  // remote name). The lambda records "remote local".
  SynchroTvPage page(dir_, {[&](const std::string& l) { log.push_back(l); }, [&] { return paused; },
                            [&](const std::string& local, const std::string& remote) { uploads.push_back(remote + " " + local); }});
  // With the second argument false, nothing is written: the page file does not even exist
  // afterwards.
  page.BuildSynchroTvPage(in, false);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "QVNTV.html"));
  page.BuildSynchroTvPage(in, true);
  EXPECT_NE(Read(dir_ / "QVNTV.html").find("ANNA SMITH"), std::string::npos);
  EXPECT_EQ(uploads, std::vector<std::string>{"QVNTV.html " + (dir_ / "QVNTV.html").string()});
  // Each build logs exactly three lines: building first, uploading last.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find(" 16A Building file QVNTV.html"), std::string::npos);
  EXPECT_NE(log[2].find(" 22A  Uploading file QVNTV.html"), std::string::npos);
  // While paused, the build still writes and logs its three lines, which is why the log reaches
  // six. The upload callback is not called again.
  paused = true;
  page.BuildSynchroTvPage(in, true);
  EXPECT_EQ(uploads.size(), 1u);
  EXPECT_EQ(log.size(), 6u);
  EXPECT_FALSE(page.Busy());
}

// A build that fails (the page cannot be written, or its upload throws on a
// dead link) must not keep the next builds from running.
TEST_F(SynchroTvBuild, AFailedBuildLeavesTheNextOneFree) {
  const StringGrid g = DuetGrid();
  const SynchroEvent e = Duet();
  CountryTable countries;
  SynchroTvInputs in{g, e, countries, false, false, "", ""};
  bool linkDead = true;
  std::vector<std::string> uploads;
  SynchroTvPage page(dir_, {[](const std::string&) {}, [] { return false; },
                            [&](const std::string&, const std::string& remote) {
                              // The exception escapes BuildSynchroTvPage; the test checks that
                              // Busy is cleared anyway.
                              if (linkDead) throw std::runtime_error("Could not change to the folder on the web server");
                              uploads.push_back(remote);
                            }});
  EXPECT_THROW(page.BuildSynchroTvPage(in, true), std::runtime_error);
  EXPECT_FALSE(page.Busy());
  linkDead = false;
  std::filesystem::remove(dir_ / "QVNTV.html");
  // A directory under the page's name makes writing the file fail with a runtime_error.
  std::filesystem::create_directories(dir_ / "QVNTV.html" / "in-the-way");  // the page cannot be written
  EXPECT_THROW(page.BuildSynchroTvPage(in, true), std::runtime_error);
  EXPECT_FALSE(page.Busy());
  std::filesystem::remove_all(dir_ / "QVNTV.html");
  page.BuildSynchroTvPage(in, true);
  // Only one upload is recorded, because the first call threw before push_back.
  EXPECT_EQ(uploads, std::vector<std::string>{"QVNTV.html"});
  EXPECT_NE(Read(dir_ / "QVNTV.html").find("ANNA SMITH"), std::string::npos);
}

class SynchroTvBrowser : public WorkingFolderTest {};

TEST_F(SynchroTvBrowser, TheTableReadsAsWritten) {
  const StringGrid g = DuetGrid();
  const SynchroEvent e = Duet();
  CountryTable countries;
  const auto page = Write("QVNTV.html", SynchroTvHtml({g, e, countries, false, false, "", ""}, "05:24:10 Dec-13,2026"));
  auto dom = BrowseFile(page, "synchro_tv");
  // BrowseFile gives an empty result when no browser is present, so the test is skipped rather
  // than failed.
  if (!dom) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  // The text is matched against the DOM as serialised. "&" and "<>" come back as entities, and the
  // heading's quotes come back as plain characters.
  for (const char* text : {"ANNA SMITH<br>BEA JONES", "Smith &amp; Sons &lt;SC&gt;", "175.3000", "Duet Free \"A\" Final"})
    EXPECT_NE(dom->find(text), std::string::npos) << text << "\n" << *dom;
}
