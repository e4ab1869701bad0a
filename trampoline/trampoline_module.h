#pragma once
// Trampoline as the results poll and the operator window see it: up to three
// display files, each parsed as it is loaded. The parse plugs in here.
#include "core/sport_module.h"
#include "displays/sport_context.h"

class TrampolineModule : public SportModule {
 public:
  explicit TrampolineModule(const SportContext& context) : ctx_(context) {}

  SportMode Mode() const override { return SportMode::Trampoline; }
  ChangeRule DisplayFileRule() const override { return ChangeRule::NewerAcrossSlots; }
  void SlotLoaded(int slot) override { TrampolineParse(slot); }
  // The files were parsed as they came in; the run only resets the board.
  void Process() override { PanelReset(); }
  void PanelReset() override { ResetBoardPanels(ctx_.controls, SportMode::Trampoline); }
  bool PollWritesOutputCopies() const override { return false; }
  bool LetterKey(int page) override;
  void PageGrids() override;
  void ResetPaging() override { ctx_.windows.Screen.ResGrid.topRow = 1; }

  void TrampolineParse(int slot) { (void)slot; }

 private:
  SportContext ctx_;
};
