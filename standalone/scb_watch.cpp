/*
 * Turns the watched file's lines into board rows, formats the failure status text, and runs one
 * watch tick that reloads the file only when its modification time changes.
 */
#include "standalone/scb_watch.h"

#include <cstdio>

#include "platform/text_file.h"

namespace lumaro {

namespace {
constexpr std::size_t kLastLineRead = 14;  // 0-based: line 15
}

std::array<std::string, kBoardRows> fillBoard(const std::vector<std::string>& lines) {
  std::array<std::string, kBoardRows> rows;
  rows.fill(" ");
  if (lines.empty()) return rows;
  // last is the highest line index used: 20 lines give 14, 5 lines give 4.
  std::size_t last = std::min(lines.size() - 1, kLastLineRead);
  std::size_t start = lines.front().find("TIME:") != std::string::npos ? 0 : 3;
  // With "TIME:" up to 15 lines qualify but only 12 rows exist.
  for (std::size_t i = start, row = 0; i <= last && row < rows.size(); ++i, ++row) rows[row] = lines[i];
  return rows;
}

std::string failureText(const TimeOfDay& at, int count) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Last Failure at %02d:%02d.%02d  Cnt:%d", at.hour, at.minute, at.second, count);
  return buf;
}

// The default reader reads the whole file through textfile::readBytes.
ScbWatch::ScbWatch() : reader_([](const std::filesystem::path& p) { return textfile::readBytes(p); }) {}

ScbWatch::Outcome ScbWatch::tick(const std::filesystem::path& file, std::vector<std::string>& preview) {
  FileAge age = fileAge(file);
  if (age < 0) return Outcome::Missing;
  if (age == lastAge_) return Outcome::Unchanged;
  lastAge_ = age;
  auto bytes = reader_(file);
  if (!bytes) {
    // Resetting the stored age to 0 makes the next tick see a different age and read the file
    // again, even when its time has not changed.
    lastAge_ = 0;
    ++failures_;
    return Outcome::Failed;
  }
  preview = textfile::splitLines(*bytes);
  return Outcome::Reloaded;
}

}  // namespace lumaro
