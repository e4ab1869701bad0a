// The competitor list for the results site.
#include "web/competitors_web_list.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every byte against the folding table as it is written down, row by row.
std::map<int, std::string> ExpectedFolds() {
  // Each row maps its listed single characters and its inclusive code ranges to one replacement.
  // The emplace check fails the test if a byte is listed in two rows.
  struct Row {
    std::string to;
    std::string chars;                   // single characters
    std::vector<std::pair<int, int>> codes;  // inclusive ranges
  };
  // Bytes missing from every row are expected to fold to themselves.
  const Row rows[] = {
      {" and ", "&", {}},
      {"`", "'", {}},
      {" ",
       "!\"#$%*+<=>?@[]^{|}~",
       {{0x84, 0x8C}, {0x95, 0x95}, {0x98, 0x9C}, {0xA4, 0xAC}, {0xAE, 0xB3}, {0xB6, 0xB6}, {0xB9, 0xBF},
        {0xC6, 0xC6}, {0xD7, 0xD7}, {0xDE, 0xDE}, {0xE6, 0xE6}, {0xF0, 0xF0}, {0xF7, 0xF7}}},
      {"A", "", {{0xC0, 0xC5}}},
      {"B", "", {{0xDF, 0xDF}}},
      {"C", "", {{0xC7, 0xC7}}},
      {"D", "", {{0xD0, 0xD0}}},
      {"E", "", {{0x80, 0x80}, {0xC8, 0xCB}}},
      {"I", "", {{0xCC, 0xCF}}},
      {"L", "", {{0xA3, 0xA3}}},
      {"N", "", {{0xD1, 0xD1}}},
      {"O", "", {{0xD2, 0xD6}, {0xD8, 0xD8}}},
      {"U", "", {{0xD9, 0xDC}}},
      {"Y", "", {{0x9F, 0x9F}, {0xDD, 0xDD}}},
      {"Z", "", {{0x8E, 0x8E}}},
      {"a", "", {{0xE0, 0xE5}}},
      {"b", "", {{0xFE, 0xFE}}},
      {"c", "", {{0xA2, 0xA2}, {0xE7, 0xE7}}},
      {"e", "", {{0xE8, 0xEB}}},
      {"f", "", {{0x83, 0x83}}},
      {"i", "", {{0xA1, 0xA1}, {0xEC, 0xEF}}},
      {"n", "", {{0xF1, 0xF1}}},
      {"o", "", {{0xF2, 0xF6}, {0xF8, 0xF8}}},
      {"u", "", {{0xB5, 0xB5}, {0xF9, 0xFC}}},
      {"y", "", {{0xFD, 0xFD}, {0xFF, 0xFF}}},
      {"z", "", {{0x9E, 0x9E}}},
  };
  std::map<int, std::string> folds;
  for (const Row& row : rows) {
    for (unsigned char c : row.chars) EXPECT_TRUE(folds.emplace(c, row.to).second) << int(c);
    for (auto [first, last] : row.codes)
      for (int b = first; b <= last; ++b) EXPECT_TRUE(folds.emplace(b, row.to).second) << b;
  }
  return folds;
}

// Without rows, the grid stays exactly as InitCompetitorList left it. Otherwise row 0 keeps its
// heading and each data row is padded to CompetitorColumns cells.
StringGrid List(const std::vector<std::vector<std::string>>& rows) {
  StringGrid g;
  InitCompetitorList(g);
  if (rows.empty()) return g;
  g.setRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<std::string> row = rows[i];
    row.resize(CompetitorColumns);
    g.setRow(static_cast<int>(i) + 1, row);
  }
  return g;
}

// Counts overlapping matches, since each search restarts one past the previous match's start.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(FoldWebText, EveryByte) {
  const std::map<int, std::string> folds = ExpectedFolds();
  for (int b = 0; b < 256; ++b) {
    const std::string in(1, static_cast<char>(b));
    auto at = folds.find(b);
    EXPECT_EQ(FoldWebText(in), at == folds.end() ? in : at->second) << "byte " << std::hex << b;
  }
  // "&" folds to " and ", so with its own surrounding spaces it leaves two spaces on each side.
  // "'" becomes "`".
  EXPECT_EQ(FoldWebText("O'NEIL & S\xE9\xE1n, \xDE\xFE"), "O`NEIL  and  Sean,  b");
}

