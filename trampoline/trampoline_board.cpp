#include "trampoline/trampoline_board.h"

#include <cstdio>

#include "core/text_ops.h"

namespace {

// Columns of the board's list grid.
constexpr int kMarker = 0, kName = 1, kClub = 2, kTotal = 3, kPrevious = 4, kCurrent = 5;
// ClearFrom and the list loops stop at this line.
constexpr int kLastLine = 9;  // the FIG scoreboard shows lines 0-9

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Returns the first n characters, or the whole text when it is shorter.
std::string Cut(std::string_view text, std::size_t n) { return std::string(text.substr(0, std::min(n, text.size()))); }

}  // namespace

// Formats with three decimals, so 1.5 gives "1.500" and -0.35 gives "-0.350".
std::string FormatThousandths(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

// The callback gets the line as the number board holds it after SetLine, always at position 1.
// With no callback set, only the board changes.
void TrampolineBoard::SetLine(int k, const std::string& text) {
  w_.NumberBoard.SetLine(k, text);
  if (send_) send_(k, 1, w_.NumberBoard.Line(k));
}

// Blanks lines first through 9. A first value above 9 writes nothing.
void TrampolineBoard::ClearFrom(int first) {
  for (int k = first; k <= kLastLine; ++k) SetLine(k, "");
}

// In nation mode the club text is mapped through the country table; otherwise it is shown as
// given.
std::string TrampolineBoard::Club(const std::string& club, const TrampolineBoardOptions& o) const {
  return o.nationMode ? countries_.NationCode(club) : club;
}

std::string TrampolineBoard::Fsn(const std::string& name, int w) const {
  return FormatSwimmerName(name, 1, w, false, {SportMode::Trampoline, false});
}

// For example, discipline "DMT", sex "Women " and a qualification phase give "DMT WOMEN`S
// Qualification". An unknown discipline gets no prefix, and any sex other than trimmed "Women"
// reads MEN`S.
std::string TrampolineBoard::BoardTitle(const TrampolineState& s) const {
  std::string prefix = s.discipline == "Trampoline" ? "TRA " : s.discipline == "DMT" ? "DMT " : s.discipline == "Tumbling" ? "TUM " : s.discipline == "Synchro" ? "SYN " : "";
  return prefix + (Trim(s.sex) == "Women" ? "WOMEN`S" : "MEN`S") + (s.Qualification() ? " Qualification" : " Final");
}

// Events with a single routine show nothing. Page 4 names the last routine's number, and the other
// pages use the round.
std::string TrampolineBoard::RoutineText(const TrampolineState& s, int page) const {
  if (s.routineCount == "1") return {};
  return "ROUTINE " + (page == 4 ? Trim(s.routineNumber) : Trim(s.round));
}

// Names are matched trimmed and cut to 25 characters, starting below the header row. The first
// match wins, and -1 means the name is not in the grid.
int TrampolineBoard::RowOf(const std::string& name) const {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  std::string wanted = Cut(Trim(name), 25);
  for (int r = 1; r < d.rowCount(); ++r)
    if (Cut(Trim(d.cell(kName, r)), 25) == wanted) return r;
  return -1;
}

void TrampolineBoard::FillBoard(const TrampolineState& s, const TrampolineBoardOptions& o) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  // The grid shrinks back to the header row, and tag restarts paging at the first athlete.
  d.setRowCount(1);
  d.tag = 1;
  for (const TrampolineAthlete& a : s.athletes) {
    d.setRowCount(d.rowCount() + 1);
    // The cell order is the column order of the kMarker through kCurrent constants, followed by
    // the number.
    d.setRow(d.rowCount() - 1, {a.marker, a.name, a.club, a.total, a.previousRank, a.currentRank, a.number});
  }
  // These controls are hidden on every fill. ListPage shows the next-page button again when rows
  // remain.
  c_.NextPageButton.visible = c_.ShowRequired.visible = c_.SynStartStop.visible = c_.SynReset.visible =
      c_.TeamPresentation.visible = false;
  // While frozen, the grid is refreshed but no board line is written or sent.
  if (o.freeze) return;
  const int page = o.page;
  if (page < 1 || page > 7) return;
  SetLine(0, CentreInWidth(UpperCase(BoardTitle(s)), 32));
  switch (page) {
    case 1: SetLine(1, CentreInWidth("START LIST", 32)); break;
    case 2: SetLine(1, "RK " + Sp(17) + LeftAlign("TOTAL", 6) + "  GAP"); break;
    case 5: SetLine(1, CentreInWidth("RESULTS", 32)); break;
    default: SetLine(1, CentreInWidth(RoutineText(s, page), 32)); break;
  }
  SetLine(2, w_.NumberBoard.Line(2));
  w_.NumberBoard.Lines[6].font.bold = true;
  switch (page) {
    case 1: ListPage(s, o, 1, true); break;
    case 2:
      // Sorting by total from row 1 puts the leader in row 1, which ListPage uses for the gaps.
      SortDescendingByNumber(d, kTotal, 1);
      ListPage(s, o, 2, true);
      break;
    case 3: NextAthlete(s, o); break;
    case 4: LastRoutine(s, o); break;
    case 5:
      SortDescendingByNumber(d, kTotal, 1);
      ListPage(s, o, 5, true);
      break;
    default: break;
  }
}

