#pragma once
// Trampoline as the results poll and the operator window see it: up to three
// display files, each parsed as it is loaded, the FIG scoreboard, the
// spectator window and the automatic switch between them.
#include <QTimer>

#include "core/sport_module.h"
#include "displays/sport_context.h"
#include "trampoline/trampoline_board.h"
#include "trampoline/trampoline_parse.h"
#include "web/event_codes.h"
#include "web/sport_web.h"

class TrampolineModule : public SportModule {
 public:
  explicit TrampolineModule(const SportContext& context, SportWebContext web = {});

  SportMode Mode() const override { return SportMode::Trampoline; }
  ChangeRule DisplayFileRule() const override { return ChangeRule::NewerAcrossSlots; }
  // From the poll a bad file is logged and the poll goes on.
  void SlotLoaded(int slot) override;
  // The files were parsed as they came in; the run only resets the board.
  void Process() override { PanelReset(); }
  bool PollWritesOutputCopies() const override { return false; }
  void PanelReset() override { ResetBoardPanels(ctx_.controls, SportMode::Trampoline); }
  void Rerun() override { TrampolineParse(); }
  bool LetterKey(int page, bool redraw) override;
  void NextPage() override;
  void PageGrids() override;
  void ResetPaging() override { ctx_.windows.Screen.ResGrid.topRow = 1; }

  std::string Name() const override { return "trampoline"; }
  SportLayout Layout() const override {
    SportLayout l;
    l.flashSite = l.descriptionRight = l.autoSwitch = true;
    l.roundAndDifficulty = l.tvTemplate = false;
    l.scoreboardTab = "FIG Scoreboard";
    l.boardSize = "10x32";
    l.morePages = {"&5 Results", "Unused", "Unused"};
    l.startList = SportLayout::StartList::EventGrid;
    l.teamPresentation = true;
    return l;
  }
  std::string EventCode(const std::string& event) const override { return EventCodeFromName(event); }
  LiveState Live() const override;
  LiveValues Values() const override;
  std::vector<PerformerScores> Scores() const override;
  // Trampoline publishes only the live data files of the Flash site.
  void BuildWeb(int slot) override;
  bool RebuildEventWeb(const std::string& code, int mode, const std::string& from) override;
  void PostingResumed() override;
  void PublishSlot(int slot) override;
  FinalResultsPosting FinalPosting() const override { return FinalResultsPosting::EventPdf; }
  // Trampoline parses on any change; the others refresh when the board thaws.
  bool ParsesWhileFrozen() const override { return true; }

  // Parse, controller lines, FIG scoreboard, spectator window. Throws
  // ConversionError on a number that does not parse; what was written stays.
  void TrampolineParse();
  void TrampTimerTimer();

  const TrampolineState& State() const { return state_; }
  QTimer TrampTimer;

 private:
  TrampolineBoardOptions Options() const;

  // The Flash option is on and the data files are there to build.
  bool FlashSite() const { return web_.liveData && web_.flash && web_.flash(); }

  SportContext ctx_;
  SportWebContext web_;
  TrampolineState state_;
  TrampolineBoard board_;
};
