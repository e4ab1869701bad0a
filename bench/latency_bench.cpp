// End-to-end latency of the real program: from the moment the display file is
// rewritten to the moment the number board's dump, the serial frames of the
// board (on a pseudo-terminal) and QVN-Diving.xml have all been updated. Runs
// with file-system notices (the default) and with the poll alone, one line
// per mode. With --soak it rewrites the file N times as fast as the program
// follows and prints its resident memory at the start and the end.
// usage: latency_bench [changes] [--poll-only | --notify-only] [--soak N]
//        (runs bin/tavolux next to this program)
#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/diving_feed.h"
#include "bench/pty_board.h"
#include "core/text_ops.h"
#include "platform/file_age.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The board's serial speed. One full board (12 frames of 43 bytes) takes
// 45 ms on the wire at this rate; the pseudo-terminal has no wire, so the
// figure is the program's own delay.
constexpr const char* kBaud = "115200";

// The last board line of the results page (the ninth diver) after change i:
// the end of the pass's frames.
const std::string kLastBoardLine = "1101 9 DIVER NUMBER9";
std::string LastBoardScore(int change) { return std::to_string(391 + change % 500) + ".00\x04"; }


long ResidentKilobytes(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// One run of the program on a scratch folder with a board on a pseudo-terminal.
class Run {
 public:
  explicit Run(bool pollOnly)
      : dir_(fs::temp_directory_path() / ("tavolux_latency_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    textfile::writeLines(display(), Standings(0));
    textfile::writeLines(dir_ / "Scb.ini", {"[ScbConnection]", std::string("BaudRate=") + kBaud});
    QStringList args{"--headless",      "--working-dir", QString::fromStdString(dir_.string()),
                     "--set",           "BuildExcel=1",  "--set", "SynchroTabs=2", "--dump-screens",
                     QString::fromStdString(dump().string()), "--scoreboard-port",
                     QString::fromStdString(board_.path())};
    if (pollOnly) args << "--poll-only";
    tavolux_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tavolux_.start(QCoreApplication::applicationDirPath() + "/tavolux", args);
  }
  ~Run() {
    tavolux_.terminate();
    tavolux_.waitForFinished(10000);
    fs::remove_all(dir_);
  }
  bool Started() {
    if (!tavolux_.waitForStarted()) return false;
    // The first processing run, then a moment for the board to settle.
    bool first = WaitForAll(-1, -1, 0, 0, Clock::now()) >= 0;
    QThread::msleep(300);
    return first;
  }
  qint64 Pid() const { return tavolux_.processId(); }

  // Milliseconds from the rewrite of change `i` until every output moved; -1
  // when they did not within 5 s.
  double Change(int i) {
    if (board_.bytes() > (1u << 20)) board_.Forget();
    FileAge xml = fileAge(dir_ / "QVN-Diving.xml"), screens = fileAge(dump());
    std::size_t bytes = board_.bytes();
    Clock::time_point t = Clock::now();
    textfile::writeLines(display(), Standings(i));
    return WaitForAll(xml, screens, bytes, i, t);
  }

 private:
  fs::path display() const { return dir_ / "Standing.txt"; }
  fs::path dump() const { return dir_ / "screens.json"; }
  double WaitForAll(FileAge xml, FileAge screens, std::size_t bytes, int change, Clock::time_point since) {
    while (Clock::now() - since < std::chrono::seconds(5)) {
      FileAge x = fileAge(dir_ / "QVN-Diving.xml"), s = fileAge(dump());
      if (x != -1 && x != xml && s != -1 && s != screens &&
          board_.Arrived(bytes, kLastBoardLine, LastBoardScore(change)))
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
      QThread::usleep(250);
    }
    return -1;
  }

  Board board_;
  fs::path dir_;
  QProcess tavolux_;
};

double At(const std::vector<double>& sorted, double q) {
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
}

bool Measure(bool pollOnly, int changes) {
  Run run(pollOnly);
  if (!run.Started()) {
    std::fprintf(stderr, "tavolux did not start or never processed the display file\n");
    return false;
  }
  std::mt19937 rng(11);
  // Pauses unrelated to the poll's second, as a meet manager's are.
  std::uniform_int_distribution<int> pause(100, 600);
  std::vector<double> latencies;
  for (int i = 1; i <= changes; ++i) {
    QThread::msleep(static_cast<unsigned long>(pause(rng)));
    double ms = run.Change(i);
    if (ms >= 0) latencies.push_back(ms);
  }
  if (latencies.empty()) {
    std::printf("%s: no change was seen\n", pollOnly ? "poll only" : "notifications");
    return false;
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("%-13s changes %d seen %zu (dump, board at %s baud, QVN-Diving.xml)  median %.1f ms  p99 %.1f ms  max %.1f ms\n",
              pollOnly ? "poll only" : "notifications", changes, latencies.size(), kBaud, At(latencies, 0.5),
              At(latencies, 0.99), latencies.back());
  std::fflush(stdout);
  return latencies.size() == static_cast<std::size_t>(changes);
}

bool Soak(int changes) {
  Run run(false);
  if (!run.Started()) {
    std::fprintf(stderr, "tavolux did not start or never processed the display file\n");
    return false;
  }
  long start = ResidentKilobytes(run.Pid());
  std::printf("soak: resident memory at the start %ld kB\n", start);
  std::fflush(stdout);
  int seen = 0;
  for (int i = 1; i <= changes; ++i) {
    if (run.Change(i) >= 0) ++seen;
    if (i % 2000 == 0) {
      std::printf("soak: after %d changes %ld kB\n", i, ResidentKilobytes(run.Pid()));
      std::fflush(stdout);
    }
  }
  long end = ResidentKilobytes(run.Pid());
  std::printf("soak: changes %d seen %d  resident memory start %ld kB  end %ld kB\n", changes, seen, start, end);
  return seen == changes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int changes = 200, soak = 0;
  bool notify = true, poll = true;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--poll-only") notify = false;
    else if (a == "--notify-only") poll = false;
    else if (a == "--soak" && k + 1 < argc) soak = std::max(1, std::atoi(argv[++k]));
    else changes = std::max(1, std::atoi(argv[k]));
  }
  if (soak) return Soak(soak) ? 0 : 1;
  bool ok = true;
  if (notify) ok = Measure(false, changes) && ok;
  if (poll) ok = Measure(true, changes) && ok;
  return ok ? 0 : 1;
}
