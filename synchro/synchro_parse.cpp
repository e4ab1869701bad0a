/*
 * Reads the synchro standings lines into a SynchroEvent, the number board's list grids and the
 * synchro window's spectator grid. Fixed header lines give the elements, kind, judges, title,
 * components, flags and the previous and current teams; a PANEL line at index 3 shifts each later
 * header line down by two. Each data line fills one list-grid row and a two- or three-row
 * spectator block. The blocks are then ranked, and both teams are matched to data lines for start
 * numbers and marks.
 */
#include "synchro/synchro_parse.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/text_ops.h"
#include "displays/grid_paging.h"

namespace {

// Grid columns of the spectator grid.
constexpr int kRank = 0, kName = 1, kClub = 2, kFirstMark = 3, kPanel = 10, kScore = 11, kList = 12;

// Every header read goes through here, so a short file throws ConversionError naming its line
// count.
const std::string& LineAt(const std::vector<std::string>& lines, std::size_t i) {
  if (i >= lines.size()) throw ConversionError("the standings file ends at line " + std::to_string(lines.size()));
  return lines[i];
}

// Columns a to b, 1-based and inclusive, untrimmed.
std::string Cols(std::string_view line, int a, int b) { return Field(line, a, b - a + 1); }

std::string Upper(std::string_view text) { return UpperCase(text); }

std::string Head(std::string_view text, std::size_t n) { return std::string(text.substr(0, std::min(n, text.size()))); }

// A line without any TAB leaves all five elements empty. Each element skips past the next TAB,
// takes its key up to '^' and its description up to and including the following TAB, e.g.
// "\tA1^twirl\t" gives key "A1" and description "TWIRL\t".
void ReadElements(const std::string& line, SynchroEvent& e) {
  for (RequiredElement& el : e.elements) el = {};
  if (line.find('\t') == std::string::npos) return;
  std::string s = line;
  for (RequiredElement& el : e.elements) {
    if (std::size_t tab = s.find('\t'); tab != std::string::npos) s.erase(0, tab + 1);
    std::size_t caret = s.find('^');
    el.key = caret == std::string::npos ? std::string() : s.substr(0, caret);
    if (caret != std::string::npos) s.erase(0, caret + 1);
    std::size_t next = s.find('\t');
    el.description = next == std::string::npos ? std::string() : Upper(s.substr(0, next + 1));
  }
}

// The team field of a header line: `first` is the first column of the field,
// which ends one character before the end of the line.
void ReadTeam(const std::string& line, int first, bool plainToo, SynchroTeam& t) {
  std::size_t from = static_cast<std::size_t>(first - 1);
  std::string field = line.size() > from + 1 ? line.substr(from, line.size() - from - 1) : std::string();
  std::size_t semi = field.find(';');
  std::string name = field.substr(0, semi);
  // Without plainToo the shown name and list keep the values of an earlier refresh.
  if (plainToo) {
    t.name = name;
    t.list = semi == std::string::npos ? std::string() : field.substr(semi + 1);
  }
  // Matching uses the name cut to 40 characters and the text after it plus a closing semicolon:
  // field "Canada;Ann;Bea" gives "Canada" and "Ann;Bea;".
  t.matchName = Head(name, 40);
  std::size_t listFrom = t.matchName.size() + 1;
  t.matchList = (listFrom < field.size() ? field.substr(listFrom) : std::string()) + ";";
}

void ReadComponents(const std::string& line, SynchroEvent& e) {
  for (auto& n : e.componentNames) n.clear();
  for (auto& a : e.componentAbbreviations) a.clear();
  // Names begin at column 8 and split at the first two semicolons; with fewer than two, only the
  // first name is set and componentCount is 2.
  std::string text = line.size() > 7 ? line.substr(7) : std::string();
  std::size_t first = text.find(';');
  std::size_t second = first == std::string::npos ? std::string::npos : text.find(';', first + 1);
  std::array<std::string, 3> names;
  names[0] = text.substr(0, first);
  if (second != std::string::npos) {
    names[1] = text.substr(first + 1, second - first - 1);
    names[2] = text.substr(second + 1);
  }
  e.componentCount = second != std::string::npos ? 3 : 2;
  for (std::size_t i = 0; i < 3; ++i) {
    // A non-blank third abbreviation makes RowsPerEntry 3 instead of 2.
    e.componentAbbreviations[i] = Head(names[i], 3);
    e.componentNames[i] = Upper(names[i]);
  }
  if (e.componentNames[2].find("ELEMENTS") != std::string::npos) e.componentNames[2] = "REQUIRED ELEMENTS";
}

double Penalty(const SynchroEvent& e) {
  try {
    double sum = 0;
    for (const std::string& c : e.previousComponents) sum += StrToFloat(c);
    double routine = StrToFloat(e.routineScore);
    return std::fabs(routine - sum) > 1e-9 ? routine - sum : 0.0;
  } catch (const std::exception&) {
    return 0;  // a routine not yet scored has no penalty
  }
}

// The swimmer list of a data line, from its list field.
std::string ListField(const std::string& line, int offset, bool panelLayout) {
  // The field starts at column 178 plus the offset; without panels it stops 176 characters short
  // of the end, so a 400-character line gives columns 178 to 224.
  std::size_t from = static_cast<std::size_t>(178 + offset - 1);
  if (line.size() <= from) return {};
  if (panelLayout) return line.substr(from);
  // The list ends where the 175 marks before the last character begin.
  std::size_t end = line.size() >= 176 ? line.size() - 176 : 0;
  return end > from ? line.substr(from, end - from) : std::string();
}

std::string SpectatorList(std::string s) {
  if (std::size_t hash = s.find('#'); hash != std::string::npos) s.erase(0, hash + 1);
  if (!s.empty() && s.front() == '#') s.erase(0, 1);
  if (!s.empty() && s.back() == ';') s.pop_back();
  return s;
}

void SwapBlocks(StringGrid& g, int a, int b, int k) {
  for (int j = 0; j < k; ++j) g.swapRows((a - 1) * k + 1 + j, (b - 1) * k + 1 + j);
}

void Rank(StringGrid& g, int k, bool showChamp) {
  // In the champ view blocks are reordered by their rank cell, lowest first; a blank rank is
  // written back as "0".
  if (showChamp) {
    int blocks = (g.rowCount() - 1) / k;
    auto value = [&](int p) {
      int row = (p - 1) * k + 1;
      if (Trim(g.cell(kRank, row)).empty()) g.setCell(kRank, row, "0");
      return StrToInt(g.cell(kRank, row));
    };
    // The last two entries keep their places.
    for (int p = 1; p <= blocks - 2; ++p) {
      int x = value(p), best = -1;
      for (int q = p + 1; q <= blocks - 2; ++q) {
        int v = value(q);
        if (v < x) {
          x = v;
          best = q;
        }
      }
      if (best > 0) SwapBlocks(g, p, best, k);
    }
    return;
  }
  // Dense ranks in row order: equal scores share a rank.
  int counter = 0;
  // Otherwise ranks are recounted in grid order from the untrimmed score text: scores 85.1, 85.1,
  // 84.0 give 1, 1, 2. Rows with a blank rank cell, such as each block's lower rows, are skipped.
  std::string remembered = "0.001";
  for (int r = 1; r < g.rowCount(); ++r) {
    if (Trim(g.cell(kRank, r)).empty()) continue;
    if (g.cell(kScore, r) != remembered) ++counter;
    remembered = g.cell(kScore, r);
    g.setCell(kRank, r, std::to_string(counter));
  }
}

bool ListMatches(const std::string& line, int column, const std::string& list) {
  // The stored list's length sets the width read; it matches as is or with one more leading
  // semicolon than the trimmed field.
  std::string text = Trim(Field(line, column, static_cast<int>(list.size())));
  return ";" + text == list || text == list;
}

}  // namespace

