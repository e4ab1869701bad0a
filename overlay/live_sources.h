#pragma once
// The live state of each sport, read from what its last run parsed and drew.
#include "diving/diving_state.h"
#include "displays/number_board_form.h"
#include "displays/synchro_form.h"
#include "overlay/live_state.h"
#include "synchro/synchro_event.h"
#include "trampoline/trampoline_parse.h"

LiveState LiveFromDiving(const DivingState& s, const TNumberBoardForm& board);
// Synchro standings are read from the spectator grid, where the run ranked them.
LiveState LiveFromSynchro(const SynchroEvent& e, const TSynchroForm& form, const TNumberBoardForm& board);
LiveState LiveFromTrampoline(const TrampolineState& s, const TNumberBoardForm& board);
