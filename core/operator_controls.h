#pragma once
// The operator window's controls that the sports read and write: board page,
// freeze, official results, the TV file and controller options, the judges,
// and the standings lines.
// The operator form in app/ holds them with the rest of its controls.
#include <array>

#include "core/controls.h"

struct ResultsControls {
  CheckBox UseScoreboard{"Use QVN PYO Scoreboard  Interface"};
  CheckBox BuildExcel{"Build Excel Template (TV) and QVN-Diving.xml"};
  CheckBox UseCountryMode{"Show Nation not Club", true};
  CheckBox FreezeScb{"&Freeze Scoreboard\r\n(wait for scores)"};
  CheckBox ShowOfficial{"Results are &Official"};
  TabControl SynchroTabs;  // number-board pages
  Button NextPageButton{"&Next Page"};
  CheckBox ManualJudges{"Manual"};
  std::array<Edit, 11> Judge;  // the Judges tab: each judge's nation
  Memo MainMemo;  // the standings lines, as last loaded
};
