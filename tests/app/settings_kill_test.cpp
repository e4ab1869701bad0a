// The shutdown rewrite of Resolution.ini killed at random moments: the file
// left behind is the old one or the new one, whole, never a mix.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <random>

#include "tests/support/app_test_util.h"

namespace fs = std::filesystem;

namespace {

const std::string kOld = "[Settings]\r\nResMode=0\r\nSWidth=640\r\n";

// The countdown target follows the clock; everything else is fixed.
std::string Steady(const std::string& ini) {
  return QString::fromStdString(ini)
      .replace(QRegularExpression("CountHour=\\d+\\r\\nCountMinute=\\d+\\r\\n"), "CountHour=H\r\nCountMinute=M\r\n")
      .toStdString();
}

}  // namespace

class SettingsKillTest : public WorkingFolderTest {
 protected:
  // Starts the program, waits for its first processing run, asks it to stop
  // and, when `killAfter` is given, kills it that long after the request.
  // Returns how long the stop took.
  std::chrono::microseconds StopRun(std::optional<std::chrono::microseconds> killAfter) {
    fs::path dump = dir_.parent_path() / (dir_.filename().string() + ".dump.json");
    std::error_code ec;
    fs::remove(dump, ec);
    QProcess p;
    p.start(QString(TAVOLUX_BINARY_DIR) + "/bin/tavolux",
            {"--headless", "--working-dir", QString::fromStdString(dir_.string()), "--set", "SWidth=777",
             "--dump-screens", QString::fromStdString(dump.string())});
    EXPECT_TRUE(p.waitForStarted());
    for (int i = 0; i < 2400 && !fs::exists(dump); ++i) QThread::msleep(25);
    EXPECT_TRUE(fs::exists(dump));
    QElapsedTimer t;
    t.start();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    if (killAfter) {
      QThread::usleep(static_cast<unsigned long>(killAfter->count()));
      ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    }
    EXPECT_TRUE(p.waitForFinished(10000));
    auto took = std::chrono::microseconds(t.nsecsElapsed() / 1000);
    fs::remove(dump, ec);
    return took;
  }
};

TEST_F(SettingsKillTest, AKilledShutdownLeavesTheOldOrTheNewFileWhole) {
  Write("Standing.txt", "12:00:01 a\r\n");
  Write("Resolution.ini", kOld);
  auto full = StopRun(std::nullopt);
  const std::string fresh = Steady(Read(dir_ / "Resolution.ini"));
  ASSERT_NE(fresh.find("SWidth=777\r\n"), std::string::npos);

  std::mt19937 rng(22);
  // The rewrite is a small part near the start of the stop: kill moments
  // spread evenly on a log scale from 0.1 ms to the whole stop cover it finely.
  std::uniform_real_distribution<double> logAt(std::log(100.0), std::log(static_cast<double>(full.count())));
  auto at = [&](std::mt19937& r) { return static_cast<long>(std::exp(logAt(r))); };
  int olds = 0, news = 0;
  for (int run = 0; run < 16; ++run) {
    Write("Resolution.ini", kOld);
    StopRun(std::chrono::microseconds(at(rng)));
    std::string left = Read(dir_ / "Resolution.ini");
    if (left == kOld) ++olds;
    else if (Steady(left) == fresh) ++news;
    else ADD_FAILURE() << "run " << run << " left a mixed file:\n" << left;
  }
  // Which of the two depends on where each kill fell.
  std::printf("stop takes %lld us; killed runs left the old file %d times, the new one %d times\n",
              static_cast<long long>(full.count()), olds, news);
}
