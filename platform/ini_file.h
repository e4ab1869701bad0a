#pragma once
// A settings file with the semantics of Windows profile files: section and
// key names compare without case, values are single-byte text, lines end in
// CR LF. Reads come from the copy loaded at construction; each write changes
// that copy and goes to disk at once, as the original platform did. Both
// writers drop CR and LF from section names, keys and values.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  const std::filesystem::path& path() const { return path_; }
  // Re-reads the file; a missing or unreadable file reads as empty.
  void reload();

  bool sectionExists(std::string_view section) const;
  bool valueExists(std::string_view section, std::string_view key) const;
  std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
  // Letters, blanks or an empty value give the default.
  int readInteger(std::string_view section, std::string_view key, int def) const;
  bool readBool(std::string_view section, std::string_view key, bool def) const;
  std::vector<std::string> sectionNames() const;
  std::vector<std::string> keyNames(std::string_view section) const;
  // Each key of the section in file order with the value readString gives
  // for it (a key listed twice shows its first value both times), in one
  // pass: a readString per key would rescan the file for every key.
  std::vector<std::pair<std::string, std::string>> sectionValues(std::string_view section) const;

  // Changes one key in place: other lines stay as they are, a new key goes to
  // the end of its section, a new section to the end of the file. Returns
  // false with the reason when the file could not be written.
  bool writeString(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr);
  bool writeInteger(std::string_view section, std::string_view key, int value, std::string* error = nullptr);
  bool writeBool(std::string_view section, std::string_view key, bool value, std::string* error = nullptr);
  bool eraseSection(std::string_view section, std::string* error = nullptr);
  // Removes every line of `key` in `section`; the file is written only when
  // there was one.
  bool eraseKey(std::string_view section, std::string_view key, std::string* error = nullptr);

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  struct Found {
    std::size_t sectionLine;  // index of the "[name]" line, or npos
    std::size_t sectionEnd;   // one past the last line of the section
    std::size_t keyLine;      // npos when absent
  };
  Found find(std::string_view section, std::string_view key) const;
  bool save(std::string* error);

  std::filesystem::path path_;
  std::vector<std::string> lines_;
};

// Builds a whole settings file in a fixed order, for writers that replace
// the file in one go.
class IniWriter {
 public:
  void section(std::string_view name);
  void value(std::string_view key, std::string_view value);
  void value(std::string_view key, const char* value) { this->value(key, std::string_view(value)); }
  void value(std::string_view key, int value);
  void value(std::string_view key, bool value);
  const std::vector<std::string>& lines() const { return lines_; }
  // Replaces the file atomically; the old file stays intact on failure.
  bool save(const std::filesystem::path& path, std::string* error = nullptr) const;

 private:
  std::vector<std::string> lines_;
};
