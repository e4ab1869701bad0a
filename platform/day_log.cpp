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

// "2026-12-13" of a day file's name, or empty for any other file: the date
// must be a real one, so no other file of the folder is ever taken for a day.
std::string DayOfName(const std::string& name) {
  if (name.size() != kPrefix.size() + 10 + kSuffix.size()) return {};
  if (name.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return {};
  const std::string day = name.substr(kPrefix.size(), 10);
  int number[3] = {0, 0, 0};
  for (std::size_t i = 0, part = 0; i < day.size(); ++i) {
    if (i == 4 || i == 7) {
      if (day[i] != '-') return {};
      ++part;
    } else if (day[i] < '0' || day[i] > '9') {
      return {};
    } else {
      number[part] = number[part] * 10 + (day[i] - '0');
    }
  }
  const std::chrono::year_month_day date{std::chrono::year(number[0]), std::chrono::month(unsigned(number[1])),
                                         std::chrono::day(unsigned(number[2]))};
  return number[0] >= 1970 && date.ok() ? day : std::string();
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
  // A folder that is a link leads elsewhere: nothing there is ours to remove.
  if (fs::is_symlink(fs::symlink_status(folder_, ec))) return;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string day = DayOfName(it->path().filename().string());
    std::error_code kind;
    if (day.empty() || day >= oldestKept || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    std::error_code gone;
    fs::remove(it->path(), gone);
  }
}

void DayLog::Open(Clock::time_point now, const std::string& day) {
  out_.close();
  out_.clear();
  day_ = day;
  full_ = false;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  Reopen(now);
  RemoveOldDays(now);
}

void DayLog::Write(std::string_view source, std::string_view line) { Write(source, line, Clock::now()); }

void DayLog::Write(std::string_view source, std::string_view line, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const std::tm tm = LocalTime(now);
  const std::string day = Format(tm, "%Y-%m-%d");
  if (day != day_) Open(now, day);
  if (full_) return;
  // A write error closed the file: a disk with room again takes the next line.
  if (!out_.is_open()) Reopen(now);
  if (!out_.is_open()) {
    ++lost_;
    return;
  }
  std::string text = Format(tm, "%H:%M:%S") + " " + std::string(source) + ": ";
  const std::size_t start = text.size();
  const std::string_view value = WithoutTime(line);
  std::size_t taken = 0;
  for (; taken < value.size() && text.size() - start < limits_.maxLineBytes; ++taken) {
    const char c = value[taken];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') {
      if (text.size() < 3 || text.compare(text.size() - 3, 3, " | ") != 0) text += " | ";
    } else if (u < 0x20 || u == 0x7f) {
      // A stray control byte would garble the line on screen or in a viewer.
      static constexpr char kHex[] = "0123456789ABCDEF";
      text += "\\x";
      text += kHex[u >> 4];
      text += kHex[u & 15];
    } else {
      text += c;
    }
  }
  if (taken < value.size())
    text += " [line cut: " + std::to_string(value.size()) + " bytes in all, " + std::to_string(taken) + " kept]";
  text += "\r\n";
  if (lost_) {
    // The line a failed write cut short ends here; the gap is told.
    text = "\r\n" + Format(tm, "%H:%M:%S") + " log: " + std::to_string(lost_) +
           " lines could not be written (write error)\r\n" + text;
  }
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
  if (!out_) {
    // Part of the line may be on disk: the file is measured again on reopening.
    out_.close();
    ++lost_;
    return;
  }
  lost_ = 0;
  written_ += text.size();
}

void DayLog::Reopen(Clock::time_point now) {
  out_.clear();
  std::error_code ec;
  const fs::path file = FileFor(now);
  written_ = fs::exists(file, ec) ? fs::file_size(file, ec) : 0;
  if (ec) written_ = 0;
  out_.open(file, std::ios::binary | std::ios::app);
}
