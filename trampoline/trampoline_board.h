#pragma once
// The FIG scoreboard (the number board's lines 0-9, mirrored on the serial
// board) and the spectator window in their trampoline form.
#include <functional>
#include <string>

#include "core/country_table.h"
#include "core/operator_controls.h"
#include "displays/display_windows.h"
#include "trampoline/trampoline_parse.h"

struct TrampolineBoardOptions {
  int page = 0;
  bool nationMode = true;
  bool freeze = false;
  bool frenchNow = false;
};

class TrampolineBoard {
 public:
  TrampolineBoard(DisplayWindows& windows, ResultsControls& controls, const CountryTable& countries,
                  std::function<void(int line, int position, const std::string& text)> sendScbLine)
      : w_(windows), c_(controls), countries_(countries), send_(std::move(sendScbLine)) {}

  // The list grid in file order, then the page of the chosen tab (unless frozen).
  void FillBoard(const TrampolineState& s, const TrampolineBoardOptions& o);
  void NextPage(const TrampolineState& s, const TrampolineBoardOptions& o);
  void FillSpectator(const TrampolineState& s, const TrampolineBoardOptions& o);

  std::string BoardTitle(const TrampolineState& s) const;

 private:
  void SetLine(int k, const std::string& text);
  void ClearFrom(int first);
  std::string Club(const std::string& club, const TrampolineBoardOptions& o) const;
  std::string Fsn(const std::string& name, int w) const;
  std::string RoutineText(const TrampolineState& s, int page) const;
  void ListPage(const TrampolineState& s, const TrampolineBoardOptions& o, int page, bool firstPage);
  void NextAthlete(const TrampolineState& s, const TrampolineBoardOptions& o);
  void LastRoutine(const TrampolineState& s, const TrampolineBoardOptions& o);
  int RowOf(const std::string& name) const;

  DisplayWindows& w_;
  ResultsControls& c_;
  const CountryTable& countries_;
  std::function<void(int, int, const std::string&)> send_;
};

std::string FormatThousandths(double v);
