// The competitor reference file (Diver.txt), an event file scanned for new
// athletes and a competitor export, all on the same bytes.
#include "data/athlete_detection.h"
#include "data/competitor_import.h"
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

  TCompetitors form;
  OperatorUi ui;
  const auto file = fuzz::AsFile(data, size, "event.evt");
  DetectNewDivers(file, form, ui, nullptr);
  DetectNewTrampolineAthletes(file, form, ui, nullptr);
  if (auto rows = ReadCompetitorExport(HxgFile::Load(file), SportFromNumber(static_cast<int>(size % 3))))
    ReplaceCompetitorList(form, std::move(*rows));
  return 0;
}
