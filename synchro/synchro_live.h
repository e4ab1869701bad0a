#pragma once
// What a synchro run says to the live overlay.
#include "core/live_values.h"
#include "displays/number_board_form.h"
#include "displays/synchro_form.h"
#include "synchro/synchro_event.h"

// Synchro standings are read from the spectator grid, where the run ranked them.
LiveState LiveFromSynchro(const SynchroEvent& e, const TSynchroForm& form, const TNumberBoardForm& board);