void TrampolineBoard::ListPage(const TrampolineState& s, const TrampolineBoardOptions& o, int page, bool firstPage) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  const bool qualifying = o.nationMode && s.Qualification();
  // The leader's total is only needed for gaps on page 2; the other pages use 0.
  const double leader = d.rowCount() > 1 && page == 2 ? StrToFloat(d.cell(kTotal, 1)) : 0;
  int line = 2, row = d.tag, shown = 0;
  for (; row < d.rowCount() && line <= kLastLine; ++row, ++line, ++shown) {
    const std::string& name = d.cell(kName, row);
    const std::string& club = d.cell(kClub, row);
    const std::string total = RightAlign(d.cell(kTotal, row), 7);
    std::string text;
    if (page == 1) {
      // On the start list, the shown position is the grid row, which is file order.
      text = RightAlign(std::to_string(row), 2) +
             (o.nationMode ? "  " + Fsn(name, 23) + " " + Club(club, o) : " " + Fsn(name, 28));
    } else if (page == 2) {
      text = RightAlign(d.cell(kCurrent, row), 2) + " " +
             (o.nationMode ? LeftAlign(Fsn(name, 10), 10) + " " + LeftAlign(Club(club, o), 3) + " " + total
                           : LeftAlign(Fsn(name, 14), 14) + " " + total);
      // The leader's own line carries no gap on the first page.
      if (row != 1 || !firstPage) text += " " + RightAlign(FormatThousandths(leader - StrToFloat(d.cell(kTotal, row))), 6);
    } else {
      // In nation mode during qualification, the name is 15 wide. Every row on the first page is
      // marked " Q", and the first two rows of a later page are marked " R".
      const int w = qualifying ? 15 : 17;
      std::string mark = !qualifying ? "" : firstPage ? " Q" : shown < 2 ? " R" : "";
      text = RightAlign(d.cell(kCurrent, row), 2) + " " +
             (o.nationMode ? LeftAlign(Fsn(name, w), w) + " " + LeftAlign(Club(club, o), 3) + " " + total + mark
                           : LeftAlign(Fsn(name, w + 4), w + 4) + " " + total);
    }
    SetLine(line, text);
  }
  // Storing the first unshown row is what lets NextPage continue from here.
  d.tag = row;
  // Lines below the last athlete shown are blanked, so a short last page leaves no old names.
  ClearFrom(line);
  // The button stays visible only while rows remain past the page just shown.
  c_.NextPageButton.visible = d.tag < d.rowCount();
}

void TrampolineBoard::NextPage(const TrampolineState& s, const TrampolineBoardOptions& o) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  // Only the list pages can be paged.
  if (o.page != 1 && o.page != 2 && o.page != 5) return;
  // After the last page has been shown, the next call starts again from the first athlete.
  if (d.tag >= d.rowCount()) d.tag = 1;
  ListPage(s, o, o.page, false);
  // On the start list, tag is reset as soon as the end is reached, and the button visibility set
  // by ListPage stays as it is.
  if (o.page == 1 && d.tag >= d.rowCount()) d.tag = 1;
}

