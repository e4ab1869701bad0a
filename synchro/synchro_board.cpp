/*
 * Writes the synchro pages of the 32-column number board, the spectator form's headings and the TV
 * data file from a SynchroEvent. FillBoard picks the page: start list, results, presentation,
 * score, judges' marks, combined total or interim rank. Each page writes its lines through
 * SetLine, which stores and sends each one. In SynGrid and SynTeamGrid the data starts at row 1.
 * Each grid's tag holds the next row to show, so NextPage continues where the last page stopped
 * and wraps back to row 1.
 */
#include "synchro/synchro_board.h"

#include <cstdio>

#include "core/markup_text.h"
#include "core/text_ops.h"

namespace {

// Columns of the board's list grid.
constexpr int kName = 0, kOrder = 1, kRank = 2, kRoutine = 3, kChamp = 5, kList = 6;

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

int ScoreColumn(const SynchroBoardOptions& o) { return o.showChamp ? kChamp : kRoutine; }

// Start 0 takes the current start number and any other the previous one, right-aligned in 3
// columns.
std::string Heading(const SynchroEvent& e, int start, const SynchroTeam& t) {
  return RightAlign(start == 0 ? e.currentStart : e.previousStart, 3) + " " + t.matchName;
}

}  // namespace

// A small negative such as -0.04 prints as "-0.0" and is returned as "0.0", which Score treats as
// no penalty.
std::string PenaltyText(double penalty) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", penalty);
  std::string t = text;
  return t == "-0.0" ? "0.0" : t;
}

void SynchroBoard::SetLine(int k, const std::string& text) {
  w_.NumberBoard.SetLine(k, text);
  if (send_) send_(k, 1, w_.NumberBoard.Line(k));
}

void SynchroBoard::ClearFrom(int first) {
  for (int k = first; k < TNumberBoardForm::kLines; ++k) SetLine(k, "");
}

std::string SynchroBoard::Fsn(const SynchroEvent& e, const std::string& list, int k, int w) const {
  return FormatSwimmerName(list, k, w, false, {SportMode::Synchro, e.canadian});
}

std::string SynchroBoard::ResultsHeading(const SynchroEvent& e, const SynchroBoardOptions& o) const {
  if (e.canadian) return o.showChamp ? "COMBINED SCORES" : "ROUTINE SCORES";
  if (!c_.ShowOfficial.checked) return "UNOFFICIAL RESULTS";
  return e.componentNames[2].find("ELEMENTS") != std::string::npos ? "RESULTS" : "FINAL RESULTS";
}

void SynchroBoard::FillBoard(const SynchroEvent& e, const SynchroBoardOptions& o) {
  const int page = o.page;
  c_.NextPageButton.visible = false;
  c_.ShowRequired.visible = (page == 1 || page == 3) && !Trim(e.elements[0].description).empty();
  c_.SynStartStop.visible = c_.SynReset.visible = c_.TeamPresentation.visible = page == 3;
  if (o.freeze) return;

  if (page >= 1 && page <= 7) {
    SetLine(0, CentreInWidth(UpperCase(e.title), 32));
    if (page == 1) SetLine(1, CentreInWidth("START LIST", 32));
    if (page == 2 || page == 7) {
      SetLine(1, CentreInWidth(ResultsHeading(e, o), 32));
      c_.ShowOfficial.visible = !e.canadian;
    }
    if (page == 3 || page == 4) SetLine(1, "");
  }
  SetLine(2, "");
  switch (page) {
    case 1:
      SortAscendingByInteger(w_.NumberBoard.SynGrid, kOrder);
      w_.NumberBoard.SynGrid.tag = 1;
      ListPage(e, o, 1);
      break;
    case 2:
      SortAndRank(ScoreColumn(o));
      w_.NumberBoard.SynGrid.tag = 1;
      ListPage(e, o, 2);
      break;
    case 3: Presentation(e, o); break;
    case 4: Score(e); break;
    case 5: Notes(e); break;
    case 6: Combined(e); break;
    case 7: InterimRank(e, o); break;
    default: break;
  }
}

// Equal scores share a rank; the next score takes its row number (1, 1, 3).
void SynchroBoard::SortAndRank(int scoreColumn) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  SortDescendingByNumber(d, scoreColumn, 1);
  // Scores are compared as text, so equal scores share a rank only when written the same way.
  for (int r = 1; r < d.rowCount(); ++r)
    d.setCell(kRank, r,
              r == 1 || d.cell(scoreColumn, r) != d.cell(scoreColumn, r - 1) ? std::to_string(r) : d.cell(kRank, r - 1));
}

