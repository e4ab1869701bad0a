#include "synchro/routine_clock.h"

#include <QElapsedTimer>

#include <cmath>
#include <stdexcept>

#include "core/text_ops.h"
#include "platform/file_age.h"
#include "platform/text_file.h"

namespace {

// Seconds since the first call. Only differences between readings are used.
double MonotonicSeconds() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The description without the TAB the file ends it with.
std::string Description(const RequiredElement& el) {
  std::string d = el.description;
  if (!d.empty() && d.back() == '\t') d.pop_back();
  return d;
}

}  // namespace

// The first part keeps its trailing blank. For "Thrust, spin 180 degrees and more" the words end
// at 8, 13, 17 and 25. "and " would end at 29, past 28, so the rest is "and more". A description
// with no blank gives an empty first part.
std::pair<std::string, std::string> SplitDescription(const std::string& description) {
  std::size_t taken = 0;
  int words = 0;
  while (words < 6) {
    std::size_t blank = description.find(' ', taken);
    if (blank == std::string::npos || blank + 1 > 28) break;
    taken = blank + 1;
    ++words;
  }
  return {description.substr(0, taken), description.substr(taken)};
}

RoutineClock::RoutineClock(ResultsControls& controls, TNumberBoardForm& board, OperatorUi& ui,
                           std::function<void(int, int, const std::string&)> sendScbLine,
                           std::function<double()> now)
    : c_(controls), board_(board), ui_(ui), send_(std::move(sendScbLine)), now_(now ? std::move(now) : MonotonicSeconds) {
  SynClockTimer.setInterval(100);
}

void RoutineClock::SetLine(int k, const std::string& text) {
  board_.SetLine(k, text);
  if (send_) send_(k, 1, board_.Line(k));
}

// 75.37 seconds gives "TIME: 1:15", or with tenths "TIME: 1:15.3". Minutes are not padded.
void RoutineClock::ShowTime(double e, bool tenths) {
  int whole = static_cast<int>(std::trunc(e));
  std::string text = "TIME: " + std::to_string(whole / 60) + ":" + TwoDigits(whole % 60);
  if (tenths) text += "." + std::to_string(static_cast<int>(std::trunc(e * 10)) % 10);
  SetLine(10, text);
}

void RoutineClock::SynStartStopClick(const SynchroEvent& e) {
  if (c_.SynStartStop.caption == "Start Clock") {
    c_.SynStartStop.caption = "Stop Clock";
    // A restart after a stop counts on from the first start.
    if (c_.ClockElapsed == 0) {
      start_ = now_();
      // The value 1 marks the run as started until the first tick writes the real elapsed time.
      // ElementStep -1 makes the next call land on step 0, which clears the prompt lines.
      c_.ClockElapsed = 1;
      c_.ElementStep = -1;
      ShowRequiredClick(e);
    }
    SynClockTimer.start();
    return;
  }
  SynClockTimer.stop();
  c_.SynStartStop.caption = "Start Clock";
  ShowTime(now_() - start_, true);
}

void RoutineClock::SynResetClick(const SynchroEvent& e) {
  c_.SynStartStop.caption = "Start Clock";
  SynClockTimer.stop();
  c_.ElementStep = -1;
  ShowRequiredClick(e);
  SetLine(10, "TIME: 0:00.0");
  // This is cleared last, so the next start takes a new start time.
  c_.ClockElapsed = 0;
}

void RoutineClock::SynClockTimerTimer() {
  double e = now_() - start_;
  if (e > 5999) {  // past 99:59 the clock starts again from zero
    start_ = now_();
    e = 0;
  }
  c_.ClockElapsed = e;
  ShowTime(e, false);
}

void RoutineClock::ShowRequiredClick(const SynchroEvent& e) {
  const int page = c_.SynchroTabs.index;
  if (page == 1) {
    for (int k = 2; k <= 11; ++k) SetLine(k, "");
    for (int n = 1; n <= 5; ++n) {
      std::string d = Description(e.elements[static_cast<std::size_t>(n - 1)]);
      int line = 2 * n + 1;
      std::string number = " " + std::to_string(n) + ". ";
      if (Trim(d).size() < 29) {
        SetLine(line, number + d);
        continue;
      }
      auto [first, rest] = SplitDescription(d);
      SetLine(line, number + first);
      // The fifth element has no line below it: its rest is dropped.
      if (line + 1 <= 11) SetLine(line + 1, "    " + rest);
    }
    return;
  }
  if (page != 3) return;
  int step = ++c_.ElementStep;
  if (step < 2) {
    int s = e.Group() == KindGroup::Duet ? 7 : e.Group() == KindGroup::TeamLike ? 4 : 6;
    for (int k = s - 1; k <= 11; ++k)
      if (k != 10 || board_.Line(10).find("TIME") == std::string::npos) SetLine(k, "");
    if (step == 1) ui_.ShowReadyMessage();
  } else if (step <= 6) {
    std::string d = Description(e.elements[static_cast<std::size_t>(step - 2)]);
    SetLine(7, "NEXT REQUIRED ELEMENT");
    if (Trim(d).size() < 33) {
      SetLine(8, d);
      SetLine(9, "");
    } else {
      auto [first, rest] = SplitDescription(d);
      SetLine(8, first);
      SetLine(9, rest);
    }
  } else {
    for (int k : {6, 7, 8}) SetLine(k, "");
    c_.ElementStep = 0;
  }
}

std::optional<CustomStandings> ReadCustomStandings(const std::filesystem::path& file) {
  if (!fileExists(file)) return std::nullopt;
  std::string error;
  auto lines = textfile::readLines(file, &error);
  if (!lines) throw std::runtime_error("Could not read " + file.filename().string() + ": " + error);
  CustomStandings s;
  if (!lines->empty()) s.title = (*lines)[0];
  for (std::size_t r = 0; r < s.rows.size() && r + 1 < lines->size(); ++r) {
    const std::string& l = (*lines)[r + 1];
    s.rows[r] = {Trim(Field(l, 1, 2)), Trim(Field(l, 4, 20)), Trim(Field(l, 25, 7))};
  }
  return s;
}

std::vector<std::string> CustomStandingsLines(const CustomStandings& s) {
  std::vector<std::string> lines = {s.title};
  for (const auto& row : s.rows) lines.push_back(LeftAlign(row[0], 2) + " " + LeftAlign(row[1], 20) + " " + RightAlign(row[2], 7));
  return lines;
}
