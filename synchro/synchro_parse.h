#pragma once
// The first half of a synchro refresh: the header into the event record, the
// data lines into the spectator grid and the board's list grid, the ranking,
// and the data lines of the previous and current team.
#include <functional>
#include <string>
#include <vector>

#include "core/country_table.h"
#include "displays/number_board_form.h"
#include "displays/synchro_form.h"
#include "synchro/synchro_event.h"

struct SynchroParseOptions {
  int page = 0;  // SynchroTabs
  bool showChamp = false;
  bool nationMode = true;
  const CountryTable* countries = nullptr;
  // Lays the synchro window's columns out for the kind and judges just read.
  std::function<void(const SynchroEvent&)> layoutColumns;
};

// Throws ConversionError where a number that must parse does not; what was
// written until then stays.
void ParseSynchroStandings(const std::vector<std::string>& lines, const SynchroParseOptions& o, SynchroEvent& e,
                           TSynchroForm& form, TNumberBoardForm& board);

// Kind codes of the kind words, compared exactly; any other word is a solo.
int SynchroKindCode(const std::string& word);