void TrampolineBoard::NextAthlete(const TrampolineState& s, const TrampolineBoardOptions& o) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  SortDescendingByNumber(d, kTotal, 1);
  SetLine(2, "");
  if (o.nationMode) {
    SetLine(3, Fsn(s.next.name, 27) + " " + Club(s.next.club, o));
    SetLine(4, "");
  } else {
    SetLine(3, Fsn(s.next.name, 32));
    SetLine(4, s.next.club);
  }
  SetLine(5, "");
  Label& six = w_.NumberBoard.Lines[6];
  int row = RowOf(s.next.name);
  if (Trim(s.round) != "1" && row > 0) {
    SetLine(6, LeftAlign("ROUTINE 1", 20) + RightAlign(d.cell(kTotal, row), 7) + " " +
                   RightAlign("(" + Trim(d.cell(kPrevious, row)) + ")", 4) + " ");
    six.font.underline = true;
  } else {
    SetLine(6, Sp(32));
    six.font.underline = false;
  }
  six.font.bold = true;
  ClearFrom(7);
  std::string number = Trim(s.last.number);
  // The top-three block is written only when the last athlete's number parses above 2. A blank
  // number skips it.
  if (!number.empty() && StrToInt(number) > 2) {
    six.font.underline = true;
    // The limit on rowCount keeps the loop from reading past the athletes when fewer than three
    // are present.
    for (int n = 1; n <= 3 && n < d.rowCount(); ++n) {
      const std::string total = RightAlign(d.cell(kTotal, n), 7);
      SetLine(6 + n, " " + std::to_string(n) + " " +
                         (o.nationMode ? LeftAlign(Fsn(d.cell(kName, n), 17), 17) + " " +
                                             LeftAlign(Club(d.cell(kClub, n), o), 3) + " " + total
                                       : LeftAlign(Fsn(d.cell(kName, n), 21), 21) + " " + total));
    }
  }
  c_.NextPageButton.visible = false;
}

void TrampolineBoard::LastRoutine(const TrampolineState& s, const TrampolineBoardOptions& o) {
  c_.NextPageButton.visible = false;
  // The travel line appears only when the state says travel is shown, and is blank otherwise.
  SetLine(2, s.TravelShown() ? Sp(14) + "TRAVEL     " + RightAlign(s.travelScore, 7) : "");
  if (s.score.empty()) {
    for (int k = 3; k <= kLastLine; ++k) SetLine(k, CentreInWidth("Waiting to Start", 32));
    return;
  }
  // Execution is what remains of the score after the other parts are taken out. For example, score
  // 50.000, difficulty 12.300 and flight 15.200 with no penalty, synchro or travel give 22.500.
  double execution = StrToFloat(s.score) - StrToFloat(s.difficulty);
  if (!s.timeOfFlight.empty()) execution -= StrToFloat(s.timeOfFlight);
  std::string penalty = Trim(s.penalty);
  // A blank penalty field is no penalty.
  if (!penalty.empty()) execution += StrToFloat(penalty);
  if (s.discipline == "Synchro" && !s.syncScore.empty()) execution -= StrToFloat(s.syncScore);
  if (s.TravelShown()) execution -= StrToFloat(s.travelScore);

  std::string n = Trim(Fsn(s.last.name, 30));
  std::string part1, part2;
  // Without a slash the name splits at its last space, so "ANNA SMITH" gives "ANNA" and "SMITH".
  // With a slash it splits there and skips the slash and the next character, so "SMITH/ JONES"
  // gives "SMITH" and "JONES". Each part is cut to 13 characters.
  if (std::size_t slash = n.find('/'); slash == std::string::npos) {
    std::size_t l = n.rfind(' ');
    if (l == std::string::npos) l = n.size();
    part1 = Cut(n.substr(0, l), 13);
    part2 = l < n.size() ? Cut(n.substr(l + 1), 13) : std::string();
  } else {
    part1 = Cut(n.substr(0, slash), 13);
    part2 = slash + 2 < n.size() ? Cut(n.substr(slash + 2), 13) : std::string();
  }
  // Two zeros are appended to the difficulty text, so "12.3" shows as "12.300".
  SetLine(3, LeftAlign(part1, 14) + "DIFFICULTY " + RightAlign(s.difficulty + "00", 7));
  SetLine(4, LeftAlign(part2, 14) + "EXECUTION  " + RightAlign(FormatThousandths(execution), 7));
  std::string five = LeftAlign(Club(s.last.club, o), 14);
  SetLine(5, five);
  if (!s.timeOfFlight.empty())
    five += "FLIGHT     " + RightAlign(s.timeOfFlight, 7);
  else if (s.discipline == "Synchro" && !s.syncScore.empty())
    five += "SYNCHRO    " + RightAlign(FormatThousandths(StrToFloat(s.syncScore)), 7);
  SetLine(5, five);
  // The penalty line is skipped for a blank penalty or exactly "0.0".
  SetLine(6, !penalty.empty() && penalty != "0.0"
                 ? Sp(14) + "PENALTY   " + "-" + RightAlign(FormatThousandths(StrToFloat(penalty)), 7)
                 : "");
  const StringGrid& d = w_.NumberBoard.SynGrid;
  int row = RowOf(s.last.name);
  std::string rowTotal = row > 0 ? d.cell(kTotal, row) : std::string();
  // For a later routine, the grid total is shown as the overall total, under both routine scores.
  if (Trim(s.routineNumber) != "1" && row > 0) {
    SetLine(7, Sp(13) + " ROUTINE 2  " + RightAlign(s.score, 7));
    SetLine(8, Sp(13) + " ROUTINE 1  " + RightAlign(s.firstRoutine, 7));
    SetLine(9, "RANK  " + LeftAlign(s.last.currentRank, 2) + Sp(5) + " TOTAL      " + RightAlign(rowTotal, 7));
  } else {
    SetLine(7, Sp(13) + " TOTAL      " + RightAlign(s.score, 7));
    // An overall line is shown only when the grid total differs from this routine's score.
    SetLine(8, Trim(rowTotal) != Trim(s.score) ? Sp(13) + " OVERALL    " + RightAlign(rowTotal, 7) : "");
    SetLine(9, Sp(13) + " RANK       " + s.last.currentRank);
  }
}

