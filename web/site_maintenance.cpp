/*
 * Moves the operator's site settings between Resolution.ini, the menu and dialog controls, and
 * plain text. The four header lines travel between [Heading] and the headings dialog through one
 * table of keys, defaults and edit members. The menu's captions and visibility follow the sport
 * and the Flash option. The free functions build the header page, placeholder page names, live
 * folder names from timetable rows, PDF export names and lookups, and site addresses from their
 * arguments.
 */
#include "web/site_maintenance.h"

#include <climits>
#include <system_error>

#include "core/text_ops.h"
#include "data/hxg_file.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "web/event_codes.h"

namespace fs = std::filesystem;

namespace {

// One header line: its key in [Heading], the default used when the key is absent, and a pointer to
// the dialog edit that holds it. Load and Save walk the same table in the same order.
struct HeadingLine {
  const char* key;
  const char* def;
  Edit THeaderForm::*edit;
};

// The order follows Edit1 to Edit4, which BuildResultsHeaderHtml prints as name, location, dates
// and provider.
const HeadingLine kHeadings[] = {{"Line1", "Meet Name", &THeaderForm::Edit1},
                                 {"Line2", "Location", &THeaderForm::Edit2},
                                 {"Line3", "Meet Dates", &THeaderForm::Edit3},
                                 {"Line4", "Quorvane (QVN) Inc.", &THeaderForm::Edit4}};

// The sport's folder on the site, slashes on both sides; any mode other than synchro and
// trampoline is filed under diving.
std::string SportPath(SportMode mode) {
  switch (mode) {
    case SportMode::Synchro: return "/synchro/";
    case SportMode::Trampoline: return "/trampoline/";
    default: return "/diving/";
  }
}

}  // namespace

void THeaderForm::Load(const IniFile& resolution) {
  for (const HeadingLine& h : kHeadings) (this->*h.edit).text = resolution.readString("Heading", h.key, h.def);
}

bool THeaderForm::Save(IniFile& resolution, std::string* error) const {
  for (const HeadingLine& h : kHeadings)
    if (!resolution.writeString("Heading", h.key, (this->*h.edit).text, error)) return false;
  return true;
}

void SiteMenu::Show(SportMode mode, bool flash) {
  // Synchro posts its start order through the same item, so its caption names both.
  FinalResults1.caption = mode == SportMode::Synchro ? "Post Start Order / Results" : "Post Final Results";
  // The message board, time zone and rebuild items are shown only when flash is set.
  for (Button* item : {&MessageBoard1, &SetTimeZone1, &BuildAllMenu}) item->visible = flash;
  // Every site needs the files its pages link to; Flash adds its live folders.
  BuildBlankSite1.visible = true;
  ShowLiveAB.visible = flash;
  // The headings and default-page items are hidden exactly when the Flash items are shown.
  for (Button* item : {&HeadingsPage3, &HeadingsPage2, &BlankFinalResults1, &DefaultLiveResults1,
                       &GenerateDefaultResultsPageslocal1})
    item->visible = !flash;
}

void SiteMenu::Load(const IniFile& resolution) {
  // An unset, non-numeric or out-of-range zone falls back to -4, so a stored "20" shows as "Set
  // Time Zone UTC [-4]".
  const std::optional<int> zone = ParseTimeZone(resolution.readString("Settings", "TimeZone", "-4"));
  SetTimeZone1.caption = TimeZoneCaption(zone.value_or(-4));
  // The check and the remembered stored value take the same reading, and only the text "1" counts
  // as on.
  ShowLiveAB.checked = StoredShowLiveAB = resolution.readString("Settings", "ShowLiveAB", "0") == "1";
}

std::string TimeZoneCaption(int hours) { return "Set Time Zone UTC [" + std::to_string(hours) + "]"; }

std::optional<int> ParseTimeZone(std::string_view text) {
  // INT_MIN as the default puts any non-number outside the range, so "x" and "15" both give
  // nothing while "-12" and "14" pass.
  const int hours = StrToIntDef(text, INT_MIN);
  if (hours < -12 || hours > 14) return std::nullopt;
  return hours;
}

