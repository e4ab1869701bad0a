/*
 * Fills the display windows and the text board from a parsed DivingState. FillWindows sets the
 * labels of the number board, commentator, finals, spectator and video windows. It builds the
 * spectator grid and copies it into the commentator and finals grids. FillBoard rebuilds the
 * board's data grid SynGrid from the standings. It then draws one page — start list, rankings, the
 * next diver's presentation or the last diver's score — through SetLine, which also sends each
 * line to the controller. nextRow_ is shared between FillBoard and NextPage, so a paged list
 * resumes where it stopped; FillBoard must run first to set both.
 */
#include "diving/diving_screens.h"

#include <cmath>
#include <limits>
#include <optional>

#include "diving/diving_parse.h"
#include "platform/file_age.h"
#include "displays/grid_drawing.h"
#include "displays/panel_row.h"
#include "core/text_ops.h"
#include "displays/window_layout.h"

namespace {

// SynGrid columns as RebuildDataGrid writes them: club, start number, rank, total, name, previous
// rank, then a blank seventh.
constexpr int kDataName = 4, kDataClub = 0, kDataStart = 1, kDataRank = 2, kDataTotal = 3, kDataPrevious = 5;

// A rank box says which rank it holds.
std::string RankBox(const char* caption, const std::string& rank) {
  // A blank rank leaves the caption alone, for example just the current-rank caption.
  const std::string r = Trim(rank);
  return r.empty() ? caption : std::string(caption) + " " + r;
}

// Text that StrToFloat rejects becomes nullopt instead of an exception, so sorting carries on past
// it.
std::optional<double> Number(const std::string& text) {
  try {
    return StrToFloat(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// Only the exact text "10.0" changes.
std::string MarkText(const std::string& mark) { return mark == "10.0" ? "10." : mark; }

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

const Color kYellow = TCommentatorFinalsForm::kMarkYellow, kCyan = TCommentatorFinalsForm::kMarkCyan,
            kPink = TCommentatorFinalsForm::kMarkPink;

// Mark box colours of a synchronised event by the number of judges.
void ColourMarks(std::array<Label, 11>& boxes, bool synchronised, int judges) {
  // Outside synchro every box is white. In synchro, a judge count other than 7, 9 or 11 leaves the
  // colours as they were.
  if (!synchronised) {
    for (Label& b : boxes) b.color = clWhite;
    return;
  }
  auto paint = [&](int from, int to, Color c) {
    for (int n = from; n <= to; ++n) boxes[static_cast<std::size_t>(n - 1)].color = c;
  };
  switch (judges) {
    case 7:
      // Seven judges: boxes 1 and 3 yellow, 2 and 4 cyan, 5–11 pink.
      paint(1, 1, kYellow), paint(3, 3, kYellow), paint(2, 2, kCyan), paint(4, 4, kCyan), paint(5, 11, kPink);
      break;
    case 9: paint(1, 2, kYellow), paint(3, 4, kCyan), paint(5, 11, kPink); break;
    case 11: paint(1, 3, kYellow), paint(4, 6, kCyan), paint(7, 11, kPink); break;
    default: break;
  }
}

// The grid starts below the visible top panels and takes the smaller of the free height and its
// rows' height. Example: panels 1 and 2 of 40 and 30, a main panel of 600 and panels 3 and 4 of 50
// each leave 480. Thirty rows of 20 would need 600, so the grid gets 480.
void Refit(TScreenForm& f) {
  auto h = [](const Panel& p) { return p.visible ? p.bounds.height : 0; };
  StringGrid& g = f.ResGrid;
  g.bounds.top = h(f.Panel1) + h(f.Panel2);
  int free = f.PanelMain.bounds.height - g.bounds.top - h(f.Panel3) - h(f.Panel4);
  int needed = g.rowCount() * g.defaultRowHeight;
  g.bounds.height = free < needed ? free : needed;
}

std::string ShortForm(const std::string& name, const Font& font, int width, const TextMetrics* m) {
  std::string t = Trim(name);
  // Without metrics, or when the trimmed name already fits, the name is returned whole.
  if (!m || m->TextWidth(font, t) <= width) return t;
  return ShortenName(t, width, font, *m);
}

}  // namespace

// A selection sort over rows 1 onward, so header row 0 stays. Descending negates the key so one
// ascending test serves both orders, and non-numbers sit at infinity. Example: totals 50, "x", 70
// descending give keys -50, infinity, -70, so the order becomes 70, 50, x.
void SortRowsByNumber(StringGrid& grid, int column, bool descending) {
  // Rows whose cell is no number sort after every number, in their order.
  auto key = [&](int r) {
    auto v = Number(grid.cell(column, r));
    if (v) return descending ? -*v : *v;
    return std::numeric_limits<double>::infinity();
  };
  for (int r = 1; r < grid.rowCount(); ++r) {
    double x = key(r);
    int best = -1;
    for (int s = r + 1; s < grid.rowCount(); ++s) {
      double v = key(s);
      if (v < x) {
        x = v;
        best = s;
      }
    }
    if (best >= 0) grid.swapRows(r, best);
  }
}

// Each pair part is replaced by its full list entry with the comma turned into a space
// ("SMITH,JOHN" becomes "SMITH JOHN"). Unmatched parts keep their text. FormatSwimmerName then
// formats part k for width w.
std::string DivingScreens::BoardName(const std::string& name, int k, int w) const {
  std::string expanded = name;
  if (auto pair = SplitPairName(name)) {
    auto& [a, b] = *pair;
    auto expand = [&](std::string& part) {
      const std::string* entry = LastListMatch(part, names_);
      if (!entry) return;
      part = *entry;
      if (std::size_t c = part.find(','); c != std::string::npos) part[c] = ' ';
    };
    expand(a);
    expand(b);
    expanded = a + " / " + b;
  }
  return FormatSwimmerName(expanded, k, w, false, {SportMode::Diving, false});
}

// Returns the highest-numbered mark that is neither empty nor "0.0". Marks in 1–5 with 6–11 empty
// give 5, and a blank mark 3 does not lower that.
int DivingScreens::JudgeCount(const DivingState& s) const {
  int k = 0;
  for (int n = 1; n <= 11; ++n) {
    const std::string& m = s.marks[static_cast<std::size_t>(n - 1)];
    if (!m.empty() && m != "0.0") k = n;
  }
  return k;
}

void DivingScreens::GridHeaders(StringGrid& g, const DivingScreenOptions& o) {
  // Nation mode overrides the language for the team heading.
  const char* team = o.nationMode ? "Nation" : (o.frenchNow ? "\xc9quipe" : "Team");
  if (o.frenchNow) {
    g.setCell(1, 0, "Pos.");
    g.setCell(2, 0, "Nom");
  } else {
    g.setCell(1, 0, "Rank");
    g.setCell(2, 0, "Name");
  }
  g.setCell(3, 0, "Total");
  g.setCell(4, 0, team);
}

void DivingScreens::FillWindows(const DivingState& s, const DivingScreenOptions& o) {
  const TextMetrics* m = metrics_;
  // Number board labels.
  TNumberBoardForm& nb = w_.NumberBoard;
  nb.LDiver.text = s.next.name;
  if (m) FitNumberBoardDiver(nb, *m);
  nb.LDive.text = s.nextDive.code;
  // Springboard clears the height. On platform, a trimmed marks line over 40 characters clears it,
  // and any marks show the next height. With no marks, the height shows only when the next name
  // has no "/".
  if (!s.platform) nb.LHeight.text.clear();
  else if (Trim(s.marksRaw).size() > 40) nb.LHeight.text.clear();
  else if (!Trim(s.marksRaw).empty()) nb.LHeight.text = Trim(s.nextDive.height);
  else nb.LHeight.text = s.next.name.find('/') == std::string::npos ? Trim(s.nextDive.height) : "";
  // For a synchro dive with two codes, ReadDive joined them as "105B/205C". The dive label takes
  // "105B" and the height label shows the second code.
  if (s.synchronised && !Trim(s.nextDive.secondCode).empty() &&
      Trim(s.nextDive.secondCode) != Trim(s.nextDive.code)) {
    nb.LDive.text = Trim(s.nextDive.code.substr(0, s.nextDive.code.find('/')));
    nb.LHeight.text = Trim(s.nextDive.secondCode);
  }

  // Commentator, next diver and points needed.
  TCommentatorForm& c = w_.Commentator;
  c.LRound.text = s.event.round;
  c.LRank1.text = RankBox(TCommentatorForm::kCurrentRank, s.next.currentRank);
  c.LRank2.text = RankBox(TCommentatorForm::kPreviousRank, s.next.previousRank);
  c.LDiverNum.text = s.event.position;
  c.LDiver.text = s.next.name;
  c.LClub.text = s.next.club;
  c.LDive.text = s.nextDive.code;
  c.LDD.text = s.nextDive.dd;
  c.LDesc.text = s.nextDive.description;
  // Twelve take-over rows are shown, so takeOvers must hold at least twelve.
  for (std::size_t i = 0; i < 12; ++i) {
    c.CPoints[i].text = s.takeOvers[i].points;
    c.CScore[i].text = s.takeOvers[i].average;
  }
  // Marks.
  c.LScores[0].bounds.width = 41;
  for (std::size_t i = 0; i < 11; ++i) {
    std::string v = MarkText(s.marks[i]);
    c.LScores[i].text = v;
    // Boxes for empty or "0.0" marks are hidden. Only mark numbers from the eighth box onward
    // follow them; the first seven keep their visibility.
    c.LScores[i].visible = !v.empty() && v != "0.0";
    if (i >= 7) c.LScoreNum[i].visible = c.LScores[i].visible;
  }
  int judges = JudgeCount(s);
  // Mark colours.
  ColourMarks(c.LScores, s.synchronised, judges);
  // Last diver.
  c.LScore.text = Trim(s.score);
  c.CRank.text = RankBox(TCommentatorForm::kCurrentRank, s.last.currentRank);
  c.CDiverNum.text = s.last.startNumber;
  c.CDiver.text = s.last.name;
  c.CClub.text = s.last.club;
  c.CDive.text = s.lastDive.code;
  c.CDD.text = s.lastDive.dd;
  c.CDesc.text = s.lastDive.description;
  c.NationLabel.text = c.NationLabel2.text = o.nationMode ? "Nation" : "Team";

  // Finals window.
  TCommentatorFinalsForm& f = w_.Finals;
  ColourMarks(f.LScores, s.synchronised, judges);
  f.LRound.text = s.event.round;
  f.LRank1.text = RankBox(TCommentatorFinalsForm::kNextCurrentRank, s.next.currentRank);
  f.LRank2.text = RankBox(TCommentatorFinalsForm::kNextPreviousRank, s.next.previousRank);
  f.LDiver.text = s.next.name;
  f.LClub.text = s.next.club;
  f.LDive.text = s.nextDive.code;
  f.LDD.text = s.nextDive.dd;
  f.LDesc.text = s.nextDive.description;
  for (int r = 1; r <= 6; ++r) {
    f.GridPointsNeeded.setCell(1, r, s.takeOvers[static_cast<std::size_t>(r - 1)].points);
    f.GridPointsNeeded.setCell(2, r, " " + s.takeOvers[static_cast<std::size_t>(r - 1)].average);
  }
  for (std::size_t i = 0; i < 11; ++i) {
    std::string v = MarkText(s.marks[i]);
    f.LScores[i].text = v;
    // Here only empty marks are hidden, so "0.0" shows. The video window later copies this
    // visibility.
    f.LScores[i].visible = !v.empty();
  }
  f.LScore.text = Trim(s.score);
  f.CRank.text = RankBox(TCommentatorFinalsForm::kLastCurrentRank, s.last.currentRank);
  f.CDiver.text = s.last.name;
  f.CClub.text = s.last.club;
  f.CDive.text = s.lastDive.code;
  f.CDD.text = s.lastDive.dd;
  f.CDesc.text = s.lastDive.description;
  // The club column is narrower in nation mode.
  f.CClub.bounds.width = o.nationMode ? 73 : 110;

  // Font fitting.
  if (m) FitCommentatorFonts(f, c, *m);

  // Spectator texts; a narrow window takes the short forms.
  TScreenForm& sp = w_.Screen;
  // A spectator window under 500 wide counts as narrow and uses the short captions.
  bool narrow = sp.bounds.width < 500;
  bool fr = o.frenchNow;
  sp.LYettoDive.text = fr ? " * - N`a pas plong\xe9 dans cette ronde en cours" : " * - Yet to dive in current round";
  sp.LRankNote.text = fr ? "Pos. - en cours(ant.)   " : "Rank - current(previous)   ";
  GridHeaders(sp.ResGrid, o);
  sp.LRound.text = (narrow ? "R:" : fr ? "Ronde:" : "Round:") + s.event.round + "  ";
  std::string rank = s.next.currentRank + "(" + Trim(s.next.previousRank) + ")  ";
  sp.LRank.text = narrow ? rank : (fr ? "Pos: " : "Rank: ") + rank;
  if (narrow) {
    Font font = sp.ResGrid.font;
    font.bold = true;
    // The width the label has between the round and the rank, as the window draws it.
    int width = m ? FillLabelWidth(sp.bounds.width - 4, {&sp.LRound, &sp.LDiver, &sp.LRank}, *m) : 0;
    sp.LDiver.text = s.event.position + " - " + ShortForm(s.next.name, font, width, m);
  } else {
    sp.LDiver.text = (fr ? "Suivant: " : "Next Diver: ") + s.event.position + " - " + s.next.name + " (" +
                     s.next.club + (fr ? ")  " : ")");
  }
  sp.LDive.text = (fr ? "Plongeon: " : "Dive: ") + s.nextDive.code + "   ";
  sp.LDD.text = "DD: " + s.nextDive.dd + "   ";
  sp.LDesc.text = s.nextDive.description;
  sp.LMarks.text = (narrow ? (fr ? "N: " : "M: ") : (fr ? "Notes: " : "Marks: ")) + s.marksRaw;
  std::string score = s.score + " (" + s.last.currentRank + ") ";
  sp.LScore.text = narrow ? score : (fr ? "Points: " : "Score: ") + score;

  // Panels.
  sp.Panel4.visible = !narrow && !s.resultsOnly;
  if (s.resultsOnly) sp.LRankNote.text.clear();
  sp.Panel1.visible = sp.Panel2.visible = !s.final && !s.resultsOnly;

  // Video window: the diver just scored.
  TVideoForm& v = w_.Video;
  if (o.videoAvailable) {
    GridHeaders(v.ResGrid, o);
    // Example: round "3" while the next start number is "1" shows round 2, the round of the diver
    // just scored. A blank round shows 1, or 0 when the start number is "1".
    int r = StrToIntDef(s.event.round, 1);
    if (Trim(s.event.round).empty()) r = 1;
    if (s.next.startNumber == "1") r -= 1;
    v.LRound.text = (fr ? "Tour:" : "Round:") + std::to_string(r) + "  ";
    v.LRank.text = (fr ? "Pos: " : "Rank: ") + s.last.currentRank + "  ";
    v.LDiver.text = (fr ? "Plongeur: " : "Diver: ") + s.last.startNumber + " - " + s.last.name + " (" + s.last.club + ")";
    v.LDive.text = (fr ? "Plongeon: " : "Dive: ") + s.lastDive.code + "   ";
    v.LDD.text = "DD: " + s.lastDive.dd + "   ";
    v.LDesc.text = s.lastDive.description;
  }

  // Spectator grid.
  StringGrid& g = sp.ResGrid;
  // With no competitor lines the grid first keeps two rows, then drops to the header row alone.
  int rows = s.competitorLines + 1;
  g.setRowCount(std::max(rows, 2));
  for (int k = 1; k <= s.competitorLines; ++k) {
    const Standing& st = s.standings[static_cast<std::size_t>(k - 1)];
    g.setRow(k, {st.marker, st.currentRank + "(" + st.previousRank + ")", st.name, st.total, st.club});
  }
  g.setRowCount(rows);
  g.topRow = 1;
  Refit(sp);

  // Commentator grid copies it; the finals grid takes the top six.
  StringGrid& cg = c.ResGrid;
  cg.setRowCount(g.rowCount());
  for (int r = 0; r < g.rowCount(); ++r) cg.setRow(r, g.row(r));
  f.ResGrid.setRowCount(7);
  // Finals rows 0–5 take spectator rows 1–6, the first six standings.
  for (int r = 0; r <= 5; ++r) f.ResGrid.setRow(r, g.row(r + 1));

  // Video grid, marks and judge pictures.
  if (o.videoAvailable) {
    StringGrid& vg = v.ResGrid;
    vg.setRowCount(rows);
    for (int k = 1; k <= s.competitorLines; ++k) {
      const Standing& st = s.standings[static_cast<std::size_t>(k - 1)];
      vg.setRow(k, {st.marker, " " + st.currentRank, st.name, st.total, st.club});
    }
    for (std::size_t i = 0; i < 11; ++i) {
      // Video judge boxes follow the finals boxes' visibility and text, so they hide only empty
      // marks.
      v.VJudge[i].visible = v.VScore[i].visible = f.LScores[i].visible;
      v.VScore[i].text = f.LScores[i].text;
    }
    v.Score.text = Trim(s.score);
    LayoutVideoJudges(v);
    // Each fill restarts the eight-second delay. Its expiry runs EightSecondDelay, which turns the
    // video window to the next diver.
    if (links_.startEightSecondDelay) links_.startEightSecondDelay();
    JudgePictures(o);
  }
  if (links_.pumpMessages) links_.pumpMessages();
}

// For judges 1–9 it uses the nation's .bmp flag when nation mode is on, the nation is set and the
// file exists. Otherwise it uses JudgeN.jpg if that exists. With neither, the picture keeps its
// previous file.
void DivingScreens::JudgePictures(const DivingScreenOptions& o) {
  std::filesystem::path flags = o.workingFolder / "flags";
  for (int n = 1; n <= 9; ++n) {
    Picture& p = w_.Video.VJudge[static_cast<std::size_t>(n - 1)];
    std::filesystem::path nation = flags / (o.judgeNations[static_cast<std::size_t>(n - 1)] + ".bmp");
    std::filesystem::path judge = flags / ("Judge" + std::to_string(n) + ".jpg");
    if (o.nationMode && !o.judgeNations[static_cast<std::size_t>(n - 1)].empty() && fileExists(nation))
      p.file = nation.string();
    else if (fileExists(judge))
      p.file = judge.string();
  }
}

void DivingScreens::EightSecondDelay(const DivingState& s, const DivingScreenOptions& o) {
  if (!o.videoAvailable) return;
  TVideoForm& v = w_.Video;
  bool fr = o.frenchNow;
  // The last dive's marks and score are cleared before the next diver's details are shown.
  for (Label& score : v.VScore) score.text.clear();
  v.Score.text.clear();
  GridHeaders(v.ResGrid, o);
  v.LRound.text = (fr ? "Tour:" : "Round:") + s.event.round + "  ";
  v.LDiver.text = (fr ? "Plongeur: " : "Diver: ") + s.event.position + " - " + s.next.name + " (" + s.next.club +
                  (fr ? ")  " : ")");
  v.LDive.text = (fr ? "Plongeon: " : "Dive: ") + s.nextDive.code + "   ";
  v.LDD.text = "DD: " + s.nextDive.dd + "   ";
  v.LDesc.text = s.nextDive.description;
  // The English caption shows only the current rank; the French one adds the previous rank in
  // brackets.
  v.LRank.text = fr ? "Pos: " + s.next.currentRank + "(" + Trim(s.next.previousRank) + ")  "
                    : "Rank: " + s.next.currentRank + "  ";
  v.Panel1.visible = v.Panel2.visible = !s.final && !s.resultsOnly;
}

// ---------------------------------------------------------------- text board

void DivingScreens::SetLine(int k, const std::string& text) {
  // The controller gets the text read back from the form, so it matches what the board stored.
  w_.NumberBoard.SetLine(k, text);
  if (links_.sendScbLine) links_.sendScbLine(k, 1, w_.NumberBoard.Line(k));
}

void DivingScreens::EmptyFrom(int first) {
  for (int k = first; k < TNumberBoardForm::kLines; ++k) SetLine(k, "");
}

void DivingScreens::RebuildDataGrid(const DivingState& s) {
  StringGrid& d = w_.NumberBoard.SynGrid;
  // Rebuilt from the header each call, in file order until FillBoard sorts it.
  d.setRowCount(1);
  for (int k = 0; k < s.competitorLines; ++k) {
    const Standing& st = s.standings[static_cast<std::size_t>(k)];
    d.setRowCount(d.rowCount() + 1);
    d.setRow(d.rowCount() - 1, {st.club, st.startNumber, st.currentRank, st.total, st.name, st.previousRank, ""});
  }
}

// The first row with the same trimmed name wins; header row 0 is skipped, and -1 means none.
int DivingScreens::RowByName(const std::string& name) const {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  for (int r = 1; r < d.rowCount(); ++r)
    if (Trim(d.cell(kDataName, r)) == Trim(name)) return r;
  return -1;
}

namespace {
// Equal totals share a rank; the next total takes its row number.
void Rank(StringGrid& d) {
  // Totals are compared as text. Example: totals 90, 90, 80 rank 1, 1, 3.
  for (int r = 1; r < d.rowCount(); ++r) {
    if (r == 1 || d.cell(kDataTotal, r) != d.cell(kDataTotal, r - 1))
      d.setCell(kDataRank, r, std::to_string(r));
    else
      d.setCell(kDataRank, r, d.cell(kDataRank, r - 1));
  }
}
}  // namespace

// Part 2 of a pair is only the indented second name, with no rank or total.
std::string DivingScreens::RankRow(int row, const DivingScreenOptions& o, int part, bool pair) const {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  const std::string& name = d.cell(kDataName, row);
  if (pair && part == 2) return Blanks(3) + BoardName(name, 2, o.nationMode ? 15 : 20);
  std::string start = RightAlign(d.cell(kDataRank, row), 2) + " ";
  if (o.nationMode)
    return start + BoardName(name, 1, 15) + "  " + countries_.NationCode(d.cell(kDataClub, row)) +
           RightAlign(d.cell(kDataTotal, row), 9);
  return start + BoardName(name, 1, 20) + RightAlign(d.cell(kDataTotal, row), 9);
}

void DivingScreens::OrderOrRankRows(const DivingState& s, const DivingScreenOptions& o, int page) {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  bool pair = s.synchronised;
  int line = 3;
  int last = pair ? 10 : 11;
  int row = nextRow_;
  while (row < d.rowCount() && line + (pair ? 1 : 0) <= last) {
    const std::string& name = d.cell(kDataName, row);
    std::string start = RightAlign(d.cell(kDataStart, row), 2) + " ";
    std::string nation = countries_.NationCode(d.cell(kDataClub, row));
    if (page == 1 && !pair) {
      SetLine(line++, o.nationMode ? start + BoardName(name, 1, 24) + "  " + nation : start + BoardName(name, 1, 29));
    } else if (page == 1) {
      SetLine(line++, o.nationMode ? start + nation + " " + BoardName(name, 1, 25) : start + BoardName(name, 1, 30));
      SetLine(line++, o.nationMode ? Blanks(7) + BoardName(name, 2, 25) : Blanks(3) + BoardName(name, 2, 29));
    } else {
      SetLine(line++, RankRow(row, o, 1, pair));
      if (pair) SetLine(line++, RankRow(row, o, 2, pair));
    }
    ++row;
  }
  // Unused lines are blanked, and the next-page button stays visible while rows remain.
  nextRow_ = row;
  EmptyFrom(line);
  if (links_.NextPageButton) links_.NextPageButton->visible = nextRow_ < d.rowCount();
}

void DivingScreens::Presentation(const DivingState& s, const DivingScreenOptions& o) {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  int row = RowByName(s.next.name);
  // A next diver missing from the grid leaves total and rank blank.
  std::string total = row > 0 ? d.cell(kDataTotal, row) : "";
  std::string rank = row > 0 ? d.cell(kDataRank, row) : "";
  std::string start = RightAlign(s.next.startNumber, 2) + " ";
  // Centred in 32 columns, the board's line width.
  std::string dive = CentreInWidth(UpperCase(s.nextDive.code + " / " + s.nextDive.dd), 32);
  std::string description = CentreInWidth(UpperCase(s.nextDive.description), 32);
  std::string points = Blanks(4) + "CURRENT: POINTS" + RightAlign(total, 11);
  std::string ranking = Blanks(12) + "RANK" + RightAlign(rank, 14);
  if (!s.synchronised) {
    SetLine(2, "");
    if (o.nationMode) {
      SetLine(3, start + BoardName(s.next.name, 1, 25) + LeftAlign(s.next.club, 3));
      SetLine(4, "");
    } else {
      SetLine(3, start + BoardName(s.next.name, 1, 29));
      SetLine(4, Blanks(2) + " " + LeftAlign(s.next.club, 29));
    }
    SetLine(5, dive);
    SetLine(6, description);
    SetLine(7, "");
    SetLine(8, "");
  } else {
    SetLine(2, start + countries_.CountryName(s.next.club));
    SetLine(3, Blanks(6) + BoardName(s.next.name, 1, 25));
    SetLine(4, Blanks(6) + BoardName(s.next.name, 2, 25));
    SetLine(5, "");
    SetLine(6, dive);
    SetLine(7, description);
    SetLine(8, "");
  }
  SetLine(9, points);
  SetLine(10, ranking);
  SetLine(11, "");
  if (links_.NextPageButton) links_.NextPageButton->visible = false;
}

void DivingScreens::Score(const DivingState& s, const DivingScreenOptions& o) {
  const StringGrid& d = w_.NumberBoard.SynGrid;
  int judges = JudgeCount(s);
  int row = RowByName(s.last.name);
  std::string total = row > 0 ? d.cell(kDataTotal, row) : "";
  std::string pointsLine = "POINTS " + LeftAlign(s.score, 6) + " TOT " + RightAlign(total, 7) + "  RK " +
                           RightAlign(s.last.currentRank, 2);
  std::string start = RightAlign(s.last.startNumber, 2) + " ";
  auto mark = [&](int n) { return LeftAlign(s.marks[static_cast<std::size_t>(n - 1)], 6); };
  if (!s.synchronised) {
    SetLine(2, start + BoardName(s.last.name, 1, 25) + LeftAlign(s.last.club, 3));
    std::string heads, marks;
    for (int n = 1; n <= judges; ++n) {
      heads += "J" + std::to_string(n) + "  ";
      marks += LeftAlign(s.marks[static_cast<std::size_t>(n - 1)], 4);
    }
    SetLine(3, CentreInWidth(Trim(heads), 32));
    SetLine(4, CentreInWidth(marks, 32));
    SetLine(5, "");
    SetLine(6, pointsLine);
    SetLine(7, "");
    SetLine(8, "--------CURRENT RANKING---------");
    // The rows around the last diver's rank; a line with no such row keeps its text.
    int lastRank = StrToIntDef(s.last.currentRank, 0);
    // Without a rank (no score yet) there is no neighbourhood to show.
    for (int i = 0; i < 3 && lastRank > 0; ++i) {
      int wanted = lastRank - 1 + i;
      int found = -1;
      for (int r = 1; r < d.rowCount(); ++r)
        if (StrToIntDef(d.cell(kDataRank, r), std::numeric_limits<int>::min()) == wanted) found = r;
      if (found > 0) SetLine(9 + i, RankRow(found, o, 1, false));
    }
  } else {
    SetLine(2, start + countries_.CountryName(s.last.club));
    auto e = [&](int x, int n) { return Blanks(9) + "E" + std::to_string(x) + " " + mark(n) + "|"; };
    auto sy = [&](int y, int n) { return Blanks(4) + "S" + std::to_string(y) + " " + mark(n); };
    std::string middle = Blanks(9) + Blanks(3) + Blanks(6) + "|";
    std::vector<std::string> panel;
    if (judges == 7)
      panel = {"", e(1, 1), e(2, 2) + sy(1, 5), middle + sy(2, 6), e(3, 3) + sy(3, 7), e(4, 4), ""};
    else if (judges == 9)
      panel = {"", e(1, 1) + sy(1, 5), e(2, 2) + sy(2, 6), middle + sy(3, 7), e(3, 3) + sy(4, 8), e(4, 4) + sy(5, 9), ""};
    else if (judges == 11)
      panel = {e(1, 1), e(2, 2) + sy(1, 7), e(3, 3) + sy(2, 8), middle + sy(3, 9), e(4, 4) + sy(4, 10),
               e(5, 5) + sy(5, 11), e(6, 6)};
    for (std::size_t i = 0; i < panel.size(); ++i) SetLine(3 + static_cast<int>(i), panel[i]);
    SetLine(10, "");
    SetLine(11, pointsLine);
  }
  if (links_.NextPageButton) links_.NextPageButton->visible = false;
}

void DivingScreens::FillBoard(const DivingState& s, const DivingScreenOptions& o, const std::string& boardTitle) {
  RebuildDataGrid(s);
  // The grid is rebuilt before the freeze check, so a frozen board keeps its text while the grid
  // follows the parse.
  if (o.freeze) return;
  int page = o.page;
  if (page == 0) {
    SetLine(2, "");
    return;
  }
  SetLine(0, CentreInWidth(boardTitle, 32));
  std::string round = Trim(s.event.round), rounds = Trim(s.event.rounds);
  if (page >= 1 && page <= 4) {
    std::string heading;
    if (page == 1) {
      heading = "START LIST";
    } else if (page == 3) {
      heading = "ROUND " + round + " OF " + rounds;
    } else if (s.final) {
      heading = "FINAL RESULTS";
    } else if (Trim(s.event.position) != "1") {
      heading = "RESULTS - AFTER ROUND " + round + " OF " + rounds;
    } else if (round != "1") {
      heading = "RESULTS - AFTER ROUND " + std::to_string(StrToIntDef(round, 1) - 1) + " OF " + rounds;
    } else {
      heading = "WAITING TO START";
    }
    SetLine(1, CentreInWidth(UpperCase(heading), 32));
    if (page >= 2 && links_.ShowOfficial) links_.ShowOfficial->visible = false;
  }
  SetLine(2, "");
  StringGrid& d = w_.NumberBoard.SynGrid;
  switch (page) {
    case 1:
      // Start list: ascending start numbers from row 1. Pages 2 and 4 sort by total descending and
      // re-rank, so Score finds neighbours by rank.
      SortRowsByNumber(d, kDataStart, false);
      nextRow_ = 1;
      OrderOrRankRows(s, o, 1);
      break;
    case 2:
      SortRowsByNumber(d, kDataTotal, true);
      Rank(d);
      nextRow_ = 1;
      OrderOrRankRows(s, o, 2);
      break;
    case 3: Presentation(s, o); break;
    case 4:
      SortRowsByNumber(d, kDataTotal, true);
      Rank(d);
      Score(s, o);
      break;
    default: break;
  }
}

void DivingScreens::NextPage(const DivingState& s, const DivingScreenOptions& o) {
  // The remote display is told 14 on every call, even on pages that do not page.
  if (links_.remoteDisplay) links_.remoteDisplay(14);
  if (o.page != 1 && o.page != 2) return;
  OrderOrRankRows(s, o, o.page);
  // After the last page it wraps to row 1, so the next press starts the list again.
  if (nextRow_ >= w_.NumberBoard.SynGrid.rowCount()) nextRow_ = 1;
}
