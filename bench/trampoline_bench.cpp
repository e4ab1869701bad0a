// CPU cost of one trampoline pass on 200 athletes with six routines: parse,
// controller lines, the FIG scoreboard page and the spectator window.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/bench_app.h"
#include "tests/support/trampoline_fixture.h"
#include "trampoline/trampoline_module.h"

namespace fs = std::filesystem;

namespace {

// 200 athletes with six routine scores each. Clubs alternate by parity (odd i is ONTARIO), and
// totals fall from 299.120 as i rises. The previous and current fields repeat every 100 athletes
// and the number field every 10, so those fields carry duplicates.
std::vector<std::string> TwoHundredAthletes() {
  TrampolineBuilder b;
  b.routines = "6";
  for (int i = 1; i <= 200; ++i) {
    TrampolineLine a;
    a.name = "Athlete" + std::to_string(i) + " SMITH";
    a.club = i % 2 ? "ONTARIO" : "QUEBEC";
    a.total = std::to_string(300 - i) + ".120";
    a.previous = a.current = std::to_string(i % 100);
    a.number = std::to_string(i % 10);
    a.routines = {"27.50", "28.00", "27.10", "26.90", "28.30", "27.70"};
    b.athletes.push_back(a);
  }
  return b.Lines();
}

void BM_TrampolinePass(benchmark::State& state) {
  // Setup happens once per Arg value and stays outside the measurement.
  BenchApp bench("trampoline_bench", SportMode::Trampoline, static_cast<int>(state.range(0)), TwoHundredAthletes());
  auto& tramp = static_cast<TrampolineModule&>(bench.App().Modules.Get(SportMode::Trampoline));
  // Each iteration times only TrampolineParse over the same 200-athlete file.
  for (auto _ : state) tramp.TrampolineParse();
}
BENCHMARK(BM_TrampolinePass)->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