void SynchroBoard::ListPage(const SynchroEvent& e, const SynchroBoardOptions& o, int page) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  const KindGroup group = e.Group();
  if (group == KindGroup::Other) return;
  const bool duet = group == KindGroup::Duet;
  const int perPage = duet ? 4 : 9;
  const int k = ScoreColumn(o);
  int line = 3, row = d.tag, shown = 0;
  for (; row < d.rowCount() && shown < perPage; ++row, ++shown) {
    const std::string& name = d.cell(kName, row);
    const std::string& list = d.cell(kList, row);
    if (page == 1) {
      if (group == KindGroup::TeamLike) {
        SetLine(line++, LeftAlign(d.cell(kOrder, row), 3) + name);
        continue;
      }
      std::string start = RightAlign(d.cell(kOrder, row), 2) + " ";
      SetLine(line++, o.nationMode ? start + Nat(name) + "  " + Fsn(e, list, 1, 24) : start + Fsn(e, list, 1, 29));
      if (duet) SetLine(line++, o.nationMode ? Sp(8) + Fsn(e, list, 2, 24) : Sp(3) + Fsn(e, list, 2, 29));
    } else {
      if (group == KindGroup::TeamLike) {
        SetLine(line++, LeftAlign(d.cell(kRank, row), 3) + LeftAlign(name, 20) + RightAlign(d.cell(k, row), 9));
        continue;
      }
      std::string start = RightAlign(d.cell(kRank, row), 2) + " ";
      std::string who = o.nationMode ? Nat(name) + "  " + LeftAlign(Fsn(e, list, 1, 15), 15)
                                     : LeftAlign(Fsn(e, list, 1, 20), 20);
      SetLine(line++, start + who + RightAlign(d.cell(k, row), 9));
      if (duet) SetLine(line++, o.nationMode ? Sp(8) + Fsn(e, list, 2, 15) : Sp(3) + Fsn(e, list, 2, 20));
    }
  }
  d.tag = row;
  ClearFrom(line);
  c_.NextPageButton.visible = d.tag < d.rowCount();
}

void SynchroBoard::Presentation(const SynchroEvent& e, const SynchroBoardOptions& o) {
  const KindGroup group = e.Group();
  if (group == KindGroup::Other) return;
  const std::string& list = e.current.matchList;
  SetLine(1, "");
  SetLine(2, Heading(e, 0, e.current));
  SetLine(3, "");
  if (group == KindGroup::Solo) {
    SetLine(4, Sp(4) + Fsn(e, list, 1, 28));
    if (!o.clockRunning) ClearFrom(5);
    return;
  }
  if (o.clockRunning) return;
  if (group == KindGroup::Duet) {
    SetLine(4, Sp(4) + Fsn(e, list, 1, 28));
    SetLine(5, Sp(4) + Fsn(e, list, 2, 28));
    ClearFrom(6);
    return;
  }
  StringGrid& team = w_.NumberBoard.SynTeamGrid;
  team.setRowCount(1);
  std::string rest = list;
  // Each pass names the first entry left in rest, then cuts it off through its semicolon. Text
  // after the last semicolon gets no row.
  while (rest.find(';') != std::string::npos) {
    team.setRowCount(team.rowCount() + 1);
    team.setCell(0, team.rowCount() - 1, Fsn(e, rest, 1, 28));
    rest.erase(0, rest.find(';') + 1);
  }
  Members(1);
}

void SynchroBoard::Members(int first) {
  StringGrid& team = w_.NumberBoard.SynTeamGrid;
  int line = 4, row = first;
  for (; row < team.rowCount() && line <= 11; ++row) SetLine(line++, Sp(4) + team.cell(0, row));
  team.tag = row;
  ClearFrom(line);
  c_.NextPageButton.visible = team.tag < team.rowCount();
}

