/*
 * Turns a timetable file into the event selection grids, the phase statuses saved in
 * Resolution.ini's [Phase], the config XML the live site reads, the schedule page and the synchro
 * results navigation page. Rows are read from 2 to RowCount; file row r becomes grid row r-1 and
 * XML id r-1, so grids and site number events alike. Diving keeps sex, group, board and phase in
 * columns 4 to 7, and trampoline fills the same places. Synchro puts its date in column 1, and
 * column 39 holds the event code where one is read. "u" is the status of an event with nothing
 * saved.
 */
#include "web/timetable.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

#include "core/html_page.h"
#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"
#include "data/sponsor_list.h"
#include "web/event_codes.h"
#include "web/live_data.h"

namespace fs = std::filesystem;

namespace {

// A trimmed whole number, or -1 for a blank or non-numeric cell, so lookups such as Nth and
// BuildEventCode get an out-of-range value instead of 0.
int Num(const std::string& text) { return StrToIntDef(Trim(text), -1); }

std::string Replace(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// Diving's event code of a timetable row: sex, board, phase and group columns.
std::string DivingRowCode(const HxgFile& t, int r) {
  return BuildEventCode(Num(t.Cell(4, r)), Num(t.Cell(6, r)), Num(t.Cell(7, r)), Num(t.Cell(5, r)));
}

// Any cell other than "0" reads as men, so a blank cell is labelled "Mens ".
std::string SexWord(const std::string& cell) { return cell == "0" ? "Womens " : "Mens "; }

std::string TrampolineName(const HxgFile& t, int r) {
  // The sex word, then columns 5, 6 and 7 as the file holds them, joined by single blanks.
  return SexWord(t.Cell(4, r)) + t.Cell(5, r) + " " + t.Cell(6, r) + " " + t.Cell(7, r);
}

// The weekday of a timetable date; the meet manager writes ISO dates, other
// forms are tried before giving up with no name.
std::string Weekday(const std::string& text) {
  // Qt works in UTF-8, so the cp1252 cell is converted first and the day name converted back
  // below.
  const QString s = QString::fromStdString(cp1252::toUtf8(Trim(text)));
  QDate d = QDate::fromString(s, Qt::ISODate);
  // The validity test runs before each attempt, so the first form that parses wins; a day-first
  // slash form is tried before month-first, so an ambiguous slash date is read day first.
  for (const char* form : {"yyyy/MM/dd", "dd/MM/yyyy", "MM/dd/yyyy", "d/M/yyyy", "dd.MM.yyyy"}) {
    if (d.isValid()) break;
    d = QDate::fromString(s, QString::fromLatin1(form));
  }
  if (!d.isValid()) return {};
  // The day name is asked of an English locale, so it does not follow the machine's language.
  return cp1252::fromUtf8(QLocale(QLocale::English).dayName(d.dayOfWeek()).toStdString());
}

// The name of group number `n` (from 1) of a list; empty outside it.
std::string Nth(const std::vector<std::string>& list, int n) {
  // Positions outside 1..size, including the -1 of a bad cell, give an empty name instead of an
  // out-of-range read.
  return n >= 1 && n <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(n - 1)] : std::string();
}

}  // namespace

std::string EventPhaseStatus(const IniFile& resolution, std::string_view code) {
  // Keys are looked up upper-case, and a missing key gives "u".
  return resolution.readString("Phase", UpperCase(code), "u");
}

