#include "trampoline/trampoline_module.h"

#include "displays/grid_paging.h"

bool TrampolineModule::LetterKey(int page) {
  (void)page;
  PanelReset();
  TrampolineParse(1);
  return false;
}

void TrampolineModule::PageGrids() {
  PageGrid(ctx_.windows.Screen.ResGrid, true);
  RefitSpectatorGrid(ctx_.windows.Screen);
}
