#pragma once
// A fresh folder per test and small file helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/text_file.h"

namespace lumaro::testing {

class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("lumaro-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// "Line 1" .. "Line n", CR LF; with `time` the first line holds "TIME:".
inline std::string numberedLines(int n, bool time = false) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i == 1 && time ? std::string("TIME: 12:00") : "Line " + std::to_string(i)) + "\r\n";
  return s;
}

// Gives a file a modification time of its own; equal `seconds` give equal times.
inline void setAge(const std::filesystem::path& p, long seconds) {
  std::filesystem::last_write_time(p, std::filesystem::file_time_type(std::chrono::seconds(seconds)));
}

}  // namespace lumaro::testing