std::string BuildResultsHeaderHtml(const THeaderForm& h, const std::string& created) {
  // Every operator line is HTML-escaped, and the lines are joined with CRLF ends below.
  std::vector<std::string> lines = {
      "<!-- Results header made by Tavolux -->",
      // The stamp runs straight into the page, as the site's pages expect.
      "<!-- Created " + created + " --><html>",
      "<head>",
      "<title> Results Header </title>",
      "</head>",
      "<BODY BGCOLOR=\"#669966\">",
      "<H3><CENTER>",
      HtmlEscape(h.Edit1.text) + "<BR>",
      HtmlEscape(h.Edit2.text) + "<BR>",
      "<font size=-1> Date: " + HtmlEscape(h.Edit3.text) + "<BR>",
      "Results provided by: " + HtmlEscape(h.Edit4.text) + "</font>",
      "</CENTER></H3>",
      "</BODY>",
      "</HTML>",
  };
  std::string page;
  for (const std::string& line : lines) page += line + "\r\n";
  return page;
}

std::vector<std::string> DefaultResultsPageNames(bool masters) {
  std::vector<std::string> names;
  // Masters pages run over six boards and every category, with competition and event fixed at 0.
  if (masters) {
    for (int sex = 0; sex < 2; ++sex)
      for (int board = 0; board < 6; ++board)
        for (int category = 0; category < static_cast<int>(MastersCategories().size()); ++category)
          names.push_back(DivingPageFileName({sex, board, 0, 0, category}, true));
    return names;
  }
  // Otherwise there are three boards. With eight competition texts, for example, each sex and
  // board gets six single pages plus two pairs, ten names, sixty in all.
  const int competitions = static_cast<int>(DivingCompetitionTexts().size());
  for (int sex = 0; sex < 2; ++sex)
    for (int board = 0; board < 3; ++board)
      for (int competition = 0; competition < competitions; ++competition) {
        // The group competitions have a prelims and a finals page each.
        if (competition > 5) {
          for (int event = 0; event < 2; ++event) names.push_back(DivingPageFileName({sex, board, competition, event, 0}, false));
        } else {
          names.push_back(DivingPageFileName({sex, board, competition, 0, 0}, false));
        }
      }
  return names;
}

std::string TrampolineFolderCode(std::string_view code) {
  // Lower-casing and turning '+' into '_' come before SafeFileName makes the result a single
  // folder name.
  std::string folder = cp1252::lower(std::string(code));
  for (char& c : folder)
    if (c == '+') c = '_';
  return SafeFileName(std::move(folder));
}

std::vector<std::string> BlankSiteFolders(const HxgFile& t, SportMode mode) {
  std::vector<std::string> folders;
  // Row 1 is skipped, and rows run to RowCount inclusive.
  for (int r = 2; r <= t.RowCount(); ++r) {
    std::string code;
    if (mode == SportMode::Trampoline) {
      code = TrampolineFolderCode(t.Cell(39, r));
    } else {
      // A column that is not a number reads as -1 and is passed to BuildEventCode as such.
      const auto index = [&](int col) { return StrToIntDef(t.Cell(col, r), -1); };
      code = BuildEventCode(index(4), index(6), index(7), index(5));
      for (char& c : code)
        if (c == '+') c = '_';
      code = SafeFileName(std::move(code));
    }
    // A row that yields an empty code gets no folder, so the list can be shorter than the
    // timetable.
    if (!code.empty()) folders.push_back(std::move(code));
  }
  return folders;
}

fs::path ExportPdfFolder(std::string_view program) {
  // Either separator counts, so Windows and local paths split alike. A path without one, or with
  // one only at the front, leaves an empty folder, which becomes ".".
  const std::size_t slash = program.find_last_of("/\\");
  const std::string folder(slash == std::string_view::npos ? std::string_view() : program.substr(0, slash));
  return fs::path(folder.empty() ? "." : folder) / "Exports" / "pdf";
}

