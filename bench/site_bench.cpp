// The site builds an operator waits for: the diving live page after a dive
// for 200 competitors, and a 300-event timetable from the file to the
// event grids and the schedule files.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "diving/diving_results_page.h"
#include "platform/text_file.h"
#include "web/timetable.h"

namespace fs = std::filesystem;

static void BM_DivingResultsPage(benchmark::State& state) {
  DivingState d;
  d.event = {"Prelims", "Womens    ", "Senior    ", "3 Metre   ", "3", "4", "6", "", ""};
  d.last = {"Diver 7", "CAN", "2", "1", "7"};
  d.next = {"Diver 8", "USA", "3", "4", "3"};
  d.lastDive = {"105B", "2.4", "Forward 2 1/2 Somersault Pike", "", "", ""};
  d.marks = {"7.5", "8.0", "9.5", "8.0", "7.0", "7.5", "8.0", "", "", "", ""};
  d.score = "55.20";
  // The grid has 201 rows; row 0 is left empty and rows 1 to 200 hold the divers.
  StringGrid grid(5, 201);
  KnownCompetitorList known;
  for (int r = 1; r <= 200; ++r) {
    const std::string name = "Diver " + std::to_string(r);
    grid.setRow(r, {"", std::to_string(r) + "(" + std::to_string(r) + ")", name, "155.20", "CAN"});
    // Only odd-numbered divers are added to the known list, so half the rows are known.
    if (r % 2) known.add(name);
  }
  for (auto _ : state) {
    // The timestamp is a fixed string, so every iteration builds the same page.
    std::string page = DivingResultsHtml({d, grid, known, 0, "bio.example"}, "06:10:00 Dec-13,2026");
    benchmark::DoNotOptimize(page.size());
  }
}
BENCHMARK(BM_DivingResultsPage)->Unit(benchmark::kMillisecond);

static void BM_TimetableImport(benchmark::State& state) {
  const fs::path file = fs::temp_directory_path() / "tavolux_site_bench.hxg";
  // RowCount 301 with data rows 2 to 301 gives 300 events. Lines end in CRLF.
  std::string text = "[General]\r\nOutput=Timetable\r\nTitle1=Meet\r\nTitle2=Pool\r\n[Details]\r\nRowCount=301\r\nColCount=39\r\n";
  for (int r = 2; r <= 301; ++r) {
    const std::string row = "Row" + std::to_string(r) + "=";
    // Only columns 1 to 7 and 39 are filled. Their values cycle through r modulo 2, 7, 24, 6 and
    // 5.
    text += "Col1" + row + std::to_string(r % 2) + "\r\nCol2" + row + "2026-12-1" + std::to_string(r % 7) +
            "\r\nCol3" + row + "09:00\r\nCol4" + row + std::to_string(r % 2) + "\r\nCol5" + row + std::to_string(r % 24) +
            "\r\nCol6" + row + std::to_string(r % 6) + "\r\nCol7" + row + std::to_string(r % 5) + "\r\nCol39" + row +
            "F3op" + std::to_string(r) + "\r\n";
  }
  // The file is written once, outside the loop. Each iteration reloads it, fills the grids, and
  // builds both the config XML and the timetable HTML, so all four steps are timed together.
  textfile::writeAtomic(file, text);
  TEventSelect select;
  TEventSelectTramp tramp;
  StringGrid table(TimeTableColumns, 2);
  for (auto _ : state) {
    HxgFile t = HxgFile::Load(file);
    FillEventGrids(t, SportMode::Diving, {table, select, tramp});
    int live = 0;
    // The callback returns "u" for any string it is given.
    std::string config = BuildConfigXml({t, SportMode::Diving, "results.example", true, "-4", false, {},
                                         [](const std::string&) { return std::string("u"); }},
                                        live);
    std::string html = BuildTimetableHtml({t, SportMode::Diving, "Meet", "", "", fs::path(), "stamp"});
    benchmark::DoNotOptimize(config.size() + html.size());
  }
  // Removes the one shared temp file. Unlike the folders above, its name carries no pid.
  fs::remove(file);
}
BENCHMARK(BM_TimetableImport)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
