/*
 * Checks the stand-alone helpers that maintain the results site: the default results page names,
 * the time-zone entry, the results header page, the blank site folders made from a timetable, the
 * names of exported PDF documents, and the link addresses and host names the operator can enter.
 * Every check calls one helper with fixed input and compares its return value, so the tests need
 * no order and share no state apart from the working folder fixture that the folder test uses.
 */
#include "web/site_maintenance.h"

#include <gtest/gtest.h>

#include <set>

#include "data/hxg_file.h"
#include "platform/text_file.h"
#include "tests/support/app_test_util.h"
#include "tests/support/timetable_fixture.h"

namespace fs = std::filesystem;

// Every case also checks that the names are all different: a set built from the list keeps its
// size only when no name repeats.
TEST(SiteMaintenance, DefaultPageNamesAreDistinctDivingPageNames) {
  struct Case {
    bool masters;
    std::size_t count;
    const char* first;
    const char* last;
  };
  // The masters list has 288 names and the other list has 108; only the first and last names are
  // pinned here.
  const Case cases[] = {{true, 288, "w1m0f.html", "m10msyn23f.html"},
                        {false, 2 * 3 * 18, "w1mprelims.html", "m10mgroupff.html"}};
  for (const Case& c : cases) {
    const std::vector<std::string> names = DefaultResultsPageNames(c.masters);
    EXPECT_EQ(names.size(), c.count);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), c.count);
    EXPECT_EQ(names.front(), c.first);
    EXPECT_EQ(names.back(), c.last);
  }
}

// The accepted range runs from -12 to 14 hours. Blanks around the number are dropped. Fractions,
// letters, empty text and values too large for an int all give no value.
TEST(SiteMaintenance, TimeZoneIsAWholeNumberOfHoursFromUtc) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"-5", -5}, {" 14 ", 14}, {"-12", -12}, {"0", 0}, {"abc", std::nullopt}, {"", std::nullopt},
      {"-4.5", std::nullopt}, {"15", std::nullopt}, {"-13", std::nullopt}, {"99999999999", std::nullopt}};
  // The typed text is streamed with a failure so the failing case is named.
  for (const auto& [typed, hours] : cases) EXPECT_EQ(ParseTimeZone(typed), hours) << typed;
  // The caption puts the offset inside square brackets, with its sign when it is negative.
  EXPECT_EQ(TimeZoneCaption(-5), "Set Time Zone UTC [-5]");
}

// Quotes and angle brackets in the form's fields become HTML entities. The non-ASCII byte in the
// second field passes through unchanged. Every line ends in CR LF, and the time stamp is inserted
// exactly as it is passed.
TEST(SiteMaintenance, ResultsHeaderPage) {
  THeaderForm h;
  h.Edit1.text = "Winter \"Open\"";
  h.Edit2.text = "Montr\xE9" "al";
  h.Edit3.text = "Dec 12-13";
  h.Edit4.text = "<script>";
  EXPECT_EQ(BuildResultsHeaderHtml(h, "09:15:00 Dec-12,2026"),
            "<!-- Results header made by Tavolux -->\r\n"
            "<!-- Created 09:15:00 Dec-12,2026 --><html>\r\n"
            "<head>\r\n<title> Results Header </title>\r\n</head>\r\n<BODY BGCOLOR=\"#669966\">\r\n<H3><CENTER>\r\n"
            "Winter &quot;Open&quot;<BR>\r\nMontr\xE9" "al<BR>\r\n<font size=-1> Date: Dec 12-13<BR>\r\n"
            "Results provided by: &lt;script&gt;</font>\r\n</CENTER></H3>\r\n</BODY>\r\n</HTML>\r\n");
}

// Uses the working-folder fixture so that timetable files can be written and loaded from disk.
class BlankSiteFolderTest : public WorkingFolderTest {};

