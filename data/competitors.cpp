/*
 * Converts list names ("LAST,FIRST") to aliases ("FIRST LAST") and back. It sets up both grids
 * with headers, widths and the "none found" placeholder, and loads the reference list from the
 * fixed-column file. It also looks rows up by alias or name, sorts the competitor list and derives
 * the known competitors. Row 0 of each grid is the header and data rows run from 1 to rowCount() -
 * 1. An empty list is kept as one placeholder row, which HoldsOnlyPlaceholder recognises and which
 * RebuildKnownCompetitors and CompetitorNameList leave out.
 */
#include "data/competitors.h"

#include <algorithm>
#include <numeric>

#include "platform/text_file.h"

namespace {

constexpr std::size_t npos = std::string::npos;

std::string Head(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

void SetHeaders(StringGrid& grid, const std::vector<std::string>& headers) {
  grid.setRow(0, headers);
}

}  // namespace

// "SMITH,JOHN" splits into "JOHN" and "SMITH", giving "JOHN SMITH"; only the first comma splits.
// Without a comma the trimmed text comes first and a blank follows, so "SMITH" gives "SMITH ".
std::string MakeAlias(std::string_view listName) {
  std::size_t comma = listName.find(',');
  std::string after = Trim(comma == npos ? listName : listName.substr(comma + 1));
  std::string_view before = comma == npos ? std::string_view() : listName.substr(0, comma);
  return Head(after + " " + std::string(before), AliasWidth);
}

// Splits at the first blank, so "JOHN VAN DYKE" gives "VAN DYKE,JOHN" and a single word "SMITH"
// gives "SMITH,".
std::string AliasToListName(std::string_view alias) {
  if (alias.find('/') != npos) return std::string(alias);
  std::size_t blank = alias.find(' ');
  std::string after = Trim(Head(blank == npos ? alias : alias.substr(blank + 1), 40));
  std::string_view before = blank == npos ? std::string_view() : alias.substr(0, blank);
  return Head(after + "," + std::string(before), AliasWidth);
}

void InitReferenceList(StringGrid& FullDiverList) {
  FullDiverList.setColCount(ReferenceColumns);
  FullDiverList.fixedRows = 1;
  // The alias column has width 0: it is held but not shown.
  FullDiverList.colWidths = {150, 30, 85, 0};
  SetPlaceholder(FullDiverList);
}

void InitCompetitorList(StringGrid& DiverList) {
  DiverList.setColCount(CompetitorColumns);
  DiverList.fixedRows = 1;
  DiverList.colWidths = {150, 30, 85, 0, 0, 0, 0, 0, 0};
  SetPlaceholder(DiverList);
}

void ShowTrampolineColumns(StringGrid& DiverList, bool trampoline) {
  // resize keeps the existing widths and pads any missing ones with 0; the alias column 3 stays
  // hidden in both modes.
  DiverList.colWidths.resize(CompetitorColumns, 0);
  for (int c = ColTRS; c <= ColSex; ++c) DiverList.colWidths[static_cast<std::size_t>(c)] = trampoline ? 30 : 0;
}

bool HoldsOnlyPlaceholder(const StringGrid& list) {
  // A list with one real competitor has the same two rows, so the name in row 1 decides.
  return list.rowCount() <= 2 && list.cell(ColName, 1) == NoneFound;
}

void SetPlaceholder(StringGrid& list) {
  list.setRowCount(2);
  list.clear();
  // The column count tells the two grids apart; only the reference list has ReferenceColumns.
  if (list.colCount() == ReferenceColumns)
    SetHeaders(list, {"Name", "Ctry", "Club", "Alias"});
  else
    SetHeaders(list, {"Name", "Ctry", "Club", "", "TRS", "DMT", "TUM", "SYN", "Sex"});
  list.setCell(ColName, 1, std::string(NoneFound));
  list.topRow = 1;
}

bool LoadDiverFile(StringGrid& FullDiverList, const std::filesystem::path& file) {
  auto lines = textfile::readLines(file);
  // The placeholder goes in before the read is checked, so a failed read and an empty file both
  // leave "none found"; only the failed read returns false.
  SetPlaceholder(FullDiverList);
  if (!lines || lines->empty()) return lines.has_value();
  FullDiverList.setRowCount(static_cast<int>(lines->size()) + 1);
  int row = 1;
  for (const std::string& line : *lines) {
    // Both name fields are trimmed before the comma goes in, so the padding of the fixed columns
    // never reaches "LAST,FIRST".
    std::string name = Trim(Field(line, 1, 25)) + "," + Trim(Field(line, 26, 15));
    std::string alias = MakeAlias(name);
    FullDiverList.setRow(row++, {std::move(name), Trim(Field(line, 41, 3)), Trim(Field(line, 44, 30)), std::move(alias)});
  }
  return true;
}

int FindCompetitorRow(const StringGrid& DiverList, std::string_view name, SportMode mode) {
  auto find = [&](const std::string& wanted) {
    // Stored aliases are trimmed before comparing, so the trailing blank that MakeAlias gives a
    // name without a comma does not block a match.
    for (int r = 1; r < DiverList.rowCount(); ++r)
      if (Trim(DiverList.cell(ColAlias, r)) == wanted) return r;
    return 0;
  };
  std::string wanted = Trim(name);
  int row = find(wanted);
  // The second try looks for an alias equal to "SCR " plus the name, cut to AliasWidth as stored
  // aliases are.
  if (row == 0 && mode == SportMode::Trampoline) row = find(Head("SCR " + wanted, AliasWidth));
  return row;
}

int FindNameRow(const StringGrid& list, std::string_view name) {
  for (int r = 1; r < list.rowCount(); ++r)
    if (list.cell(ColName, r) == name) return r;
  return 0;
}

void SortCompetitors(StringGrid& DiverList, int order) {
  const int first = 1;
  const int n = DiverList.rowCount() - first;
  if (n < 2) return;
  // The key is built as if a pair's name, country and club carried "ZZZ" in
  // front; the cells themselves are never touched, so a name that really
  // starts with "ZZZ" keeps its letters.
  std::vector<std::string> keys(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto& row = DiverList.row(first + i);
    // In name order a pair "A/B" sorts as "ZZZA/B", after "WU,MELISSA"; in country or club order
    // its whole key also starts with "ZZZ".
    std::string prefix = row[ColName].find('/') != npos ? "ZZZ" : "";
    std::string name = prefix + row[ColName];
    switch (order) {
      // Key fields are joined without a separator: country "USA" and name "SMITH,JOHN" give
      // "USASMITH,JOHN".
      case OrderCountry: keys[static_cast<std::size_t>(i)] = prefix + row[ColCountry] + name; break;
      case OrderClub: keys[static_cast<std::size_t>(i)] = prefix + row[ColClub] + name; break;
      default: keys[static_cast<std::size_t>(i)] = std::move(name); break;
    }
  }
  std::vector<int> perm(static_cast<std::size_t>(n));
  std::iota(perm.begin(), perm.end(), 0);
  // std::string compares bytes as unsigned: the ordinal, case-sensitive order.
  std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
  // The rows are copied out through the permutation before any is written back, because writing in
  // place would overwrite rows not yet moved.
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = DiverList.row(first + perm[static_cast<std::size_t>(i)]);
  for (int i = 0; i < n; ++i) DiverList.setRow(first + i, std::move(rows[static_cast<std::size_t>(i)]));
}

void RebuildKnownCompetitors(KnownCompetitorList& KnownCompetitors, const StringGrid& DiverList,
                             const StringGrid& FullDiverList) {
  // Cleared first, so the early return leaves no stale names.
  KnownCompetitors.clear();
  // The "none found" rows are no competitors.
  if (HoldsOnlyPlaceholder(DiverList) || HoldsOnlyPlaceholder(FullDiverList)) return;
  // The set holds views of the reference grid's cells and is used only within this call, while
  // that grid is unchanged.
  std::unordered_set<std::string_view> reference;
  reference.reserve(static_cast<std::size_t>(FullDiverList.rowCount()));
  for (int r = 1; r < FullDiverList.rowCount(); ++r) reference.insert(FullDiverList.cell(ColName, r));
  for (int r = 1; r < DiverList.rowCount(); ++r) {
    const std::string& name = DiverList.cell(ColName, r);
    // A name that stands twice in the competitor list is added twice to `names`, and count()
    // counts both.
    if (reference.count(name)) KnownCompetitors.add(name);
  }
}

std::vector<std::string> CompetitorNameList(const StringGrid& DiverList) {
  std::vector<std::string> names;
  for (int r = 1; r < DiverList.rowCount(); ++r) {
    const std::string& name = DiverList.cell(ColName, r);
    if (!name.empty() && name != NoneFound) names.push_back(name);
  }
  return names;
}