void SynchroBoard::Score(const SynchroEvent& e) {
  const KindGroup group = e.Group();
  if (group == KindGroup::Other) return;
  auto component = [&](int j) {
    return LeftAlign(e.componentNames[static_cast<std::size_t>(j)], 23) + " " +
           RightAlign(e.previousComponents[static_cast<std::size_t>(j)], 8);
  };
  std::string penalty = PenaltyText(e.penalty);
  std::string penaltyLine = penalty != "0.0" ? LeftAlign("PENALTY", 24) + " " + penalty : " ";
  std::string total = "   " + LeftAlign("TOTAL", 20) + " " + RightAlign(e.routineScore, 8);
  std::string rank = "RANK  " + e.routineRank;
  const std::string& list = e.previous.matchList;
  std::vector<std::string> lines;
  if (group == KindGroup::Solo)
    lines = {"", Heading(e, 1, e.previous), Sp(4) + Fsn(e, list, 1, 28), "", "", component(0), component(1),
             component(2), penaltyLine, total, rank};
  else if (group == KindGroup::Duet)
    lines = {"", Heading(e, 1, e.previous), Sp(4) + Fsn(e, list, 1, 28), Sp(4) + Fsn(e, list, 2, 28), "",
             component(0), component(1), component(2), penaltyLine, total, rank};
  else
    lines = {"", Heading(e, 1, e.previous), " ", "", component(0), component(1), component(2), penaltyLine, total,
             " ", rank};
  for (std::size_t i = 0; i < lines.size(); ++i) SetLine(static_cast<int>(i) + 1, lines[i]);
}

void SynchroBoard::Notes(const SynchroEvent& e) {
  const KindGroup group = e.Group();
  if (group == KindGroup::Other) return;
  SetLine(1, "");
  SetLine(2, Heading(e, 1, e.previous));
  if (group == KindGroup::Solo) SetLine(3, Sp(4) + Fsn(e, e.previous.matchList, 1, 28));
  else if (group == KindGroup::Duet) SetLine(3, "");
  else if (e.kind != 10) SetLine(3, " ");
  std::string judges = Sp(4);
  for (int n = 1; n <= e.judgesPerPanel; ++n) judges += "  J" + std::to_string(n);
  SetLine(4, judges);
  // The row captions go out with their marks.
  TNumberBoardForm& board = w_.NumberBoard;
  for (int j = 0; j < 3; ++j) board.SetLine(5 + j, LeftAlign(UpperCase(e.componentAbbreviations[static_cast<std::size_t>(j)]), 4));
  for (int k = 8; k <= 11; ++k) SetLine(k, " ");
  if (e.panelCount == 7)
    for (int n = 1; n <= 5; ++n) board.SetLine(6 + n, LeftAlign("EL" + std::to_string(n), 4));
  std::size_t at = 0;
  for (int p = 1; p <= e.panelCount && p + 4 < TNumberBoardForm::kLines; ++p) {
    std::string line = board.Line(p + 4);
    // previousMarks holds five characters per judge, panel after panel. The four after each
    // field's first are shown, with "10.0" written as "  10" to keep 4 columns; a field past the
    // end gives blanks.
    for (int n = 0; n < e.judgesPerPanel; ++n, at += 5) {
      std::string field = at < e.previousMarks.size() ? e.previousMarks.substr(at, 5) : std::string();
      std::string mark = field.size() > 1 ? field.substr(1, 4) : std::string();
      if (mark == "10.0") mark = "  10";
      line += RightAlign(mark, 4);
    }
    // Component scores end the lines of panels 1 and 2, of panel 3 only with three panels, and of
    // panel 5, which takes the third score.
    if (p == 1 || p == 2 || (p == 3 && e.panelCount == 3)) line += RightAlign(e.previousComponents[static_cast<std::size_t>(p - 1)], 8);
    if (p == 5) line += RightAlign(e.previousComponents[2], 8);
    SetLine(p + 4, line);
  }
  if (group == KindGroup::TeamLike && e.kind >= 2 && e.kind <= 4 && e.panelCount == 2) {
    // The standard file carries no marks.
    SetLine(8, "  USE StandingsDetailed.txt");
    SetLine(9, "    for this page to work");
  }
}

