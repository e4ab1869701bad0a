/*
 * Pages the results grids and sizes them to the room their panels leave. PageGrid moves topRow on
 * one screenful and wraps to row 1, the row under the heading, after the last page. The refit
 * functions put the grid under the visible top panels and give it the main panel's height minus
 * every visible panel, or less when fewer rows remain. ShowRankLegends sets or clears the
 * spectator legends from a tick counter.
 */
#include "displays/grid_paging.h"

void PageGrid(StringGrid& grid, bool rewriteTopRow) {
  int visible = grid.visibleRowCount();
  // With 20 rows and 6 visible, 20 − 6 = 14, so topRow goes 1 → 7 → 13 → 19 and then, as 19 is not
  // below 14, back to 1. With no visible rows it always goes back to 1.
  if (visible > 0 && grid.topRow < grid.rowCount() - visible) {
    grid.topRow += visible;
    if (rewriteTopRow) grid.setRow(grid.topRow, grid.row(grid.topRow));  // repaints that row
  } else {
    grid.topRow = 1;
  }
}

namespace {

// A hidden panel takes no space.
int Height(const Panel& p) { return p.visible ? p.bounds.height : 0; }

void Refit(StringGrid& grid, int top, int used, int mainHeight) {
  int free = mainHeight - used;
  int rows = grid.rowCount() - grid.topRow;
  grid.bounds.top = top;
  // When the remaining rows fit, the height is rows + 1 row heights, one for the heading. E.g.
  // with free 300, row height 28, 6 rows and topRow 1, rows = 5 and 300 ≥ 140, so the height is
  // 6*28 = 168.
  grid.bounds.height = free < rows * grid.defaultRowHeight ? free : (rows + 1) * grid.defaultRowHeight;
}

}  // namespace

void RefitSpectatorGrid(TScreenForm& f) {
  int top = Height(f.Panel1) + Height(f.Panel2);
  Refit(f.ResGrid, top, top + Height(f.Panel3) + Height(f.Panel4), f.PanelMain.bounds.height);
}

void FitSpectatorGridToRows(TScreenForm& f) {
  StringGrid& grid = f.ResGrid;
  int top = Height(f.Panel1) + Height(f.Panel2);
  int free = f.PanelMain.bounds.height - (top + Height(f.Panel3) + Height(f.Panel4));
  int all = grid.rowCount() * grid.defaultRowHeight;
  grid.bounds.top = top;
  // All rows count here, from row 0, not just those from topRow on.
  grid.bounds.height = free < all ? free : all;
}

void RefitSynchroGrid(TSynchroForm& f) {
  int top = f.TopPanel.bounds.height;
  Refit(f.ResGrid, top, top + Height(f.ResultsPanel) + Height(f.PromoPanel), f.PanelMain.bounds.height);
}

void ShowRankLegends(TScreenForm& form, int scrollCounter, bool french, const char* yetFrench, const char* yetEnglish) {
  // From 8 on, both legends are blank; the caller advances and resets the counter.
  if (scrollCounter >= 8) {
    form.LYettoDive.text.clear();
    form.LRankNote.text.clear();
    return;
  }
  form.LYettoDive.text = french ? yetFrench : yetEnglish;
  form.LRankNote.text = french ? "Pos. - en cours(ant.)   " : "Rank - current(previous)   ";
}
