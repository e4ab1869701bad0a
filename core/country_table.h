#pragma once
// Nation codes and names, loaded from CountryNames.WLB in the working folder.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/controls.h"

class CountryTable {
 public:
  CountryTable();

  // Fills the table from the file; a missing file leaves it empty.
  void Load(const std::filesystem::path& file);

  // The code of a nation's name, else the name's first three characters.
  std::string NationCode(std::string_view name) const;
  // The name of a nation code, else the code itself.
  std::string CountryName(std::string_view code) const;

  // Column 0 code, column 1 name; data from row 1.
  StringGrid CountryGrid;
  // The first three characters of every line of the file: the choices of the
  // judge boxes after their "Judge n".
  std::vector<std::string> LineHeads;
  bool Loaded = false;
};

// Item 0 of judge box n (0-based): "Judge n+1".
std::string JudgeItemZero(std::size_t n);
// What judge box n selects for a nation: the item equal to it (item 0, a
// line head, or without a country file the code the box holds), else item 0.
std::string JudgeBoxItem(const CountryTable& countries, std::size_t n, const std::string& nation,
                         const std::string& current);
