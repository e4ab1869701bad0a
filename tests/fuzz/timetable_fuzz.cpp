// The timetable reader on any bytes, in each sport: the event grids, the
// Flash site's config.xml (which must parse) and the schedule pages.
#include <QXmlStreamReader>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_app.h"
#include "web/timetable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes are written out as a file named timetable.hxg and loaded like a real one, so the
  // whole loader runs on arbitrary input.
  const HxgFile t = HxgFile::Load(fuzz::AsFile(data, size, "timetable.hxg"));
  for (SportMode mode : {SportMode::Diving, SportMode::Synchro, SportMode::Trampoline}) {
    TEventSelect select;
    TEventSelectTramp tramp;
    // A two-row grid; FillEventGrids is expected to cope with whatever rows the loaded file
    // demands.
    StringGrid table(TimeTableColumns, 2);
    FillEventGrids(t, mode, {table, select, tramp});
    (void)ReadSynchroGroups(t);

    int live = 0;
    // Bits of the input size pick the two flags, so different inputs cover both settings; the
    // lambda maps any code to one letter, and an empty code maps to "u".
    const std::string config = BuildConfigXml(
        {t, mode, "results.example", (size & 1) != 0, "-4", (size & 2) != 0, {{"a.png", "1", "2"}},
         [](const std::string& code) { return code.empty() ? std::string("u") : std::string(1, "uwlf"[code.size() % 4]); }},
        live);
    QXmlStreamReader r(QByteArray::fromStdString(config));
    while (!r.atEnd()) r.readNext();
    // Aborting turns XML that does not parse into a crash the fuzzer records.
    if (r.hasError()) std::abort();

    (void)BuildTimetableHtml({t, mode, "Meet", "https://style.example/", "", fuzz::Folder(), "stamp"});
    (void)BuildSynchroIndexHtml(t, (size & 4) != 0 ? "https://home.example/" : "");
  }
  return 0;
}
