// CPU cost of one full diving pass on a 200-competitor file: parse, every
// window, the text board page and QVN-Diving.xml.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "bench/bench_app.h"
#include "core/text_ops.h"
#include "diving/diving_module.h"

namespace fs = std::filesystem;

namespace {

// Twenty header lines followed by 200 result lines, all placed in fixed columns by put.
std::vector<std::string> TwoHundredDivers() {
  // put writes v left-aligned into width characters from 1-based column col, first padding the
  // line with spaces; for example, col 27 and width 20 fill indices 26..45.
  auto put = [](std::string& l, int col, int width, const std::string& v) {
    if (l.size() < static_cast<std::size_t>(col - 1 + width)) l.resize(static_cast<std::size_t>(col - 1 + width), ' ');
    l.replace(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width), LeftAlign(v, width));
  };
  std::vector<std::string> lines(20);
  put(lines[0], 1, 21, "22:41:07Final      6");
  put(lines[1], 29, 34, "Womens    Senior    3 Metre    3 4 ");
  put(lines[2], 1, 51, "Emilie LAROCHE           CANADA               3 2 7");
  put(lines[3], 1, 38, "405B 3.0Inward 2 1/2 Somersault Pike");
  for (int i = 4; i <= 16; ++i) put(lines[static_cast<std::size_t>(i)], 1, 11, " 61.50  7.5");
  lines[17] = lines[2];
  lines[18] = lines[3];
  put(lines[19], 1, 61, "  7.5  7.0  7.5  8.0  7.0  7.5  7.5                       72.00");
  for (int k = 1; k <= 200; ++k) {
    std::string l;
    char total[16];
    // Totals fall by 1.5 per rank: k = 1 gives 398.50 and k = 200 gives 100.00.
    std::snprintf(total, sizeof total, "%7.2f", 400.0 - k * 1.5);
    // The name field is 59 wide but is overwritten from column 27 by the club, from 47 by the
    // total and from 54 by three two-digit fields.
    put(l, 1, 59, " Diver NUMBER" + std::to_string(k));
    put(l, 27, 20, "CLUB " + std::to_string(k % 40));
    put(l, 47, 7, total);
    put(l, 54, 6, RightAlign(std::to_string(k % 99), 2) + RightAlign(std::to_string(k % 99), 2) +
                      RightAlign(std::to_string(k % 99), 2));
    lines.push_back(l);
  }
  return lines;
}

void BM_DivingPass(benchmark::State& state) {
  BenchApp bench("diving_bench", SportMode::Diving, static_cast<int>(state.range(0)), TwoHundredDivers());
  // range(0) is the page passed to BenchApp. The app is set up before the loop, so only
  // DivingParse is timed.
  for (auto _ : state) static_cast<DivingModule&>(bench.App().Modules.Get(SportMode::Diving)).DivingParse();
}
BENCHMARK(BM_DivingPass)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
