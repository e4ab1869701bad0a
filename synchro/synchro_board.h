#pragma once
// The second half of a synchro refresh: the number-board pages (mirrored on
// the serial scoreboard), the synchro window's labels and headings, and the
// lines of the TV file.
#include <functional>
#include <string>
#include <vector>

#include "core/country_table.h"
#include "core/operator_controls.h"
#include "displays/display_windows.h"
#include "synchro/synchro_event.h"

struct SynchroBoardOptions {
  int page = 0;
  bool showChamp = false;
  bool nationMode = true;
  bool freeze = false;
  bool frenchNow = false;
  bool clockRunning = false;
};

class SynchroBoard {
 public:
  SynchroBoard(DisplayWindows& windows, ResultsControls& controls, const CountryTable& countries,
               std::function<void(int line, int position, const std::string& text)> sendScbLine)
      : w_(windows), c_(controls), countries_(countries), send_(std::move(sendScbLine)) {}

  // Buttons, common lines and the page of the chosen tab (unless frozen).
  void FillBoard(const SynchroEvent& e, const SynchroBoardOptions& o);
  // "&Next Page" on the order, rank and presentation pages.
  void NextPage(const SynchroEvent& e, const SynchroBoardOptions& o);
  // The synchro window's labels and column headings, frozen or not.
  void FillSpectator(const SynchroEvent& e, const SynchroBoardOptions& o);
  // The lines of QVN-Synchro.xml.
  std::vector<std::string> TvLines(const SynchroEvent& e, const SynchroBoardOptions& o,
                                   const std::vector<std::string>& standings, const std::string& stamp) const;

  std::string ResultsHeading(const SynchroEvent& e, const SynchroBoardOptions& o) const;

 private:
  void SetLine(int k, const std::string& text);
  void ClearFrom(int first);
  std::string Fsn(const SynchroEvent& e, const std::string& list, int k, int w) const;
  std::string Nat(const std::string& name) const { return countries_.NationCode(name); }
  // Order and rank pages from the list grid's cursor; returns the next line.
  void ListPage(const SynchroEvent& e, const SynchroBoardOptions& o, int page);
  void Presentation(const SynchroEvent& e, const SynchroBoardOptions& o);
  void Members(int first);
  void Score(const SynchroEvent& e);
  void Notes(const SynchroEvent& e);
  void Combined(const SynchroEvent& e);
  void InterimRank(const SynchroEvent& e, const SynchroBoardOptions& o);
  std::string InterimEntry(const SynchroEvent& e, const SynchroBoardOptions& o, int row) const;
  void SortAndRank(int scoreColumn);

  DisplayWindows& w_;
  ResultsControls& c_;
  const CountryTable& countries_;
  std::function<void(int, int, const std::string&)> send_;
};

// "0.0" formatting of a penalty; a value that rounds to nothing is "0.0".
std::string PenaltyText(double penalty);
