/*
 * Exercises the day log, which writes each entry as one line in a file named for its local date,
 * with the time of day and the entry's kind in front of the text. Tests pass fixed time points to
 * Write and then read the files back. They check the line format, the per-day size cap, pruning of
 * old day files, cutting and escaping of long or control-laden lines, and how write failures are
 * reported or swallowed.
 */
#include "platform/day_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/text_file.h"
#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DayLogTest : public WorkingFolderTest {
 protected:
  // Noon of a day, local time, so a test never straddles midnight.
  static DayLog::Clock::time_point Noon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A tm_isdst of -1 lets mktime decide whether summer time applies, so the result is 12:00
    // local on either side of a change.
    tm.tm_isdst = -1;
    return DayLog::Clock::from_time_t(std::mktime(&tm));
  }
};

TEST_F(DayLogTest, EachDayHasItsFileWithOneLinePerEntry) {
  DayLog log(dir_ / "Log");
  log.Write("upload", "12:00:00  Transfer complete", Noon(2026, 12, 13));
  log.Write("message", "Could not connect.\rConnection refused", Noon(2026, 12, 13) + 1min);
  log.Write("upload", "Keep Alive", Noon(2026, 12, 14));
  // The log's own time is replaced by the file's; a message's line breaks
  // stay readable on one line.
  EXPECT_EQ(Read(dir_ / "Log" / "tavolux-2026-12-13.log"),
            "12:00:00 upload: Transfer complete\r\n"
            "12:01:00 message: Could not connect. | Connection refused\r\n");
  EXPECT_EQ(Read(dir_ / "Log" / "tavolux-2026-12-14.log"), "12:00:00 upload: Keep Alive\r\n");
}

TEST_F(DayLogTest, ADaysFileStopsAtItsLimitAndSaysSo) {
  // A 200-byte cap with 30 kept days. Twenty lines of about 47 bytes each overflow the cap, and
  // the notice that the file is full must still fit under it.
  DayLog log(dir_, DayLog::Limits{200, 30});
  for (int i = 0; i < 20; ++i) log.Write("extended", "a line of the extended log", Noon(2026, 12, 13));
  const std::string text = Read(dir_ / "tavolux-2026-12-13.log");
  EXPECT_LE(text.size(), 200u);
  EXPECT_NE(text.find("the day's file is full"), std::string::npos);
  // The next day starts afresh.
  log.Write("extended", "next day", Noon(2026, 12, 14));
  EXPECT_EQ(Read(dir_ / "tavolux-2026-12-14.log"), "12:00:00 extended: next day\r\n");
}

TEST_F(DayLogTest, DaysOlderThanTheLimitAreRemovedAndOtherFilesKept) {
  for (const char* name : {"tavolux-2026-11-01.log", "tavolux-2026-11-14.log", "tavolux-2026-11-15.log",
                           "ScbLog.txt", "tavolux-notes.log"})
    Write(name, "x");
  // The write dated 14 December triggers the pruning; names outside the dated pattern are left
  // alone.
  DayLog log(dir_, DayLog::Limits{1 << 20, 30});
  log.Write("status", "web posting: off", Noon(2026, 12, 14));
  EXPECT_FALSE(fs::exists(dir_ / "tavolux-2026-11-01.log"));
  EXPECT_FALSE(fs::exists(dir_ / "tavolux-2026-11-14.log"));
  EXPECT_TRUE(fs::exists(dir_ / "tavolux-2026-11-15.log"));  // the 30th day back
  EXPECT_TRUE(fs::exists(dir_ / "ScbLog.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "tavolux-notes.log"));
}

TEST_F(DayLogTest, OnlyFilesNamedForARealDayAreRemovedAndNeverThroughALink) {
  // Each kept name resembles a day file but is not a valid date in the four-two-two digit form:
  // wrong widths or separators, a 30 February, or a day before 1970.
  const char* kept[] = {"tavolux-0000000000.log", "tavolux-1_operator.log", "tavolux-2026-02-30.log",
                        "tavolux-1969-12-31.log", "tavolux-2026-1-015.log", "tavolux-2026_11_01.log"};
  for (const char* name : kept) Write(name, "the operator's");
  fs::create_directory(dir_ / "elsewhere");
  Write("elsewhere/tavolux-2026-11-01.log", "not ours");
  // A link named for an old day points outside the folder; pruning must keep both the link and its
  // target.
  fs::create_symlink(dir_ / "elsewhere" / "tavolux-2026-11-01.log", dir_ / "tavolux-2026-11-02.log");
  // Here the log folder is itself a link, and writing through it must not prune inside the folder
  // it points to.
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "Log");
  DayLog linked(dir_ / "Log", DayLog::Limits{1 << 20, 30});
  linked.Write("status", "through a link", Noon(2026, 12, 14));
  EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / "tavolux-2026-11-01.log"));
  DayLog log(dir_, DayLog::Limits{1 << 20, 30});
  log.Write("status", "web posting: off", Noon(2026, 12, 14));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  EXPECT_TRUE(fs::is_symlink(dir_ / "tavolux-2026-11-02.log"));
  EXPECT_TRUE(fs::exists(dir_ / "elsewhere" / "tavolux-2026-11-01.log"));
}

TEST_F(DayLogTest, AnOversizeLineIsCutAndTheDayGoesOn) {
  DayLog log(dir_, DayLog::Limits{64 * 1024, 30, 100});
  // The text is 10 + 1048576 = 1048586 bytes. With the 100-byte line limit, the kept part is the
  // 10-byte prefix plus 90 x's, followed by a note of both sizes.
  log.Write("control", "set Title=" + std::string(1 << 20, 'x'), Noon(2026, 12, 13));
  log.Write("control", "tab\there, escape\x1b[2J, nul" + std::string(1, '\0') + " end\x7f", Noon(2026, 12, 13));
  EXPECT_EQ(Read(dir_ / "tavolux-2026-12-13.log"),
            "12:00:00 control: set Title=" + std::string(90, 'x') + " [line cut: 1048586 bytes in all, 100 kept]\r\n" +
                "12:00:00 control: tab\\x09here, escape\\x1B[2J, nul\\x00 end\\x7F\r\n");
}

TEST_F(DayLogTest, AWriteErrorIsToldAndTheLogGoesOnOnceThereIsRoom) {
  DayLog log(dir_, DayLog::Limits{1 << 20, 30});
  log.Write("upload", "before", Noon(2026, 12, 13));
  const fs::path file = dir_ / "tavolux-2026-12-13.log";
  // The system refuses to make the file longer, as a full disk would.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  // This leaves room for only 10 more bytes, so just a fragment of the first failing line lands.
  // The three lost lines are summed up in one line once writing works again.
  small.rlim_cur = fs::file_size(file) + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  for (int i = 0; i < 3; ++i) log.Write("upload", "while the disk is full", Noon(2026, 12, 13));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  log.Write("upload", "after", Noon(2026, 12, 13));
  EXPECT_EQ(Read(file), "12:00:00 upload: before\r\n12:00:00 u\r\n"
                        "12:00:00 log: 3 lines could not be written (write error)\r\n12:00:00 upload: after\r\n");
}

TEST_F(DayLogTest, AFolderThatCannotBeWrittenLosesTheLinesNotTheProgram) {
  // A regular file named Log stops the folder from being made; the write fails quietly and that
  // file is left as it was.
  Write("Log", "a file where the folder should be");
  DayLog log(dir_ / "Log");
  log.Write("message", "nothing to write to", Noon(2026, 12, 13));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "Log"));
}
