/*
 * Renders the competitor grid as text for the results site: an XML list with folded names and, for
 * trampoline, four discipline cells, or an HTML table whose columns follow the sort order. Both
 * builders walk grid rows 1 through LastRow, so row 0 is never written, and append CR LF lines
 * through a local lambda. FoldWebText looks bytes up in a 256-entry table that BuildFoldTable
 * fills once, on the first call. The XML builder folds its names and the texts it does not swap,
 * while the HTML builder only escapes the raw grid texts.
 */
#include "web/competitors_web_list.h"

#include <array>

#include "core/html_page.h"
#include "core/text_ops.h"
#include "web/live_data.h"

namespace {

// One replacement row: every byte inside any of its inclusive ranges becomes the text `to`.
struct Fold {
  const char* to;
  std::initializer_list<std::pair<unsigned char, unsigned char>> ranges;  // inclusive byte ranges
};

// Later rows never produce a character an earlier row replaces, so one
// lookup per byte gives what replacing row by row would.
std::array<const char*, 256> BuildFoldTable() {
  const Fold folds[] = {
      {" and ", {{'&', '&'}}},
      {"`", {{'\'', '\''}}},
      {" ",
       {{'!', '!'}, {'"', '"'}, {'#', '#'}, {'$', '$'}, {'%', '%'}, {'*', '*'}, {'+', '+'}, {'<', '<'},
        {'=', '='}, {'>', '>'}, {'?', '?'}, {'@', '@'}, {'[', '['}, {']', ']'}, {'^', '^'}, {'{', '{'},
        {'|', '|'}, {'}', '}'}, {'~', '~'}, {0x84, 0x8C}, {0x95, 0x95}, {0x98, 0x9C}, {0xA4, 0xAC},
        {0xAE, 0xB3}, {0xB6, 0xB6}, {0xB9, 0xBF}, {0xC6, 0xC6}, {0xD7, 0xD7}, {0xDE, 0xDE}, {0xE6, 0xE6},
        {0xF0, 0xF0}, {0xF7, 0xF7}}},
      {"A", {{0xC0, 0xC5}}},
      {"B", {{0xDF, 0xDF}}},
      {"C", {{0xC7, 0xC7}}},
      {"D", {{0xD0, 0xD0}}},
      {"E", {{0x80, 0x80}, {0xC8, 0xCB}}},
      {"I", {{0xCC, 0xCF}}},
      {"L", {{0xA3, 0xA3}}},
      {"N", {{0xD1, 0xD1}}},
      {"O", {{0xD2, 0xD6}, {0xD8, 0xD8}}},
      {"U", {{0xD9, 0xDC}}},
      {"Y", {{0x9F, 0x9F}, {0xDD, 0xDD}}},
      {"Z", {{0x8E, 0x8E}}},
      {"a", {{0xE0, 0xE5}}},
      {"b", {{0xFE, 0xFE}}},
      {"c", {{0xA2, 0xA2}, {0xE7, 0xE7}}},
      {"e", {{0xE8, 0xEB}}},
      {"f", {{0x83, 0x83}}},
      {"i", {{0xA1, 0xA1}, {0xEC, 0xEF}}},
      {"n", {{0xF1, 0xF1}}},
      {"o", {{0xF2, 0xF6}, {0xF8, 0xF8}}},
      {"u", {{0xB5, 0xB5}, {0xF9, 0xFC}}},
      {"y", {{0xFD, 0xFD}, {0xFF, 0xFF}}},
      {"z", {{0x9E, 0x9E}}},
  };
  // A null entry means the byte passes through unchanged; because only empty slots are filled, a
  // byte listed in two rows keeps the earlier row's text.
  std::array<const char*, 256> table{};
  // `b` is an int, so the inner loop stops after a range ending at 0xFF instead of wrapping round
  // as an unsigned char would.
  for (const Fold& f : folds)
    for (auto [first, last] : f.ranges)
      for (int b = first; b <= last; ++b)
        if (!table[static_cast<std::size_t>(b)]) table[static_cast<std::size_t>(b)] = f.to;
  return table;
}

// "LAST,First": the last name (first "'" as "`") and the first name, folded.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  // With no comma, find gives npos, so substr keeps the whole name as the last name and the first
  // name stays empty; e.g. "SMITH,Ann" gives "SMITH" and "Ann".
  const std::size_t comma = name.find(',');
  std::string last = name.substr(0, comma);
  const std::string first = comma == std::string::npos ? std::string() : name.substr(comma + 1);
  // The fold table also maps every "'" to "`", so any later apostrophes in the last name end up
  // the same way.
  const std::size_t quote = last.find('\'');
  if (quote != std::string::npos) last[quote] = '`';
  return {FoldWebText(last), FoldWebText(first)};
}

