#pragma once
// The operator window's controls that the sports read and write: board page,
// freeze, official results, the TV file and controller options, the judges,
// the synchro page buttons, and the standings lines. The operator form in
// app/ holds them with the rest of its controls.
#include <array>
#include <string>

#include "core/controls.h"
#include "core/sport_mode.h"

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

  // The synchro page buttons.
  CheckBox ShowChamp{"Show Championship Score"};
  TabControl ChampLabel;  // "Carry Over Title": a choice of two titles
  Button ShowRequired{"Show Required Elements"};
  Button SynStartStop{"Start Clock"};
  Button SynReset{"Reset Clock"};
  Button TeamPresentation{"Presentation"};
  Button BuildStandings{"Build Custom Standings"};
  Button ShowStandings{"Show Custom Standings"};
  // The required-elements step (-1 asks for a clear) and the routine clock's
  // elapsed seconds (0: reset).
  int ElementStep = 0;
  double ClockElapsed = 0;
  // The carry-over title of the combined page, as chosen.
  std::string CarryOverTitle;

  ResultsControls();
};

// Puts the board's page controls back to the sport's start, as before every
// parse and on every page change. A running routine clock keeps its caption,
// elapsed time and element step, so the next press still stops it.
void ResetBoardPanels(ResultsControls& c, SportMode sport, bool clockRunning = false);
