#pragma once
// The HTML live-results page of a diving event ("Results.html" and its B and
// C variants), built from the last parse and the spectator grid.
#include <string>

#include "core/controls.h"
#include "data/competitors.h"
#include "diving/diving_state.h"

struct DivingPageInputs {
  const DivingState& state;
  const StringGrid& grid;  // the spectator window's results grid
  const KnownCompetitorList& known;
  int sortOrder = 0;         // the competitor list's order: 0 name, 1 country, 2 club
  std::string biographyHost;  // where the divers' biographies are; empty: no links
};

// The page's text, lines ending in CR LF; `stamp` is its time stamp.
std::string DivingResultsHtml(const DivingPageInputs& in, const std::string& stamp);
