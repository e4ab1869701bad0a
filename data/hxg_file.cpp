/*
 * Reads an INI export once into a map keyed by upper-cased section and key, so each lookup after
 * loading ignores case and never touches the file; the grid sizes come from [Details] at load.
 */
#include "data/hxg_file.h"

#include <algorithm>

#include "core/text_ops.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"

namespace {

std::string KeyOf(std::string_view section, std::string_view key) {
  // The newline separates section from key: ("Details", "Col2Row3") becomes DETAILS, a newline,
  // then COL2ROW3.
  return cp1252::upper(section) + '\n' + cp1252::upper(key);
}

int Count(const HxgFile& f, std::string_view key, int max) {
  int n = StrToIntDef(Trim(f.Value("Details", key, "1")), 1);
  // A count of 0 or below reads 1; a RowCount of 50000 reads 20000.
  return std::clamp(n, 1, max);
}

}  // namespace

HxgFile HxgFile::Load(const std::filesystem::path& path) {
  HxgFile f;
  std::error_code ec;
  // The error-code form keeps a missing path or a directory from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return f;
  IniFile ini(path);
  f.exists_ = true;
  for (const std::string& section : ini.sectionNames())
    for (auto& [key, value] : ini.sectionValues(section)) f.values_.try_emplace(KeyOf(section, key), value);
  f.rows_ = Count(f, "RowCount", kMaxRows);
  f.cols_ = Count(f, "ColCount", kMaxCols);
  return f;
}

std::string HxgFile::Value(std::string_view section, std::string_view key, std::string_view def) const {
  auto at = values_.find(KeyOf(section, key));
  return at == values_.end() ? std::string(def) : at->second;
}

std::string HxgFile::General(std::string_view key, std::string_view def) const { return Value("General", key, def); }

const std::string& HxgFile::Cell(int col, int row) const {
  static const std::string empty;
  auto at = values_.find(KeyOf("Details", "Col" + std::to_string(col) + "Row" + std::to_string(row)));
  return at == values_.end() ? empty : at->second;
}

std::vector<std::string> HxgFile::List(std::string_view section, int max) const {
  std::vector<std::string> out;
  // A negative or unreadable count lists nothing; a missing numbered key reads empty.
  int n = std::min(StrToIntDef(Trim(Value(section, "Count", "0")), 0), max);
  for (int i = 1; i <= n; ++i) out.push_back(Value(section, std::to_string(i), ""));
  return out;
}