bool FillEventGrids(const HxgFile& t, SportMode mode, TimetableGrids g) {
  // A file that is not a timetable leaves all three grids untouched.
  if (!t.IsTimetable()) return false;
  const int rows = t.RowCount();
  g.TimeTableGrid.setColCount(TimeTableColumns);
  g.TimeTableGrid.setRowCount(rows);
  StringGrid& events = g.Select.TreeGrid2;
  events.setRowCount(rows);
  for (int r = 2; r <= rows; ++r) {
    std::vector<std::string> line;
    // Columns 1 to 7 are copied as they stand, then the event file name: the code lower-cased with
    // ".evt".
    for (int c = 1; c <= 7; ++c) line.push_back(t.Cell(c, r));
    const std::string code = t.Cell(39, r);
    line.push_back(cp1252::lower(code + ".evt"));
    // File row r goes to grid row r-1, so row 0 of each grid keeps what it held.
    g.TimeTableGrid.setRow(r - 1, std::move(line));

    std::vector<std::string> row(EventGridColumns);
    row[EvCode] = UpperCase(code);
    // An empty code gives an empty sex and so is not regular, which keeps the substr(1, …) calls
    // below within the code.
    row[EvSex] = UpperCase(code.substr(0, 1));
    // Women, men and mixed events; other codes are listed by code only.
    const bool regular = row[EvSex] == "M" || row[EvSex] == "F" || row[EvSex] == "X";
    if (regular && mode == SportMode::Diving) {
      // "10" is tested before "1" because a code whose second and third characters are "10" also
      // has "1" second; any other character leaves the board blank.
      row[EvBoard] = code.substr(1, 2) == "10" ? "10" : code.substr(1, 1) == "3" ? "3" : code.substr(1, 1) == "1" ? "1" : "";
    } else if (regular && mode == SportMode::Trampoline) {
      // Trampoline takes group, board and phase from the timetable columns, not from the code.
      row[EvGroup] = t.Cell(5, r);
      row[EvBoard] = t.Cell(6, r);
      row[EvPhase] = t.Cell(7, r);
    }
    events.setRow(r - 1, std::move(row));
  }
  // The trampoline dialog lists the same events under its own headers.
  StringGrid& copy = g.SelectTramp.TreeGrid2;
  copy.setRowCount(rows);
  // Rows 1 to rows-1 are copied, the rows filled above; row 0 keeps the trampoline dialog's
  // headers.
  for (int r = 1; r < rows; ++r) copy.setRow(r, events.row(r));
  return true;
}

void ShowSavedStatuses(TEventSelect& select, const IniFile& resolution, std::string_view current) {
  StringGrid& g = select.TreeGrid2;
  // One pass over [Phase]; the grid may list hundreds of events.
  std::vector<std::pair<std::string, std::string>> saved;
  // Keys are upper-cased once here so each grid row compares directly. If two keys differ only by
  // case, the first in the section wins.
  for (auto& [key, value] : resolution.sectionValues("Phase")) saved.emplace_back(UpperCase(key), value);
  select.Row = 0;
  for (int r = 1; r < g.rowCount(); ++r) {
    const std::string code = UpperCase(g.cell(EvCode, r));
    std::string status = "u";
    for (const auto& [key, value] : saved)
      if (key == code) {
        status = value;
        break;
      }
    g.setCell(EvCurrent, r, status);
    // Current and proposed both take the saved status, so the two start out equal.
    g.setCell(EvProposed, r, status);
    // Row stays 0 when no code matches, and only the first match is chosen; an empty code never
    // matches, even an empty current.
    if (!code.empty() && code == UpperCase(current) && select.Row == 0) select.Row = r;
  }
}

bool SetAllEventsNotStarted(IniFile& resolution, TEventSelect& select, std::string* error) {
  // If the section cannot be erased, the grid is left unchanged and the reason is returned, so
  // file and grid stay in step.
  if (!resolution.eraseSection("Phase", error)) return false;
  for (int r = 1; r < select.TreeGrid2.rowCount(); ++r) {
    select.TreeGrid2.setCell(EvCurrent, r, "u");
    select.TreeGrid2.setCell(EvProposed, r, "u");
  }
  return true;
}

std::string AssignTimetableCaption(const std::string& path, bool valid) {
  if (!valid) return "Assign a Timetable [**none assigned**]";
  // The file name of a Windows or a local path.
  std::size_t cut = path.find_last_of("\\/");
  return "Assign a Timetable [" + (cut == std::string::npos ? path : path.substr(cut + 1)) + "]";
}

SynchroGroupLists ReadSynchroGroups(const HxgFile& t) {
  // The full group list, then the in-use list; BuildSynchroIndexHtml finds a row's group by its
  // position in the first.
  return {t.List("Groups", 50), t.List("Groups-InUse", 50)};
}

std::vector<SiteSponsor> ReadSiteSponsors(const IniFile& ini) {
  std::vector<SiteSponsor> out;
  // Only the image's file name is kept, cut after either separator, which matches the sponsor/
  // folder BuildConfigXml names.
  for (SponsorRow& row : ReadSponsorEntries(ini, "", "")) {
    std::string image = std::move(row.Image);
    std::size_t cut = image.find_last_of("\\/");
    if (cut != std::string::npos) image.erase(0, cut + 1);
    out.push_back({image, row.X, row.Y});
  }
  return out;
}

