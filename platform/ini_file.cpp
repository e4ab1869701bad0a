/*
 * Keeps a settings file as a vector of text lines and answers every read and write by scanning
 * those lines. find locates a section by name without case, the end of that section (the next
 * header or the end of the file) and the first line of a key inside it. Reads, writes and erases
 * all go through find, so only the first section of a given name is seen. Each write edits lines_
 * and then saves the whole vector durably. IniWriter instead collects lines in call order and
 * writes them once; both writers pass names and values through oneLine.
 */
#include "platform/ini_file.h"

#include <charconv>
#include <unordered_map>

#include "platform/cp1252.h"
#include "platform/text_file.h"

namespace {

constexpr std::size_t npos = std::string::npos;

// Only spaces and tabs count as blanks; other characters stay.
std::string_view trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// "[name]" gives name; anything else gives npos-sized failure via bool.
bool sectionName(std::string_view line, std::string_view& name) {
  line = trim(line);
  // Text after the closing bracket is ignored, so "[a] x" gives "a", and "[]" gives an empty name.
  if (line.size() < 2 || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == npos) return false;
  name = trim(line.substr(1, close - 1));
  return true;
}

bool keyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = trim(line);
  if (t.empty() || t.front() == ';') return false;
  // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c"; "=x" has an empty key
  // and is rejected.
  std::size_t eq = line.find('=');
  if (eq == npos) return false;
  key = trim(line.substr(0, eq));
  value = trim(line.substr(eq + 1));
  return !key.empty();
}

// A name or value with a line break would start a line of its own in the
// file: "a\r\n[Evil]" as a value would open a section. The breaks are
// stripped rather than the write refused, so a value keeps the rest of its
// text and the operator's other settings are still written.
std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string unquote(std::string_view v) {
  // Quotes go only when both ends match: "'x'" gives x, while a lone quote or mixed quotes stay as
  // written.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) { reload(); }

void IniFile::reload() {
  auto lines = textfile::readLines(path_);
  lines_ = lines ? std::move(*lines) : std::vector<std::string>{};
}

IniFile::Found IniFile::find(std::string_view section, std::string_view key) const {
  // With no matching section, all three fields stay npos, sectionEnd included.
  Found f{npos, npos, npos};
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (!sectionName(lines_[i], name) || !cp1252::equalsIgnoreCase(name, section)) continue;
    f.sectionLine = i;
    std::size_t j = i + 1;
    for (; j < lines_.size(); ++j) {
      std::string_view other;
      if (sectionName(lines_[j], other)) break;
      std::string_view k, v;
      // Only the first matching key is kept, but the loop runs on to the next header so sectionEnd
      // is still found; an empty key never matches.
      if (f.keyLine == npos && !key.empty() && keyOf(lines_[j], k, v) && cp1252::equalsIgnoreCase(k, key))
        f.keyLine = j;
    }
    f.sectionEnd = j;
    break;
  }
  return f;
}

