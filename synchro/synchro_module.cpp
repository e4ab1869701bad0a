#include "synchro/synchro_module.h"

#include <exception>

#include "displays/grid_paging.h"
#include "synchro/synchro_lines.h"

void SynchroModule::Process() {
  ReorderSynchroLines(ctx_.controls.MainMemo.lines);
  PanelReset();
  try {
    SynchroRefresh();
  } catch (const std::exception&) {
    // A bad synchro file must not stop the copies, the web build or the poll.
  }
}

bool SynchroModule::LetterKey(int page) {
  PanelReset();
  SynchroRefresh();
  return page > 0;
}

void SynchroModule::Legends(int scrollCounter) {
  ShowRankLegends(ctx_.windows.Screen, scrollCounter, ctx_.state.FrenchNow, " * - N`a pas compet\xe9",
                  " * - Yet to compete");
}

void SynchroModule::PageGrids() {
  PageGrid(ctx_.windows.Synchro.ResGrid, true);
  RefitSynchroGrid(ctx_.windows.Synchro);
}

void SynchroModule::ResetPaging() { ctx_.windows.Synchro.ResGrid.topRow = 1; }