void SynchroBoard::Combined(const SynchroEvent& e) {
  const KindGroup group = e.Group();
  if (group == KindGroup::Other) return;
  const std::string& list = e.previous.matchList;
  SetLine(1, CentreInWidth("COMBINED TOTAL", 32));
  SetLine(2, Heading(e, 1, e.previous));
  SetLine(3, group == KindGroup::TeamLike ? " " : Sp(4) + Fsn(e, list, 1, 28));
  SetLine(4, group == KindGroup::Duet ? Sp(4) + Fsn(e, list, 2, 28) : "");
  SetLine(5, RightAlign("RANK", 32));
  SetLine(6, LeftAlign(c_.CarryOverTitle, 18) + " " + RightAlign(e.carriedScore, 8) +
                 RightAlign("(" + e.carriedRank + ")", 5));
  SetLine(7, LeftAlign("FREE ROUTINE", 18) + " " + RightAlign(e.routineScore, 8) +
                 RightAlign("(" + e.routineRank + ")", 5));
  SetLine(8, "");
  SetLine(9, "      " + LeftAlign("TOTAL", 12) + " " + RightAlign(e.combinedTotal, 8) + RightAlign(e.combinedRank, 4));
  SetLine(10, "");
  SetLine(11, "");
}

// Builds one 32-column line from a grid row: 2 columns of rank and a blank, a 20-column name (or
// nation and a 15-column name), and a 9-column score. A duet's two names are shortened to share
// that one line.
std::string SynchroBoard::InterimEntry(const SynchroEvent& e, const SynchroBoardOptions& o, int row) const {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  const std::string& name = d.cell(kName, row);
  const std::string& list = d.cell(kList, row);
  std::string rank = RightAlign(d.cell(kRank, row), 2) + " ";
  std::string score = RightAlign(d.cell(ScoreColumn(o), row), 9);
  if (e.Group() == KindGroup::TeamLike) return rank + LeftAlign(name, 20) + score;
  const int w = o.nationMode ? 15 : 20;
  std::string who = e.Group() == KindGroup::Duet ? ShortDuetNames(w, list, {SportMode::Synchro, e.canadian})
                                                : Fsn(e, list, 1, w);
  return rank + (o.nationMode ? Nat(name) + "  " + LeftAlign(who, 15) : LeftAlign(who, 20)) + score;
}

void SynchroBoard::InterimRank(const SynchroEvent& e, const SynchroBoardOptions& o) {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  SortAndRank(ScoreColumn(o));
  SetLine(2, CentreInWidth("INTERIM RANK IN SEGMENT", 32));
  ClearFrom(3);
  if (e.Group() == KindGroup::Other) return;
  int line = 4;
  for (int row = 1; row <= 3 && row < d.rowCount(); ++row) SetLine(line++, InterimEntry(e, o, row));
  for (; line <= 8; ++line) SetLine(line, "");
  SetLine(7, RepeatText("-", 32));
  std::string target = Trim(o.showChamp ? e.combinedRank : e.routineRank);
  if (target.empty()) target = "0";
  for (int m = 1; m < d.rowCount(); ++m) {
    if (Trim(d.cell(kRank, m)) != target) continue;
    SetLine(9, InterimEntry(e, o, m));
    SetLine(8, m >= 2 ? InterimEntry(e, o, m - 1) : "");
    SetLine(10, m < d.rowCount() - 2 ? InterimEntry(e, o, m + 1) : "");
  }
}

// Only the list pages and a team's presentation page go on to a next page. Any other page ignores
// the click.
void SynchroBoard::NextPage(const SynchroEvent& e, const SynchroBoardOptions& o) {
  if (o.page == 1 || o.page == 2) {
    StringGrid& d = w_.NumberBoard.SynGrid;
    ListPage(e, o, o.page);
    if (d.tag >= d.rowCount()) d.tag = 1;
    // After the last page the button stays, so the next click can start again at the top.
    c_.NextPageButton.visible = d.tag < d.rowCount();
  } else if (o.page == 3 && e.Group() == KindGroup::TeamLike) {
    StringGrid& team = w_.NumberBoard.SynTeamGrid;
    Members(team.tag);
    if (team.tag >= team.rowCount()) team.tag = 1;
    c_.NextPageButton.visible = team.tag < team.rowCount();
  }
}

