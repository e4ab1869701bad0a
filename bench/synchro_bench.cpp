// CPU cost of one synchro refresh on 60 teams of the detailed file: parse,
// ranking, the board page, the synchro window and QVN-Synchro.xml.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench/bench_app.h"
#include "synchro/synchro_module.h"
#include "tests/support/synchro_fixture.h"

namespace fs = std::filesystem;

namespace {

// Builds the fixture lines of a detailed three-panel synchro file with 60 teams. Team i gets rank
// i, start 61 - i, and a routine and championship score of 95 - i/2 in integer division (i = 10
// gives " 90.1000"). Every team carries the same eight names, panel scores and fifteen 9.5 marks.
std::vector<std::string> SixtyTeams() {
  SynchroBuilder b;
  b.detailed = true;
  b.panels = 3;
  for (int i = 1; i <= 60; ++i) {
    SynchroEntry e;
    e.rank = std::to_string(i);
    e.name = "NATION " + std::to_string(i);
    e.start = std::to_string(61 - i);
    e.list = "SMITH, Jane;DOE, Ann;ROY, Lea;CHU, May;KIM, Sue;LEE, Amy;PAK, Eun;OH, Min;";
    e.panel1 = " 30.1000";
    e.panel2 = " 29.2000";
    e.panel3 = " 26.3000";
    e.routine = e.champ = " " + std::to_string(95 - i / 2) + ".1000";
    for (int m = 0; m < 15; ++m) e.marks += "  9.5";
    b.entries.push_back(e);
  }
  return b.Lines();
}

void BM_SynchroRefresh(benchmark::State& state) {
  // The file and the app are set up once per Arg value, outside the timed loop; state.range(0) is
  // handed to BenchApp as its int argument.
  BenchApp bench("synchro_bench", SportMode::Synchro, static_cast<int>(state.range(0)), SixtyTeams());
  auto& synchro = static_cast<SynchroModule&>(bench.App().Modules.Get(SportMode::Synchro));
  // Only SynchroRefresh is timed, run again and again over the same parsed file.
  for (auto _ : state) synchro.SynchroRefresh();
}
BENCHMARK(BM_SynchroRefresh)->Arg(1)->Arg(2)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
