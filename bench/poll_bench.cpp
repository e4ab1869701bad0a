// CPU cost of one results-poll tick: the idle tick that finds nothing new, and
// a processing run that loads a 220-line standings file and writes its copy.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/tavolux.h"
#include "platform/text_file.h"
#include "core/text_ops.h"

namespace fs = std::filesystem;

namespace {

// Writes 220 lines, each padded by LeftAlign to 80 columns, as Standing.txt in a per-pid temp
// folder.
fs::path BenchFolder() {
  fs::path dir = fs::temp_directory_path() / ("tavolux_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<std::string> lines;
  for (int i = 0; i < 220; ++i) lines.push_back(LeftAlign("line " + std::to_string(i), 80));
  textfile::writeLines(dir / "Standing.txt", lines);
  return dir;
}

void BM_IdleTick(benchmark::State& state) {
  fs::path dir = BenchFolder();
  OperatorUi ui;
  Tavolux main(dir, ui);
  main.Form.DisplayFile.text = (dir / "Standing.txt").string();
  // An untimed first tick takes in the new file, so the timed ticks are the ones that find nothing
  // new.
  main.Poll.ResultsTimerTimer();
  for (auto _ : state) main.Poll.ResultsTimerTimer();
  fs::remove_all(dir);
}
BENCHMARK(BM_IdleTick);

void BM_ProcessingRun(benchmark::State& state) {
  fs::path dir = BenchFolder();
  OperatorUi ui;
  Tavolux main(dir, ui);
  main.Form.DisplayFile.text = (dir / "Standing.txt").string();
  // Turns on the option that writes the copy, so each processing run also writes a file.
  main.Form.CreateStandingstxt1.checked = true;
  for (auto _ : state) {
    // Zeroing LastFileAge before each tick makes every timed tick a processing run instead of an
    // idle one.
    main.Poll.LastFileAge = 0;
    main.Poll.ResultsTimerTimer();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ProcessingRun);

// Times only the name formatting, on a fixed two-name input separated by ';'.
void BM_FormatSwimmerName(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(FormatSwimmerName("SMITH, Jane Annabelle;JONES, Beth", 2, 15, true, {SportMode::Synchro, false}));
}
BENCHMARK(BM_FormatSwimmerName);

}  // namespace
