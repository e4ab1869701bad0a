/*
 * Loads and saves the competitor list in the "Competitors" section of an INI file. On load, the
 * section is scanned once into a map keyed by lower-cased names. Rows are then rebuilt from
 * "Competitor<n><ending>" keys up to Count, with each alias made again from the name. On save,
 * AppendCompetitors renders the section and SaveCompetitors splices it over the old section, or at
 * the end of the file, keeping the other lines as read.
 */
#include "data/competitors_store.h"

#include <algorithm>
#include <unordered_map>

#include "platform/cp1252.h"
#include "platform/text_file.h"

namespace {

constexpr const char* kSection = "Competitors";
// Columns 0, 1, 2 and 4 to 8 under these key endings.
constexpr std::pair<const char*, int> kKeys[] = {{"Name", ColName}, {"Country", ColCountry}, {"Club", ColClub},
                                                 {"TRA", ColTRS},   {"DMT", ColDMT},         {"TUM", ColTUM},
                                                 {"SYN", ColSYN},   {"Sex", ColSex}};

// Only spaces and tabs count as blanks here.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsSection(std::string_view line, std::string_view* name = nullptr) {
  line = TrimBlanks(line);
  // A heading is a trimmed line that starts with "[" and has a "]"; the name between is trimmed,
  // and text after "]" is ignored.
  if (line.size() < 2 || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  if (name) *name = TrimBlanks(line.substr(1, close - 1));
  return true;
}

// [first, end) of the section's lines including its heading; first == npos
// when the file has no such section.
std::pair<std::size_t, std::size_t> FindSection(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    // Section names match case-insensitively, and only the first "Competitors" section is used.
    if (!IsSection(lines[i], &name) || !cp1252::equalsIgnoreCase(name, kSection)) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && !IsSection(lines[j])) ++j;
    return {i, j};
  }
  return {std::string::npos, 0};
}

// The section's values by lower-cased key, first occurrence winning, read as
// the profile reader reads them. One pass instead of a search per key keeps a
// long list quick to load.
std::unordered_map<std::string, std::string> SectionValues(const std::vector<std::string>& lines) {
  std::unordered_map<std::string, std::string> values;
  auto [first, end] = FindSection(lines);
  if (first == std::string::npos) return values;
  for (std::size_t i = first + 1; i < end; ++i) {
    std::string_view line = lines[i];
    std::string_view t = TrimBlanks(line);
    // Blank lines, ";" comments, lines without "=" and lines with an empty key are skipped.
    if (t.empty() || t.front() == ';') continue;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = TrimBlanks(line.substr(0, eq));
    std::string_view value = TrimBlanks(line.substr(eq + 1));
    if (key.empty()) continue;
    // One pair of matching quotes around a value is removed: "A B" in quotes reads as A B.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // emplace leaves an existing key alone, so a repeated key keeps its first value.
    values.emplace(cp1252::lower(key), std::string(value));
  }
  return values;
}

// Key(3, "Name") gives "Competitor3Name".
std::string Key(int row, const char* ending) {
  std::string key = "Competitor";
  key += std::to_string(row);
  key += ending;
  return key;
}

}  // namespace

void LoadCompetitors(TCompetitors& form, const IniFile& ini) {
  auto values = SectionValues(ini.lines());
  auto get = [&](const std::string& key) -> const std::string* {
    auto it = values.find(cp1252::lower(key));
    return it == values.end() ? nullptr : &it->second;
  };
  int order = ini.readInteger(kSection, "DiveOrder", OrderName);
  // A saved order outside 0 to 2 falls back to name order.
  form.DOrder.index = order >= OrderName && order <= OrderClub ? order : OrderName;

  // A row needs its name key; a count beyond the keys present reads nothing.
  int count = std::min(ini.readInteger(kSection, "Count", 1), static_cast<int>(std::min<std::size_t>(values.size(), 1 << 30)));
  std::vector<std::vector<std::string>> rows;
  // Numbers with no name key are skipped, so gaps close up: saved rows 1 and 3 load as the first
  // two rows.
  for (int n = 1; n <= count; ++n) {
    const std::string* name = get(Key(n, "Name"));
    if (!name) continue;
    std::vector<std::string> row(CompetitorColumns);
    // A missing key leaves its cell empty, except sex, which reads as "M".
    for (const auto& [ending, col] : kKeys) {
      const std::string* v = get(Key(n, ending));
      if (v)
        row[static_cast<std::size_t>(col)] = *v;
      else if (col == ColSex)
        row[ColSex] = std::string(1, 'M');  // the read default
    }
    // The alias is never stored; it is rebuilt from the name on every load.
    row[ColAlias] = MakeAlias(row[ColName]);
    rows.push_back(std::move(row));
  }

  // Any load replaces the whole list; rows keep their saved order and are not sorted or checked
  // against the reference list here.
  SetPlaceholder(form.DiverList);
  form.DiverListRow = 1;
  form.DiverList.topRow = 1;
  // An empty list is saved as its placeholder (Count 1, Competitor1Name "none found") and loads
  // back as the placeholder.
  if (rows.empty() || (rows.size() == 1 && rows[0][ColName] == NoneFound)) return;
  form.DiverList.setRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) form.DiverList.setRow(static_cast<int>(i) + 1, std::move(rows[i]));
}

void AppendCompetitors(const TCompetitors& form, IniWriter& writer) {
  const StringGrid& list = form.DiverList;
  writer.section(kSection);
  // Count includes the placeholder row of an empty list, and the alias column is not written.
  writer.value("Count", list.rowCount() - 1);
  writer.value("DiveOrder", form.DOrder.index);
  for (int r = 1; r < list.rowCount(); ++r)
    for (const auto& [ending, col] : kKeys) writer.value(Key(r, ending), list.cell(col, r));
}

bool SaveCompetitors(const TCompetitors& form, const std::filesystem::path& iniPath, std::string* error) {
  // A missing file starts from no lines, so the section becomes the whole file.
  std::vector<std::string> lines;
  if (std::filesystem::exists(iniPath)) {
    auto read = textfile::readLines(iniPath, error);
    // Never replace settings we could not read.
    if (!read) return false;
    lines = std::move(*read);
  }
  IniWriter section;
  AppendCompetitors(form, section);
  auto [first, end] = FindSection(lines);
  if (first == std::string::npos) {
    lines.insert(lines.end(), section.lines().begin(), section.lines().end());
  } else {
    // A blank line that separated the section from the next stays.
    while (end > first + 1 && TrimBlanks(lines[end - 1]).empty()) --end;
    // With the heading at index 4, entries at 5 to 7, a blank at 8 and the next heading at 9, end
    // moves from 9 to 8; indexes 4 to 7 are replaced and the blank stays.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(end));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), section.lines().begin(), section.lines().end());
  }
  // The durable write's result is the function's result.
  return textfile::writeLines(iniPath, lines, error, textfile::Durability::Durable);
}
