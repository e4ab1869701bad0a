#pragma once
// Paging of the results grids and fitting the spectator-type grids into the
// space their panels leave.
#include "displays/screen_form.h"
#include "displays/synchro_form.h"

// One page on: the grid's fully visible rows; back to row 1 after the last.
// `rewriteTopRow` writes the new top row back to itself so it repaints.
void PageGrid(StringGrid& grid, bool rewriteTopRow);

void RefitSpectatorGrid(TScreenForm& form);
// After a parse: every row, heading included, or the free space when that is less.
void FitSpectatorGridToRows(TScreenForm& form);
void RefitSynchroGrid(TSynchroForm& form);

// The spectator legends at a poll tick: shown for eight ticks, blank for four.
// `yetFrench` and `yetEnglish` are the sport's own "yet to compete" texts.
void ShowRankLegends(TScreenForm& form, int scrollCounter, bool french, const char* yetFrench, const char* yetEnglish);
