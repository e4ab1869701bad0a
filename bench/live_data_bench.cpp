// Reading a full trampoline event file and building both live files, as each
// score in Flash mode does: 200 athletes, 6 routines, 10 judges.
#include <benchmark/benchmark.h>

#include "tests/support/event_file_fixture.h"
#include "web/event_file.h"
#include "web/live_data.h"

// Builds one event of 200 performers, each with 6 rounds of ten "8.5" marks, turns it into text
// lines once, and then measures only the read-and-build loop below.
static void BM_LiveDataFiles(benchmark::State& state) {
  TrampolineEventSpec s;
  s.rounds = 6;
  s.judges.assign(10, "Judge NAME=1");
  for (int p = 1; p <= 200; ++p) {
    EventPerformerSpec a;
    a.name = "Athlete " + std::to_string(p);
    for (int r = 0; r < 6; ++r) {
      EventRoundSpec round;
      round.marks.assign(10, "8.5");
      a.rounds.push_back(round);
    }
    s.performers.push_back(a);
  }
  std::vector<std::string> lines = s.Lines();
  LiveDataInputs in;
  in.values.round = " 3";
  in.values.nextPosition = " 2";
  in.values.currentName = "Athlete 1";
  // Maps every name to 0, so no identifier lookup affects the measured work.
  in.identifier = [](const std::string&) { return 0; };
  // Each iteration parses the event from its lines again, so parsing is counted together with both
  // builds, and it gets an empty summary vector.
  for (auto _ : state) {
    EventFile f = ReadTrampolineEventFile(lines);
    std::vector<std::string> summary;
    std::string a = BuildLastFourXml(f, in, summary);
    std::string b = BuildDataXml(f, in);
    // Passing the combined sizes to DoNotOptimize keeps the compiler from dropping both builds as
    // unused.
    benchmark::DoNotOptimize(a.size() + b.size());
  }
}
BENCHMARK(BM_LiveDataFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
