/*
 * Reads the numbered sponsor entries from one INI section and keeps them as rows, which the
 * operator adds, edits and deletes through dialogs. On close it rewrites the section and uploads
 * each picture. The rows are never empty: when there is no sponsor, a placeholder row whose image
 * is kNone stands in, and it is written as a count of 0.
 */
#include "data/sponsor_list.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "core/text_ops.h"
#include "platform/cp1252.h"

namespace {

constexpr const char* kSection = "Sponsors";

SponsorRow Placeholder() { return {"0", "0", TSponsorList::kNone}; }

bool WholeNumber(const std::string& text) {
  // An optional sign, then one to nine digits, which fit in an int: "+12" passes, while "-" and
  // "1234567890" fail.
  std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return i < text.size() && text.size() - i <= 9 &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                     [](unsigned char c) { return std::isdigit(c); });
}

// The entry number of a key that ends in "_" and digits after `prefix`; 0 when it is not one.
int EntryNumber(const std::string& key, std::string_view prefix) {
  if (key.size() <= prefix.size() || !cp1252::equalsIgnoreCase(std::string_view(key).substr(0, prefix.size()), prefix))
    return 0;
  const std::string digits = key.substr(prefix.size());
  // At most six digits, so stoi cannot overflow; "Loc_X_0" gives 0 and so counts as no entry.
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
    return 0;
  return std::stoi(digits);
}

}  // namespace

std::vector<SponsorRow> ReadSponsorEntries(const IniFile& ini, const std::string& defaultX,
                                           const std::string& defaultY) {
  struct Found {
    std::optional<std::string> x, y, image;
  };
  std::map<int, Found> found;
  std::optional<std::string> countText;
  for (const auto& [key, value] : ini.sectionValues(kSection)) {
    // For Count and for each entry key, the first value found wins and later duplicates are
    // ignored.
    if (cp1252::equalsIgnoreCase(key, "Count")) {
      if (!countText) countText = value;
    } else if (const int n = EntryNumber(key, "Loc_X_")) {
      if (!found[n].x) found[n].x = value;
    } else if (const int n = EntryNumber(key, "Loc_Y_")) {
      if (!found[n].y) found[n].y = value;
    } else if (const int n = EntryNumber(key, "Sponsor_")) {
      if (!found[n].image) found[n].image = value;
    }
  }
  const int last = found.empty() ? 0 : found.rbegin()->first;
  // Count is held to the highest entry number: Count 5 with entries 1, 2 and 4 lists four rows,
  // and a Count that is not a number lists none.
  const int count = std::min(countText ? StrToIntDef(Trim(*countText), 0) : 0, last);
  std::vector<SponsorRow> rows;
  for (int n = 1; n <= count; ++n) {
    auto it = found.find(n);
    const Found none;
    // A number with no keys, like 3 above, takes both default positions and an empty image.
    const Found& f = it == found.end() ? none : it->second;
    rows.push_back({f.x.value_or(defaultX), f.y.value_or(defaultY), f.image.value_or("")});
  }
  return rows;
}

void TSponsorList::Load(const IniFile& ini) {
  Rows = ReadSponsorEntries(ini, "30", "100");
  if (Rows.empty()) Rows.push_back(Placeholder());
}

bool TSponsorList::AskRow(SponsorRow& row) {
  // The placeholder's marker is not offered as a file name.
  std::string image = row.Image == kNone ? std::string() : row.Image;
  if (!ui_.ChooseFile("Open", "JPEG Image File (*.jpg *.jpeg)", image) || image.empty()) return false;
  std::string x = row.X, y = row.Y;
  if (!ui_.AskText("X Position", "X Position(must be a number)", x, "OK")) return false;
  if (!WholeNumber(x)) {
    message_("not a number");
    return false;
  }
  if (!ui_.AskText("Y Position", "Y Position(must be a number)", y, "OK")) return false;
  if (!WholeNumber(y)) {
    message_("not a number");
    return false;
  }
  // The row changes only after the file and both positions are accepted, so abandoning at any step
  // leaves it as it was.
  row = {x, y, image};
  return true;
}

bool TSponsorList::AddClick() {
  SponsorRow row{"30", "100", ""};
  if (!AskRow(row)) return false;
  // The first real sponsor takes the placeholder's place.
  if (OnlyPlaceholder()) Rows[0] = row;
  else Rows.push_back(row);
  return true;
}

bool TSponsorList::ModifyClick(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return false;
  SponsorRow edited = Rows[static_cast<std::size_t>(row)];
  if (!AskRow(edited)) return false;
  Rows[static_cast<std::size_t>(row)] = edited;
  return true;
}

void TSponsorList::DeleteClick(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  Rows.erase(Rows.begin() + row);
  if (Rows.empty()) Rows.push_back(Placeholder());
}

bool TSponsorList::Close(IniFile& ini) {
  // Answering No closes without writing and counts as success.
  if (!ui_.AskYesNo("Save Changes?")) return true;
  const int count = OnlyPlaceholder() ? 0 : static_cast<int>(Rows.size());
  std::string error;
  // The old entries go first, so a shorter list leaves none behind.
  bool ok = ini.eraseSection(kSection, &error) && ini.writeInteger(kSection, "Count", count, &error);
  // Writing stops at the first failure, and error holds its reason.
  for (int n = 1; ok && n <= count; ++n) {
    const SponsorRow& row = Rows[static_cast<std::size_t>(n - 1)];
    const std::string k = std::to_string(n);
    ok = ini.writeString(kSection, "Loc_X_" + k, row.X, &error) &&
         ini.writeString(kSection, "Loc_Y_" + k, row.Y, &error) &&
         ini.writeString(kSection, "Sponsor_" + k, row.Image, &error);
  }
  if (!ok) {
    message_("The sponsor list could not be saved: " + error);
    return false;
  }
  // Uploads start only after the whole section is written; each picture goes under its bare file
  // name.
  for (int n = 0; n < count; ++n) {
    const std::string& image = Rows[static_cast<std::size_t>(n)].Image;
    upload_(image, std::filesystem::path(image).filename().string(), false, "sponsor");
  }
  return true;
}
