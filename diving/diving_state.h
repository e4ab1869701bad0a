#pragma once
// What one diving standings file says: the event, the next and the last
// diver and dive, the marks, the points needed and the competitors.
#include <array>
#include <string>

struct EventInfos {
  std::string phase;       // line 0, trimmed
  std::string sex;         // line 1, 29-38
  std::string group;       // line 1, 39-48
  std::string board;       // line 1, 49-58
  std::string round;       // line 1, 59-60
  std::string position;    // line 1, 61-62: the next diver's place in the round
  std::string rounds;      // line 0, 20-21, trimmed (defaulted)
  std::string extra1, extra2;  // used by trampoline
};

struct CurrentDiver {
  std::string name, club, previousRank, currentRank, startNumber;
};

struct CurrentDive {
  std::string code, dd, description, height, secondCode, secondDescription;
};

struct TakeOver {
  std::string points, average;
};

struct Standing {
  std::string marker, name, club, total, previousRank, currentRank, startNumber;
};

struct DivingState {
  static constexpr int kMaxCompetitors = 200;

  EventInfos event;
  CurrentDiver next, last;
  CurrentDive nextDive, lastDive;
  std::array<TakeOver, 13> takeOvers;
  std::array<Standing, kMaxCompetitors> standings;
  int competitorLines = 0;  // competitor lines in the file (at most 200)
  int ignoredLines = 0;     // competitor lines beyond the table
  std::array<std::string, 11> marks;  // trimmed
  std::string marksRaw;               // line 19, 1-54
  std::string score;                  // line 19, 55-61
  bool platform = false;
  bool synchronised = false;
  bool final = false;
  bool resultsOnly = false;
  bool exhibition = false;
};
