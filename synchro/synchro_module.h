#pragma once
// Synchro as the results poll and the operator window see it: the standings
// parse, the board pages, the synchro window and the TV file.
#include <filesystem>

#include "core/sport_module.h"
#include "displays/sport_context.h"
#include "synchro/routine_clock.h"
#include "synchro/synchro_board.h"
#include "synchro/synchro_event.h"
#include "synchro/synchro_tv_page.h"
#include "web/event_codes.h"
#include "web/sport_web.h"

class SynchroModule : public SportModule {
 public:
  // `now` is the routine clock's time source (tests put their own).
  explicit SynchroModule(const SportContext& context, SportWebContext web = {}, std::function<double()> now = {});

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

  std::string Name() const override { return "synchro"; }
  SportLayout Layout() const override {
    SportLayout l;
    l.webInterval = 15000;
    l.spectatorFirst = l.autoResults = l.ownSpectatorWindow = l.boardPicture = true;
    l.boardSize = "12x32";
    l.morePages = {"&5 Notes", "&6 Comb", "&7 Int Rk"};
    l.timetableAgeGroups = l.timetableIndexPage = l.remoteNextPage = true;
    l.champBox = l.teamPresentation = l.boardPageButtons = true;
    return l;
  }
  std::string EventCode(const std::string& event) const override { return EventCodeFromName(event); }
  LiveState Live() const override;
  // Synchro has one live page, whatever the Flash option and the output file.
  std::string LiveFileName(bool, int) const override { return SynchroTvPage::kFile; }
  void BuildWeb(int) override { BuildTvPage(); }
  // Synchro publishes its one page, whatever the event.
  bool RebuildEventWeb(const std::string& code, int mode, const std::string& from) override;
  void PostingResumed() override {
    tv_.Resume();
    BuildTvPage();
  }
  FinalResultsPosting FinalPosting() const override { return FinalResultsPosting::Document; }
  // The clock on the scoreboard page, then the next element.
  bool TimerPress(bool start, bool required) override;
  bool Command(std::string_view name) override;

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
  // The web page from the spectator grid as it stands (after each refresh).
  void BuildTvPage();

 private:
  SynchroBoardOptions Options() const;

  SportContext ctx_;
  SportWebContext web_;
  SynchroTvPage tv_;
  SynchroEvent event_;
  SynchroBoard board_;
  RoutineClock clock_;
  bool parsed_ = false;
  // The title the standings editor holds.
  std::string standingsTitle_;
};
