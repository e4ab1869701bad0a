// The CPU cost of one scoreboard frame (build and log line) and how long a
// full 12-line refresh keeps the GUI thread busy on a real terminal device.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "scoreboard/scoreboard_link.h"

namespace {

// Twelve board lines, indexed 0 to 11 by the loops below.
const char* kLines[12] = {"WOMEN`S 3 METRE SPRINGBOARD",      "FINAL - ROUND 3 OF 5",
                          " 1 LAROCHE Emilie     CAN 312.45", " 2 M\xDCLLER Anna        GER 298.10",
                          " 3 SMITH Jane         GBR 290.00", " 4 ROSSI Giulia       ITA 285.55",
                          " 5 DUPONT Claire      FRA 280.20", " 6 NOVAK Petra        CZE 275.00",
                          " 7 KIM Soo-Jin        KOR 270.35", " 8 LEE Mei            SGP 265.80",
                          " 9 GARCIA Lucia       ESP 260.15", "10 BROWN Kate         AUS 255.90"};

void BM_BuildAndLogFrame(benchmark::State& state) {
  Memo log;
  int line = 0;
  for (auto _ : state) {
    std::string frame = BuildScbFrame(line, 1, kLines[line]);
    log.lines.push_back(NameControlChars(frame));
    benchmark::DoNotOptimize(frame.data());
    line = (line + 1) % 12;
    // Clearing at 10000 keeps the log from growing, so the timing covers building and naming
    // rather than memory growth.
    if (log.lines.size() > 10000) log.lines.clear();
  }
}
BENCHMARK(BM_BuildAndLogFrame);

// A pseudo-terminal whose far end is read as fast as it fills, as a board
// taking bytes would.
struct DrainedPty {
  // The reader polls every 20 ms and reads whatever has arrived. It stops on a failed read or the
  // stop flag, so the destructor waits at most about one poll interval.
  DrainedPty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    path = ::ptsname(master);
    reader = std::thread([this] {
      char buf[4096];
      while (!stop) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::read(master, buf, sizeof buf) <= 0) break;
      }
    });
  }
  ~DrainedPty() {
    stop = true;
    reader.join();
    ::close(master);
  }
  int master = -1;
  std::string path;
  std::atomic<bool> stop{false};
  std::thread reader;
};

// Each iteration sends all 12 lines through the link to the pseudo-terminal. UseRealTime reports
// wall time, which includes any time SendScbLine waits on the device.
void BM_FullRefresh12Lines(benchmark::State& state) {
  DrainedPty pty;
  TSpyForm spy;
  ScoreboardControls controls;
  TerminalSerialPort port;
  auto dir = std::filesystem::temp_directory_path();
  ScoreboardLink link(spy, controls, port, dir / "scb_bench.ini", dir / "scb_bench_log.txt");
  // If the pseudo-terminal cannot be opened, the benchmark is marked as skipped with an error
  // rather than timed.
  if (!link.Connect(pty.path)) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  for (auto _ : state) {
    for (int line = 0; line < 12; ++line) link.SendScbLine(line, 1, kLines[line]);
    if (spy.ScbSpy.lines.size() > 10000) spy.ScbSpy.lines.clear();
  }
  // Twelve frames per iteration, reported as a rate per second.
  state.counters["frames/s"] = benchmark::Counter(12.0 * state.iterations(), benchmark::Counter::kIsRate);
  spy.ScbSpy.lines.clear();
  port.Close();
}
BENCHMARK(BM_FullRefresh12Lines)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
