/*
 * Sets the results controls' starting captions and puts the board page controls back after a tab
 * change. The synchro tab index, the sport and whether the clock runs decide which buttons show
 * and what the carry-over title is.
 */
#include "core/operator_controls.h"

#include "core/text_ops.h"

ResultsControls::ResultsControls() {
  ChampLabel.captions = {"Technical Routine", "Figures"};
  ChampLabel.visible = false;
}

void ResetBoardPanels(ResultsControls& c, SportMode sport, bool clockRunning) {
  const int tab = c.SynchroTabs.index;
  if (!clockRunning) {
    c.ElementStep = 0;
    c.ClockElapsed = 0;
    if (sport != SportMode::Trampoline) c.SynStartStop.caption = "Start Clock";
  }
  c.BuildStandings.visible = c.ShowStandings.visible = tab == 7;
  c.ShowOfficial.visible = sport != SportMode::Trampoline && tab == 2;
  c.ChampLabel.visible = sport == SportMode::Synchro && tab == 6;
  const std::size_t item = static_cast<std::size_t>(c.ChampLabel.index);
  // An index outside the captions, such as -1, becomes a huge size_t, fails the test and gives an
  // empty title instead of an out-of-range read.
  c.CarryOverTitle = item < c.ChampLabel.captions.size() ? UpperCase(c.ChampLabel.captions[item]) : std::string();
  if (sport != SportMode::Trampoline && tab == 3) c.ShowOfficial.checked = false;
}
