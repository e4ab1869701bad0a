#pragma once
// The live state of each sport, read from what its last run parsed and drew;
// each sport's folder builds its own.
#include "diving/diving_live.h"
#include "overlay/live_state.h"
#include "synchro/synchro_live.h"
#include "trampoline/trampoline_live.h"
