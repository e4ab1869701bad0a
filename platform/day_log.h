#pragma once
// The program's log on disk: one file a day in the working folder's Log
// folder, so the operator can send the day's log after a meet. Old days are
// removed and one day's file is bounded, so a long meet never fills a disk.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

class DayLog {
 public:
  struct Limits {
    std::uintmax_t maxBytesPerDay = 50u * 1024 * 1024;
    int keepDays = 30;
    std::size_t maxLineBytes = 16 * 1024;  // a longer line is cut, with a note
  };
  // A clock the tests can set; the local date and time of "now".
  using Clock = std::chrono::system_clock;

  DayLog(std::filesystem::path folder, Limits limits);
  explicit DayLog(std::filesystem::path folder) : DayLog(std::move(folder), Limits{}) {}

  // One line under a source name ("upload", "extended", "scoreboard",
  // "message"); line breaks inside it become " | ", other control bytes
  // "\xNN". After a write error (a full disk) the file is opened again for
  // the next line.
  void Write(std::string_view source, std::string_view line);
  void Write(std::string_view source, std::string_view line, Clock::time_point now);

  // The file of the day of `when`: "tavolux-2026-12-13.log".
  std::filesystem::path FileFor(Clock::time_point when) const;
  const std::filesystem::path& Folder() const { return folder_; }
  // Removes the day files older than the limit allows, counted from `now`:
  // only files named for a real date, never a symbolic link.
  void RemoveOldDays(Clock::time_point now);

 private:
  void Open(Clock::time_point now, const std::string& day);
  void Reopen(Clock::time_point now);

  std::filesystem::path folder_;
  Limits limits_;
  std::mutex mutex_;
  std::ofstream out_;
  std::string day_;
  std::uintmax_t written_ = 0;
  bool full_ = false;
  std::uintmax_t lost_ = 0;  // lines a write error kept out since the last one written
};