std::string BuildConfigXml(const ConfigXmlInputs& in, int& liveEvent) {
  const HxgFile& t = in.timetable;
  // Synchro is built like diving here; only trampoline takes the other layout.
  const bool diving = in.mode != SportMode::Trampoline;
  std::string x;
  // Each line is indented one tab per depth and ends in CRLF, and element escapes its value with
  // XmlText.
  const auto line = [&x](int depth, const std::string& text) { x += std::string(static_cast<std::size_t>(depth), '\t') + text + "\r\n"; };
  const auto element = [&line](int depth, const std::string& tag, const std::string& value) {
    line(depth, "<" + tag + ">" + XmlText(value) + "</" + tag + ">");
  };
  line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  line(0, "<config>");
  element(1, "root_address", "http://" + in.webHost + (diving ? "/diving/" : "/trampoline/") + "Generic/");
  element(1, diving ? "diver_picture" : "athlete_picture", "images/");
  element(1, "flags", "flags/");
  element(1, "sponsor", "sponsor/");
  element(1, "clubLabel", in.nationMode ? "Nation" : "Club");
  element(1, "venueText", "Local Time");
  element(1, "differenceToUTCTime", in.timeZone);
  element(1, "title_detail", t.General("Title1", ""));
  element(1, "location", t.General("Title2", ""));
  if (!diving) {
    line(1, "<divisions>");
    // A bad or negative count reads as 0 and any count is capped at 1000, which bounds the loop.
    const int count = std::clamp(StrToIntDef(Trim(t.Value("Divisions", "Count", "0")), 0), 0, 1000);
    for (int n = 1; n <= count; ++n) {
      const std::string k = "Division" + std::to_string(n);
      line(2, "<division abrev=\"" + XmlText(t.Value("Divisions", k + "Abv", "")) + "\">" +
                  XmlText(t.Value("Divisions", k + "Name", "")) + "</division>");
    }
    line(1, "</divisions>");
  }
  line(1, "<sponsors>");
  for (const SiteSponsor& s : in.sponsors) {
    line(2, "<sponsor>");
    element(3, "image", s.image);
    element(3, "x_location", s.x);
    element(3, "y_location", s.y);
    line(2, "</sponsor>");
  }
  line(1, "</sponsors>");
  line(1, "<competitions>");
  if (diving) {
    // liveEvent ends as the id of the last row with status "p", or 0 when none has it. Trampoline
    // builds leave it as it was.
    liveEvent = 0;
    for (int r = 2; r <= t.RowCount(); ++r) {
      const std::string code = DivingRowCode(t, r);
      const std::string status = in.status(code);
      // Unlike SexWord, a sex that is neither "0" nor "1" gets no word.
      std::string name = t.Cell(4, r) == "0" ? "Womens " : t.Cell(4, r) == "1" ? "Mens " : "";
      name += GroupName(t.Cell(5, r), SportMode::Diving) + BoardName(t.Cell(6, r), SportMode::Diving) +
              PhaseName(t.Cell(7, r), SportMode::Diving);
      // Column 1 "1" marks LiveA; every other value is listed as LiveB.
      if (in.showLiveAB) name += t.Cell(1, r) == "1" ? " (Live - A)" : " (Live - B)";
      line(2, "<competition>");
      element(3, "id", std::to_string(r - 1));
      element(3, "current_status", status);
      element(3, "xml_location", "live/" + code + "/");
      line(3, "<data_name>data.xml</data_name>");
      element(3, "date", t.Cell(2, r));
      element(3, "scheduled_time", t.Cell(3, r));
      element(3, "ref", "Quorvane (QVN) Inc.");
      element(3, "name", name);
      line(2, "</competition>");
      if (status == "p") liveEvent = r - 1;
    }
  } else {
    // Rows are grouped by the type in column 6, and a row whose type is not one of these four is
    // not listed.
    for (const char* type : {"Trampoline", "DMT", "Tumbling", "Synchro"}) {
      line(2, "<event type=\"" + std::string(type) + "\">");
      for (int r = 2; r <= t.RowCount(); ++r) {
        if (t.Cell(6, r) != type) continue;
        // The status is looked up by the lower-case code, and the folder name also turns '+' into
        // '_'.
        const std::string code = cp1252::lower(t.Cell(39, r));
        line(2, "<competition>");
        element(3, "id", std::to_string(r - 1));
        element(3, "current_status", in.status(code));
        element(3, "xml_location", "live/" + Replace(code, '+', '_') + "/");
        element(3, "date", t.Cell(2, r));
        element(3, "scheduled_time", t.Cell(3, r));
        element(3, "name", TrampolineName(t, r));
        line(2, "</competition>");
      }
      line(2, "</event>");
    }
  }
  line(1, "</competitions>");
  line(0, "</config>");
  return x;
}

