#pragma once
// What the display windows need besides their forms to draw them: the sport,
// the nation option, the measurer and what the sports highlight.
#include <functional>
#include <string>
#include <string_view>

#include "core/operator_controls.h"
#include "core/run_state.h"
#include "displays/display_windows.h"

// What the grids highlight and strip; the sports set these.
struct DrawSources {
  // Spectator and video: the diver who just scored.
  std::function<std::string()> lastDiverName;
  std::function<std::string()> currentTeamKey;  // synchro: the team to highlight
  std::function<std::string(std::string_view)> stripCategoryTags;  // trampoline names
};

struct DisplayContext {
  DisplayWindows& windows;
  RunState& state;  // the set of windows puts its measurer here
  const ResultsControls& controls;
  DrawSources& sources;
};
