#pragma once
// The routine clock on board line 10, the required elements of the routine,
// and the custom standings page, as the synchro page buttons run them.
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/operator_controls.h"
#include "core/operator_ui.h"
#include "displays/number_board_form.h"
#include "synchro/synchro_event.h"

class RoutineClock {
 public:
  // `now` gives seconds on a clock that never jumps (tests put their own).
  RoutineClock(ResultsControls& controls, TNumberBoardForm& board, OperatorUi& ui,
               std::function<void(int line, int position, const std::string& text)> sendScbLine,
               std::function<double()> now = {});

  // "Start Clock" / "Stop Clock".
  void SynStartStopClick(const SynchroEvent& e);
  void SynResetClick(const SynchroEvent& e);
  void SynClockTimerTimer();
  // "Show Required Elements" on the order and presentation pages.
  void ShowRequiredClick(const SynchroEvent& e);
  bool Running() const { return SynClockTimer.isActive(); }

  QTimer SynClockTimer;

 private:
  void SetLine(int k, const std::string& text);
  void ShowTime(double e, bool tenths);

  ResultsControls& c_;
  TNumberBoardForm& board_;
  OperatorUi& ui_;
  std::function<void(int, int, const std::string&)> send_;
  std::function<double()> now_;
  double start_ = 0;
};

// A description split for two board lines: whole words (with their blank),
// at most six, as long as they fit in 28 characters; then the rest.
std::pair<std::string, std::string> SplitDescription(const std::string& description);

// The custom standings of "SynchroStanding.txt": a title and ten rows of
// rank, nation and score.
struct CustomStandings {
  std::string title;
  std::array<std::array<std::string, 3>, 10> rows;
};

// Nothing when the file does not exist; throws when it cannot be read.
std::optional<CustomStandings> ReadCustomStandings(const std::filesystem::path& file);
// The file's lines: the title, then one line a row (blank rows give blanks).
std::vector<std::string> CustomStandingsLines(const CustomStandings& s);
