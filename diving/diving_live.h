#pragma once
// What a diving run says to the live outputs: the overlay's state and the
// values of the live data files.
#include "core/live_values.h"
#include "diving/diving_state.h"
#include "displays/number_board_form.h"

LiveState LiveFromDiving(const DivingState& s, const TNumberBoardForm& board);
LiveValues LiveValuesFromDiving(const DivingState& d);
