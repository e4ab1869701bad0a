#pragma once
// Synchro as the results poll and the operator window see it: the standings
// parse, the board pages, the synchro window and the TV file.
#include <filesystem>

#include "core/sport_module.h"
#include "displays/sport_context.h"
#include "synchro/routine_clock.h"
#include "synchro/synchro_board.h"
#include "synchro/synchro_event.h"

class SynchroModule : public SportModule {
 public:
  // `now` is the routine clock's time source (tests put their own).
  explicit SynchroModule(const SportContext& context, std::function<double()> now = {});

  SportMode Mode() const override { return SportMode::Synchro; }
  // A bad file ends this refresh only: it is logged and the poll goes on.
  void Process() override;
  void PanelReset() override;
  void Rerun() override { SynchroRefresh(); }
  void PageChanged(bool redraw) override;
  bool LetterKey(int page, bool redraw) override;
  void NextPage() override;
  void Legends(int scrollCounter) override;
  void PageGrids() override;
  void ResetPaging() override;

  // The synchro page buttons.
  void SynStartStopClick() { clock_.SynStartStopClick(event_); }
  void SynResetClick() { clock_.SynResetClick(event_); }
  void ShowRequiredClick() { clock_.ShowRequiredClick(event_); }
  // "Build Custom Standings": the editor over SynchroStanding.txt.
  void SynchroStandingsClick();
  // "Show Custom Standings": the file on the board, or the editor when there is none.
  void ShowStandingsClick();
  RoutineClock& Clock() { return clock_; }

  // Parse, board page, synchro window, TV file. Throws ConversionError on a
  // number that does not parse; what was written until then stays.
  void SynchroRefresh();

  const SynchroEvent& Event() const { return event_; }
  // A parse has run since start-up.
  bool Parsed() const { return parsed_; }
  // Called at the end of each refresh (the web page follows it).
  std::function<void()> Refreshed;

 private:
  SynchroBoardOptions Options() const;

  SportContext ctx_;
  SynchroEvent event_;
  SynchroBoard board_;
  RoutineClock clock_;
  bool parsed_ = false;
  // The title the standings editor holds.
  std::string standingsTitle_;
};
