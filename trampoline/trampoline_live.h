#pragma once
// What a trampoline run says to the live outputs: the overlay's state, the
// values and the per-routine scores of the live data files.
#include <vector>

#include "core/live_values.h"
#include "displays/number_board_form.h"
#include "trampoline/trampoline_parse.h"

LiveState LiveFromTrampoline(const TrampolineState& s, const TNumberBoardForm& board);
LiveValues LiveValuesFromTrampoline(const TrampolineState& t);
// Execution and displacement per athlete and routine.
std::vector<PerformerScores> PerformerScoresFromTrampoline(const TrampolineState& t);