TEST_F(BlankSiteFolderTest, EachRowNamesOneFolderThatStaysOneFolder) {
  const HxgFile diving = HxgFile::Load(Write("d.hxg", DivingTimetable()));
  // Diving codes keep the case of the timetable file, one folder per event row.
  EXPECT_EQ(BlankSiteFolders(diving, SportMode::Diving), (std::vector<std::string>{"F3op", "M10op", "F1af", "M3synxf"}));
  const HxgFile tramp = HxgFile::Load(Write("t.hxg", TrampolineTimetable()));
  // Trampoline codes come out lower case with "+" turned into "_", the same folder names that the
  // live XML uses.
  EXPECT_EQ(BlankSiteFolders(tramp, SportMode::Trampoline), (std::vector<std::string>{"m_tra1", "f_tum1", "x_dmt2"}));
  // A code from the file that would climb out of the live folder.
  const HxgFile bad = HxgFile::Load(Write("b.hxg", "[General]\r\nOutput=Timetable\r\n[Details]\r\nRowCount=3\r\n"
                                                    "ColCount=39\r\nCol39Row2=../../x\r\nCol39Row3=\r\n"));
  // Row 3 has an empty code and is skipped, so only the rewritten "../../x" is left.
  const std::vector<std::string> folders = BlankSiteFolders(bad, SportMode::Trampoline);
  ASSERT_EQ(folders.size(), 1u);
  // The result has no slash and does not start with a dot, so the name stays one folder inside the
  // live folder.
  EXPECT_EQ(folders[0].find('/'), std::string::npos);
  EXPECT_NE(folders[0].front(), '.');
}

TEST(SiteMaintenance, ExportedPdfNames) {
  // The folder is "Exports/pdf" beside the executable. Backslash paths are split the same way as
  // forward-slash paths.
  EXPECT_EQ(ExportPdfFolder("/opt/qvn/rkt.exe"), fs::path("/opt/qvn/Exports/pdf"));
  EXPECT_EQ(ExportPdfFolder("C:\\Program Files\\QVN RKT\\WLBTarnvale.exe"),
            fs::path("C:\\Program Files\\QVN RKT") / "Exports" / "pdf");
  // Three titles come back in this order: the English sex word, the French one, then both joined
  // by a hyphen.
  EXPECT_EQ(TrampolineDocumentTitles("Detailed ", "M", "DMT", "Junior", "Final"),
            (std::vector<std::string>{"Detailed DMT Mens Junior Final", "Detailed DMT Hommes Junior Final",
                                      "Detailed DMT Mens-Hommes Junior Final"}));
  EXPECT_EQ(TrampolineDocumentTitles("Start List ", "X", "Synchro", "Open", "Final")[2],
            "Start List Synchro Mixed-Combine  Final");
  EXPECT_EQ(TrampolineDocumentTitles("Detailed ", "F", "Tumbling", "Senior", "Prelims")[0],
            "Detailed Tumbling Womens Senior Prelims");
  // Blanks stay; a title never reaches outside its folder.
  EXPECT_EQ(ExportFileName("Detailed DMT Mens Junior Final"), "Detailed DMT Mens Junior Final");
  // Slashes and the leading dots become "_", so "../../etc/passwd x" gives "___.._etc_passwd x".
  EXPECT_EQ(ExportFileName("../../etc/passwd x"), "___.._etc_passwd x");
}

TEST(SiteMaintenance, LinkAddresses) {
  const std::string host = "results.example.org";
  struct Case {
    int tag;
    SportMode mode;
    const char* address;
  };
  // The tag picks the link and the mode picks the sport folder. Tag 6 has no address and gives an
  // empty string.
  const Case cases[] = {
      {11, SportMode::Diving, "http://results.example.org/diving/live/index.aspx?l=Generic"},
      {11, SportMode::Synchro, "http://results.example.org/synchro/Generic"},
      {2, SportMode::Trampoline, "http://results.example.org/trampoline/Generic"},
      {2, SportMode::Synchro, "http://results.example.org/synchro/Generic/QVNTVDISPLAY.htm"},
      {4, SportMode::Trampoline, "http://results.example.org/diving/chat2_1/say_it.asp"},
      {9, SportMode::Diving, "http://results.example.org/diving/Generic/createapplications.asp?Video=1"},
      {6, SportMode::Diving, ""},
  };
  // The last argument is the site path. Only the synchro tag 11 and tag 2 addresses use it.
  for (const Case& c : cases) EXPECT_EQ(LinkAddress(c.tag, c.mode, host, "/synchro/Generic"), c.address) << c.tag;
  // A host name is refused when it is empty or holds a slash, a question mark, a blank or a quote,
  // because any of these would change the address built around it.
  for (const char* bad : {"", "evil.org/x?", "a b", "host\"onload"}) EXPECT_FALSE(IsWebHostName(bad)) << bad;
  // An IPv4 address with a port counts as a host name.
  EXPECT_TRUE(IsWebHostName("192.168.1.10:8080"));
}
