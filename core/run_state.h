#pragma once
// What every part of a run shares besides the forms: the sport, the display
// language of the current pass, and how text is measured.
#include "core/sport_mode.h"
#include "core/text_metrics.h"

struct RunState {
  SportMode ResMode = SportMode::Diving;
  int Language = 0;  // 0 English, 1 French, 2 both (alternating per pass)
  bool FrenchNow = false;
  bool VideoScreenAvailable = true;
  bool CanadianStyle = false;
  // The windows put the real fonts' measurer here; without windows text is
  // measured by the fixed rule.
  const TextMetrics* Metrics = &fixedMetrics;

  static inline const FixedTextMetrics fixedMetrics{};
};