std::string BuildTimetableHtml(const TimetableHtmlInputs& in) {
  const HxgFile& t = in.timetable;
  const bool synchro = in.mode == SportMode::Synchro;
  // Only synchro names its groups, by their position in the Groups list.
  const std::vector<std::string> groups = synchro ? t.List("Groups", 50) : std::vector<std::string>{};
  std::string h;
  const auto line = [&h](const std::string& text) { h += text + "\r\n"; };
  line("<!-- Event schedule generated by Tavolux -->");
  line("<!-- Created " + in.created + " -->");
  line("<html>");
  line("<head>");
  line("<TITLE> " + HtmlEscape(in.title) + " </TITLE>");
  if (synchro) h += SynchroPageHead(in.styleHost, in.fontHost);
  line("<style>");
  line("</style>");
  line("</HEAD>");
  line(synchro ? "<body bgcolor=\"#ffffff\" lang=\"FR-CA\">" : "<BODY  BGCOLOR=\"#FFD098\">");
  line("<p align=\"center\">");
  if (!synchro)
    line("<A href=\"Frame_Results.htm\" target=\"Results\"><IMG SRC=\"LiveResults.jpg\" ALT=\"Back to Live Results\" "
         "width=\"105\" height=\"27\"></a></p>");
  line(synchro ? "<table class=\"results-table\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" style=\"\">"
               : "<TABLE ALIGN=\"CENTER\">");
  line(synchro ? "       <tr class=\"header\">" : "<TR>");
  line("\t<TD><B>Time</B></TD>");
  line("\t<TD><B>Day</B></TD>");
  if (synchro) {
    line("\t<TD><B>Start Order</B></TD>");
    line("\t<TD><B>Routine</B></TD>");
    line("\t<TD><B>Combined</B></TD>");
  }
  line("</TR>");
  // Synchro's schedule starts one column earlier than the other sports'.
  const int dateCol = synchro ? 1 : 2, timeCol = synchro ? 2 : 3;
  int days = 0;
  std::string lastDate;
  // Synchro rows take their class from the day count: the first day's rows are "row-even", the
  // second's "row-odd", and so on. Other sports use plain rows.
  const auto open = [&] { line(!synchro ? "<TR>" : days % 2 ? "       <tr class=\"row-even\">" : "       <tr class=\"row-odd\">"); };
  for (int r = 2; r <= t.RowCount(); ++r) {
    const std::string& date = t.Cell(dateCol, r);
    // A day heading goes before the first row and whenever the date changes, so a date that comes
    // back after another is headed again.
    if (r == 2 || date != lastDate) {
      ++days;
      open();
      line("\t<TD></TD>");
      line("\t<TD><b>" + HtmlEscape(Weekday(date)) + "</b></TD>");
      if (synchro)
        for (int k = 0; k < 3; ++k) line("\t<TD>&nbsp;</TD>");
      line("</TR>");
      lastDate = date;
    }
    std::string name;
    // A group number outside the list gives an empty group; its leading blank is trimmed when the
    // key is made.
    if (synchro)
      name = Nth(groups, Num(t.Cell(3, r))) + " " + BoardName(t.Cell(4, r), SportMode::Synchro) +
             PhaseName(t.Cell(5, r), SportMode::Synchro);
    else if (in.mode == SportMode::Trampoline)
      name = TrampolineName(t, r);
    else
      name = SexWord(t.Cell(4, r)) + GroupName(t.Cell(5, r), in.mode) + BoardName(t.Cell(6, r), in.mode) +
             PhaseName(t.Cell(7, r), in.mode);
    open();
    line("\t<TD>" + HtmlEscape(t.Cell(timeCol, r)) + "</TD>");
    line("\t<TD>" + HtmlEscape(name) + "</TD>");
    if (synchro) {
      // The PDF key is the trimmed name with blanks as '_', lower-cased and made one file name.
      // Each document is linked only if its PDF already lies in resultsFolder.
      const std::string key = SafeFileName(cp1252::lower(Replace(Trim(name), ' ', '_')));
      const std::pair<const char*, const char*> documents[] = {{"_start_order.pdf", " Start List "},
                                                               {"_routine_results.pdf", " Results "},
                                                               {"_combined_results.pdf", " Results "}};
      for (const auto& [suffix, text] : documents) {
        std::error_code ec;
        // An error while checking counts as absent.
        if (fs::is_regular_file(in.resultsFolder / (key + suffix), ec))
          line("\t<TD><a href=\"" + HtmlEscape(key + suffix) + "\" target=\"results\">" + text + "</a></TD>");
        else
          line("\t<TD>&nbsp;</TD>");
      }
    }
    line("</TR>");
  }
  line("</TABLE>");
  line("<FONT SIZE=-1><I>");
  line("<BR>Last Updated : " + in.created);
  line("</BODY>");
  line("</HTML>");
  return h;
}