void TrampolineBoard::FillSpectator(const TrampolineState& s, const TrampolineBoardOptions& o) {
  TScreenForm& f = w_.Screen;
  const bool french = o.frenchNow;
  const std::string& d = s.difficulty;
  const std::string& t = s.timeOfFlight;
  const std::string& h = s.displacementText;
  const bool travel = s.TravelShown();
  // For example, difficulty "12.3" and flight "15.2" without travel give "    DD:12.3  TOF:15.2".
  // With travel, the displacement comes first as "HD:".
  std::string legend = t.empty() ? (travel ? "    HD: " + h + "  DD:" + d : "    DD:" + d)
                                 : (travel ? "    HD: " + h + "  DD:" + d + "  TOF:" + t : "    DD:" + d + "  TOF:" + t);
  // For synchro, travel replaces the legend with the displacement and the synchro score; otherwise
  // the synchro score is appended.
  if (s.discipline == "Synchro") legend = travel ? "    HD: " + h + "  SYN:" + s.syncScore : legend + "  SYN:" + s.syncScore;
  f.LYettoDive.text = legend;
  std::string penalty = Trim(s.penalty);
  f.LRankNote.text = !penalty.empty() && penalty != "0.0" ? "Pen:" + s.penalty : "";

  std::string marks = s.marks;
  // Synchro marks containing a decimal point are cut to 20 characters.
  if (s.discipline == "Synchro" && marks.find('.') != std::string::npos) marks = Trim(Cut(marks, 20));
  // Every "20" and then every "10" in the marks becomes "*", so "9.0  10  8.5" shows as "9.0  *
  // 8.5".
  for (const char* code : {"20", "10"})
    for (std::size_t at; (at = marks.find(code)) != std::string::npos;) marks.replace(at, 2, "*");
  // A window narrower than 500 gets the short prefixes for marks.
  const bool narrow = f.bounds.width < 500;
  StringGrid& g = f.ResGrid;
  if (french) {
    g.setRow(0, {g.cell(0, 0), "Pos.", "Nom", "Total", "\xc9quipe"});
    f.LRound.text = "Tour:" + s.round + "  ";
    f.LDiver.text = "Suivant: " + s.position + " - " + StripCategoryTags(s.next.name);
    f.LMarks.text = (narrow ? "N: " : "Notes: ") + marks;
    f.LScore.text = "Points: " + s.score;
    // The label is right-aligned: the field's own blanks place it.
    f.LDesc.text = s.disciplineField;
  } else {
    g.setRow(0, {g.cell(0, 0), "Rank", "Name", "Total", o.nationMode ? "Nation" : "Team"});
    f.LRound.text = "Round:" + s.round + "  ";
    f.LDiver.text = "Next : " + s.position + " - " + StripCategoryTags(s.next.name);
    f.LMarks.text = (narrow ? "M: " : "Marks: ") + marks;
    f.LScore.text = "Score: " + s.score;
    // The English description is padded with ten blanks.
    f.LDesc.text = s.disciplineField + Sp(10);
  }
  f.LRank.text = "  ";
  f.LDive.text = s.next.club;
  f.LDD.text.clear();
  if (s.resultsOnly) f.LRankNote.text.clear();
  // Both panels are hidden for final results and for results-only files.
  f.Panel1.visible = f.Panel2.visible = !s.final && !s.resultsOnly;
  // The grid gets one row per athlete below the header, and the rank reads as "current
  // (previous)".
  g.setRowCount(static_cast<int>(s.athletes.size()) + 1);
  for (std::size_t k = 0; k < s.athletes.size(); ++k) {
    const TrampolineAthlete& a = s.athletes[k];
    g.setRow(static_cast<int>(k) + 1, {a.marker, a.currentRank + " (" + a.previousRank + ")", a.name, a.total,
                                       ProvinceCode(a.club, o.nationMode)});
  }
}