// Only the exact words match, case included; anything else counts as Solo (0).
int SynchroKindCode(const std::string& word) {
  static const char* kWords[] = {"Solo", "Duet", "Team", "Comb", "Trio", "Flex",
                                 "Requ", "Land", "Laps", "Skil", "High"};
  for (int i = 0; i < 11; ++i)
    if (word == kWords[i]) return i;
  return 0;
}

void ParseSynchroStandings(const std::vector<std::string>& lines, const SynchroParseOptions& o, SynchroEvent& e,
                           TSynchroForm& form, TNumberBoardForm& board) {
  ReadElements(LineAt(lines, 0), e);
  e.kindWord = Cols(LineAt(lines, 1), 7, 10);
  e.kind = SynchroKindCode(e.kindWord);
  e.judgesPerPanel = StrToInt(Cols(LineAt(lines, 2), 8, 9));

  // A PANEL line adds two header lines: the panel count at columns 8 to 9 here, the scoring style
  // at columns 7 to 16 of the next.
  const std::string& third = LineAt(lines, 3);
  e.scoringStyle = "OMEGA";
  std::size_t extra = 0;
  if (Upper(third).find("PANEL") != std::string::npos) {
    extra = 2;
    e.panelCount = StrToInt(Cols(third, 8, 9));
    e.scoringStyle = Upper(Trim(Cols(LineAt(lines, 4), 7, 16)));
  } else {
    e.panelCount = 2;
  }
  e.canadian = e.scoringStyle == "CANADA";
  // Two panels keep the plain layout; any other count moves the score columns 125 to the right and
  // reads marks in the panel layout.
  e.offset = e.panelCount == 2 ? 0 : 125;
  const bool panelLayout = e.offset != 0;

  const std::string& titleLine = LineAt(lines, 4 + extra);
  e.title = Trim(Cols(titleLine, 8, 39));
  e.prelim = Upper(e.title).find("FINAL") == std::string::npos;
  // Page 6, or pages 2 and 7 in the champ view, cut the title at its first dash and add the total
  // suffix, e.g. "Team Free - Final" becomes "Team Free - TOTAL - FINAL".
  if (o.page == 6 || ((o.page == 2 || o.page == 7) && o.showChamp)) {
    if (std::size_t dash = e.title.find('-'); dash != std::string::npos) e.title = Trim(e.title.substr(0, dash));
    e.title += e.prelim ? " - TOTAL - PRELIM" : " - TOTAL - FINAL";
  }
  if (o.layoutColumns) o.layoutColumns(e);
  e.combinedHeading = Trim(Cols(LineAt(lines, 3 + extra), 8, 106)) + " " + Trim(Cols(titleLine, 8, 106));
  ReadComponents(LineAt(lines, 5 + extra), e);
  e.final = Cols(LineAt(lines, 6 + extra), 15, 18) == "True";
  e.combinedHeadingFlag = Cols(LineAt(lines, 7 + extra), 9, 12) == "True";

  // Only Solo, Duet, Team, Comb, Trio and High replace the shown name and list.
  const bool plain = e.kind <= 4 || e.kind == 10;
  ReadTeam(LineAt(lines, 8 + extra), 12, plain, e.previous);
  for (std::size_t j = 0; j < 3; ++j) {
    std::string score = Trim(Field(LineAt(lines, 9 + extra + j), 7, 7));
    e.previousComponents[j] = score.empty() ? "0.0" : score;
  }
  const std::string& scores = LineAt(lines, 12 + extra);
  e.routineScore = Trim(Cols(scores, 7, 14));
  e.carriedScore = Trim(Cols(scores, 15, 22));
  e.combinedTotal = Trim(Cols(scores, 23, 30));
  e.routineRank = Trim(Cols(scores, 31, 33));
  e.carriedRank = Trim(Cols(scores, 34, 36));
  e.combinedRank = Trim(Cols(scores, 37, 39));
  e.penalty = Penalty(e);
  ReadTeam(LineAt(lines, 13 + extra), 8, plain, e.current);

  StringGrid& list = board.SynGrid;
  list.setRowCount(1);
  list.tag = 1;
  board.SynTeamGrid.setRowCount(1);
  board.SynTeamGrid.tag = 1;

  const std::size_t firstData = 15 + extra;
  const int k = e.RowsPerEntry();
  const int c0 = e.offset;
  StringGrid& g = form.ResGrid;
  const int entries = lines.size() > firstData ? static_cast<int>(lines.size() - firstData) : 0;
  // A fresh grid: no row keeps a cell of an earlier refresh.
  g.setRowCount(1);
  g.setRowCount(entries * k + 1);
  for (int i = 0; i < entries; ++i) {
    const std::string& l = lines[firstData + static_cast<std::size_t>(i)];
    const int r = i * k + 1;
    // The list grid gets the raw list field without its first two characters; the spectator list
    // loses its '#' prefix and trailing semicolon.
    std::string field = ListField(l, c0, panelLayout);
    std::string s = SpectatorList(field);

    list.setRowCount(list.rowCount() + 1);
    list.setRow(list.rowCount() - 1,
                {Trim(Field(l, 4, 44)), Trim(Field(l, 77, 3)), Trim(Field(l, 1, 3)), Trim(Field(l, 154 + c0, 8)),
                 Trim(Field(l, 162 + c0, 8)), Trim(Field(l, 170 + c0, 8)), field.size() > 2 ? field.substr(2) : ""});

    // A panel score of 0.0000 ranks the entry 999; otherwise the raw rank field is used, and a
    // blank one leaves the block's marks, panel and score cells empty.
    g.setCell(kRank, r, Trim(Field(l, 130 + c0, 8)) == "0.0000" ? "999" : Field(l, 1, 3));
    const bool ranked = !Trim(g.cell(kRank, r)).empty();
    for (int j = 0; j < k; ++j) g.setCell(kList, r + j, Trim(s));
    std::size_t semi = s.find(';');
    // Duets put one swimmer on each of the first two rows, team-like kinds the club or nation
    // field, solos the first swimmer; other kinds leave the name blank.
    switch (e.Group()) {
      case KindGroup::Duet: {
        g.setCell(kName, r, s.substr(0, semi));
        std::string second = semi == std::string::npos ? std::string() : s.substr(semi + 1);
        g.setCell(kName, r + 1, Trim(second.substr(0, second.find(';'))));
        break;
      }
      case KindGroup::TeamLike: g.setCell(kName, r, Trim(Field(l, 4, 40))); break;
      case KindGroup::Solo: g.setCell(kName, r, s.substr(0, semi)); break;
      case KindGroup::Other: break;
    }
    std::string club = Trim(Field(l, 4, 40));
    g.setCell(kClub, r, o.nationMode && o.countries ? o.countries->NationCode(club) : club);

    for (int j = 0; j < k; ++j)
      for (int c = kFirstMark; c <= 9; ++c) g.setCell(c, r + j, "");
    if (ranked) {
      // Without panels each of the two rows takes seven 5-character marks, from column 80 and 115;
      // with panels each row takes five, 25 columns further right per row.
      if (!panelLayout) {
        for (int m = 0; m < 7; ++m) {
          g.setCell(kFirstMark + m, r, Trim(Field(l, 80 + 5 * m, 5)));
          g.setCell(kFirstMark + m, r + 1, Trim(Field(l, 115 + 5 * m, 5)));
        }
      } else {
        for (int j = 0; j < k; ++j)
          for (int m = 0; m < 5; ++m) g.setCell(kFirstMark + m, r + j, Trim(Field(l, 80 + 25 * j + 5 * m, 5)));
      }
    }
    for (int j = 0; j < k; ++j) {
      std::string panel = ranked ? Field(l, 130 + c0 + 8 * j, 8) : std::string();
      g.setCell(kPanel, r + j, Trim(panel) == "0.0000" ? std::string() : panel);
    }
    // The champ view shows the column-170 total, otherwise the column-154 score, both shifted by
    // the offset.
    g.setCell(kScore, r, ranked ? Field(l, (o.showChamp ? 170 : 154) + c0, 8) : std::string());
  }

  Rank(g, k, o.showChamp);

  // A team no data line matches has no start order and no marks.
  e.currentStart = "0";
  e.previousStart = "0";
  e.previousMarks.clear();
  // When several lines match, the last wins; the previous team also matches at column 170 plus the
  // offset, and its body rank and score stay as they were when nothing matches.
  for (int i = 0; i < entries; ++i) {
    const std::string& l = lines[firstData + static_cast<std::size_t>(i)];
    std::string name = Trim(Field(l, 4, 40));
    if (name == e.current.matchName && ListMatches(l, 180 + c0, e.current.matchList))
      e.currentStart = Trim(Field(l, 77, 3));
    if (name == e.previous.matchName &&
        (ListMatches(l, 180 + c0, e.previous.matchList) || ListMatches(l, 170 + c0, e.previous.matchList))) {
      e.previousMarks = panelLayout ? Field(l, 80, 175)
                                    : (l.size() >= 176 ? l.substr(l.size() - 176, 175) : std::string());
      e.previousStart = Trim(Field(l, 77, 3));
      e.previousBodyRank = Trim(Field(l, 1, 3));
      e.previousBodyScore = Trim(Field(l, (o.showChamp ? 170 : 154) + c0, 8));
    }
  }
  RefitSynchroGrid(form);
}