namespace {

// A text inside a double-quoted script string that the tree writes as HTML.
std::string ScriptText(const std::string& text) {
  std::string out;
  // HtmlEscape runs first. The apostrophe is then written as an entity, the backslash is doubled
  // for the script string, and control characters such as line breaks become blanks so the string
  // stays on one script line.
  for (char c : HtmlEscape(text)) {
    if (c == '\'') out += "&#39;";
    else if (c == '\\') out += "\\\\";
    else out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out;
}

// The tree's drawing: nodes are arrays [open, folder, hasDocuments, name,
// children...]; a document entry is the HTML of its link. A folder is named
// by its place in the tree ("0.5.4"), never by its text.
const char* const kTreeScript = R"js(function folderNode(name) { return [0, 1, 0, name]; }
function leafNode(name) { return [0, 1, 1, name]; }
function appendChild(parent, child) { parent[parent.length] = child; return child; }
function generateDocEntry(icon, docDescription, link) {
  if (icon == 0)
    return "<a href='" + link + "' target='Results'><img src='doc.gif' border=0 width=16 height=22></a>" + docDescription;
  return "<a href='" + link + "' target='_blank'><img src='link.gif' border=0 width=16 height=22></a>" + docDescription;
}
var treeDoc = null;
function displayIconAndLabel(node, path) {
  var folder = node[0] ? "openfolder.gif" : "closedfolder.gif";
  treeDoc.write("<a href='javascript:top.openBranch(\"" + path + "\")'><img src='" + folder +
                "' width=24 height=22 border=0></a><font size=-1>" + node[3] + "</font>");
}
function redrawNode(node, level, last, path) {
  treeDoc.write("<table border=0 cellspacing=0 cellpadding=0><tr><td valign=middle nowrap>");
  for (var i = 0; i < level; i++) treeDoc.write("<img src='vertline.gif' width=16 height=22>");
  if (level > 0) treeDoc.write("<img src='" + (last ? "lastnode.gif" : "node.gif") + "' width=16 height=22>");
  displayIconAndLabel(node, path);
  treeDoc.write("</td></tr></table>");
  if (!node[0]) return;
  for (var c = 4; c < node.length; c++) {
    var child = node[c];
    if (typeof child == "string") {
      treeDoc.write("<table border=0 cellspacing=0 cellpadding=0><tr><td nowrap>");
      for (var j = 0; j <= level; j++) treeDoc.write("<img src='blank.gif' width=16 height=22>");
      treeDoc.write(child + "</td></tr></table>");
    } else {
      redrawNode(child, level + 1, c == node.length - 1, path + "." + c);
    }
  }
}
function redrawTree() {
  treeDoc = top.treeFrame.document;
  treeDoc.open();
  treeDoc.write("<html><body bgcolor='#669966' text='#ffffff' link='#ffffff' vlink='#ffffff'>");
  treeDoc.write("<table align=center><tr><td><a href='Frame_Results.htm' target='Results'>Live Results</a></td></tr>");
  treeDoc.write("<tr><td><a href='timetable.html' target='Results'>Schedule</a></td></tr>");
  treeDoc.write("<tr><td><a href='competitors.html' target='Results'>Competitors</a></td></tr>");
  if (homePage != "") treeDoc.write("<tr><td><a href='" + homePage + "' target='_blank'>Home</a></td></tr>");
  treeDoc.write("</table>");
  redrawNode(foldersTree, 0, true, "0");
  treeDoc.write("</body></html>");
  treeDoc.close();
}
function closeFolders(node) {
  node[0] = 0;
  for (var c = 4; c < node.length; c++) if (typeof node[c] != "string") closeFolders(node[c]);
}
function clickOnFolderRec(node, path, target) {
  if (path == target) { var open = node[0]; if (open) closeFolders(node); else node[0] = 1; return true; }
  for (var c = 4; c < node.length; c++)
    if (typeof node[c] != "string" && clickOnFolderRec(node[c], path + "." + c, target)) return true;
  return false;
}
function openBranch(branchName) {
  clickOnFolderRec(foldersTree, "0", branchName);
  setTimeout("redrawTree()", 100);
}
function initializeTree() {
  foldersTree[0] = 1;
  redrawTree();
}
)js";

}  // namespace