// Sets the header row of ResGrid in English or French. Column 0 is rank, 1 is the name heading, 2
// is nation or club, and 3 to 9 are "# 1" to "# 7". Column 10 holds the component abbreviations
// joined by ';' and column 11 the score heading. Kinds 2 and up are named by team name, lower
// kinds by swimmer list. Both panels are hidden for a final.
void SynchroBoard::FillSpectator(const SynchroEvent& e, const SynchroBoardOptions& o) {
  TSynchroForm& f = w_.Synchro;
  StringGrid& g = f.ResGrid;
  const bool french = o.frenchNow;
  auto who = [&](const SynchroTeam& t) { return e.kind >= 2 ? t.name : t.list; };
  f.CDiver.text = (french ? "Suivant: " : "Current: ") + who(e.current);
  f.LMarks.text = (french ? "Courrant: " : "Previous: ") + who(e.previous);
  g.setCell(0, 0, french ? "Po" : "Rk");
  switch (e.Group()) {
    case KindGroup::Solo: g.setCell(1, 0, french ? "Nom" : "Name"); break;
    case KindGroup::Duet: g.setCell(1, 0, french ? "Nom" : "Swimmers"); break;
    case KindGroup::TeamLike: g.setCell(1, 0, french ? "Equipe" : "Team"); break;
    case KindGroup::Other: break;
  }
  g.setCell(2, 0, o.nationMode ? (french ? "Pays" : "Nation") : "Club");
  const auto& ab = e.componentAbbreviations;
  const auto& sc = e.previousComponents;
  std::string panels = "  " + ab[0] + ": " + sc[0] + "  " + ab[1] + ": " + sc[1];
  if (e.componentCount == 3) panels += "  " + ab[2] + ": " + sc[2];
  f.PDiver.text = panels + "  Routine: " + e.routineScore;
  bool third = !Trim(ab[2]).empty();
  g.setCell(10, 0, ab[0] + ";" + ab[1] + (third ? ";" + ab[2] : ""));
  g.setCell(11, 0, o.showChamp ? (e.combinedHeadingFlag ? "Combined" : "Champ") : "Routine");
  for (int n = 1; n <= 7; ++n) g.setCell(2 + n, 0, "  # " + std::to_string(n));
  f.TopPanel.visible = f.ResultsPanel.visible = !e.final;
}

// Each value becomes element line101, line102 and so on, so its position fixes its tag. The order
// is: board title, results heading, components, scores and ranks, and component names. Then come
// each element's description and key, the previous and current teams, and the standings.
std::vector<std::string> SynchroBoard::TvLines(const SynchroEvent& e, const SynchroBoardOptions& o,
                                               const std::vector<std::string>& standings,
                                               const std::string& stamp) const {
  std::vector<std::string> values = {Trim(w_.NumberBoard.Line(0)), ResultsHeading(e, o)};
  for (const std::string& c : e.previousComponents) values.push_back(c);
  for (const std::string* v : {&e.routineScore, &e.carriedScore, &e.combinedTotal, &e.routineRank, &e.carriedRank,
                               &e.combinedRank})
    values.push_back(*v);
  for (const std::string& n : e.componentNames) values.push_back(n);
  for (const RequiredElement& el : e.elements) {
    values.push_back(Trim(el.description));
    values.push_back(Trim(el.key));
  }
  auto swimmers = [&](const SynchroTeam& t) {
    // Twelve slots are pushed whatever the list's length, so the tags after them do not shift.
    for (int k = 1; k <= 12; ++k)
      values.push_back(Trim(FormatSwimmerName(t.list + ";", k, 60, true, {SportMode::Synchro, e.canadian})));
  };
  values.push_back(e.previous.name);
  swimmers(e.previous);
  values.push_back(Trim(e.currentStart));
  values.push_back(Trim(e.previousBodyScore));
  values.push_back(Trim(e.previousBodyRank));
  values.push_back(e.current.name);
  swimmers(e.current);
  // Lines before index 17 are skipped. Each later line gives rank, name and score from field
  // positions 1, 4 and 279.
  for (std::size_t i = 17; i < standings.size(); ++i) {
    const std::string& l = standings[i];
    values.push_back(Trim(Field(l, 1, 3)));
    values.push_back(Trim(Field(l, 4, 40)));
    values.push_back(Trim(Field(l, 279, 8)));
  }
  // Three blanks are added for each line short of 21. A 19-line file, for example, gets two padded
  // groups after its two read rows.
  for (std::size_t n = standings.size(); n < 21; ++n)
    for (int j = 0; j < 3; ++j) values.push_back(" ");

  std::vector<std::string> lines = {"<?xml version=\"1.0\" encoding=\"windows-1252\" ?>", "<data>",
                                    "<last_updated>" + stamp + "</last_updated>"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string tag = "line" + std::to_string(101 + i);
    lines.push_back("<" + tag + ">" + XmlEscape(values[i]) + "</" + tag + ">");
  }
  lines.push_back("</data>");
  return lines;
}
