#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/file_age.h"

namespace fs = std::filesystem;

TEST(TextFile, SplitsEveryLineEnding) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(textfile::splitLines(c.bytes), c.lines) << c.bytes;
  EXPECT_EQ(textfile::joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(FileAge, SeesTwoRewritesWithinOneSecond) {
  fs::path p = fs::temp_directory_path() / ("age_" + std::to_string(::getpid()) + ".txt");
  EXPECT_EQ(fileAge(p), -1);
  ASSERT_TRUE(textfile::writeAtomic(p, "one\r\n"));
  auto base = fs::last_write_time(p);
  fs::last_write_time(p, base + std::chrono::milliseconds(300));
  FileAge first = fileAge(p);
  ASSERT_TRUE(textfile::writeAtomic(p, "two\r\n"));
  fs::last_write_time(p, base + std::chrono::milliseconds(700));
  FileAge second = fileAge(p);
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(second - first, 400'000'000);
  fs::remove(p);
  EXPECT_EQ(fileAge(fs::temp_directory_path()), -1);  // a folder is no file
}

class TextFileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("text_file_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(TextFileFolder, AFileWithoutWriteBitsIsKeptWhoeverWrites) {
  fs::path file = dir_ / "Resolution.ini";
  ASSERT_TRUE(textfile::writeAtomic(file, "old\r\n"));
  ::chmod(file.c_str(), 0444);
  std::string error;
  EXPECT_FALSE(textfile::writeAtomic(file, "new\r\n", &error));
  EXPECT_NE(error.find("Resolution.ini"), std::string::npos) << error;
  EXPECT_EQ(textfile::readBytes(file), "old\r\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Resolution.ini"});

  ::chmod(file.c_str(), 0644);
  EXPECT_TRUE(textfile::writeAtomic(file, "new\r\n"));
  EXPECT_EQ(textfile::readBytes(file), "new\r\n");
}
