#pragma once
// Small builders for competitor tests.
#include <string>
#include <vector>

#include "data/competitors.h"

// One "Diver.txt" line in its fixed columns (last 25, first 15, country 3, club 30).
inline std::string DiverLine(const std::string& last, const std::string& first, const std::string& ctry,
                             const std::string& club) {
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return pad(last, 25) + pad(first, 15) + pad(ctry, 3) + club;
}

// A competitor list with the given rows of name, country, club (and sex).
inline void FillList(StringGrid& list, const std::vector<std::vector<std::string>>& rows) {
  InitCompetitorList(list);
  if (rows.empty()) return;
  list.setRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<std::string> row(CompetitorColumns);
    for (std::size_t c = 0; c < rows[i].size() && c < 3; ++c) row[c] = rows[i][c];
    if (rows[i].size() > 3) row[ColSex] = rows[i][3];
    row[ColAlias] = MakeAlias(row[ColName]);
    list.setRow(static_cast<int>(i) + 1, row);
  }
}

inline std::vector<std::string> Names(const StringGrid& list) {
  std::vector<std::string> out;
  for (int r = 1; r < list.rowCount(); ++r) out.push_back(list.cell(ColName, r));
  return out;
}
