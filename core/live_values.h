#pragma once
// What a sport's last run says to the live outputs: the state the overlay and
// MQTT serve, and the values the live data files of the results site are
// built from. Texts are Windows-1252 bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LivePerformer {
  std::string name, team, startNumber, rank;
  // The dive or routine: its code, its words and its difficulty.
  std::string itemCode, item, difficulty;
  std::vector<std::string> marks;
  std::string score;
};

struct LiveRow {
  std::string rank, name, team, total;
};

struct LiveState {
  std::string sport;  // "diving", "synchro" or "trampoline"
  std::string title, round, rounds;
  // The performer whose score came in last, and the one up next.
  std::optional<LivePerformer> current, next;
  std::vector<LiveRow> standings;
  std::array<std::string, 12> board;
  // Modification time of the standings file, nanoseconds since the epoch; 0 unknown.
  std::int64_t standingsTime = 0;
};

// What the standings parser of the sport says about the moment.
struct LiveValues {
  std::string round, nextPosition;      // as read (two characters)
  std::string currentName, nextName;    // empty current: the event waits to start
  bool final = false;
  std::string score, prev, rank, dd, dive;
  std::vector<std::string> marks;       // judge k's mark at k-1, trimmed
  std::string nextDd, nextRank, nextPrev, nextRoutine;
};

// Trampoline execution and horizontal displacement of one performer, by round.
struct PerformerScores {
  std::string name;  // trimmed
  std::vector<std::string> exec, hd;
};

// A rank as a viewer sees it: unranked entries carry a placeholder (0, 999)
// that shows as nothing.
std::string ShownRank(const std::string& rank);
// The words of a text, split at white space.
std::vector<std::string> TextWords(const std::string& text);
