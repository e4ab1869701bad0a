// End-to-end latency of the real program: from the moment the display file is
// rewritten to the moment QVN-Diving.xml has been replaced, over 50 changes.
// usage: latency_bench [changes]   (runs bin/tavolux next to this program)
#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/file_age.h"
#include "platform/text_file.h"
#include "core/text_ops.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
std::vector<std::string> Standings(int change) {
  std::vector<std::string> lines(20);
  lines[0] = "22:41:" + RightAlign(std::to_string(change % 60), 2) + "Final      6";
  lines[1] = std::string(28, ' ') + "Womens    Senior    3 Metre    3 4 ";
  lines[2] = LeftAlign("Emilie LAROCHE", 25) + LeftAlign("CANADA", 20) + " 3 2 7";
  for (int k = 1; k <= 40; ++k)
    lines.push_back(" " + LeftAlign("Diver NUMBER" + std::to_string(k), 25) + LeftAlign("CLUB", 20) +
                    RightAlign(std::to_string(400 - k + change) + ".00", 7) + " 1 1 1");
  return lines;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  fs::path dir = fs::temp_directory_path() / ("tavolux_latency_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path display = dir / "Standing.txt";
  fs::path xml = dir / "QVN-Diving.xml";
  textfile::writeLines(display, Standings(0));

  QProcess tavolux;
  tavolux.start(QCoreApplication::applicationDirPath() + "/tavolux",
                {"--headless", "--working-dir", QString::fromStdString(dir.string()), "--set", "BuildExcel=1"});
  if (!tavolux.waitForStarted()) {
    std::fprintf(stderr, "cannot start tavolux\n");
    return 1;
  }
  auto waitForNewXml = [&](FileAge before, Clock::time_point since) -> double {
    while (Clock::now() - since < std::chrono::seconds(5)) {
      FileAge now = fileAge(xml);
      if (now != -1 && now != before) return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
      QThread::usleep(500);
    }
    return -1;
  };
  waitForNewXml(-1, Clock::now());  // the first processing run

  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pause(200, 1500);
  std::vector<double> latencies;
  for (int i = 1; i <= changes; ++i) {
    QThread::msleep(static_cast<unsigned long>(pause(rng)));
    FileAge before = fileAge(xml);
    Clock::time_point t = Clock::now();
    textfile::writeLines(display, Standings(i));
    double ms = waitForNewXml(before, t);
    if (ms >= 0) latencies.push_back(ms);
  }
  tavolux.terminate();
  tavolux.waitForFinished(5000);
  fs::remove_all(dir);

  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) {
    std::printf("no change was seen\n");
    return 1;
  }
  std::printf("changes %d seen %zu  median %.1f ms  max %.1f ms  min %.1f ms\n", changes, latencies.size(),
              latencies[latencies.size() / 2], latencies.back(), latencies.front());
  return 0;
}
