/*
 * Tests the textfile helpers and fileAge. Line splitting must handle CRLF, LF and lone CR, and
 * joining must end every line with CRLF. Atomic writes must refuse read-only targets without
 * leaving temporary files behind, and stale-temporary cleanup must remove only names that follow
 * one strict pattern. fileAge is checked to tell apart two rewrites within one second, using
 * modification times set directly. TextFileFolder gives each test its own empty folder under the
 * system temporary directory.
 */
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
  // A final line break ends the last line without adding an empty one ("\r\n" gives one empty
  // line). Zero bytes are kept, because that input is built with an explicit length of 4.
  for (const auto& c : cases) EXPECT_EQ(textfile::splitLines(c.bytes), c.lines) << c.bytes;
  // joinLines ends every line with CRLF, the last one included.
  EXPECT_EQ(textfile::joinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(FileAge, SeesTwoRewritesWithinOneSecond) {
  fs::path p = fs::temp_directory_path() / ("age_" + std::to_string(::getpid()) + ".txt");
  // A path that does not exist yet gives -1.
  EXPECT_EQ(fileAge(p), -1);
  ASSERT_TRUE(textfile::writeAtomic(p, "one\r\n"));
  auto base = fs::last_write_time(p);
  // Times are set to base+300 ms and base+700 ms; their 400 ms gap is expected back from fileAge
  // as 400'000'000, which means it counts in nanoseconds.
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
  // The names are sorted so that comparisons do not depend on directory iteration order.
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
  // The write is refused because the file's write bits are cleared, whatever the user's rights;
  // the error names the file, and no temporary file is left in the folder.
  EXPECT_FALSE(textfile::writeAtomic(file, "new\r\n", &error));
  EXPECT_NE(error.find("Resolution.ini"), std::string::npos) << error;
  EXPECT_EQ(textfile::readBytes(file), "old\r\n");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"Resolution.ini"});

  ::chmod(file.c_str(), 0644);
  // Once the write bits are back, the same call succeeds.
  EXPECT_TRUE(textfile::writeAtomic(file, "new\r\n"));
  EXPECT_EQ(textfile::readBytes(file), "new\r\n");
}

TEST_F(TextFileFolder, RemovesOnlyItsOwnLeftOverTemporaryFiles) {
  // Each file is written through writeAtomic itself and then, if old is set, dated one hour back.
  auto make = [&](const std::string& name, bool old) {
    ASSERT_TRUE(textfile::writeAtomic(dir_ / name, "x"));
    if (old) fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  // Removed names have a leading dot, a non-empty name, a dot, decimal digits and ".tmp". The
  // digits may have no sign, space or leading zero, and their value may not go above 4294967295; a
  // single "0" is allowed. A name may itself start with a dot, as in "..hidden.7.tmp".
  const std::vector<std::string> ours = {".Resolution.ini.12345.tmp", ".Scb.ini.4294967295.tmp", ".a.b.0.tmp",
                                         "..hidden.7.tmp"};
  for (const auto& name : ours) make(name, true);
  std::vector<std::string> kept = {
      ".Scb.ini.77.tmp",  // fresh: a write may still be running
      ".Resolution.ini..tmp", ".Resolution.ini.12a.tmp", "Resolution.ini.123.tmp", ".Resolution.ini.123.tmp.bak",
      ".Resolution.ini.123.TMP", "..123.tmp", ".123.tmp", ".x.4294967296.tmp", ".x.0123.tmp", ".x.-1.tmp",
      ".x.+1.tmp", ".x. 1.tmp", "Resolution.ini", ".tmp"};
  for (const auto& name : kept) make(name, name != ".Scb.ini.77.tmp");
  // A matching directory and a matching symlink are both kept.
  fs::create_directory(dir_ / ".d.1.tmp");
  fs::last_write_time(dir_ / ".d.1.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::create_symlink(dir_ / "Resolution.ini", dir_ / ".l.2.tmp");
  fs::create_directory(dir_ / "sub");
  // Subfolders are not searched, so this old temporary file survives.
  make("sub/.Resolution.ini.5.tmp", true);
  kept.insert(kept.end(), {".d.1.tmp", ".l.2.tmp", "sub"});
  std::sort(kept.begin(), kept.end());

  // The result lists the file names that were removed.
  std::vector<std::string> removed = textfile::removeStaleTemporaries(dir_);
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected = ours;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  EXPECT_EQ(Names(dir_), kept);
  EXPECT_EQ(Names(dir_ / "sub"), std::vector<std::string>{".Resolution.ini.5.tmp"});
  // A missing folder yields an empty list rather than an error.
  EXPECT_TRUE(textfile::removeStaleTemporaries(dir_ / "missing").empty());
}