// The rows to publish: none for the "none found" row alone.
int LastRow(const StringGrid& list) { return HoldsOnlyPlaceholder(list) ? 0 : list.rowCount() - 1; }

// Gives name="value" followed by one blank, so calls can be chained into an attribute list; the
// value is escaped with XmlText.
std::string Attribute(const char* name, const std::string& value) {
  return std::string(name) + "=\"" + XmlText(value) + "\" ";
}

}  // namespace

// Each byte is read as unsigned char so that bytes above 0x7F index 128-255 rather than a negative
// slot.
std::string FoldWebText(std::string_view text) {
  static const std::array<const char*, 256> table = BuildFoldTable();
  std::string out;
  // This only reserves the input length; a longer replacement such as " and " makes the string
  // grow past it.
  out.reserve(text.size());
  for (char c : text) {
    const char* to = table[static_cast<unsigned char>(c)];
    if (to) out += to;
    else out += c;
  }
  return out;
}

// Row r becomes competitor id r, so ids start at 1 and follow grid order; a grid holding only the
// placeholder row yields the prologue and an empty competitors element.
std::string BuildCompetitorXml(const CompetitorsWebInputs& in) {
  const StringGrid& g = in.DiverList;
  std::string x;
  const auto line = [&x](const std::string& text) { x += text + "\r\n"; };
  line("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  line("<competitors>");
  for (int r = 1; r <= LastRow(g); ++r) {
    const auto [last, first] = SplitName(g.cell(ColName, r));
    const std::string& country = g.cell(ColCountry, r);
    const std::string& club = g.cell(ColClub, r);
    // With nations shown the two columns change places, as the site reads them.
    const std::string nation = in.nationMode ? club : FoldWebText(country);
    // Only the unswapped texts are folded; in nation mode both go out as read, escaped by
    // Attribute alone.
    const std::string clubShown = in.nationMode ? country : FoldWebText(club);
    // The image name is the folded full grid name, comma included, plus ".jpg", not the split name
    // parts.
    line("\t<competitor id=\"" + std::to_string(r) + "\" " + Attribute("first_name", first) +
         Attribute("last_name", last) + Attribute("sex", g.cell(ColSex, r)) + Attribute("nation", nation) +
         Attribute("club", clubShown) + "card_num=\"\" " +
         Attribute("image_file_name", FoldWebText(g.cell(ColName, r)) + ".jpg") + "diver_link=\"\">");
    line("\t<bio>");
    line("\t\t<display date=\"\" event=\"\" description=\"\"/>");
    line("\t</bio>");
    // The four trampoline cells come after the closed bio element, each escaped with XmlText.
    if (in.mode == SportMode::Trampoline) {
      line("\t\t<TRA>" + XmlText(g.cell(ColTRS, r)) + "</TRA>");
      line("\t\t<DMT>" + XmlText(g.cell(ColDMT, r)) + "</DMT>");
      line("\t\t<TUM>" + XmlText(g.cell(ColTUM, r)) + "</TUM>");
      line("\t\t<SYN>" + XmlText(g.cell(ColSYN, r)) + "</SYN>");
    }
    line("\t</competitor>");
  }
  line("</competitors>");
  return x;
}

std::string BuildCompetitorsHtml(const CompetitorsWebInputs& in, const std::string& stamp) {
  const StringGrid& g = in.DiverList;
  const bool synchro = in.mode == SportMode::Synchro;
  const bool nation = in.order != OrderClub;  // orders 0 and 1
  const bool club = in.order != OrderCountry;  // orders 0 and 2
  std::string h;
  const auto line = [&h](const std::string& text) { h += text + "\r\n"; };
  line("<!-- Competitor list generated by Tavolux -->");
  h += "<!-- Created " + stamp + " -->";  // the next line continues it
  line("<html>");
  line("<head>");
  line("<title> Competitor List </title>");
  // The synchro page takes its head block from SynchroPageHead and gets an empty style element;
  // the other sports get a single font rule.
  if (synchro) {
    h += SynchroPageHead(in.styleHost, in.fontHost);
    line("<style>");
  } else {
    line("<style>");
    line("font{text-decoration:none;font-size:10pt;}");
  }
  line("</style>");
  line("</head>");
  line(synchro ? "<body bgcolor=\"#ffffff\" lang=\"FR-CA\">" : "<BODY BGCOLOR=\"#FFD098\">");
  line("<p align=\"center\">");
  if (!synchro) line("<FONT SIZE=-1><I>");
  if (in.mode == SportMode::Diving) line("Click any diver to see other results!<BR></FONT>");
  // Country order shows only the Nation column, so the plain table is 300 wide instead of 600.
  if (synchro)
    line("<table class=\"results-table\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" style=\"\">");
  else
    line(std::string("<TABLE width=") + (in.order == OrderCountry ? "300" : "600") +
         " BORDER=\"0\" cellspacing=\"0\" cellpadding=\"0\">");

  line(synchro ? "       <tr class=\"header\">" : "<TR>");
  line("  <TD align=left width=60><font><B>#</B></font></TD>");
  line(synchro ? "  <TD align=left width=200><font><B>Swimmer</B></font></TD>"
               : "  <TD align=left width=200><font><B>Name</B></font></TD>");
  if (nation) line("  <TD align=left width=60><font><B>Nation</B></font></TD>");
  if (club) line("  <TD align=left width=300><font><B>Club</B></font></TD>");
  line("</TR>");

  // `clubs` counts runs of equal clubs, so each run of synchro rows shares one class and the class
  // alternates between runs; e.g. clubs A, A, B give counts 1, 1, 2, so row-even, row-even,
  // row-odd.
  int clubs = 0;
  std::string previousClub;
  for (int r = 1; r <= LastRow(g); ++r) {
    const std::string& name = g.cell(ColName, r);
    const std::string& country = g.cell(ColCountry, r);
    const std::string& clubName = g.cell(ColClub, r);
    if (synchro) {
      if (r == 1 || clubName != previousClub) ++clubs;
      previousClub = clubName;
      line(clubs % 2 ? "       <tr class=\"row-even\">" : "       <tr class=\"row-odd\">");
    } else {
      line("<TR>");
    }
    line("  <TD align=left width=60><font> " + std::to_string(r) + " </font></TD>");
    // A biography link needs a host and the trimmed name in the known list; the link carries the
    // percent-encoded trimmed name, while the text shown is the untrimmed name, HTML-escaped.
    if (!in.biographyHost.empty() && in.known.contains(Trim(name)))
      line("  <TD align=left width=200><font><A HREF=\"http://" + HtmlEscape(in.biographyHost) +
           "/competition_divers.asp?DIVERNAME=" + HtmlEscape(PercentEncode(Trim(name))) +
           "&amp;DisplayBorder=True\" Target=\"Divers\">" + HtmlEscape(name) + "</A></font></TD>");
    else
      line("  <TD align=left width=200><font> " + HtmlEscape(name) + " </font></TD>");
    // Country order centres the nation cell; in name order the nation cell is left-aligned.
    if (in.order == OrderCountry)
      line("  <TD align=center width=60><font> " + HtmlEscape(country) + " </font></TD>");
    else if (nation)
      line("  <TD align=left width=60><font> " + HtmlEscape(country) + " </font></TD>");
    if (club) line("  <TD align=left width=300><font> " + HtmlEscape(clubName) + " </font></TD>");
    line("</TR>");
  }
  // The footer repeats the stamp as the last-updated line.
  for (const std::string& l : {std::string("</TABLE>"), std::string("<FONT SIZE=-1><I>"),
                               "<BR>Last Updated : " + stamp, std::string("</CENTER>"), std::string("</BODY>"),
                               std::string("</HTML>")})
    line(l);
  return h;
}
