#pragma once
// Diving as the results poll and the operator window see it.
#include <QTimer>

#include <vector>

#include "core/sport_module.h"
#include "displays/sport_context.h"
#include "diving/diving_screens.h"
#include "diving/diving_state.h"
#include "web/event_codes.h"
#include "web/sport_web.h"

class DivingModule : public SportModule {
 public:
  explicit DivingModule(const SportContext& context, SportWebContext web = {});

  SportMode Mode() const override { return SportMode::Diving; }
  void Process() override {
    PanelReset();
    DivingParse();
  }
  void PanelReset() override { ResetBoardPanels(ctx_.controls, SportMode::Diving); }
  void Rerun() override { DivingParse(); }
  // The chosen page also goes to the remote display copies.
  void PageChanged(bool redraw) override {
    if (redraw) DivingParse();
    if (ctx_.remoteDisplay) ctx_.remoteDisplay(ctx_.controls.SynchroTabs.index + 10);
  }
  bool LetterKey(int page, bool redraw) override;
  void NextPage() override;
  void Legends(int scrollCounter) override;
  void PageGrids() override;
  void ResetPaging() override;

  std::string Name() const override { return "diving"; }
  SportLayout Layout() const override {
    SportLayout l;
    l.commentatorTabs = l.scoreboardInterface = l.mastersPages = l.spectatorHidesVideo = true;
    l.nextPage = l.boardLetterKeys = false;
    l.startList = SportLayout::StartList::EventDialog;
    return l;
  }
  std::string EventCode(const std::string& event) const override { return EventCodeFromName(event); }
  LiveState Live() const override;
  LiveValues Values() const override;
  void BuildWeb(int slot) override;
  bool RebuildEventWeb(const std::string& code, int mode, const std::string& from) override;
  // The TV file is a diving file.
  bool RerunsOnTvOption() const override { return true; }

  // Parse, controller commands, screens, TV file, board page.
  void DivingParse();
  void EightSecondDelayTimer();

  const DivingState& Data() const { return data_; }
  // The operator posts the final results: the standings read as final.
  void MarkFinal() override {
    data_.final = true;
    data_.resultsOnly = false;
  }
  QTimer EightSecondDelay;

 private:
  DivingScreenOptions Options() const;
  // The live results page, under the upload channel's live file name.
  void BuildResultsPage();

  SportContext ctx_;
  SportWebContext web_;
  DivingState data_;
  std::vector<std::string> competitorNames_;
  DivingScreens screens_;
};
