#pragma once
// Synchro as the results poll and the operator window see it. The parse and
// the board pages plug in here.
#include "core/sport_module.h"
#include "displays/sport_context.h"

class SynchroModule : public SportModule {
 public:
  explicit SynchroModule(const SportContext& context) : ctx_(context) {}

  SportMode Mode() const override { return SportMode::Synchro; }
  void Process() override;
  void Rerun() override { SynchroRefresh(); }
  bool LetterKey(int page) override;
  void Legends(int scrollCounter) override;
  void PageGrids() override;
  void ResetPaging() override;

  void SynchroRefresh() {}

 private:
  SportContext ctx_;
};
