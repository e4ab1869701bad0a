#include "platform/day_log.h"

#include <ctime>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "tavolux-";
constexpr std::string_view kSuffix = ".log";

std::tm LocalTime(DayLog::Clock::time_point when) {
  std::time_t t = DayLog::Clock::to_time_t(when);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string Format(const std::tm& tm, const char* pattern) {
  char buffer[32];
  std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
  return std::string(buffer, n);
}

// "2026-12-13" of a day file's name, or empty for any other file.
std::string DayOfName(const std::string& name) {
  if (name.size() != kPrefix.size() + 10 + kSuffix.size()) return {};
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return {};
  return name.substr(kPrefix.size(), 10);
}

// The logs start their lines with "hh:mm:ss"; the file has its own time.
std::string_view WithoutTime(std::string_view line) {
  auto digit = [&](std::size_t i) { return line[i] >= '0' && line[i] <= '9'; };
  if (line.size() >= 9 && digit(0) && digit(1) && line[2] == ':' && digit(3) && digit(4) && line[5] == ':' &&
      digit(6) && digit(7) && line[8] == ' ') {
    line.remove_prefix(9);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
  return line;
}

}  // namespace

DayLog::DayLog(fs::path folder, Limits limits) : folder_(std::move(folder)), limits_(limits) {}

fs::path DayLog::FileFor(Clock::time_point when) const {
  return folder_ / (std::string(kPrefix) + Format(LocalTime(when), "%Y-%m-%d") + std::string(kSuffix));
}

void DayLog::RemoveOldDays(Clock::time_point now) {
  // Names sort by date, so the oldest day kept is a plain text comparison.
  const std::string oldestKept =
      Format(LocalTime(now - std::chrono::hours(24) * (limits_.keepDays - 1)), "%Y-%m-%d");
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string day = DayOfName(it->path().filename().string());
    if (!day.empty() && day < oldestKept) fs::remove(it->path(), ec);
  }
}

void DayLog::Open(Clock::time_point now, const std::string& day) {
  out_.close();
  out_.clear();
  day_ = day;
  full_ = false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const fs::path file = FileFor(now);
  written_ = fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
  if (ec) written_ = 0;
  out_.open(file, std::ios::binary | std::ios::app);
  RemoveOldDays(now);
}

void DayLog::Write(std::string_view source, std::string_view line) { Write(source, line, Clock::now()); }

void DayLog::Write(std::string_view source, std::string_view line, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::tm tm = LocalTime(now);
  const std::string day = Format(tm, "%Y-%m-%d");
  if (day != day_) Open(now, day);
  if (!out_ || full_) return;
  std::string text = Format(tm, "%H:%M:%S") + " " + std::string(source) + ": ";
  for (char c : WithoutTime(line)) {
    if (c == '\r' || c == '\n') {
      if (text.size() < 3 || text.compare(text.size() - 3, 3, " | ") != 0) text += " | ";
    } else {
      text += c;
    }
  }
  text += "\r\n";
  static constexpr std::string_view kFull = "log: the day's file is full; nothing more is written today\r\n";
  if (written_ + text.size() + kFull.size() > limits_.maxBytesPerDay) {
    full_ = true;
    out_ << kFull;
    out_.flush();
    return;
  }
  out_ << text;
  // Flushed every line: after a crash the log still says what happened.
  out_.flush();
  written_ += text.size();
}
