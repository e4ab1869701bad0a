// How long the GUI thread stalls while the serial board is refreshed: 12-line
// updates every 100 ms to a board at 9600 baud on a pseudo-terminal (faster
// than the line can carry them), measured as the longest gap between two
// events of a 5 ms GUI timer (target: under 50 ms).
// usage: stall_bench [updates]
#include <QCoreApplication>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/pty_board.h"
#include "scoreboard/scoreboard_link.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int updates = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  Board board;
  TSpyForm spy;
  ScoreboardControls controls;
  TerminalSerialPort port;
  const fs::path dir = fs::temp_directory_path();
  ScoreboardLink link(spy, controls, port, dir / "stall_bench_scb.ini", dir / "stall_bench_scblog.txt");
  SerialSettings settings;  // 9600 baud, 8N1
  link.SetSettings(settings);
  if (!link.Connect(board.path())) {
    std::fprintf(stderr, "cannot open the pseudo-terminal\n");
    return 1;
  }

  Clock::time_point last = Clock::now();
  Clock::duration longest{}, longestUpdate{};
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const auto now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
  });
  int sent = 0;
  QTimer refresh;
  refresh.setInterval(100);
  QObject::connect(&refresh, &QTimer::timeout, [&] {
    const auto start = Clock::now();
    ++sent;
    for (int line = 0; line < 12; ++line)
      link.SendScbLine(line, 1, "UPDATE " + std::to_string(sent) + " LINE " + std::to_string(line));
    longestUpdate = std::max(longestUpdate, Clock::now() - start);
    if (sent == updates) {
      refresh.stop();
      // Time for the line to carry the last board.
      QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    }
  });
  tick.start();
  refresh.start();
  last = Clock::now();
  app.exec();

  const std::size_t written = link.Writer()->Written(), replaced = link.Writer()->Replaced();
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  board.Stop();
  // The line ends on the newest board: its 12 frames arrived last, in order.
  const std::string got = board.Received();
  bool newest = got.size() >= 12 * 43;
  for (int line = 0; newest && line < 12; ++line) {
    std::string frame = BuildScbFrame(line, 1, "UPDATE " + std::to_string(updates) + " LINE " + std::to_string(line));
    newest = got.compare(got.size() - (12 - static_cast<std::size_t>(line)) * 43, 43, frame) == 0;
  }
  std::printf("%d board updates at 9600 baud, one per 100 ms: frames written %zu of %d (%zu replaced by newer), "
              "board ends on the newest: %s; one update on the GUI thread at most %.2f ms; longest gap between GUI "
              "timer events %.1f ms (target < 50)\n",
              updates, written, updates * 12, replaced, newest ? "yes" : "NO", ms(longestUpdate), ms(longest));
  return newest ? 0 : 1;
}
