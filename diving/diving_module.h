#pragma once
// Diving as the results poll and the operator window see it.
#include <QTimer>

#include <vector>

#include "core/sport_module.h"
#include "displays/sport_context.h"
#include "diving/diving_screens.h"
#include "diving/diving_state.h"

class DivingModule : public SportModule {
 public:
  explicit DivingModule(const SportContext& context);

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

  // Parse, controller commands, screens, TV file, board page.
  void DivingParse();
  void EightSecondDelayTimer();

  const DivingState& Data() const { return data_; }
  // The operator posts the final results: the standings read as final.
  void MarkFinal() {
    data_.final = true;
    data_.resultsOnly = false;
  }
  QTimer EightSecondDelay;

 private:
  DivingScreenOptions Options() const;

  SportContext ctx_;
  DivingState data_;
  std::vector<std::string> competitorNames_;
  DivingScreens screens_;
};