bool IniFile::sectionExists(std::string_view section) const { return find(section, {}).sectionLine != npos; }

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
  return find(section, key).keyLine != npos;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
  Found f = find(section, key);
  if (f.keyLine == npos) return std::string(def);
  std::string_view k, v;
  // This line matched keyOf inside find, so the call cannot fail here.
  keyOf(lines_[f.keyLine], k, v);
  return unquote(v);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const {
  std::string s = readString(section, key, "");
  std::string_view t = trim(s);
  if (t.empty()) return def;
  int value = 0;
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // A leading '+' is skipped here because from_chars rejects it; a '-' is left for from_chars to
  // read.
  if (*first == '+') ++first;
  int base = 10;
  // "$1F" and "0x1F" both read as 31. "12abc" stops before the end and an out-of-range number sets
  // ec, so both give the default, as does a lone "$".
  if (last - first > 1 && *first == '$') {  // profile files of the old platform may hold $hex
    ++first;
    base = 16;
  } else if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
    first += 2;
    base = 16;
  }
  auto [ptr, ec] = std::from_chars(first, last, value, base);
  if (ec != std::errc() || ptr != last) return def;
  return value;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
  // Any nonzero number reads as true ("2" included); text that is not a number gives the default.
  return readInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniFile::sectionNames() const {
  std::vector<std::string> names;
  for (const auto& l : lines_) {
    std::string_view name;
    if (sectionName(l, name)) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
  std::vector<std::string> names;
  Found f = find(section, {});
  if (f.sectionLine == npos) return names;
  // Comment lines are skipped; a key listed twice is named twice.
  for (std::size_t i = f.sectionLine + 1; i < f.sectionEnd; ++i) {
    std::string_view k, v;
    if (keyOf(lines_[i], k, v)) names.emplace_back(k);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> IniFile::sectionValues(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  Found f = find(section, {});
  if (f.sectionLine == npos) return out;
  std::unordered_map<std::string, std::size_t> first;  // key without case -> its first entry
  for (std::size_t i = f.sectionLine + 1; i < f.sectionEnd; ++i) {
    std::string_view k, v;
    if (!keyOf(lines_[i], k, v)) continue;
    // The key is stored in upper case, so "A=1" followed by "a=2" gives "1" for both.
    auto [at, isNew] = first.try_emplace(cp1252::upper(k), out.size());
    out.emplace_back(std::string(k), isNew ? unquote(v) : out[at->second].second);
  }
  return out;
}

bool IniFile::writeString(std::string_view sectionText, std::string_view keyText, std::string_view value,
                          std::string* error) {
  // find gets the same stripped names, so a rewrite lands on the line an earlier write made.
  const std::string section = oneLine(sectionText), key = oneLine(keyText);
  std::string line = key + "=" + oneLine(value);
  Found f = find(section, key);
  if (f.keyLine != npos) {
    lines_[f.keyLine] = line;
  } else if (f.sectionLine != npos) {
    // After the section's last non-blank line, so a blank separator stays last.
    std::size_t at = f.sectionEnd;
    while (at > f.sectionLine + 1 && trim(lines_[at - 1]).empty()) --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
  } else {
    // A new section is appended directly, with no blank line before it.
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
  }
  return save(error);
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int value, std::string* error) {
  return writeString(section, key, std::to_string(value), error);
}

bool IniFile::writeBool(std::string_view section, std::string_view key, bool value, std::string* error) {
  return writeString(section, key, value ? "1" : "0", error);
}

bool IniFile::eraseSection(std::string_view section, std::string* error) {
  Found f = find(section, {});
  // A missing section counts as success and nothing is written.
  if (f.sectionLine == npos) return true;
  // Everything from the header up to the next header goes, including comments and blank lines.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(f.sectionLine),
               lines_.begin() + static_cast<std::ptrdiff_t>(f.sectionEnd));
  return save(error);
}

bool IniFile::eraseKey(std::string_view section, std::string_view key, std::string* error) {
  bool erased = false;
  // Each erase shifts the later lines, so find runs again after every removal until no copy is
  // left.
  for (Found f = find(section, key); f.keyLine != npos; f = find(section, key)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(f.keyLine));
    erased = true;
  }
  // When nothing was erased the file is not touched and the call succeeds.
  return !erased || save(error);
}

bool IniFile::save(std::string* error) {
  // The whole vector is written on every change, not just the edited line.
  return textfile::writeLines(path_, lines_, error, textfile::Durability::Durable);
}

void IniWriter::section(std::string_view name) { lines_.push_back("[" + oneLine(name) + "]"); }

void IniWriter::value(std::string_view key, std::string_view value) {
  // The line is built from raw text with no quoting; readString trims the blanks around the value
  // when it reads it back.
  lines_.push_back(oneLine(key) + "=" + oneLine(value));
}

void IniWriter::value(std::string_view key, int value) { this->value(key, std::to_string(value)); }

void IniWriter::value(std::string_view key, bool value) { this->value(key, std::string_view(value ? "1" : "0")); }

bool IniWriter::save(const std::filesystem::path& path, std::string* error) const {
  return textfile::writeLines(path, lines_, error, textfile::Durability::Durable);
}
