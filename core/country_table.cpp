/*
 * Loads the country file into a code/name grid and a list of line heads. Codes and names are
 * looked up against each other by trimmed upper-case comparison, and the file decides what a judge
 * box selects. Until Load reads a file, lookups fall back to the name's first three characters or
 * the code itself.
 */
#include "core/country_table.h"

#include <algorithm>

#include "platform/text_file.h"
#include "core/text_ops.h"

CountryTable::CountryTable() : CountryGrid(2, 2) {}

void CountryTable::Load(const std::filesystem::path& file) {
  auto lines = textfile::readLines(file);
  if (!lines) return;
  Loaded = true;
  LineHeads.clear();
  for (const std::string& line : *lines)
    if (!line.empty()) LineHeads.push_back(line.substr(0, 3));
  // A line without a hyphen (a blank line at the end) names no nation.
  auto names = [](const std::string& line) { return line.find('-') != std::string::npos; };
  // Sized once: growing a row at a time resizes every row each time.
  int nations = static_cast<int>(std::count_if(lines->begin() + (lines->empty() ? 0 : 1), lines->end(), names));
  // The grid only grows here, never shrinks.
  if (nations + 1 > CountryGrid.rowCount()) CountryGrid.setRowCount(nations + 1);
  int row = 1;
  for (std::size_t i = 1; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (!names(line)) continue;
    // Splits at the first hyphen: "CAN - CANADA" gives code "CAN" and name "CANADA".
    std::size_t dash = line.find('-');
    CountryGrid.setCell(0, row, UpperCase(Trim(line.substr(0, dash))));
    CountryGrid.setCell(1, row, UpperCase(Trim(line.substr(dash + 1))));
    ++row;
  }
}

// The first row whose name matches wins. A miss returns the first three characters of the trimmed,
// upper-cased name: "Narnia" gives "NAR".
std::string CountryTable::NationCode(std::string_view name) const {
  std::string wanted = Trim(UpperCase(name));
  for (int r = 1; r < CountryGrid.rowCount(); ++r)
    if (Trim(CountryGrid.cell(1, r)) == wanted) return CountryGrid.cell(0, r);
  return wanted.substr(0, 3);
}

std::string CountryTable::CountryName(std::string_view code) const {
  // A miss returns the code trimmed and upper-cased, not as it was passed.
  std::string wanted = UpperCase(Trim(code));
  for (int r = 1; r < CountryGrid.rowCount(); ++r)
    if (Trim(CountryGrid.cell(0, r)) == wanted) return CountryGrid.cell(1, r);
  return wanted;
}

std::string JudgeItemZero(std::size_t n) { return "Judge" + std::to_string(n + 1); }

// With the file loaded, "CAN" is kept only if some line starts with "CAN". Without the file, a
// nation equal to the box's current value is kept. Anything else falls back to "Judge n+1".
std::string JudgeBoxItem(const CountryTable& countries, std::size_t n, const std::string& nation,
                         const std::string& current) {
  const std::string zero = JudgeItemZero(n);
  const std::vector<std::string>& heads = countries.LineHeads;
  bool item = nation == zero || std::find(heads.begin(), heads.end(), nation) != heads.end() ||
              (!countries.Loaded && nation == current);
  return item ? nation : zero;
}
