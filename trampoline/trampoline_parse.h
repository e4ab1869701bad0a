#pragma once
// The trampoline standings file: the header, the next and the last athlete,
// the routine just scored, and one line an athlete.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TrampolineAthleteRef {
  std::string name, club, previousRank, currentRank, number;
};

struct TrampolineAthlete {
  std::string marker, name, club, total, previousRank, currentRank, number;
  std::array<std::string, 6> routines, seconds;
};

struct TrampolineState {
  static constexpr int kMaxAthletes = 200;

  // `disciplineField` is columns 1-12 as read; `discipline` its trimmed word.
  std::string disciplineField, discipline, eventName, sex, group, round, position, phase, routineCount;
  bool travel = false;
  TrampolineAthleteRef next, last;
  std::array<std::string, 5> nextRoutine;
  std::array<std::pair<std::string, std::string>, 13> takeOvers;
  std::string displacementText, travelScore;
  std::string marks, score, timeOfFlight, difficulty, penalty, firstRoutine, stored, routineNumber, syncScore;
  bool final = false, resultsOnly = false, exhibition = false;
  std::vector<TrampolineAthlete> athletes;
  int ignoredLines = 0;

  bool Qualification() const { return phase == "P"; }
  bool TravelShown() const { return !displacementText.empty() && travel; }
};

// Throws ConversionError at a missing header line, or at the first athlete
// line when the routine count is no number; `s` keeps what was read by then.
void ParseTrampolineStandings(const std::vector<std::string>& lines, TrampolineState& s);

// Routine r's score (0-based) without blanks: its six columns, less the first
// of routine 1, which is also the last of the athlete's number.
std::string RoutineScoreOf(const TrampolineAthlete& a, std::size_t r);

// The scoreboard controller's lines of a pass, before and after the screens.
std::vector<std::string> TrampolineVarCommands(const TrampolineState& s);
std::vector<std::string> TrampolinePlacementCommands(const TrampolineState& s);

// The trimmed club, or its two-letter code when nations are shown and it is
// exactly one of the upper-case province names.
std::string ProvinceCode(std::string_view club, bool nationMode);
// The name without the category tags the meet manager appends.
std::string StripCategoryTags(std::string_view name);
