// Sorting a meet's competitor list and loading a large reference file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "data/competitors.h"
#include "data/competitors_store.h"
#include "data/sponsor_list.h"
#include "platform/text_file.h"

namespace {

// Uppercase letters only, drawn from the caller's generator, so a fixed seed gives the same words
// on every run.
std::string RandomWord(std::mt19937& rng, int length) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::string s;
  for (int i = 0; i < length; ++i) s += static_cast<char>(letter(rng));
  return s;
}

// Fills rows 1..n and leaves row 0 as InitCompetitorList set it, hence n + 1 rows. Seed 7 keeps
// the list identical between runs. Every 20th competitor (i = 0, 20, 40 and so on) gets a second
// name after '/', so 2000 rows hold 100 such pairs.
StringGrid Competitors(int n) {
  std::mt19937 rng(7);
  StringGrid list;
  InitCompetitorList(list);
  list.setRowCount(n + 1);
  for (int i = 0; i < n; ++i) {
    std::string name = RandomWord(rng, 8) + "," + RandomWord(rng, 6);
    if (i % 20 == 0) {
      name += '/';
      name += RandomWord(rng, 8) + "," + RandomWord(rng, 6);
    }
    list.setRow(i + 1, {name, RandomWord(rng, 3), "CLUB " + RandomWord(rng, 2), MakeAlias(name), "", "", "", "", "M"});
  }
  return list;
}

void BM_SortCompetitors(benchmark::State& state) {
  const StringGrid original = Competitors(static_cast<int>(state.range(0)));
  int order = 0;
  for (auto _ : state) {
    // The copy is untimed, so each iteration measures one sort of an unsorted list.
    state.PauseTiming();
    StringGrid list = original;
    state.ResumeTiming();
    SortCompetitors(list, order);
    // Cycles the order argument through 0, 1 and 2, spreading the iterations over all three.
    order = (order + 1) % 3;
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_SortCompetitors)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LoadDiverFile(benchmark::State& state) {
  std::mt19937 rng(11);
  std::string bytes;
  // Each line has fixed-width fields: a 12-letter word padded to 25, a 7-letter word padded to 15,
  // 3 letters, then "Club " with 10 letters and CRLF. That makes 60 bytes a line, so 20000 lines
  // give 1.2 MB.
  for (int i = 0; i < state.range(0); ++i) {
    std::string line = RandomWord(rng, 12);
    line.resize(25, ' ');
    std::string first = RandomWord(rng, 7);
    first.resize(15, ' ');
    bytes += line + first + RandomWord(rng, 3) + "Club " + RandomWord(rng, 10) + "\r\n";
  }
  auto file = std::filesystem::temp_directory_path() / "tavolux_bench_Diver.txt";
  textfile::writeAtomic(file, bytes);
  StringGrid grid;
  InitReferenceList(grid);
  for (auto _ : state) {
    // The file is written once, before the loop, so only the load is timed.
    LoadDiverFile(grid, file);
    benchmark::DoNotOptimize(grid);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadDiverFile)->Arg(20000)->Unit(benchmark::kMillisecond);

// Start-up reads the saved list back from the settings file.
void BM_LoadCompetitors(benchmark::State& state) {
  TCompetitors saved;
  saved.DiverList = Competitors(static_cast<int>(state.range(0)));
  auto file = std::filesystem::temp_directory_path() / "tavolux_bench_Resolution.ini";
  // Removed first, so the save starts without a file.
  std::filesystem::remove(file);
  SaveCompetitors(saved, file);
  // ini is opened once outside the loop; only LoadCompetitors is timed.
  IniFile ini(file);
  TCompetitors form;
  for (auto _ : state) {
    LoadCompetitors(form, ini);
    benchmark::DoNotOptimize(form.DiverList);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadCompetitors)->Arg(2000)->Unit(benchmark::kMillisecond);

// The sponsor list of a settings file: range(0) entries under a "Count" of
// 2 000 (a count far beyond its entries costs no more than the entries).
void BM_LoadSponsorList(benchmark::State& state) {
  auto file = std::filesystem::temp_directory_path() / "tavolux_bench_sponsors.ini";
  std::string bytes = "[Sponsors]\r\nCount=2000\r\n";
  for (int n = 1; n <= state.range(0); ++n) {
    const std::string k = std::to_string(n);
    // Each entry writes three keys with the same number, two positions and an image path, so range
    // 2 gives six keys.
    bytes += "Loc_X_" + k + "=30\r\nLoc_Y_" + k + "=100\r\nSponsor_" + k + "=C:\\Promo\\s" + k + ".jpg\r\n";
  }
  textfile::writeAtomic(file, bytes);
  IniFile ini(file);
  for (auto _ : state) {
    std::vector<SponsorRow> rows = ReadSponsorEntries(ini, "30", "100");
    benchmark::DoNotOptimize(rows);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadSponsorList)->Arg(2)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