TEST(CompetitorXml, FoldedNamesEscapedUtf8AndTheTrampolineEntries) {
  // Name, country, club, alias, TRS, DMT, TUM, SYN, sex.
  const StringGrid g = List({{"O'NEIL,Se\xE1n", "IRL", "Cork & Kerry", "", "X", "", "X", "", "F"},
                             {"D\x81" "AL,\x93Q\x94", "CAN", "Air <1>", "", "", "", "", "X", "M"}});
  KnownCompetitorList known;
  CompetitorsWebInputs in(g, known, SportMode::Trampoline);
  const std::string xml = BuildCompetitorXml(in);
  EXPECT_EQ(xml.substr(0, xml.find("\t<bio>")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<competitors>\r\n"
            "\t<competitor id=\"1\" first_name=\"Sean\" last_name=\"O`NEIL\" sex=\"F\" nation=\"IRL\" "
            "club=\"Cork  and  Kerry\" card_num=\"\" image_file_name=\"O`NEIL,Sean.jpg\" diver_link=\"\">\r\n");
  // The trampoline flags are written as TRA, DMT, TUM and SYN elements after an empty bio block.
  EXPECT_NE(xml.find("\t<bio>\r\n\t\t<display date=\"\" event=\"\" description=\"\"/>\r\n\t</bio>\r\n"
                     "\t\t<TRA>X</TRA>\r\n\t\t<DMT></DMT>\r\n\t\t<TUM>X</TUM>\r\n\t\t<SYN></SYN>\r\n\t</competitor>\r\n"),
            std::string::npos);
  // Kept bytes become UTF-8; what folding leaves of markup is escaped.
  EXPECT_NE(xml.find("first_name=\"\xE2\x80\x9CQ\xE2\x80\x9D\""), std::string::npos) << xml;
  // Folding turns "<" and ">" into spaces, so "<1>" leaves " 1 ".
  EXPECT_NE(xml.find("club=\"Air  1 \""), std::string::npos);
  EXPECT_EQ(xml.substr(xml.size() - 16), "</competitors>\r\n");

  // With nations shown, nation carries the club and club the country, unfolded.
  in.nationMode = true;
  // In nation mode the fields swap and are escaped instead of folded, so "&" becomes "&amp;".
  const std::string swapped = BuildCompetitorXml(in);
  EXPECT_NE(swapped.find("nation=\"Cork &amp; Kerry\" club=\"IRL\""), std::string::npos) << swapped;
}

TEST(CompetitorXml, TheNoneFoundRowIsNoCompetitor) {
  StringGrid g;
  InitCompetitorList(g);
  KnownCompetitorList known;
  EXPECT_EQ(BuildCompetitorXml(CompetitorsWebInputs(g, known, SportMode::Trampoline)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<competitors>\r\n</competitors>\r\n");
  // The list as initialised yields no competitor element, and the HTML table holds only its
  // heading row.
  EXPECT_EQ(Count(BuildCompetitorsHtml(CompetitorsWebInputs(g, known, SportMode::Diving), "stamp"), "<TR>"), 1u);
}

TEST(CompetitorsHtml, ColumnsByOrderAndLinksForKnownNames) {
  const StringGrid g = List({{"LEE,ANNA", "CAN", "A&B Club"}, {"SMITH,JO \"J\"", "USA", "Sharks"}});
  KnownCompetitorList known;
  known.add("SMITH,JO \"J\"");
  CompetitorsWebInputs in(g, known, SportMode::Diving);
  in.biographyHost = "bio.example";
  // Names become links only when listed in known and a biography host is set. The link query
  // encodes the space as %20 and the quotes as %22.
  const std::string page = BuildCompetitorsHtml(in, "09:00:00 Dec-13,2026");
  EXPECT_EQ(page.substr(0, page.find("<head>")),
            "<!-- Competitor list generated by Tavolux -->\r\n"
            "<!-- Created 09:00:00 Dec-13,2026 --><html>\r\n");
  EXPECT_NE(page.find("<TABLE width=600 BORDER=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n<TR>\r\n"
                      "  <TD align=left width=60><font><B>#</B></font></TD>\r\n"
                      "  <TD align=left width=200><font><B>Name</B></font></TD>\r\n"
                      "  <TD align=left width=60><font><B>Nation</B></font></TD>\r\n"
                      "  <TD align=left width=300><font><B>Club</B></font></TD>\r\n</TR>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("  <TD align=left width=200><font> LEE,ANNA </font></TD>\r\n"
                      "  <TD align=left width=60><font> CAN </font></TD>\r\n"
                      "  <TD align=left width=300><font> A&amp;B Club </font></TD>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<A HREF=\"http://bio.example/competition_divers.asp?DIVERNAME=SMITH,JO%20%22J%22"
                      "&amp;DisplayBorder=True\" Target=\"Divers\">SMITH,JO &quot;J&quot;</A>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Click any diver to see other results!"), std::string::npos);

  in.biographyHost.clear();  // no host, no link
  // Country order drops the Club column, narrows the table to 300 and centres the nation as the
  // last cell. Club order drops the Nation column instead.
  in.order = OrderCountry;
  const std::string byCountry = BuildCompetitorsHtml(in, "stamp");
  EXPECT_EQ(Count(byCountry, "<A HREF"), 0u);
  EXPECT_NE(byCountry.find("<TABLE width=300"), std::string::npos);
  EXPECT_NE(byCountry.find("  <TD align=center width=60><font> USA </font></TD>\r\n</TR>"), std::string::npos);
  EXPECT_EQ(Count(byCountry, "Club"), 0u);
  in.order = OrderClub;
  EXPECT_EQ(Count(BuildCompetitorsHtml(in, "stamp"), "Nation"), 0u);
}

TEST(CompetitorsHtml, SynchroRowsShareAClassPerClub) {
  const StringGrid g = List({{"A,A", "CAN", "Nage"}, {"B,B", "CAN", "Nage"}, {"C,C", "FRA", "Sirenes"},
                             {"D,D", "CAN", "Nage"}});
  KnownCompetitorList known;
  CompetitorsWebInputs in(g, known, SportMode::Synchro);
  in.order = OrderClub;
  in.styleHost = "https://style.example/";
  const std::string page = BuildCompetitorsHtml(in, "stamp");
  std::vector<std::string> classes;
  // The four characters after "row-" read "even" or `odd"`. The class flips only when the club
  // changes: Nage, Nage, Sirenes, Nage gives even, even, odd, even.
  for (std::size_t at = page.find("<tr class=\"row-"); at != std::string::npos; at = page.find("<tr class=\"row-", at + 1))
    classes.push_back(page.substr(at + 15, 4));
  EXPECT_EQ(classes, (std::vector<std::string>{"even", "even", "odd\"", "even"}));
  EXPECT_NE(page.find("<B>Swimmer</B>"), std::string::npos);
  EXPECT_NE(page.find("href = \"https://style.example/QVNLiveScores/css/QVN_AS-styles.css\""), std::string::npos);
  EXPECT_NE(page.find("<body bgcolor=\"#ffffff\" lang=\"FR-CA\">"), std::string::npos);
}
