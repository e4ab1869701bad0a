// Presses from the Sports Timer library's own threads reach the GUI thread
// once each and in order: the real library with its simulated timer.
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "scoreboard/sports_timer.h"
#include "tests/support/app_test_util.h"

class SportsTimerTest : public WorkingFolderTest {};

TEST_F(SportsTimerTest, PressesArriveOnceEachInOrder) {
  std::filesystem::path fifo = dir_ / "presses";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::setenv("VX320_SIMULATE", fifo.c_str(), 1);
  SportsTimer timer;
  std::vector<std::pair<bool, bool>> got;
  QObject::connect(&timer, &SportsTimer::pressed, [&](bool start, bool required) { got.emplace_back(start, required); });
  ASSERT_TRUE(timer.Bind());
  // The timer present at start is found, though the library started polling
  // it before the program heard its log.
  EXPECT_TRUE(timer.Found());
  // "93": the start flag; "30": both flags; "20": the elements flag.
  const char* bytes[] = {"93", "30", "20"};
  std::vector<std::pair<bool, bool>> expected;
  std::thread writer([&] {
    std::ofstream out(fifo);  // waits for the library's reader
    for (int i = 0; i < 60; ++i) out << bytes[i % 3] << '\n' << std::flush;
  });
  for (int i = 0; i < 60; ++i) expected.push_back(i % 3 == 0 ? std::pair{true, false} : i % 3 == 1 ? std::pair{true, true} : std::pair{false, true});
  QDeadlineTimer deadline(30000);
  while (got.size() < expected.size() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  writer.join();
  EXPECT_EQ(got, expected);
}