std::string ExportFileName(std::string_view title) {
  std::string name;
  std::size_t start = 0;
  // Each word is made safe on its own, so the blanks between words stay.
  while (true) {
    const std::size_t blank = title.find(' ', start);
    // When no blank is left, npos as the length takes the rest of the title.
    const std::string_view word = title.substr(start, blank == std::string_view::npos ? blank : blank - start);
    name += SafeFileName(std::string(word));
    if (blank == std::string_view::npos) break;
    name += ' ';
    start = blank + 1;
  }
  // A leading dot of any later word is harmless; one at the start is not.
  std::size_t i = 0;
  while (i < name.size() && (name[i] == '.' || name[i] == ' ')) name[i++] = '_';
  return name;
}

std::vector<std::string> TrampolineDocumentTitles(std::string_view prefix, std::string_view sex, std::string_view event,
                                                  std::string_view group, std::string_view type) {
  static const char* const men[] = {" Mens ", " Hommes ", " Mens-Hommes "};
  static const char* const women[] = {" Womens ", " Femmes ", " Womens-Femmes "};
  static const char* const mixed[] = {" Mixed ", " Combine ", " Mixed-Combine "};
  const bool isMixed = sex == "X";
  // Any sex other than "M" and "X" gets the women's words.
  const char* const* words = sex == "M" ? men : isMixed ? mixed : women;
  std::vector<std::string> titles;
  for (int language = 0; language < 3; ++language) {
    // Each sex word carries its own blanks. With prefix "Start List ", event "Trampoline", sex
    // "F", group "Senior" and type "Results", the English title is "Start List Trampoline Womens
    // Senior Results".
    std::string title = std::string(prefix) + std::string(event) + words[language];
    // Mixed titles skip the group but still get the blank below, leaving two blanks before the
    // type.
    if (!isMixed) title += std::string(group);
    title += " " + std::string(type);
    titles.push_back(std::move(title));
  }
  return titles;
}

std::optional<fs::path> FirstExistingPdf(const fs::path& folder, const std::vector<std::string>& titles, int* which) {
  // Titles are tried in their given order, so with TrampolineDocumentTitles the English name wins
  // over French and then the combined form.
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const fs::path file = folder / (ExportFileName(titles[i]) + ".pdf");
    // A file that cannot be checked counts as absent instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
      if (which) *which = static_cast<int>(i);
      return file;
    }
  }
  return std::nullopt;
}

bool SamePathIgnoringCase(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Both steps share one error_code that is never read, so failures are not reported; the
  // comparison runs on whatever paths come back.
  const fs::path x = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path y = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return cp1252::equalsIgnoreCase(x.string(), y.string());
}

bool IsWebHostName(std::string_view host) {
  if (host.empty()) return false;
  // Only ASCII letters, digits, '-', '.' and ':' pass; ':' is accepted anywhere, which lets a port
  // follow the host.
  for (char c : host) {
    const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == ':';
    if (!fits) return false;
  }
  return true;
}

std::string LinkAddress(int tag, SportMode mode, const std::string& webHost, const std::string& sportFolder) {
  // Tags 11 and 2 depend on the sport, while 3 to 10 always point into the diving folder. Tags 1,
  // 6 and any other value give an empty address.
  const std::string site = "http://" + webHost;
  const std::string rebuild = site + "/diving/Generic/createapplications.asp";
  switch (tag) {
    case 11:
      // Synchro's live page is the given sport folder itself; other sports open the live index
      // under their SportPath.
      if (mode == SportMode::Synchro) return site + sportFolder;
      return site + SportPath(mode) + "live/index.aspx?l=Generic";
    case 2:
      if (mode == SportMode::Synchro) return site + "/synchro/Generic/QVNTVDISPLAY.htm";
      return site + SportPath(mode) + "Generic";
    case 3: return site + "/diving/chat2_1/conversation.asp";
    case 4: return site + "/diving/chat2_1/say_it.asp";
    case 5: return site + "/diving/chat2_1/clear_it.asp";
    case 7: return rebuild;
    case 8: return rebuild + "?Chat=1";
    case 9: return rebuild + "?Video=1";
    case 10: return rebuild + "?Chat=1&Video=1";
    default: return {};
  }
}

std::string SiteSettingsText(SportMode mode, const std::string& webHost) {
  return "Results Location : http://" + webHost + SportPath(mode) + "Generic";
}