// Writes a frameset page whose script builds the results tree from the in-use groups and the
// timetable; initializeTree opens the root and draws it into treeFrame once the frameset loads.
std::string BuildSynchroIndexHtml(const HxgFile& t, const std::string& homePage) {
  const SynchroGroupLists lists = ReadSynchroGroups(t);
  std::string h;
  const auto line = [&h](const std::string& text) { h += text + "\r\n"; };
  line("<!-- Synchro results navigation generated by Tavolux -->");
  line("<HTML>");
  line("<HEAD>");
  line("<TITLE> Results </TITLE>");
  line("<SCRIPT>");
  // redrawTree reads homePage, and an empty value leaves out the Home link.
  line("var homePage = \"" + ScriptText(homePage) + "\"");
  line("function generateTree() {");
  line("var aux1,aux2");
  // foldersTree is assigned without var, so it becomes the global that the tree script walks.
  line("        foldersTree = folderNode(\"See Results\")");
  for (const std::string& group : lists.inUse) {
    // Blank in-use entries are skipped.
    if (Trim(group).empty()) continue;
    line("aux1 = appendChild(foldersTree, folderNode(\"" + ScriptText(group) + "\"))");
    // Each group gets five event folders from SynchroEventTexts. A row goes under one when its
    // group, by position, matches and column 4 equals the event index.
    for (int event = 0; event < 5; ++event) {
      const std::string eventName = SynchroEventTexts()[static_cast<std::size_t>(event)];
      line(" aux2 = appendChild(aux1, leafNode(\"" + ScriptText(eventName) + "\"))");
      for (int r = 2; r <= t.RowCount(); ++r) {
        const int position = Num(t.Cell(3, r));
        if (Nth(lists.groups, position) != group || Num(t.Cell(4, r)) != event) continue;
        // Event 0 is labelled "Figures"; other events use their phase from column 5, which also
        // picks the PDF name.
        const std::string description = event == 0 ? "Figures" : PhaseName(t.Cell(5, r), SportMode::Synchro);
        const std::string document = SynchroPdfFileName(group, event, 1, Num(t.Cell(5, r)));
        line("  appendChild(aux2, generateDocEntry(0, \"<font size=-2>" + ScriptText(description) + " </font>\", \"" +
             ScriptText(document) + "\", \"\"))");
      }
    }
  }
  line("}");
  // The helpers are appended after generateTree's body but before the call below, so folderNode
  // and appendChild exist when it runs.
  h += kTreeScript;
  line("generateTree()");
  line("</SCRIPT>");
  line("</HEAD>");
  // The 135-pixel left frame holds the tree; the rest splits into the 76-pixel heading and the
  // Results frame that document links target.
  line("<FRAMESET cols=\"135,*\"  onLoad='initializeTree()' border=\"0\" frameborder=\"0\">");
  line("        <FRAME src=\"window.html\" name=\"treeFrame\" FRAMEBORDER=0 >");
  line("       <frameset rows=\"76,*\" border=\"0\">");
  line("        <frame name=\"Meet_Heading\" src=\"ResultsHeader.html\" FRAMEBORDER=0 margingheight=0 marginwidth=0 scrolling=none>");
  line("        <FRAME SRC=\"info.html\" name=\"Results\" FRAMEBORDER=0>");
  line("</FRAMESET>");
  line("</frameset>");
  line("</HTML>");
  return h;
}
