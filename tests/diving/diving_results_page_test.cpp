/*
 * Tests the HTML live results page built from a DivingState, a standings grid and a list of known
 * competitors. A small fixture fills in one round in progress, and each test edits the state and
 * searches the returned page text for fragments. The fragments pin down escaping, the biography
 * links for known names, the status text for final and results-only events, and the heading of the
 * last column by sort order. One test opens the written page in a headless browser and is skipped
 * when none is installed.
 */
#include "diving/diving_results_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/app_test_util.h"
#include "tests/support/browser.h"

namespace {

// Substring search, because the page is compared by fragments rather than as a whole.
bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// The grid rows 1 and 2 hold marker, rank(previous), name, total and club. Row 0 and the third row
// are left as the grid creates them.
struct PageFixture {
  DivingState state;
  StringGrid grid{5, 3};
  KnownCompetitorList known;
  PageFixture() {
    // The event parts are padded to ten characters and appear joined without separators in the
    // page title.
    state.event = {"Final", "Womens    ", "Senior    ", "3 Metre   ", "3", "4", "6", "", ""};
    state.last = {"Mary Ann LEE", "USA <Club>", "2", "1", "7"};
    state.next = {"Emilie LAROCHE", "CAN", "3", "4", "3"};
    state.lastDive = {"105B", "2.4", "Forward 2 1/2 Somersault Pike", "", "", ""};
    state.marks = {"7.5", "8.0", "9.5", "8.0", "7.0", "", "", "", "", "", ""};
    state.score = "55.20";
    grid.setRow(1, {"*", "1(2)", "Mary Ann LEE", "155.20", "USA"});
    grid.setRow(2, {"", "2(1)", "Emilie LAROCHE", "150.00", "CAN"});
    // The list entry is in surname-comma-forename form, and it matches "Mary Ann LEE" but not
    // "Emilie LAROCHE".
    known.add("Ann LEE,Mary");
  }
  std::string Page(const std::string& host = "bio.venue.test", int sortOrder = 0) {
    // A fixed creation time keeps the comment at the top of the page the same from run to run.
    return DivingResultsHtml({state, grid, known, sortOrder, host}, "06:10:00 Dec-13,2026");
  }
};

}  // namespace

// Each mark sits in its own 40-wide cell, and "<Club>" is HTML-escaped in the diver line.
TEST(DivingResultsPage, ALiveRoundShowsTheDiversOneMarkACellAndLinksKnownNames) {
  PageFixture f;
  const std::string page = f.Page();
  EXPECT_TRUE(Has(page, "<font> Round: 3</font>"));
  EXPECT_TRUE(Has(page, "<b>Womens    Senior    3 Metre   </b>"));
  EXPECT_FALSE(Has(page, "SYNCHRO"));
  EXPECT_TRUE(Has(page, "Countdown20.gif"));
  EXPECT_TRUE(Has(page, "<font color = white>7 - Mary Ann LEE (USA &lt;Club&gt;)</font>"));
  EXPECT_TRUE(Has(page, "title=\"Forward 2 1/2 Somersault Pike\""));
  EXPECT_TRUE(Has(page, "<font color = white>9.5</font></TD>\r\n  <TD align=left width=40><font color = white>8.0</font>"));
  EXPECT_TRUE(Has(page, "Score: 55.20"));
  // The name is encoded in the address; an unknown name gets no link.
  EXPECT_TRUE(Has(page, "<A HREF=\"http://bio.venue.test/competition_divers.asp?DIVERNAME=Ann%20LEE,Mary&amp;DisplayBorder=True\""));
  EXPECT_TRUE(Has(page, "<TD><font>Emilie LAROCHE</font></TD>"));
  EXPECT_TRUE(Has(page, "<TD title=\"Yet to dive in this round\">"));
  EXPECT_TRUE(Has(page, "<TD><font>1(2)</font></TD>"));
  EXPECT_TRUE(Has(page, "<!-- Created 06:10:00 Dec-13,2026 --><html>\r\n"));
  // Without a biography host nothing links.
  EXPECT_FALSE(Has(f.Page(""), "<A HREF"));
}

// In a final the countdown and current diver parts disappear. " SYNCHRO" follows the padded event
// type, and the rank "1(2)" is shown cut to "1(".
TEST(DivingResultsPage, FinalResultsDropTheDiversAndCutTheRank) {
  PageFixture f;
  f.state.final = true;
  f.state.synchronised = true;
  const std::string page = f.Page();
  EXPECT_TRUE(Has(page, "<font> END OF RESULTS </font>"));
  EXPECT_TRUE(Has(page, "3 Metre    SYNCHRO</b>"));
  EXPECT_FALSE(Has(page, "Countdown20.gif"));
  EXPECT_FALSE(Has(page, "Current Diver"));
  EXPECT_TRUE(Has(page, "Final Standings"));
  EXPECT_TRUE(Has(page, "  <TD > </TD>"));
  EXPECT_TRUE(Has(page, "<TD><font>1(</font></TD>"));
  // resultsOnly gives its own status text when final is false.
  f.state.final = false;
  f.state.resultsOnly = true;
  EXPECT_TRUE(Has(f.Page(), "<font> RESULTS ONLY </font>"));
}

// The last standings column is headed by the competitor list's sort order:
// 0 name, 1 country, 2 club.
TEST(DivingResultsPage, TheLastColumnIsHeadedByTheSortOrder) {
  struct Case {
    int order;
    const char* heading;
  } cases[] = {{0, "Nation-Club"}, {1, "Club"}, {2, "Nation"}};
  const std::vector<std::string> headings = {"Nation-Club", "Club", "Nation"};
  // For each order the cell right after the Total heading must carry that order's heading, and
  // none of the other two may appear in bold.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    PageFixture f;
    const std::string page = f.Page("bio.venue.test", c.order);
    const std::string head = "  <TD><font><b>Total</b></font></TD>\r\n  <TD><font><b>";
    const std::size_t at = page.find(head);
    ASSERT_NE(at, std::string::npos);
    const std::string cell = std::string(c.heading) + "</b></font></TD>\r\n</TR>";
    EXPECT_EQ(page.substr(at + head.size(), cell.size()), cell);
    for (const std::string& other : headings)
      if (other != c.heading) {
        EXPECT_FALSE(Has(page, "<b>" + other + "</b>")) << other;
      }
  }
}

class DivingResultsPageBrowser : public WorkingFolderTest {};

// The live page as a visitor's browser shows it.
TEST_F(DivingResultsPageBrowser, TheTableReadsAsWritten) {
  PageFixture f;
  const auto page = Write("Results.html", f.Page());
  auto dom = BrowseFile(page, "diving_results");
  // The test is skipped rather than failed when no browser can be started.
  if (!dom) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  for (const char* text : {"Mary Ann LEE", "Emilie LAROCHE", "155.20", "7 - Mary Ann LEE (USA &lt;Club&gt;)", "Score: 55.20"})
    EXPECT_NE(dom->find(text), std::string::npos) << text << "\n" << *dom;
}
