#pragma once
// The meet manager's export file (".hxg"): an INI file holding a grid, one
// key per cell, with a kind in [General] Output ("Timetable" or
// "Competitors"). Read once into memory; every lookup after that is a hash
// lookup, so a 300-event timetable loads in one pass.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class HxgFile {
 public:
  // A missing or unreadable file gives an empty export (`Exists` false).
  static HxgFile Load(const std::filesystem::path& path);

  bool Exists() const { return exists_; }
  // [General] keys; "Output" reads "Invalid" when missing.
  std::string General(std::string_view key, std::string_view def) const;
  std::string Output() const { return General("Output", "Invalid"); }
  // [Details] RowCount and ColCount; missing or not a number reads 1. A count
  // beyond any real meet is held to kMaxRows / kMaxCols, so a damaged file
  // cannot make the grids that copy it take all memory.
  int RowCount() const { return rows_; }
  int ColCount() const { return cols_; }
  static constexpr int kMaxRows = 20000;
  static constexpr int kMaxCols = 200;
  // "Col" + col + "Row" + row of [Details]; empty when absent.
  const std::string& Cell(int col, int row) const;
  // A numbered list: "Count", then "1" ... Count (synchro age groups), at
  // most `max` entries.
  std::vector<std::string> List(std::string_view section, int max) const;
  // Any other key of any section.
  std::string Value(std::string_view section, std::string_view key, std::string_view def) const;

  // A timetable: the file exists, Output is "Timetable" and neither count is 1.
  bool IsTimetable() const { return exists_ && Output() == "Timetable" && rows_ != 1 && cols_ != 1; }

 private:
  bool exists_ = false;
  int rows_ = 1, cols_ = 1;
  // Upper-cased "SECTION\nKEY" -> value (the first of a key listed twice).
  std::unordered_map<std::string, std::string> values_;
};
