// Files that grow with the meet: the shutdown writer over a Resolution.ini
// whose [Phase] section holds a key per event, and the country table.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/settings_store.h"
#include "app/tavolux.h"
#include "core/country_table.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// Creates a folder under the temp directory named after `name` and this process's pid.
fs::path BenchFolder(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

void BM_ShutdownWriterPhaseKeys(benchmark::State& state) {
  fs::path dir = BenchFolder("tavolux_settings_bench");
  std::vector<std::string> lines = {"[Settings]", "ResMode=0", "[Phase]", "Current=E1"};
  // [Phase] gets Current plus range(0) Event keys, followed by a [Synchro] section. The sizes
  // 1000, 3000 and 10000 show how the writer's cost grows with the key count.
  for (int i = 0; i < state.range(0); ++i) lines.push_back("Event" + std::to_string(i) + "=Final Results");
  lines.push_back("[Synchro]");
  lines.push_back("AutoResults=True");
  textfile::writeLines(dir / "Resolution.ini", lines);
  OperatorUi ui;
  Tavolux main(dir, ui);
  // The existing file is read once, outside the loop, so only BuildSettings is timed.
  IniFile current(dir / "Resolution.ini");
  for (auto _ : state) benchmark::DoNotOptimize(BuildSettings(main, current).lines().size());
  fs::remove_all(dir);
}
BENCHMARK(BM_ShutdownWriterPhaseKeys)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadCountryTable(benchmark::State& state) {
  fs::path dir = BenchFolder("tavolux_country_bench");
  std::vector<std::string> lines = {"Code - Name"};
  // Writes a header line, then range(0) rows of the form "C<n> - Country <n>".
  for (int i = 0; i < state.range(0); ++i) lines.push_back("C" + std::to_string(i) + " - Country " + std::to_string(i));
  textfile::writeLines(dir / "CountryNames.WLB", lines);
  for (auto _ : state) {
    // A fresh table each iteration means the time covers construction as well as Load.
    CountryTable table;
    table.Load(dir / "CountryNames.WLB");
    benchmark::DoNotOptimize(table.CountryGrid.rowCount());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadCountryTable)->Arg(3000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
