/*
 * Turns the meet manager's competitor export into competitor-list rows and installs them.
 * ReadCompetitorExport picks the name, country and club columns for the sport mode, cleans each
 * name with CleanImportName and builds its alias with MakeAlias; trampoline rows also take four
 * event cells and a sex. ReplaceCompetitorList puts the rows below the header and sorts them. It
 * rebuilds the known names last, so their order follows the sorted list.
 */
#include "data/competitor_import.h"

#include <set>
#include <utility>

#include "core/text_ops.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// Up to the first "-", the blank before it kept ("CLUB - REGION" -> "CLUB ").
std::string ClubBeforeRegion(const std::string& cell) { return cell.substr(0, cell.find('-')); }

struct ExportColumns {
  int name, country, club;
  bool clubWhole;
};

// Synchro reads name, country and club from columns 2, 7 and 0 and keeps the club whole; every
// other mode reads columns 1, 4 and 3 and cuts the club at its "-".
ExportColumns ColumnsOf(SportMode mode) {
  if (mode == SportMode::Synchro) return {2, 7, 0, true};
  return {1, 4, 3, false};
}

}  // namespace

std::string CleanImportName(std::string_view text) {
  std::string s = Trim(text);
  const std::size_t open = s.find('(');
  if (open != npos) {
    const std::size_t close = s.find(')', open + 1);
    // Only the first "(" and the first ")" after it are removed, with everything between; a "("
    // without a later ")" stays.
    if (close != npos) s.erase(open, close - open + 1);
  }
  const std::size_t comma = s.find(',');
  if (comma != npos) {
    // "WU,Melissa" has no blank to drop; its first letter stays.
    if (comma + 1 < s.size() && s[comma + 1] == ' ') s.erase(comma + 1, 1);
    s = Trim(s);
  }
  return s;
}

std::optional<std::vector<std::vector<std::string>>> ReadCompetitorExport(const HxgFile& file, SportMode mode) {
  if (!file.Exists() || file.Output() != "Competitors" || file.RowCount() < 4 || file.ColCount() == 1)
    return std::nullopt;
  std::vector<std::vector<std::string>> rows;
  const ExportColumns cols = ColumnsOf(mode);
  const bool trampoline = mode == SportMode::Trampoline;
  std::set<std::pair<std::string, std::string>> seen;
  // Row 1 is the export's header; data rows run from 2 to RowCount() inclusive.
  for (int r = 2; r <= file.RowCount(); ++r) {
    std::string name = CleanImportName(file.Cell(cols.name, r));
    // A row without a name is a gap in the grid, not a competitor.
    if (name.empty()) continue;
    // Only the first three characters of the country cell are kept.
    std::string country = file.Cell(cols.country, r).substr(0, 3);
    // Outside trampoline, a later row with the same cleaned name and three-letter country is
    // skipped; trampoline keeps every row.
    if (!trampoline && !seen.emplace(name, country).second) continue;
    const std::string& club = file.Cell(cols.club, r);
    std::vector<std::string> row(CompetitorColumns);
    row[ColAlias] = MakeAlias(name);
    row[ColName] = std::move(name);
    row[ColCountry] = std::move(country);
    row[ColClub] = cols.clubWhole ? club : ClubBeforeRegion(club);
    if (trampoline) {
      row[ColTRS] = CleanImportName(file.Cell(8, r));
      row[ColDMT] = CleanImportName(file.Cell(9, r));
      row[ColTUM] = CleanImportName(file.Cell(10, r));
      row[ColSYN] = CleanImportName(file.Cell(11, r));
      // A missing cell reads "0"; an empty one is no "0".
      row[ColSex] = file.Value("Details", "Col5Row" + std::to_string(r), "0") == "0" ? "F" : "M";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void ReplaceCompetitorList(TCompetitors& form, std::vector<std::vector<std::string>> rows) {
  // The placeholder goes in first, so an empty `rows` leaves "none found", and the rebuild below
  // then leaves the known names empty.
  SetPlaceholder(form.DiverList);
  form.DiverListRow = 1;
  if (!rows.empty()) {
    form.DiverList.setRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) form.DiverList.setRow(static_cast<int>(i) + 1, std::move(rows[i]));
  }
  form.Sort();
  form.RebuildKnownCompetitors();
}
