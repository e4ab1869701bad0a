#pragma once
// Synchro as the results poll and the operator window see it: the standings
// parse, the board pages, the synchro window and the TV file.
#include <filesystem>

#include "core/sport_module.h"
#include "displays/sport_context.h"
#include "synchro/synchro_board.h"
#include "synchro/synchro_event.h"

class SynchroModule : public SportModule {
 public:
  explicit SynchroModule(const SportContext& context);

  SportMode Mode() const override { return SportMode::Synchro; }
  // A bad file ends this refresh only: it is logged and the poll goes on.
  void Process() override;
  void PanelReset() override;
  void Rerun() override { SynchroRefresh(); }
  void PageChanged() override;
  bool LetterKey(int page) override;
  void NextPage() override;
  void Legends(int scrollCounter) override;
  void PageGrids() override;
  void ResetPaging() override;

  // Parse, board page, synchro window, TV file. Throws ConversionError on a
  // number that does not parse; what was written until then stays.
  void SynchroRefresh();

  const SynchroEvent& Event() const { return event_; }

 private:
  SynchroBoardOptions Options() const;

  SportContext ctx_;
  SynchroEvent event_;
  SynchroBoard board_;
};
