// The competitor reference file (Diver.txt) on any bytes.
#include "data/competitors.h"
#include "tests/fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StringGrid list;
  InitReferenceList(list);
  LoadDiverFile(list, fuzz::AsFile(data, size, "Diver.txt"));
  for (const std::string& name : CompetitorNameList(list)) {
    (void)FindCompetitorRow(list, name, SportMode::Diving);
    (void)MakeAlias(name);
  }
  SortCompetitors(list, size % 3);
  return 0;
}
